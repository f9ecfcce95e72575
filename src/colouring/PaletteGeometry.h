#pragma once
// The palette bar's geometry in twips: the layout rectangles of the four bar positions and
// where each cell goes on a bar of a given size. No widgets here.

#include <array>

struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipsRect &) const = default;
};

// The screen's design client area.
inline constexpr int DesignWidth = 8910;
inline constexpr int DesignHeight = 6360;

inline constexpr int MinColorCount = 2;
inline constexpr int MaxColorCount = 20;

// For bar position p, index 2p is the drawing's rectangle and 2p + 1 the bar's
// (0 bottom, 1 top, 2 left, 3 right).
inline constexpr std::array<TwipsRect, 8> LayoutRectangles{{
    {120, 120, 8655, 4815},
    {120, 5040, 8655, 1095},
    {120, 1320, 8655, 4815},
    {120, 120, 8655, 1095},
    {1680, 120, 7095, 6135},
    {120, 120, 1455, 6135},
    {120, 120, 7095, 6135},
    {7320, 120, 1455, 6135},
}};

// Rounds to the nearest whole number, a half to the even neighbour.
int roundHalfEven(double x);

// Cell i of cellCount cells on a bar barWidth by barHeight twips. The length is cut into
// 2n + 1 equal units: cells on the odd units, gaps on the even ones.
TwipsRect paletteCell(int barPosition, double barWidth, double barHeight, int cellCount, int i);

// The scanning highlight's border on a cell `cellWidth` pixels wide.
int highlightBorder(int cellWidth);

// The neutral edge round every colour cell, so that a colour like the bar's own still shows
// as a cell: 2 pixels at the design size, more on a larger screen.
int swatchEdge(double layoutScale);

// Bounds an edited settings value to what the screen can show.
int clampedColorCount(int colorCount);
int clampedBarPosition(int barPosition);
