/*
 * Conversions between the values used on the Flash side and Qt: colour numbers to hex text and
 * QColor, region count text to a number, region numbers to the paths of their interior and
 * contour, and the fixed contrast schemes.
 */
#include "DrawingProtocol.h"

#include "state/ColourNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Pads the hex digits of the number to six, then reverses the byte pairs. For example, 0x0080FF
// gives "0080FF" and comes out as "FF8000". Only the last six digits are used.
QString ColoreInEsadecimale(double colourNumber)
{
    const auto n = static_cast<qint64>(colourNumber);
    QString hex = QString::number(n, 16).toUpper();
    while (hex.size() < 6)
        hex.prepend(QLatin1Char('0'));
    // Low byte (red) first, high byte (blue) last.
    return hex.mid(hex.size() - 2, 2) + hex.mid(hex.size() - 4, 2) + hex.mid(hex.size() - 6, 2);
}

QColor colourFromNumber(double colourNumber) { return QColor::fromRgb(ColourNumber::fromNumber(colourNumber).rgb()); }

double colourNumber(const QColor &colour) { return ColourNumber::fromRgb(colour.rgb()).number(); }

int16_t regionCountFromText(const QString &text)
{
    // Reads a leading decimal (spaces, sign, digits, optional fraction) and ignores the rest. The
    // value is rounded to nearest and clamped to int16: " 12.5abc" gives 12, "abc" gives 0, and
    // "99999" gives 32767.
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const int start = i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
        ++i, ++digits;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    const double v = std::nearbyint(text.mid(start, i - start).toDouble());
    const double lo = std::numeric_limits<int16_t>::min(), hi = std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(std::clamp(v, lo, hi));
}

// For example, region 3 has the interior "3.i" and the contour "3.c".
QString interiorPath(int region) { return QString::number(region) + QStringLiteral(".i"); }
QString contourPath(int region) { return QString::number(region) + QStringLiteral(".c"); }

// Drops the first eight characters of the command; what remains is the region.
QString regionFromCommand(const QString &command) { return command.mid(8); }

std::optional<ContrastSchemeColours> contrastScheme(int scheme)
{
    // Only schemes 0 to 3 exist; any other number gives nothing.
    switch (scheme) {
    case 0: return ContrastSchemeColours{QStringLiteral("FFFFFF"), QStringLiteral("000000"), 16777215};
    case 1: return ContrastSchemeColours{QStringLiteral("000000"), QStringLiteral("FFFFFF"), 0};
    case 2: return ContrastSchemeColours{QStringLiteral("CCCCCC"), QStringLiteral("000000"), 14737632};
    case 3: return ContrastSchemeColours{QStringLiteral("000000"), QStringLiteral("CCCCCC"), 0};
    default: return std::nullopt;
    }
}
