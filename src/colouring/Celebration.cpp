/*
 * Makes a fixed set of falling stars and paper strips from a palette and a seed, then draws any
 * moment of them on a painter. The constructor fixes each piece's start, timing and colours.
 * place() gives a piece's position at a time, and paint() draws every piece on screen at that
 * time, faded at the end.
 */
#include "Celebration.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Bright colours for a drawing coloured only in black, white or greys.
const QList<QColor> OwnColours = {QColor(255, 60, 60), QColor(255, 210, 0), QColor(40, 200, 70),
                                  QColor(0, 190, 255), QColor(190, 80, 255), QColor(255, 140, 0)};

// A colour counts as grey when its channels differ by less than 24; for example, (120,130,140)
// spans 20 and is left out of the palette.
bool isGrey(const QColor &c) { return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) < 24; }

// A five-pointed star of radius 1 round the origin, made once.
const QPainterPath &starPath()
{
    // Ten points alternate between radius 1 and 0.45 every 36 degrees from straight up (negative
    // y), giving five tips and five inner corners.
    static const QPainterPath path = [] {
        QPainterPath p;
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 == 0 ? 1.0 : 0.45;
            const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            const QPointF pt(r * std::cos(a), r * std::sin(a));
            if (i == 0)
                p.moveTo(pt);
            else
                p.lineTo(pt);
        }
        p.closeSubpath();
        return p;
    }();
    return path;
}

} // namespace

Celebration::Celebration(const QList<QColor> &colours, unsigned seed)
{
    // Invalid, grey and repeated colours are dropped; if none remain, the built-in bright set is
    // used.
    QList<QColor> palette;
    for (const QColor &c : colours) {
        if (c.isValid() && !isGrey(c) && !palette.contains(c))
            palette.append(c);
    }
    if (palette.isEmpty())
        palette = OwnColours;

    QRandomGenerator random(seed);
    const auto uniform = [&random](double from, double to) { return from + (to - from) * random.generateDouble(); };
    m_pieces.reserve(Pieces);
    for (int i = 0; i < Pieces; ++i) {
        Piece p;
        p.x = uniform(0.0, 1.0);
        p.delay = uniform(0.0, 1200.0);
        p.speed = uniform(0.45, 0.8);
        p.sway = uniform(0.01, 0.04);
        p.phase = uniform(0.0, 2 * std::numbers::pi);
        p.turn = uniform(-1.2, 1.2);
        // Every third piece, 47 of the 140, is a star, and stars are drawn larger than strips.
        p.star = i % 3 == 0;
        p.size = p.star ? uniform(0.025, 0.045) : uniform(0.012, 0.022);
        p.fill = palette[i % palette.size()];
        // Luminance picks a contrasting edge: yellow (255,210,0) gives about 0.80, so its edge is
        // black.
        const double luminance = 0.2126 * p.fill.redF() + 0.7152 * p.fill.greenF() + 0.0722 * p.fill.blueF();
        p.edge = luminance > 0.5 ? QColor(0, 0, 0) : QColor(255, 255, 255);
        m_pieces.push_back(p);
    }
}

std::optional<Celebration::Place> Celebration::place(const Piece &p, const QSizeF &size, int elapsedMs)
{
    // t is seconds since the piece entered. Its centre starts half its size above the top and
    // falls speed heights a second, for example 300 px a second at speed 0.5 on a 600 px area.
    const double t = (elapsedMs - p.delay) / 1000.0;
    if (t < 0)
        return std::nullopt;
    const double half = p.size * std::min(size.width(), size.height());
    const double y = -half + t * p.speed * size.height();
    if (y - half > size.height())
        return std::nullopt;
    const double x = (p.x + p.sway * std::sin(p.phase + 3.0 * t)) * size.width();
    return Place{{x, y}, half};
}

// Each piece is filled twice, its edge colour a little larger underneath: no stroking, which
// costs more than the fills.
void Celebration::paint(QPainter &painter, const QSizeF &size, int elapsedMs) const
{
    if (elapsedMs < 0 || over(elapsedMs) || size.isEmpty())
        return;
    // The last half second fades out.
    const double fade = std::clamp((DurationMs - elapsedMs) / 500.0, 0.0, 1.0);
    const double t0 = elapsedMs / 1000.0;
    painter.save();
    const QTransform base = painter.transform();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // Opacity stays 1 until 2500 ms, then falls, for example to (3000-2750)/500 = 0.5 at 2750 ms.
    painter.setOpacity(fade);
    for (const Piece &p : m_pieces) {
        const auto at = place(p, size, elapsedMs);
        if (!at)
            continue;
        const double t = t0 - p.delay / 1000.0;
        const double edge = std::max(1.5, at->half / 5.0);
        QTransform turned;
        turned.translate(at->centre.x(), at->centre.y());
        turned.rotate(360.0 * p.turn * t);
        // turned * base applies the piece's own move and spin first, then the transform the
        // painter came in with.
        painter.setTransform(turned * base);
        if (p.star) {
            painter.setBrush(p.edge);
            painter.save();
            // The edge layer is scaled inside save/restore, so the fill is scaled from the same
            // piece transform rather than on top of the edge's scale.
            painter.scale(at->half + edge, at->half + edge);
            painter.drawPath(starPath());
            painter.restore();
            painter.setBrush(p.fill);
            painter.scale(at->half, at->half);
            painter.drawPath(starPath());
        } else {
            // A strip of paper that shows its edge as it turns.
            const double w = at->half * std::max(0.15, std::abs(std::cos(p.phase + 2.0 * t)));
            // The width follows |cos| of the phase but stays at least 0.15 of half, so the strip
            // narrows without vanishing.
            const QRectF strip(-w, -at->half / 2, 2 * w, at->half);
            painter.setBrush(p.edge);
            painter.drawRect(strip.adjusted(-edge, -edge, edge, edge));
            painter.setBrush(p.fill);
            painter.drawRect(strip);
        }
    }
    painter.restore();
}
