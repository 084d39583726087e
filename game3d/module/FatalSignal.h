// What the module does on a fatal signal (a crash): it does not try to go on. It writes a report to the
// standard error and ends at once with exit code -2, without the shutdown that would run the crashed
// game's code again. A link message cannot be built safely inside a signal handler (every send allocates
// and takes the window layer's locks), so the lobby client learns of the end from the process ending.
#pragma once

namespace FatalSignal {

// Catches SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT for the rest of the process's life.
void Install();

}  // namespace FatalSignal
