#pragma once
// How thick a scanning highlight is drawn and whether it is ringed, from the scanning options
// (HighlightWidth, HighlightStyle); the screens draw it.

struct HighlightLook {
    int band = 0;      // the scan colour's thickness in pixels
    int ring = 0;      // thickness of the black ring outside and the white one inside; 0 none
    double grow = 1.0; // the lit item's scale
};

// ownWidth: the width that highlight has without the option; screenHeight: the screen's
// lines now (the option counts pixels at 1080 lines); itemSide: the lit item's shorter side,
// of which a wide highlight takes at most a quarter each side, so the item stays seen.
HighlightLook highlightLook(int ownWidth, int screenHeight, int itemSide);

// Both options at their defaults: every highlight keeps its own look.
bool highlightAsItWas();

// A region's contour: the width of its line in the region's colour and of each ring, in
// pixels on a screen of screenHeight lines. The line art covers the middle of the contour, so
// the line is twice the band, one band showing each side.
struct ContourLook {
    int width = 0;
    int ring = 0;
};
ContourLook contourLook(int screenHeight);
