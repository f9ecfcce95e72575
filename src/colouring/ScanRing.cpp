#include "ScanRing.h"

#include "state/Settings.h"
#include "drawing/DrawingProtocol.h"
#include "scanning/HighlightLook.h"

#include <QPainter>

#include <algorithm>

ScanRing::ScanRing(QWidget *area)
    : QWidget(area)
{
    setObjectName(QStringLiteral("ScanRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void ScanRing::placeRound(const QRect &target)
{
    if (target.isEmpty()) {
        hide();
        return;
    }
    const int screenHeight = window() ? window()->height() : 1080;
    // Without the options, as thick as the palette's own frame at this size (4 px at 1080 lines).
    const int own = std::max(3, screenHeight * 4 / 1080);
    // The ring goes outside the control, so it need not leave the control room.
    const HighlightLook look = highlightLook(own, screenHeight, 1 << 20);
    m_band = look.band;
    m_ring = look.ring;
    const int out = m_band + 2 * m_ring;
    setGeometry(target.adjusted(-out, -out, out, out));
    raise();
    show();
    update();
}

void ScanRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    auto frame = [&p, &r](int width, const QColor &colour) {
        if (width <= 0)
            return;
        const QRegion band = QRegion(r).subtracted(QRegion(r.adjusted(width, width, -width, -width)));
        p.setClipRegion(band);
        p.fillRect(r, colour);
        r = r.adjusted(width, width, -width, -width);
    };
    // Black outside, the scan colour, white inside: seen on any panel colour.
    frame(m_ring, Qt::black);
    frame(m_band, colourFromNumber(Settings.ScanColor));
    frame(m_ring, Qt::white);
}
