#pragma once

namespace MTools {

// Waits msecs milliseconds in a nested event loop, so events go on being
// processed; negative times count as 0.
void sleep(int msecs);

} // namespace MTools
