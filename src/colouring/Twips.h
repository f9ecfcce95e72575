#pragma once
// Twips and pixels for widgets the colouring screen places itself (the palette cells).

#include "PaletteGeometry.h"
#include "view/WidgetColour.h"

#include <QRect>

class QWidget;

QRect twipsToPixels(const TwipsRect &r);
QRect toQRect(const TwipsRect &r);
