/*
 * Draws a line in a widget that lets clicks through and sizes itself to the line. Each setter
 * changes m_line or the pen width, then place recomputes the geometry, and paintEvent draws the
 * line shifted into widget coordinates.
 */
#include "LineControl.h"

#include <QPainter>

#include <cmath>

LineControl::LineControl(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void LineControl::setLine(const QLineF &line)
{
    m_line = line;
    place();
}

void LineControl::setX1(double x) { setLine(QLineF(x, m_line.y1(), m_line.x2(), m_line.y2())); }
void LineControl::setY1(double y) { setLine(QLineF(m_line.x1(), y, m_line.x2(), m_line.y2())); }
void LineControl::setX2(double x) { setLine(QLineF(m_line.x1(), m_line.y1(), x, m_line.y2())); }
void LineControl::setY2(double y) { setLine(QLineF(m_line.x1(), m_line.y1(), m_line.x2(), y)); }

void LineControl::setColor(const QColor &colour)
{
    m_colour = colour;
    update();
}

void LineControl::setLineWidth(int pixels)
{
    m_width = std::max(1, pixels);
    place();
}

// The widget covers the line's bounding box widened by the pen on every side.
void LineControl::place()
{
    const int pad = m_width;
    const QRectF box = QRectF(m_line.p1(), m_line.p2()).normalized();
    // Line (10, 20)–(40, 5) with width 3: the box has left 10, top 5 and size 30 × 15, so the
    // geometry is (7, 2, 37, 22).
    setGeometry(int(std::floor(box.left())) - pad, int(std::floor(box.top())) - pad,
                int(std::ceil(box.width())) + 2 * pad + 1, int(std::ceil(box.height())) + 2 * pad + 1);
    update();
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_colour, m_width));
    // pos() is the widget's origin in the parent, where the end points are given.
    p.drawLine(m_line.translated(-QPointF(pos())));
}
