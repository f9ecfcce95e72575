#pragma once
#include <functional>

class SingleInstance;

// Start-up: refuse a second copy, list the drawings, load the settings, show the first
// screen. Returns false when the program must end at once (a copy is already running).
bool Main(SingleInstance &instance, const std::function<void()> &showFirstScreen);
