#include "ColouringScan.h"

#include "ReadingOrder.h"
#include "SettingsScan.h"
#include "state/SchoolSettings.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"

#include <algorithm>

ColouringScan::ColouringScan(ColouringScreen &screen)
    : m_screen(screen)
    , m_engine(*this)
{
}

ColouringScan::~ColouringScan() = default;

void ColouringScan::start()
{
    ScanIndex = 0;
    ScanPhase = PalettePhase;
    m_engine.setAutomaticInterval();
    placeFrame();
    // The keys go to the receiver of the method at once, not only at the first tick.
    m_engine.giveFocus(Settings.InputMode == 1   ? Receiver::Manual
                       : Settings.InputMode == 2 ? Receiver::Automatic
                                                 : Receiver::None);
    m_engine.scanStarted();
}

bool ColouringScan::onFirstItem() const
{
    switch (ScanPhase) {
    case PalettePhase: return ScanIndex == 0;
    case RegionPhase: return ScanIndex == 1;
    case MenuPhase: return MenuIndex == 0;
    case SettingsPhase: return m_settings && m_settings->index() == 0;
    default: return false;
    }
}

void ColouringScan::placeFrame()
{
    if (withoutPalette()) {
        startFirstSteps();
        return;
    }
    if (ScanPhase == RegionPhase || !isPaletteCell(ScanIndex))
        dropScanPosition();
    m_screen.stepSound();
    m_screen.showFrame(ScanIndex);
    if (ScanIndex < Settings.ColorCount)
        m_screen.sayColour(ScanIndex);
    else
        m_screen.sayCommand(ColouringScreen::MenuCell);
}

void ColouringScan::keepOnACell()
{
    if (ScanPhase == MenuPhase || ScanPhase == SettingsPhase)
        return;
    if (ScanPhase != PalettePhase || ScanIndex < 0 || ScanIndex > Settings.ColorCount) {
        ScanPhase = PalettePhase;
        ScanIndex = 0;
    }
}

// --- Steps and choices by phase ----------------------------------------------------------

void ColouringScan::tickStep()
{
    if (!firstStepsAt(1)) // cause and effect has nothing that moves
        step(true);
}

void ColouringScan::manualSpace()
{
    if (firstStepsAt(1))
        firstStepsPress();
    else
        step(false);
}

// The tick colours the hidden pencil with the colour left behind, the manual step does not.
void ColouringScan::step(bool colourThePencil)
{
    if (firstStepsAt(2)) {
        lightNextUncoloured(true);
        return;
    }
    switch (ScanPhase) {
    case PalettePhase: paletteStep(colourThePencil); break;
    case RegionPhase: Colorac(); break;
    case MenuPhase: menuStep(); break;
    case SettingsPhase:
        if (m_settings)
            m_settings->step();
        break;
    default: break;
    }
}

void ColouringScan::manualEnter()
{
    if (firstStepsAt(1)) {
        firstStepsPress();
    } else if (ScanPhase == SettingsPhase) {
        chooseInSettings(true);
    } else if (ScanPhase == MenuPhase) {
        m_engine.setTimerEnabled(false); // nothing moves while the command runs
        menuCommand(true);
    } else {
        choose();
    }
}

void ColouringScan::automaticChoice()
{
    if (firstStepsAt(1))
        firstStepsPress();
    else if (ScanPhase == SettingsPhase)
        chooseInSettings(false);
    else if (ScanPhase == MenuPhase)
        menuCommand(false);
    else
        choose();
}

void ColouringScan::choose()
{
    if (firstStepsAt(2)) {
        firstStepsPress();
        return;
    }
    if (ScanPhase == PalettePhase) {
        if (ScanIndex == Settings.ColorCount && ScanOptions.FirstSteps != 3)
            openMenu();
        else if (isPaletteCell(ScanIndex))
            chooseColour(ScanIndex);
        else
            placeFrame(); // no such cell: the frame goes back to cell 0
    } else if (ScanPhase == RegionPhase) {
        if (onUndoItem()) {
            m_screen.undo();
            endRegionPhase();
        } else if (ScanIndex >= 1 && ScanIndex <= m_screen.regionCount())
            colourRegion(ScanIndex);
        else
            placeFrame(); // no such region: back to palette cell 0
    }
}

