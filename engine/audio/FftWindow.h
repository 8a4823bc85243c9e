#pragma once

// The window laid over a stretch of output before its spectrum is taken; it trades how sharp a peak
// is against how far a loud band leaks into its neighbours.

namespace Korvale::Engine
{

enum class FftWindow
{
    Rectangular,
    Triangle,
    Hamming,
    Hann,
    Blackman,
    BlackmanHarris,
};

} // namespace Korvale::Engine
