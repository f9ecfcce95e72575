#pragma once
// Work that must reach the disk however the session ends: the exit command, the window
// closed, the application quitting, or the desktop ending the process (SIGTERM, SIGHUP at a
// logout). Whoever holds such work registers a saver while it holds it.

#include <functional>

// A handle for removing the saver again.
int addSessionEndSaver(std::function<void()> save);
void removeSessionEndSaver(int id);
// Runs every saver registered, in the order they came.
void saveAtSessionEnd();
