/*
 * Shows a timed message label that lets clicks through, living in the parent and kept at the top
 * right of the watched widget over. showFor sets the text, places and raises the label and
 * restarts a single-shot timer whose timeout hides it. The event filter places it again while it
 * is visible whenever over moves or resizes.
 */
#include "CornerMessage.h"

#include <QEvent>
#include <QTimer>

#include <algorithm>

CornerMessage::CornerMessage(QWidget *parent, QWidget *over)
    : QLabel(parent)
    , m_over(over)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("CornerMessage"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    setMargin(12);
    // The size is the widget's font rather than the style sheet's, so that larger captions
    // can grow it with the screen.
    QFont big = font();
    big.setPointSize(16);
    setFont(big);
    setStyleSheet(QStringLiteral("QLabel { background: #fffbe6; color: #000000; border: 2px solid #000000; "
                                 "border-radius: 8px; }"));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    over->installEventFilter(this);
    hide();
}

void CornerMessage::showFor(const QString &text, int milliseconds)
{
    setText(text);
    place();
    show();
    raise();
    m_timer->start(milliseconds);
}

bool CornerMessage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_over && (event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}

void CornerMessage::place()
{
    const QRect area = m_over->geometry();
    // Half of over's width, at most 640 and at least 1: a width of 1000 gives 500, a width of 1600
    // gives 640.
    setFixedWidth(std::max(std::min(area.width() / 2, 640), 1));
    adjustSize();
    move(area.right() - width() - 12, area.top() + 12);
}
