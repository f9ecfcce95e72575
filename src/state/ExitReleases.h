#pragma once
#include <functional>
#include <vector>

// What must be released before the exit command ends the process (the screens' layout
// scalers, a speech server we started). Kept apart from the exit sequence so that layers
// without widgets can register too.
void addExitRelease(std::function<void()> release);

// Hands the registered releases over, in order, and forgets them.
std::vector<std::function<void()>> takeExitReleases();
