#pragma once
#include <functional>

// Waits the given seconds while window events go on being delivered. Handlers of clicks,
// keys and timers can therefore run inside the wait.
void Attendi(double seconds);

// Tests replace the wait so that they need not sleep; an empty function restores the real one.
void setAttendiForTests(std::function<void(double)> wait);
