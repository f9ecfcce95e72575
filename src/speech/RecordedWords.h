#pragma once
// Where the recorded words that name colours live: the user's own folder, which the user can
// always write to, before the folder beside the program, which an installed program cannot.

#include <QString>

#include <functional>

// <data folder>/Tingolo/vociregistrate (~/.local/share on Linux, the application data folder on
// Windows); empty when the system gives no data folder.
QString userRecordingsFolder();

// The file a recorded word is played from: the user's folder when it holds the name, else the
// program's. Empty when name is not a bare file name (the settings file can be edited by anyone).
QString recordedWordPath(const QString &name);

// Why the file at path cannot serve as a recorded word (not a regular file, empty, too large,
// not a wav the player can decode), in Italian; empty when it can.
QString recordingProblem(const QString &path);

struct AdoptedRecording {
    QString name;    // the bare name to store; empty when nothing is to change
    QString problem; // set when the file was refused, for the user
};

// Makes a chosen wav file findable by its bare name. A file that is already where that name
// leads is used where it is; any other is copied into the user's folder, after confirmReplace
// agrees when a different file there has the same name. A refused or unplayable file changes
// nothing.
AdoptedRecording adoptRecording(const QString &path, const std::function<bool(const QString &name)> &confirmReplace);
