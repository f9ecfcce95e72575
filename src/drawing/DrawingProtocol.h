#pragma once
// What the screens say to a drawing: colour texts, region paths, the region count, and the
// four contrast schemes. The calls on a view are in DrawingView.h.

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

// Colour number 0x00BBGGRR (red in the low byte) to the colour text "RRGGBB".
QString ColoreInEsadecimale(double colourNumber);
// Colour number to a QColor and back, for the program's own widgets (app/ColourNumber).
QColor colourFromNumber(double colourNumber);
double colourNumber(const QColor &colour);

// Region n's interior "n.i" and contour "n.c".
QString interiorPath(int region);
QString contourPath(int region);
// The region's instance name in a click report: the command from its ninth character on.
QString regionFromCommand(const QString &command);
// Reads a region count the way the drawings expect: the number at the start of the text,
// 0 when there is none, rounded half to even.
int16_t regionCountFromText(const QString &text);

struct ContrastSchemeColours {
    QString fill;       // every region interior
    QString outline;    // the line art "profilo"
    double panelColour; // the program's panels around the drawing
};
// Schemes 0 to 3; nothing for any other value.
std::optional<ContrastSchemeColours> contrastScheme(int scheme);
