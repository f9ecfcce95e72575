/*
 * Plain arithmetic for the palette bar: cell rectangles from the bar's position and size, border
 * widths, and clamps for edited settings.
 */
#include "PaletteGeometry.h"

#include <algorithm>
#include <cmath>

int roundHalfEven(double x)
{
    // std::nearbyint follows the default rounding mode, round-to-nearest-even.
    return static_cast<int>(std::nearbyint(x));
}

TwipsRect paletteCell(int barPosition, double barWidth, double barHeight, int cellCount, int i)
{
    const int units = 2 * cellCount + 1;
    TwipsRect r;
    if (barPosition == 0 || barPosition == 1) {
        // Positions 0 and 1 are the horizontal bars, so cells run along the width, with a sixth of
        // the height as the top margin. Example: a bar of 8655 by 1095 with 3 cells gives 7 units,
        // height 1095 - 365 = 730, top 182 and width 1236, so cell 1 starts at 3708.
        r.height = static_cast<int>(barHeight) - roundHalfEven(barHeight) / 3;
        r.top = roundHalfEven(barHeight) / 6;
        r.width = roundHalfEven(barWidth) / units;
        r.left = r.width + 2 * i * r.width;
    } else {
        r.width = static_cast<int>(barWidth) - roundHalfEven(barWidth) / 3;
        r.left = roundHalfEven(barWidth) / 6;
        r.height = roundHalfEven(barHeight) / units;
        r.top = r.height + 2 * i * r.height;
    }
    return r;
}

int highlightBorder(int cellWidth) { return std::max(3, cellWidth / 12); }

int swatchEdge(double layoutScale) { return std::max(2, roundHalfEven(2 * layoutScale)); }

int clampedColorCount(int colorCount) { return std::clamp(colorCount, MinColorCount, MaxColorCount); }

int clampedBarPosition(int barPosition) { return std::clamp(barPosition, 0, 3); }
