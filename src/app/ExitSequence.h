#pragma once
#include "state/ExitReleases.h" // screens register what must be released before the end

#include <functional>

// What the exit command does: save the settings (both files), run the registered releases
// (the screens' layout scalers), end the program at once (no close handlers run).
void EsciDalProgramma();

// Tests replace the immediate end of the process.
void setProcessEndForTests(std::function<void(int)> end);
