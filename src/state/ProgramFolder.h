#pragma once
#include <QString>

// The folder that holds the program file; drawings, sounds, recordings and documents sit beside it.
QString programFolder();
void setProgramFolder(const QString &folder); // for tests
