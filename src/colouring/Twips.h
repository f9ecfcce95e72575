#pragma once
// Twips and pixels for widgets the colouring screen places itself (the palette cells), and
// the back colour of a widget as a colour number (0x00BBGGRR).

#include "PaletteGeometry.h"

#include <QRect>

class QWidget;

QRect twipsToPixels(const TwipsRect &r);
QRect toQRect(const TwipsRect &r);

void setBackColour(QWidget *w, double colourNumber);
double backColour(const QWidget *w);
