// Undo, the first steps with a switch and the finished drawing's celebration.
#include "FormColora.h"

#include "CelebrationOverlay.h"
#include "WorkKeeper.h"
#include "widgets/SvgImage.h"
#include "drawing/Drawing.h"
#include "drawing/DrawingProtocol.h"
#include "speech/SoundPlayer.h"
#include "speech/Sounds.h"
#include "state/Catalogue.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"
#include "app/Screens.h"
#include "view/DrawingView.h"
#include "widgets/AccessibleControls.h"
#include "view/WidgetColour.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

void FormColora::buildFirstSteps()
{
    Festa = new CelebrationOverlay(ShockwaveFlash1);
    connect(Festa, &CelebrationOverlay::finished, this, &FormColora::dopoLaFesta);

    // Ctrl+Z in mouse mode; the switches undo through "Annulla" in the region scan.
    auto *undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    connect(undo, &QShortcut::activated, this, [this] {
        if (Settings.InputMode == 0 && !m_celebrating)
            Annulla();
    });

    PictureAnnulla = new QFrame(Client);
    PictureAnnulla->setObjectName(QStringLiteral("PictureAnnulla"));
    PictureAnnulla->setToolTip(QStringLiteral("annulla"));
    PictureAnnulla->setAccessibleName(QStringLiteral("Annulla"));
    setBackColour(PictureAnnulla, 0);
    auto *layout = new QVBoxLayout(PictureAnnulla);
    auto *picture = new SvgImage(QStringLiteral("annulla"), PictureAnnulla);
    picture->setObjectName(QStringLiteral("ImageAnnulla"));
    layout->addWidget(picture);
    PictureAnnulla->hide();

    // First steps 1 in mouse mode: a click anywhere on the drawing is a press.
    ShockwaveFlash1->installEventFilter(this);
}

// A click that is a first-steps press; the menu arrow and the menu stay the helper's.
bool FormColora::firstStepsClick(QObject *watched)
{
    if (ScanOptions.FirstSteps != 1 || Settings.InputMode != 0 || watched == Image1)
        return false;
    for (size_t i = 0; i < Picture6.size(); ++i) {
        if (watched == Picture6[i] || watched == Image3[i])
            return false;
    }
    if (watched != ShockwaveFlash1 && std::find(LabelColori.begin(), LabelColori.end(), watched) == LabelColori.end())
        return false;
    m_scan->firstStepsPress();
    return true;
}

void FormColora::keyPressEvent(QKeyEvent *event)
{
    // A key pressed during a celebration does not act when let go after it.
    if (m_celebrating && !event->isAutoRepeat())
        m_keysDownInCelebration.insert(event->key());
    QWidget::keyPressEvent(event);
}

void FormColora::keyReleaseEvent(QKeyEvent *event)
{
    if (!event->isAutoRepeat() && m_keysDownInCelebration.remove(event->key())) {
        event->accept();
        return;
    }
    // First steps 1 in mouse mode: any plain key is a press, once however long it is held.
    if (ScanOptions.FirstSteps == 1 && Settings.InputMode == 0 && !event->isAutoRepeat() && Picture5->isHidden()
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && event->key() != Qt::Key_Escape) {
        m_scan->firstStepsPress();
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

QRectF FormColora::regionBounds(int region) const { return ShockwaveFlash1->drawing().bounds(interiorPath(region)); }

void FormColora::hideFrame() { Shape1->hide(); }

// In the drawing's top right corner, as large as a palette cell, lit like a menu button.
void FormColora::showUndoItem(bool shown, bool lit)
{
    if (!shown) {
        PictureAnnulla->hide();
        return;
    }
    const QRect view = ShockwaveFlash1->geometry();
    const int side = std::max(24, std::min(view.width(), view.height()) / 6);
    PictureAnnulla->setGeometry(view.right() + 1 - side, view.top(), side, side);
    const int band = std::max(3, side / 12);
    PictureAnnulla->layout()->setContentsMargins(band, band, band, band);
    setBackColour(PictureAnnulla, lit ? Settings.ScanColor : 0);
    PictureAnnulla->show();
    PictureAnnulla->raise();
    if (lit)
        focusAccessible(PictureAnnulla);
}

void FormColora::Annulla()
{
    const std::optional<RegionRecord::Undone> undone = m_record.undo();
    if (!undone) {
        SuonoBip(); // nothing to take back
        return;
    }
    Disegno().paint(interiorPath(undone->region), undone->colour);
    if (undone->region < RegionColors.size())
        RegionColors[undone->region] = undone->colour;
    if (m_record.coloured(undone->region))
        keepColour(undone->region, undone->colour);
    else if (m_keeper)
        m_keeper->uncoloured(undone->region);
}

void FormColora::recordColouring(int region, const QString &colour)
{
    m_coloured = true;
    if (m_record.paint(region, colour))
        disegnoFinito();
}

// The last uncoloured region was coloured: the celebration, its switches ignored until both
// the stars and the sound are over.
void FormColora::disegnoFinito()
{
    if (!celebratesFinishedDrawing(ScanOptions))
        return;
    m_celebrating = true;
    QList<QColor> colours;
    for (int n = 1; n <= m_record.count(); ++n) {
        if (const auto rgb = colourFromText(m_record.colour(n)))
            colours.append(QColor(*rgb));
    }
    // Started once the present handler is over, so its colouring sounds come first.
    QMetaObject::invokeMethod(
        this,
        [this, colours] {
            if (!m_celebrating)
                return;
            SuonoFesta();
            Festa->start(colours);
        },
        Qt::QueuedConnection);
}

void FormColora::dopoLaFesta()
{
    // The fanfare may end a little after the stars on a slow sound device: the switches wait
    // for it too, a second at most.
    if (soundPlayer().isPlaying() && m_fanfareWaits < FanfareWaitSteps) {
        ++m_fanfareWaits;
        QTimer::singleShot(FanfareWaitStepMs, this, &FormColora::dopoLaFesta);
        return;
    }
    m_fanfareWaits = 0;
    m_celebrating = false;
    if (ScanOptions.SaveOnLeave == 1) {
        SalvaImmagine();
        m_coloured = false; // kept already: leaving now does not save it twice
    }
    if (ScanOptions.FirstSteps == 1 || ScanOptions.FirstSteps == 2)
        apriDisegnoSeguente();
}

void FormColora::allColoured()
{
    if (!m_celebrating)
        apriDisegnoSeguente();
}

// The first steps go on with the chooser's next drawing, blank, without the chooser: a child
// who cannot yet choose gets the next picture to build.
void FormColora::apriDisegnoSeguente()
{
    if (DrawingCount <= 0)
        return;
    SelectedDrawing = int16_t((std::max<int>(0, SelectedDrawing) + 1) % DrawingCount);
    ShownPage = int16_t(SelectedDrawing / 6);
    m_coloured = false;
    ApriFileSWF();
}
