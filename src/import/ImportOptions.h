#pragma once
// What a teacher can tune when a picture becomes a drawing, with the defaults of the
// `import` command and of the preview window.

struct ImportOptions {
    int closeGapsPx = 3;            // gaps in the outlines up to this width are closed (0: none)
    double minRegionPercent = 0.05; // smaller areas are not regions (percent of the picture)
    bool background = true;         // the ground outside the lines is a region too
    int maxSizePx = 2400;           // long side the picture is scaled down to before tracing
};

// A drawing with more regions than this is too busy for a child: the picture is scaled down.
inline constexpr int MaxImportedRegions = 400;
