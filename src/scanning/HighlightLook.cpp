#include "HighlightLook.h"

#include "state/ScanOptions.h"

#include <algorithm>
#include <cmath>

HighlightLook highlightLook(int ownWidth, int screenHeight, int itemSide)
{
    HighlightLook look;
    look.band = ownWidth;
    if (highlightAsItWas())
        return look;
    if (ScanOptions.HighlightWidth > 0)
        look.band = std::max(1, int(std::lround(ScanOptions.HighlightWidth * std::max(screenHeight, 1) / 1080.0)));
    if (ScanOptions.HighlightStyle >= 1) {
        // A ring thick enough to see, thin enough to leave the colour the most room.
        look.ring = std::max(2, look.band / 3);
    }
    const int room = std::max(3, itemSide / 4);
    if (look.band + 2 * look.ring > room) {
        const double k = double(room) / (look.band + 2 * look.ring);
        look.ring = look.ring ? std::max(1, int(look.ring * k)) : 0;
        look.band = std::max(1, room - 2 * look.ring);
    }
    if (ScanOptions.HighlightStyle == 2)
        look.grow = 1.2;
    return look;
}

bool highlightAsItWas() { return ScanOptions.HighlightWidth <= 0 && ScanOptions.HighlightStyle == 0; }

ContourLook contourLook(int screenHeight)
{
    // A contour shows about 6 px of its own each side of the line art at 1080 lines.
    const int own = std::max(1, int(std::lround(6 * std::max(screenHeight, 1) / 1080.0)));
    const HighlightLook look = highlightLook(own, screenHeight, 1 << 20);
    return {2 * look.band, look.ring};
}
