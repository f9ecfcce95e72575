/*
 * Converts a twips rectangle to a pixel QRect by dividing each field by TwipsPerPixel and
 * rounding, or copies the fields unchanged.
 */
#include "Twips.h"

#include "platform/clsResize.h"

#include <cmath>

QRect twipsToPixels(const TwipsRect &r)
{
    const auto px = [](double twips) { return int(std::lround(twips / TwipsPerPixel)); };
    return QRect(px(r.left), px(r.top), px(r.width), px(r.height));
}

QRect toQRect(const TwipsRect &r) { return QRect(r.left, r.top, r.width, r.height); }