void ColouringScan::paletteStep(bool colourThePencil)
{
    // The colour of the cell being left becomes the current one.
    const QString left = isPaletteCell(ScanIndex) ? m_screen.cellColour(ScanIndex) : QString();
    if (!left.isEmpty()) {
        CurrentColorHex = left;
        if (colourThePencil)
            m_screen.colourPencil(CurrentColorHex);
    }
    // After the menu cell (or the last colour offered) comes cell 0.
    ScanIndex = int16_t(ScanIndex + 1);
    if (ScanIndex >= scannedPaletteItems() || ScanIndex < 0)
        ScanIndex = 0;
    placeFrame();
}

void ColouringScan::chooseColour(int cell)
{
    CurrentColorHex = m_screen.cellColour(cell);
    m_screen.nameColour(cell);
    SavedPaletteIndex = int16_t(cell);
    const int regions = m_screen.regionCount();
    if (regions < 1) {
        // Nothing to colour: the scan goes on over the palette from its first cell.
        ScanPhase = PalettePhase;
        ScanIndex = 0;
        placeFrame();
        return;
    }
    // From the last item ("Annulla" with UndoInScan) the step wraps to region 1, shown in the
    // new colour. The frame stays on the chosen cell meanwhile.
    ScanPhase = RegionPhase;
    ScanIndex = int16_t(regions + (undoScanned() ? 1 : 0));
    if (undoScanned())
        m_screen.showUndoItem(true, false);
    Colorac();
}

void ColouringScan::Colorac()
{
    m_screen.stepSound();
    leaveRegion(ScanIndex);
    // On to the next one, after the last comes region 1; with SkipSameColour past the regions
    // that already have the colour.
    // With UndoInScan "Annulla" comes after the last region.
    const int regions = m_screen.regionCount();
    const int items = regions + (undoScanned() ? 1 : 0);
    for (int tries = 0; tries < std::max(items, 1); ++tries) {
        ScanIndex = int16_t(ScanIndex + 1);
        if (ScanIndex > items || ScanIndex < 1)
            ScanIndex = 1;
        if (onUndoItem()) {
            m_screen.showUndoItem(true, true);
            m_screen.sayCommand(ColouringScreen::UndoItem);
            return;
        }
        if (!skipsRegion(ScanIndex)) {
            m_screen.showRegionHighlight(ScanIndex, CurrentColorHex, Settings.FillWholeRegion);
            return;
        }
    }
    // Every region has the colour already: back to the chosen cell, where the frame still is.
    endRegionPhase();
}

bool ColouringScan::skipsRegion(int region) const
{
    return ScanOptions.SkipSameColour && !CurrentColorHex.isEmpty()
        && m_screen.regionColour(region).compare(CurrentColorHex, Qt::CaseInsensitive) == 0;
}

void ColouringScan::leaveRegion(int region)
{
    if (undoScanned() && region == m_screen.regionCount() + 1)
        m_screen.showUndoItem(true, false);
    else if (region >= 1 && region <= m_screen.regionCount()) // else nothing is highlighted
        m_screen.clearRegionHighlight(region, Settings.FillWholeRegion);
}

void ColouringScan::colourRegion(int region)
{
    m_screen.colourRegion(region, CurrentColorHex);
    m_screen.colouredSound();
    // Back to the chosen cell, where the frame still is: the next step leaves it.
    endRegionPhase();
}

void ColouringScan::endRegionPhase()
{
    m_screen.showUndoItem(false, false);
    ScanPhase = PalettePhase;
    ScanIndex = SavedPaletteIndex;
}

// --- The menu panel ----------------------------------------------------------------------

void ColouringScan::openMenu()
{
    m_screen.openMenu();
    ScanIndex = 0;
    MenuIndex = 0;
    for (int i = 0; i < menuItemCount(); ++i)
        m_screen.lightMenuButton(i, i == 0);
    ScanPhase = MenuPhase;
    m_screen.sayCommand(0);
}

// ProtectExit 1: leaving the drawing (back to the drawings, exit) takes a long hold.
bool ColouringScan::choiceNeedsHold() const
{
    return ScanOptions.ProtectExit == 1 && ScanPhase == MenuPhase && (MenuIndex == 1 || MenuIndex == 3);
}

// ProtectExit 2: the scan passes over the commands that leave the drawing (back to the
// drawings, exit), so a child cannot end the session by a late press; the mouse still reaches
// them.
bool ColouringScan::menuButtonScanned(int button) const
{
    return ScanOptions.ProtectExit != 2 || (button != 1 && button != 3);
}

