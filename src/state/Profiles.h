#pragma once
// Each child's own settings: a profile is a folder under the settings folder's "profili" with
// its own tingolo.ini and scansione.ini (the same formats), its kept work and a profilo.ini
// giving the name shown and the picture. With no profile the program uses the machine's
// files, exactly as without this feature.

#include "Settings.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

inline constexpr int MaxProfiles = 50;
// Folder names are cut to this many bytes of UTF-8.
inline constexpr int MaxProfileFolderBytes = 64;

struct Profile {
    QString folder;  // the folder's name inside profilesFolder()
    QString name;    // the name shown
    QString picture; // full path of the picture, empty when there is none
    bool operator==(const Profile &) const = default;
};

QString profilesFolder();                    // <settings folder>/profili
QString profilePath(const Profile &profile); // the profile's own folder

// The profiles on this machine, by name (case ignored), at most MaxProfiles. A folder without
// a readable profilo.ini shows its folder name; anything but a folder is no profile.
QList<Profile> listProfiles();
// The profile shown under this name (case ignored); nothing when there is none.
std::optional<Profile> findProfile(const QString &name);

// The folder name a display name gives: no path separators, "..", control characters,
// leading dots or trailing blanks, at most MaxProfileFolderBytes of UTF-8. Empty when
// nothing usable is left.
QString profileFolderName(const QString &displayName);

struct ProfileResult {
    bool ok = false;
    QString error; // in Italian, for the helper
    Profile profile;
};

// A new profile starting from the machine's settings files, or from copyFrom's. Its work is
// kept (KeepWork=1). Refused with a message for an unusable name, a name whose folder another
// profile has, or a 51st profile.
ProfileResult createProfile(const QString &name, const std::optional<Profile> &copyFrom = std::nullopt);
// Only the name shown changes; the folder stays.
ProfileResult renameProfile(const Profile &profile, const QString &name);
// `to` takes a copy of `from`'s two settings files (the machine's when `from` is empty).
SaveResult copyProfileSettings(const std::optional<Profile> &from, const Profile &to);
// The picture as PNG bytes, stored as immagine.png in the profile's folder.
ProfileResult setProfilePicture(const Profile &profile, const QByteArray &png);
// Moved to the desktop's trash; the profile in use is refused.
SaveResult removeProfile(const Profile &profile);

// Points the settings file paths at the profile's files and loads both; nothing: back to
// the machine's own files.
void useProfile(const std::optional<Profile> &profile);
std::optional<Profile> currentProfile();
// The folder of the settings files in use: the profile's, or the machine's.
QString settingsFolderInUse();
