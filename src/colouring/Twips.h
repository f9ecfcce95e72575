#pragma once
// Twips and pixels for the colouring screen's own widgets, and the back colour of a widget
// as a colour number (0x00BBGGRR).

#include "PaletteGeometry.h"

#include <QRect>

class QWidget;

// Twips per pixel of the screen the widget is on (15 at 96 dpi).
double twipsPerPixelX(const QWidget *w);
double twipsPerPixelY(const QWidget *w);

QRect twipsToPixels(const QWidget *w, const TwipsRect &r);
// Places a control at its design rectangle, before the layout scaler takes over.
void placeTwips(QWidget *w, const TwipsRect &r);

void setBackColour(QWidget *w, double colourNumber);
double backColour(const QWidget *w);
