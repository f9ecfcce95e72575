#pragma once
// What the teacher sees before saving: each region tinted in its own pastel colour with its
// number, the line art black, the ground outside every region white.

#include "RegionFinder.h"

#include <QImage>

QImage regionPreview(const RegionMap &map);
