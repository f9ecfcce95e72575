#pragma once
// The drawings the user can colour: the SWF files of the swf folder beside the program,
// listed once at start.

#include <QString>
#include <array>
#include <cstdint>

inline constexpr int MaxDrawings = 201;

extern std::array<QString, MaxDrawings> DrawingFiles;
extern int16_t DrawingCount;

void ElencaDisegni();

// Full path of a drawing of the catalogue: program folder, "swf", name.
QString drawingPath(const QString &name);
