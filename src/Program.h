#pragma once
// The program's own wiring of its screens, apart from main() so that a test can start it as
// the program does.

#include "app/ProfileStart.h"

class SingleInstance;

// Plugs the colouring screen into the chooser and starts: refuses a second copy, loads, shows
// the chooser, or "Chi colora?" first when several children may be colouring. False when the
// program must end at once (a copy is already running).
bool startProgram(SingleInstance &instance, const ProfileStart &start = {});
