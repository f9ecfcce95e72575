#pragma once
// Windows-1252, the code page of the settings and readme files on every platform,
// so that a file can move between machines.

#include <QByteArray>
#include <QString>

QByteArray toCp1252(const QString &text); // characters outside the code page become '?'
QString fromCp1252(const QByteArray &bytes);
