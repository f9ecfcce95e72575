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

bool isGrey(const QColor &c) { return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) < 24; }

// A five-pointed star of radius 1 round the origin, made once.
const QPainterPath &starPath()
{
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
        p.star = i % 3 == 0;
        p.size = p.star ? uniform(0.025, 0.045) : uniform(0.012, 0.022);
        p.fill = palette[i % palette.size()];
        const double luminance = 0.2126 * p.fill.redF() + 0.7152 * p.fill.greenF() + 0.0722 * p.fill.blueF();
        p.edge = luminance > 0.5 ? QColor(0, 0, 0) : QColor(255, 255, 255);
        m_pieces.push_back(p);
    }
}

void Celebration::paint(QPainter &painter, const QSizeF &size, int elapsedMs) const
{
    if (elapsedMs < 0 || over(elapsedMs) || size.isEmpty())
        return;
    const double shorter = std::min(size.width(), size.height());
    // The last half second fades out.
    const double fade = std::clamp((DurationMs - elapsedMs) / 500.0, 0.0, 1.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setOpacity(fade);
    for (const Piece &p : m_pieces) {
        const double t = (elapsedMs - p.delay) / 1000.0;
        if (t < 0)
            continue;
        const double half = p.size * shorter;
        const double y = -half + t * p.speed * size.height();
        if (y - half > size.height())
            continue;
        const double x = (p.x + p.sway * std::sin(p.phase + 3.0 * t)) * size.width();
        painter.save();
        painter.translate(x, y);
        painter.rotate(360.0 * p.turn * t);
        painter.setPen(QPen(p.edge, std::max(1.5, half / 5.0)));
        painter.setBrush(p.fill);
        if (p.star) {
            painter.scale(half, half);
            painter.setPen(QPen(p.edge, std::max(1.5, half / 5.0) / half));
            painter.drawPath(starPath());
        } else {
            // A strip of paper that shows its edge as it turns.
            const double w = half * std::max(0.15, std::abs(std::cos(p.phase + 2.0 * t)));
            painter.drawRect(QRectF(-w, -half / 2, 2 * w, half));
        }
        painter.restore();
    }
    painter.restore();
}
