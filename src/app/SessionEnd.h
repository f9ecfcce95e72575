#pragma once
// The program also ends through the window system: the chooser closed by it (Alt+F4, the
// window's close button, the task bar), a quit the platform asks for (the session manager's,
// Windows' end of session), or a signal (SIGTERM, SIGHUP, SIGINT: the desktop session or the
// system shutting down). Each ends as the bee does, through the exit command: both settings
// files saved, silently, or the bee's message when that fails. A second request while the
// first runs (a second close while the message is open) is ignored: one save, one message.
// Every end, and the application quitting, first runs the savers of state/EndSavers.h.
// Before a session ends the settings are also saved when the session manager asks, since it
// may not wait for the end.

class QApplication;

void endThroughTheExitCommand(QApplication &app);

// Tests: a signal, a close or a quit asked again after the exit command returned.
void resetEndForTests();
