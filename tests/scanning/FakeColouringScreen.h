#pragma once
// A colouring screen for the scan alone: three colours A B C and the menu cell M, regions 1
// and 2. The trace shows what the scan lit, chose and made heard.
#include "scanning/ColouringScan.h"

#include <QMap>
#include <QRectF>
#include <QStringList>

struct FakeColouring : ColouringScreen {
    QStringList cells{"A", "B", "C", "M"};
    int regions = 2;
    bool closesOnPrint = false; // printing unloads the screen
    bool paused = false;
    bool panel = false;
    QStringList trace;
    QMap<int, QString> coloured; // region to its recorded colour

    int paletteCellCount() const override { return int(cells.size()); }
    QString cellColour(int cell) const override { return cells.value(cell); }
    void showFrame(int cell) override { trace << QStringLiteral("frame %1").arg(cell); }
    void colourPencil(const QString &colour) override { trace << "pencil " + colour; }
    int regionCount() const override { return regions; }
    void showRegionHighlight(int region, const QString &colour, bool whole) override
    {
        trace << QStringLiteral("light %1%2 %3").arg(region).arg(whole ? ".i" : ".c", colour);
    }
    void clearRegionHighlight(int region, bool whole) override
    {
        trace << QStringLiteral("unlight %1%2").arg(region).arg(whole ? ".i" : ".c");
    }
    void colourRegion(int region, const QString &colour) override
    {
        trace << QStringLiteral("colour %1 %2").arg(region).arg(colour);
        coloured[region] = colour;
    }
    QString regionColour(int region) const override { return coloured.value(region); }
    void openMenu() override { trace << "menu"; }
    void closeMenu() override { trace << "menu closed"; }
    void lightMenuButton(int button, bool lit) override { trace << QStringLiteral("%1 %2").arg(lit ? "button" : "dark").arg(button); }
    bool print() override
    {
        trace << "print";
        return !closesOnPrint;
    }
    void backToDrawings() override { trace << "drawings"; }
    void exitProgram() override { trace << "exit"; }
    void stepSound() override { trace << "bip"; }
    void colouredSound() override { trace << "colora"; }
    void nameColour(int cell) override { trace << QStringLiteral("name %1").arg(cell); }
    bool ticksPaused() const override { return paused; }
    bool keysTakenByOthers() const override { return panel; }
    void keyForOthers(int key) override { trace << QStringLiteral("panel %1").arg(key); }

    // The first steps and undo. Regions lie in a row, region n at x = n, unless bounds says
    // otherwise; "Annulla" is traced when it changes.
    QMap<int, QRectF> bounds;
    QString undoItem = "hidden";
    bool celebrates = false;
    QRectF regionBounds(int region) const override { return bounds.value(region, QRectF(region, 0, 1, 1)); }
    bool regionColoured(int region) const override { return coloured.contains(region); }
    void hideFrame() override { trace << "no frame"; }
    void showUndoItem(bool shown, bool lit) override
    {
        const QString now = !shown ? "hidden" : lit ? "lit" : "shown";
        if (now != undoItem)
            trace << "annulla " + now;
        undoItem = now;
    }
    void undo() override { trace << "undo"; }
    bool celebrating() const override { return celebrates; }
    void allColoured() override { trace << "all coloured"; }
    void sayCommand(int button) override
    {
        if (button == UndoItem)
            trace << "say annulla";
    }
};

// The switches of a method: '>' steps (a tick in automatic mode, space in manual), '*'
// chooses (space in automatic mode, enter in manual), 't' is a bare tick.
inline void play(ColouringScan &scan, int mode, const QString &script)
{
    ScanEngine &engine = scan.engine();
    const auto click = [&](int key) {
        engine.keyPressed(key, false);
        engine.keyReleased(key, false);
    };
    for (const QChar c : script) {
        if (c == 't' || (c == '>' && mode == 2))
            engine.Timer1_Timer();
        else if (c == '>')
            click(KeySpace);
        else if (c == '*')
            click(mode == 2 ? KeySpace : KeyEnter);
    }
}

inline QString state(const ColouringScan &scan)
{
    return QStringLiteral("phase %1 index %2 menu %3 colour %4")
        .arg(scan.ScanPhase)
        .arg(scan.ScanIndex)
        .arg(scan.MenuIndex)
        .arg(scan.CurrentColorHex);
}

