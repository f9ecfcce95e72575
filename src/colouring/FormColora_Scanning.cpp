// Switch scanning on the colouring screen: the input set-up, the handlers that hand the
// switches to the scan (scanning/ColouringScan), and what the scan shows and says here.
#include "FormColora.h"

#include "speech/HighlightSpeech.h"
#include "speech/Sounds.h"
#include "widgets/HighlightRing.h"
#include "widgets/SvgImage.h"
#include "ScanRing.h"
#include "SettingsScanView.h"
#include "Twips.h"
#include "app/ExitSequence.h"
#include "state/Settings.h"
#include "drawing/DrawingProtocol.h"
#include "view/DrawingView.h"
#include "widgets/AccessibleControls.h"
#include "view/WidgetColour.h"
#include "scanning/HighlightLook.h"
#include "scanning/ScanKeyFilter.h"
#include "scanning/SettingsScan.h"

#include <QApplication>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

void FormColora::createScan()
{
    m_scan = std::make_unique<ColouringScan>(static_cast<ColouringScreen &>(*this));
    Timer1 = &m_scan->engine().timer();
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Space and enter belong to the scan whichever widget of this screen has the focus (a
    // click on the drawing does not take them away); dialogs and other screens keep theirs.
    qApp->installEventFilter(new ScanKeyFilter(
        m_scan->engine(),
        [this](QObject *receiver) {
            auto *w = qobject_cast<QWidget *>(receiver);
            return w && w->window() == this;
        },
        &m_scan->engine()));

    // A helper's way back from scanning options that lock the child out.
    auto *reset = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), this);
    connect(reset, &QShortcut::activated, this, &FormColora::resetScanning);
}

void FormColora::resetScanning()
{
    m_scan->engine().resetOptions();
    if (SettingsScan *settings = m_scan->settingsScan())
        settings->dropTrial(); // the defaults stay: no trial takes them back
    if (Settings.InputMode == 0)
        return;
    // The highlights stay where they are, in their own look again.
    const int cell = m_scan->ScanPhase == ColouringScan::RegionPhase ? m_scan->SavedPaletteIndex : m_scan->ScanIndex;
    if (Shape1->isVisible() && cell >= 0 && size_t(cell) < LabelColori.size())
        showFrame(cell);
    if (m_scan->ScanPhase == ColouringScan::MenuPhase && m_scan->MenuIndex >= 0
        && m_scan->MenuIndex < ColouringScreen::MenuButtons)
        lightMenuButton(m_scan->MenuIndex, true);
    if (m_scan->ScanPhase == ColouringScan::RegionPhase && m_scan->ScanIndex >= 1 && m_scan->ScanIndex <= RegionCount
        && !Settings.FillWholeRegion)
        ShockwaveFlash1->setStrokeRing(contourPath(m_scan->ScanIndex), 0, 0);
}

void FormColora::ImpostaInput()
{
    if (Settings.InputMode != 0) {
        Disegno().show(QStringLiteral("matita"), false);
        m_scan->start();
    } else {
        Disegno().show(QStringLiteral("matita"), true);
        Shape1->hide();
        for (size_t i = 0; i + 1 < LabelColori.size(); ++i)
            LabelColori[i]->show(); // the first steps' few colours are the scan's only
        if (!aspetta(0.5))
            return;
        Disegno().paint(QStringLiteral("matita.colore"), m_scan->CurrentColorHex);
    }
}

void FormColora::Timer1_Timer() { m_scan->engine().Timer1_Timer(); }
void FormColora::PictureScansioneManuale_KeyUp(int key) { m_scan->engine().PictureScansioneManuale_KeyUp(key); }
void FormColora::PictureScansioneAutomatica_KeyDown(int key) { m_scan->engine().PictureScansioneAutomatica_KeyDown(key); }
void FormColora::PictureScansioneAutomatica_KeyUp(int key) { m_scan->engine().PictureScansioneAutomatica_KeyUp(key); }

// --- What the scan shows and says ----------------------------------------------------------

int FormColora::paletteCellCount() const { return int(LabelColori.size()); }
QString FormColora::cellColour(int cell) const { return ColoreCella(cell); }
void FormColora::colourPencil(const QString &colour) { Disegno().paint(QStringLiteral("matita.colore"), colour); }
int FormColora::regionCount() const { return RegionCount; }

void FormColora::showRegionHighlight(int region, const QString &colour, bool whole)
{
    const QString object = whole ? interiorPath(region) : contourPath(region);
    if (!whole && !highlightAsItWas()) {
        // Ringed and as wide as asked, on the screen only: the printed copy never shows it.
        const ContourLook look = contourLook(height());
        ShockwaveFlash1->setStrokeRing(object, look.width, look.ring);
    }
    Disegno().apply({{DrawingCall::Show, object}, {DrawingCall::Paint, object, colour}});
    focusAccessiblePart(ShockwaveFlash1, region - 1);
}

void FormColora::clearRegionHighlight(int region, bool whole)
{
    if (whole) {
        Disegno().paint(interiorPath(region), RegionColors.value(region));
    } else {
        Disegno().show(contourPath(region), false);
        ShockwaveFlash1->setStrokeRing(contourPath(region), 0, 0);
    }
}

