#pragma once
// Draws a movie's frame 1 with QPainter: fitted into a target rectangle keeping its
// proportions and centred (ShowAll), antialiased, at any resolution.

#include <QColor>
#include <QRectF>
#include <QTransform>

class Movie;
class QPainter;

// Stage twips to target coordinates.
QTransform fitTransform(const QRectF &stageTwips, const QRectF &target);

// cull, when valid, is the only part of target that needs drawing (target coordinates);
// objects wholly outside it are skipped.
void renderMovie(QPainter &painter, const Movie &movie, const QRectF &target, const QColor &background,
                 const QRectF &cull = QRectF());
