#pragma once
// The bytes the program itself writes for a settings record, for tests that put a settings file
// in place.

#include "FileBytes.h"

#include "state/Settings.h"

inline QByteArray settingsBytes(const SettingsRecord &record, const QString &scratch)
{
    const SettingsRecord kept = Settings;
    const QString keptPath = SettingsFilePath;
    Settings = record;
    SettingsFilePath = scratch;
    const bool ok = SalvaImpostazioni().ok;
    Settings = kept;
    SettingsFilePath = keptPath;
    return ok ? readAll(scratch) : QByteArray();
}
