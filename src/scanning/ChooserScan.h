#pragma once
// The scan of a screen of cells in pages: the chooser's eight cells (six thumbnails, previous
// page, next page), or the children's pictures of "Chi colora?", visited in order, hidden
// cells skipped; a choice pages or opens what the cell shows.

#include "ScanEngine.h"

#include <cstdint>

// What the chooser offers to its scan.
class ChooserCells {
public:
    virtual ~ChooserCells() = default;
    static constexpr int CellCount = 8; // 0..5 thumbnails, 6 previous page, 7 next page
    // The cells of this screen; the chooser's eight unless a screen has others.
    virtual int cellCount() const { return CellCount; }
    virtual bool isCellShown(int cell) const = 0;
    virtual void paintCell(int cell, double colourNumber) = 0;
    virtual double cellBackColour() const = 0;
    // 6 previous page, 7 next page, 0..5 open that drawing.
    virtual void chooseCell(int cell) = 0;
    // The keys now go to this receiver.
    virtual void focusReceiver(Receiver) {}
    // The automatic scan rests: its highlight stays, dimmed.
    virtual void showResting(bool) {}
    // SpeakOnHighlight 2: the lit cell said ("disegno" and its number, an arrow's page);
    // speaking() while it is still being said.
    virtual void sayCell(int /*cell*/) {}
    virtual bool speaking() const { return false; }
};

class ChooserScan : public ScanScreen {
public:
    // scanIndex is the screen's own ScanIndex, which the scan moves.
    ChooserScan(ChooserCells &cells, int16_t &scanIndex);

    ScanEngine &engine() { return m_engine; }

    // At each activation, with the timer already running: from cell 0; the keys go to the
    // receiver of the method at once, and manual mode highlights cell 0.
    void start();
    // What the input method asks for: no scan with the mouse, else start() at the automatic
    // interval.
    void startForInputMode();

    void tickStep() override { step(); }
    void manualSpace() override;
    void manualEnter() override { choose(); }
    void automaticChoice() override { choose(); }
    void receiverFocused(Receiver r) override { m_cells.focusReceiver(r); }
    bool onFirstItem() const override { return m_scanIndex == 0; }
    void showResting(bool on) override { m_cells.showResting(on); }
    bool speaking() const override { return m_cells.speaking(); }
    // First steps 1: a press opens the lit drawing at once, with no first press to wait for.
    bool everyPressActs() const override;

private:
    void step();
    void choose();

    ChooserCells &m_cells;
    int16_t &m_scanIndex;
    ScanEngine m_engine;
};
