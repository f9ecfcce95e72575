// Switch scanning on the chooser: the key receivers, the timer and the start of a scan at
// each activation. The scan itself (order, hidden cells, choice) is ChooserScan's; it drives
// the eight cells through isCellShown, paintCell and chooseCell.
#include "FormScegli.h"

#include "widgets/AccessibleControls.h"
#include "widgets/HighlightRing.h"
#include "widgets/KeyReceiver.h"
#include "widgets/PictureBox.h"
#include "app/Screens.h"
#include "state/Settings.h"
#include "drawing/DrawingProtocol.h"
#include "scanning/HighlightLook.h"
#include "scanning/ScanKeyFilter.h"
#include "speech/HighlightSpeech.h"

#include <QApplication>
#include <QShortcut>
#include <QTimer>

void FormScegli::createScan()
{
    m_scan = std::make_unique<ChooserScan>(static_cast<ChooserCells &>(*this), ScanIndex);
    Timer1()->setObjectName(QStringLiteral("Timer1"));
    // Space and enter belong to the scan whichever widget of this screen has the focus.
    qApp->installEventFilter(new ScanKeyFilter(
        m_scan->engine(),
        [this](QObject *receiver) {
            auto *w = qobject_cast<QWidget *>(receiver);
            return w && w->window() == this;
        },
        this));

    // A helper's way back from scanning options that lock the child out.
    auto *reset = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), this);
    connect(reset, &QShortcut::activated, this, [this] {
        m_scan->engine().resetOptions();
        if (ScanIndex >= 0 && ScanIndex < CellCount) // the lit cell in its own look again
            ringCell(ScanIndex, cellColour(ScanIndex));
    });
}

QTimer *FormScegli::Timer1() const { return &m_scan->engine().timer(); }

void FormScegli::startScan()
{
    m_scan->startForInputMode();
}

// A resting scan keeps its cell lit, faded halfway to the cells' own colour.
void FormScegli::showResting(bool on)
{
    if (ScanIndex < 0 || ScanIndex >= ChooserCells::CellCount)
        return;
    if (!on) {
        paintCell(ScanIndex, Settings.ScanColor);
        return;
    }
    const QColor lit = colourFromNumber(Settings.ScanColor);
    const QColor back = colourFromNumber(CellBackColor);
    const int r = (lit.red() + back.red()) / 2, g = (lit.green() + back.green()) / 2, b = (lit.blue() + back.blue()) / 2;
    paintCell(ScanIndex, r + g * 256.0 + b * 65536.0); // colour numbers hold red in the low byte
}

// With the highlight options a lit cell also gets the band, rings and growth over it; its own
// look (the cell's colour round the thumbnail) stays under them.
void FormScegli::ringCell(int cell, double colour)
{
    PictureBox *box = m_picture1[cell];
    if (Settings.InputMode == 0 || highlightAsItWas() || colour == CellBackColor) {
        m_ring->hideFrom(box);
        return;
    }
    const auto *inner = box->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    const int own = inner ? std::max(1, std::min(inner->x(), inner->y())) : 1;
    const HighlightLook look = highlightLook(own, height(), std::min(box->width(), box->height()));
    m_ring->showOn(box, {look.band, look.ring, look.grow}, colourFromNumber(colour));
}

void FormScegli::sayCell(int cell)
{
    if (cell >= 0 && cell < CellCount)
        focusAccessible(m_picture1[cell]); // a reader follows the scan
    if (cell == PreviousPageCell)
        sayHighlightedText(QStringLiteral("pagina precedente"));
    else if (cell == NextPageCell)
        sayHighlightedText(QStringLiteral("pagina successiva"));
    else if (cell >= 0 && cell < ThumbnailCount)
        sayHighlightedText(QStringLiteral("disegno %1").arg(ShownPage * ThumbnailCount + cell + 1));
}

bool FormScegli::speaking() const { return highlightSpeechGoing(); }

void FormScegli::Form_Deactivate() { m_scan->engine().setTimerEnabled(false); }

void FormScegli::focusReceiver(Receiver r)
{
    if (r == Receiver::Manual)
        m_manual->setFocus();
    else if (r == Receiver::Automatic)
        m_automatic->setFocus();
}

void FormScegli::PictureScansioneManuale_KeyUp(int KeyCode) { m_scan->engine().PictureScansioneManuale_KeyUp(KeyCode); }
void FormScegli::PictureScansioneAutomatica_KeyDown(int KeyCode)
{
    m_scan->engine().PictureScansioneAutomatica_KeyDown(KeyCode);
}
void FormScegli::PictureScansioneAutomatica_KeyUp(int KeyCode)
{
    m_scan->engine().PictureScansioneAutomatica_KeyUp(KeyCode);
}
void FormScegli::Timer1_Timer() { m_scan->engine().Timer1_Timer(); }