void ColouringScan::menuStep()
{
    if (MenuIndex < 0 || MenuIndex >= menuItemCount())
        MenuIndex = 0;
    m_screen.lightMenuButton(MenuIndex, false);
    do
        MenuIndex = int16_t((MenuIndex + 1) % menuItemCount());
    while (!menuButtonScanned(MenuIndex));
    m_screen.lightMenuButton(MenuIndex, true);
    m_screen.sayCommand(MenuIndex);
}

// Manual: the timer was stopped first and comes back after printing and closing. Automatic:
// it was restarted on the release and keeps running, also while the page prints.
void ColouringScan::menuCommand(bool manual)
{
    if (!menuButtonScanned(MenuIndex))
        return;
    switch (MenuIndex) {
    case 0:
        // Stays in the menu, on the print button.
        if (m_screen.print() && manual)
            m_engine.setTimerEnabled(true);
        break;
    case 1:
        m_engine.setTimerEnabled(false);
        m_screen.backToDrawings();
        break;
    case 2:
        m_screen.closeMenu();
        ScanIndex = 0;
        ScanPhase = PalettePhase;
        m_screen.lightMenuButton(2, false);
        placeFrame();
        if (manual)
            m_engine.setTimerEnabled(true);
        break;
    case 3:
        // Only a kept timing change is saved by the exit.
        if (m_settings)
            m_settings->abandon();
        m_screen.exitProgram();
        break;
    case 4:
        if (MenuIndex < menuItemCount()) {
            enterSettings();
            if (manual)
                m_engine.setTimerEnabled(true);
        }
        break;
    default: break;
    }
}

// --- A scan position that names no item ----------------------------------------------------

bool ColouringScan::isPaletteCell(int index) const
{
    return index >= 0 && index <= Settings.ColorCount && index < scannedPaletteItems()
        && index < m_screen.paletteCellCount();
}

// The colours panel lowered the count under the scanned cell, a panel was opened while the
// regions were scanned, a position was never valid: the scan goes back to palette cell 0,
// and a highlighted region gets its look back. Behind an open menu only the frame's cell is
// reset.
void ColouringScan::dropScanPosition()
{
    if (ScanPhase == RegionPhase) {
        leaveRegion(ScanIndex);
        m_screen.showUndoItem(false, false);
    }
    if (ScanPhase != MenuPhase)
        ScanPhase = PalettePhase;
    ScanIndex = 0;
}

// --- The settings by scanning --------------------------------------------------------------

int ColouringScan::menuItemCount() const
{
    return ScanOptions.SettingsInScan == 1 && settingsPanelsShown() && m_screen.settingsScreen()
               ? ColouringScreen::MenuButtons + 1
                                                                         : ColouringScreen::MenuButtons;
}

void ColouringScan::enterSettings()
{
    if (!m_settings) {
        m_settings = std::make_unique<SettingsScan>(*m_screen.settingsScreen());
        m_settings->timingChanged = [this] {
            m_engine.setAutomaticInterval();
        };
    }
    m_screen.lightMenuButton(MenuIndex, false);
    ScanPhase = SettingsPhase;
    m_settings->enter();
}

void ColouringScan::resumeSettings()
{
    ScanPhase = SettingsPhase;
    if (Settings.InputMode != 0)
        m_engine.setTimerEnabled(true);
}

// A panel's own opening and closing stop the timer: the scan goes on over the settings.
void ColouringScan::chooseInSettings(bool manual)
{
    if (!m_settings)
        return;
    if (!manual)
        m_engine.setTimerEnabled(false);
    if (!m_settings->choose()) {
        // "Indietro" from the panels: back on the menu's fifth item (on the first, should a
        // reset of the options have taken the fifth away meanwhile).
        ScanPhase = MenuPhase;
        MenuIndex = int16_t(menuItemCount() > ColouringScreen::MenuButtons ? ColouringScreen::MenuButtons : 0);
        m_screen.lightMenuButton(MenuIndex, true);
    }
    if (Settings.InputMode != 0)
        m_engine.setTimerEnabled(true);
}

// --- The first steps ------------------------------------------------------------------------

int ColouringScan::scannedPaletteItems() const
{
    if (ScanOptions.FirstSteps == 3)
        return std::clamp(ScanOptions.FirstStepsColours, 1, std::max(1, int(Settings.ColorCount)));
    return Settings.ColorCount + 1;
}

