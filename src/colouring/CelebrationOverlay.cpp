/*
 * Plays a Celebration over a view. start() grabs the view into a still, seeds a celebration and
 * runs a 16 ms timer. The timer's frame() repaints until the duration has passed, then finish()
 * stops the timer, hides the overlay and emits finished.
 */
#include "CelebrationOverlay.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>

std::function<qint64()> &CelebrationOverlay::clock()
{
    // The default clock is a monotonic timer started on first use; replacing this function changes
    // the time every overlay reads.
    static std::function<qint64()> now = [] {
        static QElapsedTimer monotonic;
        if (!monotonic.isValid())
            monotonic.start();
        return monotonic.elapsed();
    };
    return now;
}

CelebrationOverlay::CelebrationOverlay(QWidget *view)
    : QWidget(view)
    , m_view(view)
{
    setObjectName(QStringLiteral("Festa"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent); // the still covers every pixel
    setAccessibleName(QStringLiteral("Festa: disegno finito"));
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, &CelebrationOverlay::frame);
    view->installEventFilter(this);
    hide();
}

void CelebrationOverlay::start(const QList<QColor> &colours)
{
    setGeometry(m_view->rect());
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    m_still = m_view->grab();
    // The clock reading with its low bit set gives an odd seed that is never zero.
    m_celebration = Celebration(colours, unsigned(clock()()) | 1u);
    m_started = clock()();
    show();
    raise();
    m_timer.start();
}

// Zero when no celebration is running.
int CelebrationOverlay::elapsedMs() const { return m_started ? int(clock()() - *m_started) : 0; }

void CelebrationOverlay::frame()
{
    if (!m_started)
        return;
    if (Celebration::over(elapsedMs()))
        finish();
    else
        update();
}

void CelebrationOverlay::finish()
{
    m_timer.stop();
    m_started.reset();
    m_still = QPixmap();
    hide();
    emit finished();
}

bool CelebrationOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // A new screen size: the still no longer fits, the pieces go on alone over the drawing.
    if (watched == m_view && event->type() == QEvent::Resize && m_started) {
        setGeometry(m_view->rect());
        m_still = QPixmap();
        // Without the still the widget no longer covers every pixel, so opaque painting is turned
        // off; start() turns it on again.
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    // The event is not consumed, so the view still gets its resize.
    return QWidget::eventFilter(watched, event);
}

void CelebrationOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_still.isNull())
        painter.drawPixmap(0, 0, m_still);
    m_celebration.paint(painter, size(), elapsedMs());
}
