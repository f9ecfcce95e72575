#pragma once
// Turns a drawing read from its SVG source into an SWF movie (version 8) that follows the
// drawing contract: for each region n a sprite "n" holding its interior "i" and its contour
// "c", the line art "profilo" over them, decoration under the line art in the SVG's painting
// order, the pencil "matita" with "colore", the sprite "TestoColore" and the text field
// "QuanteIstanze" holding the region count, off the stage.

#include "SvgDrawing.h"

#include "swf/Container.h"
#include "swf/Error.h"
#include "swf/Tags.h"

#include <QTransform>

// Empty, with the reason in error, when the movie cannot be written.
swf::Bytes compileDrawing(const SvgDrawing &drawing, swf::Compression compression = swf::Compression::Zlib,
                          swf::Error *error = nullptr);

// Document units to stage pixels: the view box fitted into the picture's size, centred, with
// its proportions kept, as an SVG viewer shows it.
QTransform documentToStage(const SvgDrawing &drawing);

// The contour's width in stage pixels: wide enough to show on both sides of the widest line.
qreal contourWidth(const SvgDrawing &drawing, qreal pixelsPerUnit);
