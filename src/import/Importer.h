#pragma once
// A picture to the regions of a drawing: the line art of the picture, at a size small enough to
// trace quickly and to give at most MaxImportedRegions regions.

#include "ImportOptions.h"
#include "RegionFinder.h"

#include <QImage>
#include <QString>

struct ImportResult {
    RegionMap map;   // at the size used
    bool scaled = false; // smaller than the picture given
    QString error;   // when there is nothing to colour, in Italian
};

ImportResult findPictureRegions(const QImage &picture, const ImportOptions &options);
