#include "Importer.h"

#include "LineMask.h"

#include <algorithm>
#include <cmath>

namespace {

RegionMap regionsAt(const QImage &picture, double scale, const ImportOptions &options, bool faintStrokes)
{
    const QImage image = scale < 1 ? picture.scaled(std::max(1, int(picture.width() * scale)), std::max(1, int(picture.height() * scale)),
                                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   : picture;
    LineMask mask = lineMaskOf(image, faintStrokes);
    // Dust and noise of a scan: a few pixels at 300 dpi, fewer on a smaller picture.
    removeSpecks(mask, std::max(2, int(double(mask.width) * mask.height / 1'000'000.0)));
    ImportOptions scaledOptions = options;
    scaledOptions.closeGapsPx = int(std::lround(options.closeGapsPx * scale));
    return findRegions(mask, scaledOptions);
}

} // namespace

ImportResult findPictureRegions(const QImage &picture, const ImportOptions &options)
{
    ImportResult result;
    if (picture.isNull())
        return result;
    const int longSide = std::max(picture.width(), picture.height());
    double scale = std::min(1.0, double(std::max(16, options.maxSizePx)) / longSide);
    result.map = regionsAt(picture, scale, options, true);
    // Too many regions for a child: fewer pixels merge the smallest ones, their faint lines fading.
    for (int attempt = 0; attempt < 3 && result.map.capped && longSide * scale > 400; ++attempt) {
        scale *= 0.6;
        result.map = regionsAt(picture, scale, options, false);
    }
    result.scaled = scale < 1;
    if (result.map.count == 0)
        result.error = QStringLiteral("Nell'immagine non ci sono zone da colorare: servono linee scure su fondo chiaro.");
    return result;
}
