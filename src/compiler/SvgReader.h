#pragma once
// Reads a drawing's SVG source following the authoring convention (drawings/README.md):
// regions are the shapes with ids "1" to "N", the line art is the group "profilo", anything
// else is decoration. Nothing is returned for a drawing that breaks the convention; the error
// names the element at fault.

#include "SvgDrawing.h"

#include <QByteArray>
#include <QString>

#include <variant>

using SvgReadResult = std::variant<SvgDrawing, SvgReadError>;

SvgReadResult readSvgDrawing(const QByteArray &source);
SvgReadResult readSvgDrawingFile(const QString &fileName);
