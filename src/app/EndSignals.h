#pragma once
// The desktop ending the program without the exit command: SIGTERM (a shutdown, `kill`) and
// SIGHUP (a logout) run the session-end savers (state/SessionEnd.h), then end the process as
// the signal would have; the application quitting runs them too.

#include <functional>

// Installs the handlers; call once, with the application object made.
void watchEndSignals();

// Tests replace what follows the savers (by default: the signal's own end of the process).
void setEndAfterSignalForTests(std::function<void(int)> end);
