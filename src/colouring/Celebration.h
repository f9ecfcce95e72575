#pragma once
// The stars and confetti of a finished drawing: about 3 s of pieces falling and turning over
// the drawing, in the drawing's own colours. Free of widgets: it draws one frame for a time on
// any painter, so the overlay shows it and tests and benchmarks look at its frames.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

class Celebration {
public:
    static constexpr int DurationMs = 3000;
    static constexpr int Pieces = 140;

    // colours: the drawing's colours; none gives a bright set of our own. The same seed
    // gives the same celebration.
    explicit Celebration(const QList<QColor> &colours = {}, unsigned seed = 1);

    // The frame elapsedMs after the start over an area of the given size; nothing past the end.
    void paint(QPainter &painter, const QSizeF &size, int elapsedMs) const;
    static bool over(int elapsedMs) { return elapsedMs >= DurationMs; }

private:
    struct Place {
        QPointF centre;
        double half; // half the piece's size, in pixels
    };
    struct Piece;
    // Where a piece is at that time; none before it enters or once it has fallen out.
    static std::optional<Place> place(const Piece &p, const QSizeF &size, int elapsedMs);

    struct Piece {
        double x;        // 0..1 of the width where it falls
        double delay;    // ms before it enters
        double speed;    // heights per second
        double sway;     // 0..1 of the width
        double phase;
        double turn;     // turns per second
        double size;     // of the shorter side
        bool star;
        QColor fill;
        QColor edge;     // light or dark against the fill, so it shows on every scheme
    };
    std::vector<Piece> m_pieces;
};