// A menu or the settings opened by the helper (or the level just chosen in the settings
// scan) are scanned as always until they are closed.
bool ColouringScan::firstStepsAt(int level) const
{
    return ScanOptions.FirstSteps == level && ScanPhase != MenuPhase && ScanPhase != SettingsPhase;
}

bool ColouringScan::withoutPalette() const { return ScanOptions.FirstSteps == 1 || ScanOptions.FirstSteps == 2; }

// Levels 1 and 2 have no "Annulla": every press there colours.
bool ColouringScan::undoScanned() const { return ScanOptions.UndoInScan == 1 && !withoutPalette(); }

bool ColouringScan::onUndoItem() const
{
    return ScanPhase == RegionPhase && undoScanned() && ScanIndex == m_screen.regionCount() + 1;
}

const QList<int> &ColouringScan::readingOrder()
{
    const int regions = std::max(0, m_screen.regionCount());
    if (m_readingOrder.size() != regions) {
        QList<QRectF> bounds;
        bounds.reserve(regions);
        for (int n = 1; n <= regions; ++n)
            bounds.append(m_screen.regionBounds(n));
        m_readingOrder = ::readingOrder(bounds);
    }
    return m_readingOrder;
}

// Levels 1 and 2: no frame on the palette; level 2 lights the first uncoloured region.
void ColouringScan::startFirstSteps()
{
    if (ScanPhase == RegionPhase)
        leaveRegion(ScanIndex);
    m_screen.hideFrame();
    m_screen.showUndoItem(false, false);
    ScanPhase = ScanOptions.FirstSteps == 2 ? RegionPhase : PalettePhase;
    ScanIndex = 0;
    if (ScanOptions.FirstSteps == 2)
        lightNextUncoloured(false);
}

// The colour cells the bar shows now (the last cell is the menu's).
int ColouringScan::firstStepsColours() const
{
    return std::max(1, std::min(int(Settings.ColorCount), m_screen.paletteCellCount() - 1));
}

// The palette's colours in turn, whatever the child coloured with in between.
int ColouringScan::takeNextColour()
{
    if (m_nextColour < 0 || m_nextColour >= firstStepsColours())
        m_nextColour = 0;
    const int cell = m_nextColour;
    m_nextColour = (m_nextColour + 1) % firstStepsColours();
    return cell;
}

// Level 2: on from the lit region to the next uncoloured one in reading order, lit in the
// colour the press would give it; none left, nothing is lit.
void ColouringScan::lightNextUncoloured(bool withSound)
{
    if (ScanPhase != RegionPhase)
        return;
    if (withSound)
        m_screen.stepSound();
    leaveRegion(ScanIndex);
    const QList<int> &order = readingOrder();
    const qsizetype from = order.indexOf(ScanIndex);
    ScanIndex = 0;
    for (qsizetype i = 1; i <= order.size(); ++i) {
        const int region = order[(from + i) % order.size()];
        if (!m_screen.regionColoured(region)) {
            ScanIndex = int16_t(region);
            break;
        }
    }
    if (ScanIndex == 0)
        return;
    CurrentColorHex = m_screen.cellColour(m_nextColour >= 0 && m_nextColour < firstStepsColours() ? m_nextColour : 0);
    m_screen.showRegionHighlight(ScanIndex, CurrentColorHex, Settings.FillWholeRegion);
}

void ColouringScan::firstStepsPress()
{
    if (m_screen.celebrating())
        return;
    int region = 0;
    if (ScanOptions.FirstSteps == 2) {
        if (ScanPhase != RegionPhase)
            startFirstSteps();
        region = ScanIndex >= 1 && ScanIndex <= m_screen.regionCount() && !m_screen.regionColoured(ScanIndex) ? ScanIndex : 0;
    } else {
        for (int r : readingOrder()) {
            if (!m_screen.regionColoured(r)) {
                region = r;
                break;
            }
        }
    }
    if (region == 0) {
        // All coloured (the drawing came so, or its celebration is over): the screen moves on.
        if (ScanOptions.FirstSteps == 1)
            m_screen.allColoured();
        return;
    }
    const int cell = takeNextColour();
    CurrentColorHex = m_screen.cellColour(cell);
    // The sounds first: a finished drawing's celebration, started by the colouring, follows them.
    m_screen.colouredSound();
    m_screen.nameColour(cell);
    m_screen.colourRegion(region, CurrentColorHex);
    if (ScanOptions.FirstSteps == 2)
        lightNextUncoloured(false);
}
