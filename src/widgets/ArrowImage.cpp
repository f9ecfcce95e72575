/*
 * Paints a left or right paging arrow and turns mouse input into Click and MouseMove signals. The
 * constructor keeps the built-in SVG only when the resource file exists and parses as valid;
 * otherwise m_picture stays null and paintEvent draws a fallback arrow in a 60 by 60 design space
 * scaled to the widget. Clicks go through PressThenRelease, so the left button must be pressed and
 * released inside the widget.
 */
#include "ArrowImage.h"

#include "AccessibleControls.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace {
const QColor Turquoise(0x00, 0xB5, 0xB8);

QString picturePath(ArrowImage::Direction d)
{
    return d == ArrowImage::Direction::Left ? QStringLiteral(":/pictures/freccia-sinistra.svg")
                                            : QStringLiteral(":/pictures/freccia-destra.svg");
}
} // namespace

ArrowImage::ArrowImage(Direction direction, QWidget *parent)
    : QWidget(parent)
    , m_direction(direction)
{
    hideFromReaders(this); // a picture: the control around it carries the name
    setMouseTracking(true);
    if (QFile::exists(picturePath(direction))) {
        // Owned by the widget and deleted in the destructor; an invalid picture is dropped at
        // once, so hasPicture reports false and the fallback is drawn.
        m_picture = new QSvgRenderer(picturePath(direction));
        if (!m_picture->isValid()) {
            delete m_picture;
            m_picture = nullptr;
        }
    }
}

ArrowImage::~ArrowImage() { delete m_picture; }

void ArrowImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_picture) {
        m_picture->setAspectRatioMode(Qt::IgnoreAspectRatio); // stretched, like the picture box image
        m_picture->render(&p, rect());
        return;
    }
    // A 60 × 60 design: a shaft and a head pointing right, mirrored for the left arrow.
    p.fillRect(rect(), Qt::white);
    p.scale(width() / 60.0, height() / 60.0);
    // Maps x to 60 − x: the head's tip at (54, 30) lands at (6, 30), so the same path points left.
    if (m_direction == Direction::Left) {
        p.translate(60, 0);
        p.scale(-1, 1);
    }
    QPainterPath arrow;
    arrow.moveTo(8, 22);
    arrow.lineTo(30, 22);
    arrow.lineTo(30, 8);
    arrow.lineTo(54, 30);
    arrow.lineTo(30, 52);
    arrow.lineTo(30, 38);
    arrow.lineTo(8, 38);
    arrow.closeSubpath();
    p.fillPath(arrow, Turquoise);
}

void ArrowImage::mousePressEvent(QMouseEvent *event)
{
    pressed(*event);
    event->accept();
}

void ArrowImage::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = released(*this, *event);
    event->accept();
    if (click)
        emit Click();
}

void ArrowImage::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit MouseMove();
}
