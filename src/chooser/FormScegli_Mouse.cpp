// Mouse input and the hover highlight. Every handler here acts only in mouse mode: in the
// scanning modes the pointer neither picks nor highlights.
#include "FormScegli.h"

#include "widgets/ArrowImage.h"
#include "widgets/PictureBox.h"
#include "state/Settings.h"
#include "view/DrawingView.h"

#include <QMouseEvent>
#include <QTimer>

namespace {
bool mouseMode() { return Settings.InputMode == 0; }
} // namespace

void FormScegli::connectMouse()
{
    for (int i = 0; i < CellCount; ++i) {
        connect(m_picture1[i], &PictureBox::Click, this, [this, i] { Picture1_Click(i); });
        connect(m_picture1[i], &PictureBox::MouseMove, this, [this, i] { Picture1_MouseMove(i); });
    }
    for (int i = 0; i < 2; ++i) {
        connect(m_image1[i], &ArrowImage::Click, this, [this, i] { Image1_Click(i); });
        connect(m_image1[i], &ArrowImage::MouseMove, this, [this, i] { Image1_MouseMove(i); });
    }
    for (int i = 0; i < ThumbnailCount; ++i) {
        connect(m_views[i], &DrawingView::FSCommand, this,
                [this, i](const QString &command, const QString &args) { ShockwaveFlash1_FSCommand(i, command, args); });
        m_views[i]->setMouseTracking(true); // the pointer over a drawing is over its cell
        m_views[i]->installEventFilter(this);
    }
}

void FormScegli::Picture1_Click(int Index)
{
    if (!mouseMode())
        return;
    chooseCell(Index);
}

void FormScegli::Image1_Click(int Index)
{
    if (!mouseMode())
        return;
    if (Index == 1)
        PaginaSuccessiva();
    else
        PaginaPrecedente();
}

void FormScegli::ShockwaveFlash1_FSCommand(int Index, const QString &, const QString &)
{
    m_viewPressReported = true;
    if (!mouseMode())
        return;
    ApriDisegno(Index);
}

void FormScegli::Picture1_MouseMove(int Index)
{
    if (!mouseMode())
        return;
    for (int i = 0; i < CellCount; ++i) {
        if (i != Index && cellColour(i) != CellBackColor)
            paintCell(i, CellBackColor);
    }
    if (cellColour(Index) != Settings.ScanColor)
        paintCell(Index, Settings.ScanColor);
}

void FormScegli::Image1_MouseMove(int Index)
{
    if (!mouseMode())
        return;
    const int cell = Index == 0 ? PreviousPageCell : NextPageCell;
    if (cellColour(cell) != Settings.ScanColor)
        paintCell(cell, Settings.ScanColor);
}

void FormScegli::Form_MouseMove()
{
    if (!mouseMode())
        return;
    for (int i = 0; i < CellCount; ++i) {
        if (cellColour(i) != CellBackColor)
            paintCell(i, CellBackColor);
    }
}

void FormScegli::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    Form_MouseMove();
}

int FormScegli::viewIndex(QObject *object) const
{
    for (int i = 0; i < ThumbnailCount; ++i) {
        if (m_views[i] == object)
            return i;
    }
    return -1;
}

// The drawing views: the pointer over a drawing is over its cell, and a click anywhere on a
// drawing picks it, also where the drawing reports no region (its background, its lines).
bool FormScegli::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_colouring && event->type() == QEvent::Hide) {
        QTimer::singleShot(0, this, &FormScegli::takeBackTheFocus);
        return false;
    }
    const int i = viewIndex(watched);
    if (i < 0)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        Picture1_MouseMove(i);
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_viewPressReported = false;
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_views[i]->rect().contains(mouse->position().toPoint()))
            break;
        // The view reports region clicks itself, on this release or before it: look afterwards.
        QTimer::singleShot(0, this, [this, i] {
            if (!m_viewPressReported) {
                m_viewPressReported = true;
                if (mouseMode())
                    ApriDisegno(i);
            }
        });
        break;
    }
    default:
        break;
    }
    return false;
}
