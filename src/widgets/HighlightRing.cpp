/*
 * Draws a scan highlight as a sibling widget laid over an item of the same parent. showOn stores
 * the item, look and colour and installs an event filter on the item; place sets the geometry,
 * grabbing a snapshot when the item grows; the filter follows moves and resizes and clears the
 * highlight when the item hides.
 */
#include "HighlightRing.h"

#include "AccessibleControls.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

HighlightRing::HighlightRing(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    hideFromReaders(this);
}

void HighlightRing::showOn(QWidget *item, const Look &look, const QColor &colour)
{
    // The ring's geometry is taken in the parent's coordinates, so an item with another parent is
    // ignored.
    if (!item || item->parentWidget() != parentWidget())
        return;
    if (m_item != item) {
        if (m_item)
            m_item->removeEventFilter(this);
        item->installEventFilter(this);
    }
    m_item = item;
    m_look = look;
    m_colour = colour;
    place();
    raise();
    show();
    update();
}

void HighlightRing::place()
{
    QRect r = m_item->geometry();
    m_grown = QPixmap();
    if (m_look.grow > 1) {
        // A 100 × 50 item at grow 1.2 gives dx 10 and dy 5, so a 120 × 60 rectangle.
        const int dx = int(r.width() * (m_look.grow - 1) / 2), dy = int(r.height() * (m_look.grow - 1) / 2);
        m_grown = m_item->grab();
        r.adjust(-dx, -dy, dx, dy);
        // Grown at the screen's edge, it moves inwards so that all of it is seen.
        const QRect room = parentWidget()->rect();
        // std::max keeps the range valid when the grown rectangle is wider than the room; it then
        // sticks to the left edge.
        r.moveLeft(std::clamp(r.left(), room.left(), std::max(room.left(), room.right() + 1 - r.width())));
        r.moveTop(std::clamp(r.top(), room.top(), std::max(room.top(), room.bottom() + 1 - r.height())));
    }
    setGeometry(r);
}

bool HighlightRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_item)
        return false;
    if (event->type() == QEvent::Hide) // a hidden item is lit no more
        hideFrom(m_item);
    else if (isVisible() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        place();
    return false;
}

void HighlightRing::hideFrom(QWidget *item)
{
    if (!item || item != m_item)
        return;
    m_item->removeEventFilter(this);
    m_item = nullptr;
    m_grown = QPixmap();
    hide();
}

void HighlightRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_grown.isNull())
        p.drawPixmap(rect(), m_grown);
    // From the edge inwards: black ring, scan colour, white ring.
    const auto frame = [&p](QRect r, int thickness, const QColor &c) {
        if (thickness <= 0)
            return r;
        const QRegion band = QRegion(r).subtracted(QRegion(r.adjusted(thickness, thickness, -thickness, -thickness)));
        p.setClipRegion(band);
        p.fillRect(r, c);
        return r.adjusted(thickness, thickness, -thickness, -thickness);
    };
    // With ring 2 and band 6: 2 black, 6 coloured, then 2 white pixels inwards.
    QRect r = frame(rect(), m_look.ring, Qt::black);
    r = frame(r, m_look.band, m_colour);
    frame(r, m_look.ring, Qt::white);
}
