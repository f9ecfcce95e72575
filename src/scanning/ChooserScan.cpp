#include "ChooserScan.h"

#include "state/ScanOptions.h"
#include "state/Settings.h"

ChooserScan::ChooserScan(ChooserCells &cells, int16_t &scanIndex)
    : m_cells(cells)
    , m_scanIndex(scanIndex)
    , m_engine(*this)
{
}

void ChooserScan::startForInputMode()
{
    if (Settings.InputMode == 0) {
        m_engine.setTimerEnabled(false);
        return;
    }
    m_engine.setTimerEnabled(true);
    start();
    m_engine.setAutomaticInterval();
}

void ChooserScan::start()
{
    m_scanIndex = 0;
    // A choice before the first tick acts on cell 0.
    m_engine.giveFocus(Settings.InputMode == 1   ? Receiver::Manual
                       : Settings.InputMode == 2 ? Receiver::Automatic
                                                 : Receiver::None);
    if (Settings.InputMode == 1)
        m_cells.paintCell(0, Settings.ScanColor);
    m_engine.scanStarted();
    if (m_engine.waitingForPress())
        m_cells.paintCell(0, Settings.ScanColor); // it waits on the first cell, lit
    if (Settings.InputMode == 1 || m_engine.waitingForPress())
        m_cells.sayCell(0);
}

void ChooserScan::step()
{
    const int count = m_cells.cellCount();
    if (m_scanIndex < 0 || m_scanIndex >= count)
        m_scanIndex = 0;
    m_cells.paintCell(m_scanIndex, m_cells.cellBackColour());
    // At least one arrow cell is always shown, but never loop for ever on a broken screen.
    for (int tries = 0; tries < count; ++tries) {
        m_scanIndex = int16_t((m_scanIndex + 1) % count);
        if (m_cells.isCellShown(m_scanIndex))
            break;
    }
    m_cells.paintCell(m_scanIndex, Settings.ScanColor);
    m_cells.sayCell(m_scanIndex);
}

void ChooserScan::manualSpace()
{
    // The keys go to the other receiver until the next tick hands them back: a second quick
    // press is ignored, so two presses never give two steps.
    m_engine.giveFocus(Receiver::Automatic);
    step();
}

void ChooserScan::choose()
{
    m_engine.setTimerEnabled(true);
    if (m_scanIndex < 0 || m_scanIndex >= m_cells.cellCount() || !m_cells.isCellShown(m_scanIndex))
        return; // a hidden cell is never chosen
    // ScanIndex stays on a chosen arrow over the page change.
    m_cells.chooseCell(m_scanIndex);
}

bool ChooserScan::everyPressActs() const { return ScanOptions.FirstSteps == 1; }