void FormColora::colourRegion(int region, const QString &colour)
{
    Disegno().apply({{DrawingCall::Paint, interiorPath(region), colour}, {DrawingCall::Hide, contourPath(region)}});
    ShockwaveFlash1->setStrokeRing(contourPath(region), 0, 0); // its next highlight takes the options then
    RegionColors[region] = colour; // the slots cover every region of the drawing
    keepColour(region, colour); // kept before a celebration may open the next drawing
    recordColouring(region, colour);
    accessiblePartChanged(ShockwaveFlash1, region - 1);
}

void FormColora::openMenu() { ApriMenu(); }
void FormColora::closeMenu() { ChiudiMenu(); }

QFrame *FormColora::menuButton(int button) const
{
    if (button == int(Picture6.size()))
        return PictureImpostazioni; // the fifth item, settings by scanning
    return button >= 0 && button < int(Picture6.size()) ? Picture6.at(size_t(button)) : nullptr;
}

void FormColora::lightMenuButton(int button, bool lit)
{
    const bool gear = button == int(Picture6.size());
    QFrame *b = menuButton(button);
    if (!b)
        return;
    setBackColour(b, lit ? Settings.ScanColor : 0);
    if (lit)
        focusAccessible(b);
    if (!lit || highlightAsItWas()) {
        MenuRing->hideFrom(b);
        return;
    }
    // The button's own highlight is its colour round the picture.
    const QWidget *picture = gear ? b->findChild<QWidget *>(QStringLiteral("ImageImpostazioni")) : Image3[size_t(button)];
    const int own = picture ? std::max(1, std::min(picture->x(), picture->y())) : 1;
    const HighlightLook look = highlightLook(own, height(), std::min(b->width(), b->height()));
    MenuRing->showOn(b, {look.band, look.ring, look.grow}, colourFromNumber(Settings.ScanColor));
}

bool FormColora::print()
{
    const QPointer<FormColora> self(this);
    Stampa();
    return !self.isNull();
}

void FormColora::backToDrawings() { TornaAllaScelta(); }
void FormColora::exitProgram() { EsciDalProgramma(); }
void FormColora::stepSound() { SuonoBip(); }
void FormColora::colouredSound() { SuonoColora(); }
void FormColora::nameColour(int cell)
{
    nameChosenColour(cell); // spoken or recorded, as the settings say
    announceChosenColour(cell, Settings.InputMode != 0); // with the mouse: the colour a drawing opens with
}

void FormColora::sayColour(int cell) { sayHighlightedColour(cell); }

// A menu button's name is its tooltip, the one the mouse shows.
void FormColora::sayCommand(int button)
{
    if (button == MenuCell)
        sayHighlightedText(Image1->toolTip());
    else if (button == UndoItem)
        sayHighlightedText(PictureAnnulla->toolTip());
    else if (button >= 0 && button < MenuButtons)
        sayHighlightedText(Picture6[size_t(button)]->toolTip());
}

bool FormColora::speaking() const { return highlightSpeechGoing(); }

// The hold on a protected command counts down in whole seconds, large over its picture.
void FormColora::showMenuCountdown(int button, int secondsLeft)
{
    for (size_t i = 0; i < Picture6.size(); ++i) {
        auto *label = Picture6[i]->findChild<QLabel *>(QStringLiteral("HoldCountdown"));
        const bool show = int(i) == button && secondsLeft > 0;
        if (!show) {
            if (label)
                label->hide();
            continue;
        }
        if (!label) {
            label = new QLabel(Picture6[i]);
            label->setObjectName(QStringLiteral("HoldCountdown"));
            label->setAlignment(Qt::AlignCenter);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, 150); }"));
        }
        label->setGeometry(Picture6[i]->rect());
        QFont font = label->font();
        font.setBold(true);
        font.setPixelSize(std::max(12, Picture6[i]->height() * 2 / 3));
        label->setFont(font);
        label->setText(QString::number(secondsLeft));
        label->raise();
        label->show();
    }
}

// A resting scan keeps its highlight, faded, so the child sees where it will start again:
// the palette frame, the lit menu button or the settings item. (A region's contour is part of
// the drawing and stays as it is.)
void FormColora::showResting(bool on)
{
    const auto fade = [on](QWidget *w) {
        if (!w || (on && !w->isVisible()))
            return;
        if (!on) {
            w->setGraphicsEffect(nullptr);
            return;
        }
        auto *faded = new QGraphicsOpacityEffect(w);
        faded->setOpacity(0.35);
        w->setGraphicsEffect(faded);
    };
    const ColouringScan &s = scan();
    if (s.ScanPhase == ColouringScan::MenuPhase) {
        if (QFrame *b = menuButton(s.MenuIndex)) {
            // The button's own highlight is its colour: a third of it on the menu's black.
            const QColor c = colourFromNumber(Settings.ScanColor);
            setBackColour(b, on ? c.red() / 3 + (c.green() / 3) * 256.0 + (c.blue() / 3) * 65536.0 : Settings.ScanColor);
        }
        fade(MenuRing);
    } else if (s.ScanPhase == ColouringScan::SettingsPhase) {
        fade(m_settingsView ? m_settingsView->ring() : nullptr);
    } else {
        fade(Shape1);
    }
}

void FormColora::focusReceiver(Receiver r)
{
    if (r == Receiver::Manual)
        PictureScansioneManuale->setFocus();
    else if (r == Receiver::Automatic)
        PictureScansioneAutomatica->setFocus();
}
