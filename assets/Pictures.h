#pragma once
// The program's own pictures, loaded from ":/pictures/<name>.svg".

#include <QString>

// Registers the pictures' resources; call once before the first picture is loaded (a static
// library's resources are otherwise left out by the linker).
void initPictures();

// ":/pictures/<name>.svg"
QString picturePath(const QString &name);
