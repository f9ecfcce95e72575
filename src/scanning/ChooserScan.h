#pragma once
// The chooser screen's scan: eight cells (six thumbnails, previous page, next page) visited
// in order, hidden cells skipped; a choice pages or opens a drawing.

#include "ScanEngine.h"

// What the chooser offers to its scan.
class ChooserCells {
public:
    virtual ~ChooserCells() = default;
    static constexpr int CellCount = 8; // 0..5 thumbnails, 6 previous page, 7 next page
    virtual bool cellVisible(int cell) const = 0;
    virtual void paintCell(int cell, double colourNumber) = 0;
    virtual double cellBackColor() const = 0;
    virtual void PaginaPrecedente() = 0;
    virtual void PaginaSuccessiva() = 0;
    virtual void ApriDisegno(int slot) = 0;
};

class ChooserScan : public ScanScreen {
public:
    explicit ChooserScan(ChooserCells &cells);

    ScanEngine &engine() { return m_engine; }
    int scanIndex() const { return m_scanIndex; }

    // At each activation: back to cell 0; manual mode highlights it at once.
    void start();

    void tickStep() override { step(); }
    void manualSpace() override;
    void manualEnter() override { choose(); }
    void automaticChoice() override { choose(); }

private:
    void step();
    void choose();

    ChooserCells &m_cells;
    ScanEngine m_engine;
    int m_scanIndex = 0;
};
