// Switch scanning on the colouring screen: the input set-up, and the three-phase scan the
// engine drives: palette cells (phase 0), regions of the drawing (1), menu buttons (3).
#include "FormColora.h"

#include "speech/Sounds.h"
#include "Twips.h"
#include "app/Settings.h"
#include "drawing/DrawingProtocol.h"
#include "scanning/ScanKeyFilter.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {
enum Phase : int16_t { PalettePhase = 0, RegionPhase = 1, MenuPhase = 3 };
constexpr int MenuButtons = 4;
} // namespace

void FormColora::createScan()
{
    m_scan = std::make_unique<ScanEngine>(static_cast<ScanScreen &>(*this));
    Timer1 = &m_scan->timer();
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Space and enter belong to the scan whichever widget of this screen has the focus (a
    // click on the drawing does not take them away); dialogs and other screens keep theirs.
    qApp->installEventFilter(new ScanKeyFilter(
        *m_scan,
        [this](QObject *receiver) {
            auto *w = qobject_cast<QWidget *>(receiver);
            return w && w->window() == this;
        },
        m_scan.get()));
}

void FormColora::ImpostaInput()
{
    if (Settings.InputMode != 0) {
        Disegno().show(QStringLiteral("matita"), false);
        ScanIndex = 0;
        ScanPhase = PalettePhase;
        m_scan->setAutomaticInterval();
        SistemaShape();
        // The keys go to the receiver of the method at once, not only at the first tick.
        m_scan->giveFocus(Settings.InputMode == 1   ? Receiver::Manual
                          : Settings.InputMode == 2 ? Receiver::Automatic
                                                    : Receiver::None);
    } else {
        Disegno().show(QStringLiteral("matita"), true);
        Shape1->hide();
        if (!aspetta(0.5))
            return;
        Disegno().paint(QStringLiteral("matita.colore"), CurrentColorHex);
    }
}

// --- The engine's handlers -------------------------------------------------------------

void FormColora::Timer1_Timer() { m_scan->Timer1_Timer(); }
void FormColora::PictureScansioneManuale_KeyUp(int key) { m_scan->PictureScansioneManuale_KeyUp(key); }
void FormColora::PictureScansioneAutomatica_KeyDown(int key) { m_scan->PictureScansioneAutomatica_KeyDown(key); }
void FormColora::PictureScansioneAutomatica_KeyUp(int key) { m_scan->PictureScansioneAutomatica_KeyUp(key); }

void FormColora::receiverFocused(Receiver r)
{
    if (r == Receiver::Manual)
        PictureScansioneManuale->setFocus();
    else if (r == Receiver::Automatic)
        PictureScansioneAutomatica->setFocus();
}

void FormColora::tickStep() { scanStep(true); }
void FormColora::manualSpace() { scanStep(false); }

void FormColora::manualEnter()
{
    if (ScanPhase == MenuPhase) {
        m_scan->setTimerEnabled(false); // nothing moves while the command runs
        menuCommand(true);
    } else {
        scanChoice();
    }
}

void FormColora::automaticChoice()
{
    if (ScanPhase == MenuPhase)
        menuCommand(false);
    else
        scanChoice();
}

// --- Steps and choices by phase ----------------------------------------------------------

// The tick colours the hidden pencil with the colour left behind, the manual step does not.
void FormColora::scanStep(bool colourThePencil)
{
    switch (ScanPhase) {
    case PalettePhase: paletteStep(colourThePencil); break;
    case RegionPhase: Colorac(); break;
    case MenuPhase: menuStep(); break;
    default: break;
    }
}

void FormColora::scanChoice()
{
    if (ScanPhase == PalettePhase) {
        if (ScanIndex == Settings.ColorCount)
            openMenuByScan();
        else if (isPaletteCell(ScanIndex))
            chooseColour(ScanIndex);
        else
            SistemaShape(); // no such cell: the frame goes back to cell 0
    } else if (ScanPhase == RegionPhase) {
        if (ScanIndex >= 1 && ScanIndex <= RegionCount)
            colourRegion(ScanIndex);
        else
            SistemaShape(); // no such region: back to palette cell 0
    }
}

void FormColora::paletteStep(bool colourThePencil)
{
    // The colour of the cell being left becomes the current one.
    const QString left = isPaletteCell(ScanIndex) ? ColoreCella(ScanIndex) : QString();
    if (!left.isEmpty()) {
        CurrentColorHex = left;
        if (colourThePencil)
            Disegno().paint(QStringLiteral("matita.colore"), CurrentColorHex);
    }
    // After the menu cell comes cell 0.
    ScanIndex = int16_t(ScanIndex + 1);
    if (ScanIndex > Settings.ColorCount || ScanIndex < 0)
        ScanIndex = 0;
    SistemaShape();
}

void FormColora::chooseColour(int cell)
{
    CurrentColorHex = ColoreCella(cell);
    nameChosenColour(cell); // the spoken word, the recorded word, as the settings say
    SavedPaletteIndex = int16_t(cell);
    if (RegionCount < 1) {
        // Nothing to colour: the scan goes on over the palette from its first cell.
        ScanPhase = PalettePhase;
        ScanIndex = 0;
        SistemaShape();
        return;
    }
    // From the last region the step wraps to region 1, shown in the new colour. The frame
    // stays on the chosen cell meanwhile.
    ScanPhase = RegionPhase;
    ScanIndex = RegionCount;
    Colorac();
}

void FormColora::colourRegion(int region)
{
    Disegno().apply({{DrawingCall::Paint, interiorPath(region), CurrentColorHex},
                     {DrawingCall::Hide, contourPath(region)}});
    RegionColors[region] = CurrentColorHex; // the slots cover every region of the drawing
    m_coloured = true;
    SuonoColora();
    // Back to the chosen cell, where the frame still is: the next step leaves it.
    ScanPhase = PalettePhase;
    ScanIndex = SavedPaletteIndex;
}

// --- The menu panel ----------------------------------------------------------------------

void FormColora::paintMenuButton(int index, double colourNumber) { setBackColour(Picture6[size_t(index)], colourNumber); }

void FormColora::openMenuByScan()
{
    ApriMenu();
    ScanIndex = 0;
    MenuIndex = 0;
    for (int i = 0; i < MenuButtons; ++i)
        paintMenuButton(i, i == 0 ? Settings.ScanColor : 0);
    ScanPhase = MenuPhase;
}

void FormColora::menuStep()
{
    if (MenuIndex < 0 || MenuIndex >= MenuButtons)
        MenuIndex = 0;
    paintMenuButton(MenuIndex, 0);
    MenuIndex = int16_t((MenuIndex + 1) % MenuButtons);
    paintMenuButton(MenuIndex, Settings.ScanColor);
}

// Manual: the timer was stopped first and comes back after printing and closing. Automatic:
// it was restarted on the release and keeps running, also while the page prints.
void FormColora::menuCommand(bool manual)
{
    switch (MenuIndex) {
    case 0: {
        const QPointer<FormColora> self(this);
        Stampa(); // stays in the menu, on the print button
        if (self && manual)
            m_scan->setTimerEnabled(true);
        break;
    }
    case 1:
        m_scan->setTimerEnabled(false);
        TornaAllaScelta();
        break;
    case 2:
        ChiudiMenu();
        ScanIndex = 0;
        ScanPhase = PalettePhase;
        paintMenuButton(2, 0);
        SistemaShape();
        if (manual)
            m_scan->setTimerEnabled(true);
        break;
    case 3: Esci(); break;
    default: break;
    }
}

// --- A scan position that names no item ----------------------------------------------------

bool FormColora::isPaletteCell(int index) const
{
    return index >= 0 && index <= Settings.ColorCount && size_t(index) < LabelColori.size();
}

// The colours panel lowered the count under the scanned cell, a panel was opened while the
// regions were scanned, a position was never valid: the scan goes back to palette cell 0,
// and a highlighted region gets its look back. Behind an open menu only the frame's cell is
// reset. SistemaShape calls this before it places the frame.
void FormColora::dropScanPosition()
{
    if (ScanPhase == RegionPhase)
        leaveRegion(ScanIndex);
    if (ScanPhase != MenuPhase)
        ScanPhase = PalettePhase;
    ScanIndex = 0;
}
