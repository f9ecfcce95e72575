#pragma once
// The scanning options: a second, keyed settings file beside the main one
// (Tingolo/scansione.ini). One "Key=Value" a line, "#" starts a comment; each key is read on
// its own, so a bad or missing line gives that key its default and leaves the others alone.
// Read at start after the main settings, written by the exit command with the main file.

#include "Settings.h"

#include <QByteArray>
#include <QString>
#include <Qt>

#include <optional>
#include <span>

// Every field as its key in the file; the defaults below are the program's behaviour without
// the file. The table in ScanOptions.cpp gives the values each key allows.
struct ScanOptionsRecord {
    int OneSwitchStyle = 0;   // one switch, automatic method: 0 timed, 1 step and wait, 2 inverse
    int DwellChoose = 3000;   // step and wait: ms without a press that choose
    int FirstItemExtra = 0;   // ms added on a scan's first item and after a choice
    int StartOnPress = 0;     // 1: an automatic scan waits for a first press to start
    int LoopsBeforePause = 0; // loops without a choice before an automatic scan rests; 0 never
    int AcceptTime = 0;       // ms a switch must be held for its press to count
    int IgnoreRepeat = 0;     // ms after an action in which presses are ignored
    int ActOnPress = 0;       // 1: act when the switch goes down
    int Switch1 = Qt::Key_Space;  // step switch, as SwitchNames.h codes it
    int Switch2 = Qt::Key_Return; // choose switch
    int HighlightWidth = 0;   // px at 1080 lines; 0 keeps each highlight's own width
    int HighlightStyle = 0;   // 0 plain, 1 ringed black and white, 2 ringed and grown
    int SpeakOnHighlight = 0; // 0 off, 1 colours, 2 colours and commands
    int WaitForSpeech = 1;    // 1: an automatic step waits for the word
    int SkipSameColour = 0;   // 1: regions already in the chosen colour are skipped
    int ProtectExit = 0;      // 0 off, 1 hold 2 s on exit commands, 2 left out of the scan
    int SettingsInScan = 0;   // 1: a fifth menu item opens the settings by scanning
    int KeepWork = 0;         // 1: each drawing's colours are kept for the child and come back
    int WorkFirst = 0;        // 1: the chooser lists drawings with kept work first
    int SaveOnLeave = 0;      // 1: leaving a coloured drawing saves it as a picture
    int FirstSteps = 0;       // 0 off; 1 cause and effect, 2 the right moment, 3 a few colours
    int FirstStepsColours = 3; // level 3: the palette's first colours scanned (2-6)
    int Celebrate = 0;        // 1: a finished drawing celebrates (always at FirstSteps 1 to 3)
    int UndoInScan = 0;       // 1: "Annulla" ends the region phase's scan
    int LargeText = 0;        // 1: the screens' and panels' fonts grow with the screens
};

// Whether a finished drawing celebrates with the options as they are.
inline bool celebratesFinishedDrawing(const ScanOptionsRecord &o) { return o.Celebrate == 1 || o.FirstSteps >= 1; }

extern ScanOptionsRecord ScanOptions;

// One key of the file: its name, where its value lives, the values allowed and the Italian
// comment written above it.
struct ScanOptionKey {
    const char *name;
    int ScanOptionsRecord::*field;
    int minimum;
    int maximum;
    int defaultValue;
    const char *comment; // UTF-8
    // A key whose value is not a plain number (a switch name) reads and writes through these.
    std::optional<int> (*parse)(const QByteArray &) = nullptr;
    QByteArray (*format)(int) = nullptr;
};

// Every key in the order the file is written.
std::span<const ScanOptionKey> scanOptionKeys();

QString defaultScanOptionsFilePath(); // .../Tingolo/scansione.ini, the machine's own
// The file in use: the default one unless a child's profile is in use.
QString scanOptionsFilePath();
void setScanOptionsFilePath(const QString &path); // empty: the default file

// The record a file's bytes describe; anything the bytes do not give well is a default.
// `wrongLines` counts the lines given up: unknown keys, values out of range, no "=".
ScanOptionsRecord parseScanOptions(const QByteArray &bytes, int *wrongLines = nullptr);
ScanOptionsRecord builtInScanOptions(); // every key's default
QByteArray scanOptionsFileBytes(const ScanOptionsRecord &options);

// Which switch a key code or mouse code (as SwitchNames.h gives them) is: 1 the step switch
// (Switch1), 2 the choose switch (Switch2), 0 neither. The keypad's enter goes with the main one.
int switchNumber(int code);

// A helper's way back (Ctrl+Shift+R): every scanning option to its default (the school's,
// when it gives one); keeping the work and saving pictures are no scanning options and stay;
// the school's locked values stay too.
void resetScanningOptions();

// A missing or unreadable file means the school's defaults; locked values last.
void CaricaOpzioniScansione();
SaveResult SalvaOpzioniScansione();
