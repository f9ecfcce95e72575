#pragma once
// The drawings the user can colour: the SWF files of the swf folder beside the program, then
// those of the user's own drawings folder, then those of the school's shared folders, listed
// once at start.

#include <QString>
#include <array>
#include <cstdint>

inline constexpr int MaxDrawings = 201;

// Which folder an entry came from: the same name may be in several.
enum class DrawingOrigin : uint8_t { Program, User, School };

extern std::array<QString, MaxDrawings> DrawingFiles;
extern std::array<DrawingOrigin, MaxDrawings> DrawingOrigins;
// The shared folder of each School entry; empty for the others.
extern std::array<QString, MaxDrawings> DrawingSharedFolders;
extern int16_t DrawingCount;

void ElencaDisegni();

// Full path of a drawing of the program folder: program folder, "swf", name.
QString drawingPath(const QString &name);

// The user's own drawings, made with "Aggiungi un disegno...": $XDG_DATA_HOME/Tingolo/swf
// (~/.local/share/Tingolo/swf; the application data folder on Windows). Nothing is ever
// written beside the program, which may be read-only once installed.
QString userDrawingsFolder();

// Full path of catalogue entry `index`, in the folder it came from; empty past the list.
QString catalogueEntryPath(int index);
