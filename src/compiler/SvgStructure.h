#pragma once
// The first pass over a drawing's SVG source: which elements are regions, which is the line
// art and which are decoration, in document order, each with an id the SVG renderer finds.

#include "SvgDrawing.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <variant>

struct SvgItem {
    enum Kind { Region, LineArt, Decoration };
    Kind kind = Decoration;
    QString renderId;  // the element's id in `SvgStructure::preparedSvg`
    QString element;   // e.g. <path id="3"> (riga 12), for messages
    int number = 0;    // the region's number
};

struct SvgStructure {
    QByteArray preparedSvg;  // the source, UTF-8, with an id added to every decoration element
    QList<SvgItem> items;    // document order
    int regionCount = 0;     // N: the regions are exactly 1 to N
};

// Largest region number a drawing may use: the colouring screen keeps one colour per region
// for 50 regions.
inline constexpr int kMaxRegions = 50;

std::variant<SvgStructure, SvgReadError> scanSvgStructure(const QByteArray &source);
