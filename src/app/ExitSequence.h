#pragma once
#include "state/ExitReleases.h" // screens register what must be released before the end

#include <QStringList>

#include <functional>

class QWidget;

// What the exit command does: save the settings (both files), run the registered releases
// (the screens' layout scalers), end the program at once (no close handlers run).
void EsciDalProgramma();

// Both settings files written; when one fails, the message naming it, on owner. True when
// both were written. The exit command's first step, and what a session that may still be
// cancelled asks before it ends.
bool saveSettingsTellingFailure(QWidget *owner = nullptr);
// The same in two steps, for callers that may show nothing: what could not be written (empty
// when both were), then the message about it.
QStringList saveSettings();
void tellSettingsNotSaved(QWidget *owner, const QStringList &failed);

// What ends the program the way the bee does, now: EsciDalProgramma unless a screen put its
// own exit command in place (the colouring screen first lets go of what it holds). A window
// closed by the window system and the end of the desktop session run this.
void setExitCommand(std::function<void()> command);
void runExitCommand();

// Tests replace the immediate end of the process.
void setProcessEndForTests(std::function<void(int)> end);
