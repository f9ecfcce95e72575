#pragma once
// The scanning options: a second, keyed settings file beside the main one
// (Tingolo/scansione.ini). One "Key=Value" a line, "#" starts a comment; each key is read on
// its own, so a bad or missing line gives that key its default and leaves the others alone.
// Read at start after the main settings, written by the exit command with the main file.

#include "Settings.h"

#include <QByteArray>
#include <QString>

#include <span>

struct ScanOptionsRecord {
    int SaveOnLeave = 0; // 1: leaving a coloured drawing saves it as a picture
};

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
};

// Every key in the order the file is written.
std::span<const ScanOptionKey> scanOptionKeys();

QString scanOptionsFilePath(); // .../Tingolo/scansione.ini

// The record a file's bytes describe; anything the bytes do not give well is a default.
ScanOptionsRecord parseScanOptions(const QByteArray &bytes);
QByteArray scanOptionsFileBytes(const ScanOptionsRecord &options);

void CaricaOpzioniScansione(); // a missing or unreadable file means all defaults
SaveResult SalvaOpzioniScansione();
