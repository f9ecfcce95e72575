#pragma once
// Which pixels of a picture are line art. Line art is dark outlines on a light ground: black
// and grey are line, paper (white or greyish) and coloured fills are ground, so a saturated
// colour counts as light however dark its luma. The threshold follows the paper's own shade.

#include <QImage>

#include <cstdint>
#include <vector>

struct LineMask {
    int width = 0, height = 0;
    std::vector<uint8_t> line; // 1 where the picture is line art, row by row
};

// Lines thinner than a pixel count too unless `faintStrokes` is false (a picture shrunk because
// it is too busy, where letting the finest lines fade is the point).
LineMask lineMaskOf(const QImage &picture, bool faintStrokes = true);

// Removes 8-connected dark specks smaller than maxArea pixels (scanner dust, noise): they
// become ground.
void removeSpecks(LineMask &mask, int maxArea);
