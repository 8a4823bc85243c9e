#pragma once

// Lets a background thread give way to the main and audio threads when the machine is busy.

namespace Korvale::Engine
{

// Lowers the calling thread's scheduling priority for good (raising it again needs privileges).
// False when the system refused.
bool LowerCurrentThreadPriority();

} // namespace Korvale::Engine
