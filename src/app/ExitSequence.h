#pragma once
#include <functional>

// What the exit command does: save the settings (both files), release the screens' layout scalers,
// end the program at once (no close handlers run).
void EsciDalProgramma();

// Screens register what must be released before the end (their layout scalers).
void addExitRelease(std::function<void()> release);

// Tests replace the immediate end of the process.
void setProcessEndForTests(std::function<void(int)> end);
