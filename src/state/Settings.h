#pragma once
// The user's settings: one process-wide record, loaded once at start and written
// back only by the exit command.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

struct SettingsRecord {
    int16_t ColorCount = 6;
    std::array<double, 21> PaletteColors{};
    std::array<QString, 21> ColorNames{};
    std::array<QString, 21> ColorWavFiles{};
    double ScanColor = 255;
    int16_t InputMode = 0;
    int16_t ScanSpeed = 4;
    bool FillWholeRegion = false;
    bool SoundsEnabled = true;
    bool VoiceEnabled = false;
    bool UseWavFiles = false;
    int16_t VoiceIndex = 1;
    int16_t VoiceSpeed = 135;
    int16_t PaletteBarPosition = 0;
    int16_t ContrastScheme = 0;
};

extern SettingsRecord Settings;

// Full path of the settings file; set by Main before the first load.
extern QString SettingsFilePath;

// Where the maker's settings folder lives: "C:\" on Windows, the user's configuration
// folder elsewhere. Tests point it at a temporary folder.
QString settingsRoot();
void setSettingsRoot(const QString &root);
QString makerSettingsFolder();   // .../ImpostazioniProgrammiVelmora
QString programSettingsFolder(); // .../ImpostazioniProgrammiVelmora/Tingolo
QString defaultSettingsFilePath(); // .../Tingolo/tingolo.ini
QString readmeFilePath();        // .../ImpostazioniProgrammiVelmora/leggimi.txt

struct SaveResult {
    bool ok = true;
    QString error; // what failed, for the message shown to the user
};

void ImpostazioniPredefinite();
SettingsRecord builtInSettings(); // the values ImpostazioniPredefinite sets
// A settings file read into `out`; false, `out` untouched, when it is missing, short or not
// ours. Without `wrongLines` a wrong number spoils the whole file; with it, that line keeps
// `out`'s value and is counted.
bool readSettingsFile(const QString &path, SettingsRecord &out, int *wrongLines = nullptr);
// The user's (or profile's) file; without one, the school's defaults; locked values last.
void CaricaImpostazioni();
SaveResult SalvaImpostazioni();
// The maker's and the program's settings folders, made (with the maker's readme) when missing.
SaveResult CreaCartelleImpostazioni();
// Writes to a new file, then replaces: a failed save leaves the old file whole. Copies a
// killed save of the same file left behind ("name.XXXXXX") go first.
SaveResult writeWholeFile(const QString &path, const QByteArray &bytes);
SaveResult CreaCartella(const QString &path);
bool EsisteCartella(const QString &path);
bool EsisteFile(const QString &path);
