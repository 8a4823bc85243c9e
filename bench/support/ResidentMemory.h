#pragma once

// The memory this process holds in RAM now, and the most it has held, as the kernel reports them in
// /proc/self/status (VmRSS and VmHWM).

namespace Korvale::Bench
{

class ResidentMemory
{
public:
    // Mebibytes; 0 where the kernel does not say.
    static double CurrentMebibytes();
    static double PeakMebibytes();
};

} // namespace Korvale::Bench
