/*
 * Shows a styled label over the bottom right of its parent. showFor() sets the text, places the
 * label and restarts a single-shot timer that hides it.
 */
#include "CornerMessage.h"

#include <QEvent>
#include <QTimer>

CornerMessage::CornerMessage(QWidget *parent)
    : QLabel(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("CornerMessage"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    setMargin(12);
    setStyleSheet(QStringLiteral("QLabel { background: #fffbe6; color: #000000; border: 2px solid #000000; "
                                 "border-radius: 8px; font-size: 16pt; }"));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    parent->installEventFilter(this);
    hide();
}

void CornerMessage::showFor(const QString &text, int milliseconds)
{
    setText(text);
    place();
    show();
    raise();
    // Restarting the timer gives a new message its full time.
    m_timer->start(milliseconds);
}

bool CornerMessage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}

void CornerMessage::place()
{
    const QRect area = parentWidget()->rect();
    // The width is two fifths of the parent, capped at 640 and at least 1; for example, a 2000 px
    // parent gives 640.
    const int width = std::min(area.width() * 2 / 5, 640);
    setFixedWidth(std::max(width, 1));
    // adjustSize sets the height for the wrapped text at that width.
    adjustSize();
    move(area.right() - this->width() - 16, area.bottom() - height() - 16);
}
