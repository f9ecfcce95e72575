#pragma once
// The colouring screen's scan in three phases: the palette cells (phase 0, the last cell
// opens the menu), the regions of the drawing (1), the buttons of the menu panel (3). The
// scan decides what is lit, chosen and heard; the screen only shows it, through
// ColouringScreen.

#include "ScanEngine.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>

class SettingsScan;
class SettingsScreen;

// What the colouring screen offers to its scan.
class ColouringScreen {
public:
    virtual ~ColouringScreen() = default;
    static constexpr int MenuButtons = 4; // print, back to the drawings, back to colouring, exit

    // The palette: the cells the bar shows now, the last of them the menu cell.
    virtual int paletteCellCount() const = 0;
    // The colour text of a cell as the screen shows it; empty for no such cell.
    virtual QString cellColour(int cell) const = 0;
    virtual void showFrame(int cell) = 0;
    virtual void colourPencil(const QString &colour) = 0;

    // The regions 1 to regionCount() of the drawing. whole: the interior shows the highlight
    // (and gets its recorded colour back on leaving), otherwise the contour does.
    virtual int regionCount() const = 0;
    virtual void showRegionHighlight(int region, const QString &colour, bool whole) = 0;
    virtual void clearRegionHighlight(int region, bool whole) = 0;
    // Painted for good and recorded as the region's colour.
    virtual void colourRegion(int region, const QString &colour) = 0;
    // The colour a region was last coloured with; empty for none.
    virtual QString regionColour(int /*region*/) const { return {}; }

    // The menu panel and its commands. print returns false when the screen was closed
    // meanwhile (nothing of it, nor of its scan, may be touched then).
    virtual void openMenu() = 0;
    virtual void closeMenu() = 0;
    virtual void lightMenuButton(int button, bool lit) = 0;
    virtual bool print() = 0;
    virtual void backToDrawings() = 0;
    virtual void exitProgram() = 0;

    // What is heard: the step's beep, a region coloured, the chosen colour's word.
    virtual void stepSound() = 0;
    virtual void colouredSound() = 0;
    virtual void nameColour(int cell) = 0;
    // SpeakOnHighlight: the lit cell's colour, the lit menu button (MenuCell: the palette's
    // menu cell); speaking() while the word is still being said.
    static constexpr int MenuCell = -1;
    virtual void sayColour(int /*cell*/) {}
    virtual void sayCommand(int /*button*/) {}
    virtual bool speaking() const { return false; }
    // ProtectExit 1: the seconds left of the hold, shown on the button; 0 none.
    virtual void showMenuCountdown(int /*button*/, int /*secondsLeft*/) {}

    // As ScanScreen: a settings panel over the screen pauses the ticks or takes the keys.
    virtual bool ticksPaused() const { return false; }
    virtual bool keysTakenByOthers() const { return false; }
    virtual void keyForOthers(int /*key*/) {}
    virtual void focusReceiver(Receiver) {}
    // The automatic scan rests: its highlight stays, dimmed.
    virtual void showResting(bool) {}
    // The settings by scanning, the menu's fifth item (SettingsInScan); none without it.
    virtual SettingsScreen *settingsScreen() const { return nullptr; }

    // The first steps (FirstSteps): a region's box in the drawing, for the reading order
    // (empty for none); whether the child has coloured it since the drawing opened; the palette
    // frame put away at levels 1 and 2, which scan no palette.
    virtual QRectF regionBounds(int /*region*/) const { return {}; }
    virtual bool regionColoured(int /*region*/) const { return false; }
    virtual void hideFrame() {}
    // UndoInScan: "Annulla", the region phase's last item, shown while the regions are
    // scanned; undo() takes back the last colouring, or beeps when there is none.
    static constexpr int UndoItem = -2; // for sayCommand
    virtual void showUndoItem(bool /*shown*/, bool /*lit*/) {}
    virtual void undo() {}
    // A finished drawing celebrates: the switches are ignored meanwhile, not kept for later.
    virtual bool celebrating() const { return false; }
    // First steps 1: a press found every region coloured already.
    virtual void allColoured() {}
};

class ColouringScan : public ScanScreen {
public:
    enum Phase : int16_t { PalettePhase = 0, RegionPhase = 1, MenuPhase = 3, SettingsPhase = 4 };

    explicit ColouringScan(ColouringScreen &screen);
    ~ColouringScan() override;

    ScanEngine &engine() { return m_engine; }

    // The scanning state. CurrentColorHex is also the mouse's current colour: empty until
    // the first choice or step.
    int16_t ScanPhase = PalettePhase;
    int16_t ScanIndex = 0;
    int16_t MenuIndex = 0;
    int16_t SavedPaletteIndex = 0;
    QString CurrentColorHex;

    // The input set-up of a scanning method: from palette cell 0, the step time of the
    // method, the frame placed, the keys to the method's receiver at once.
    void start();
    // The frame onto the scanned cell; a position that names no cell, or the region phase
    // left for a settings panel, starts again from cell 0.
    void placeFrame();
    // A settings panel closes: the menu keeps its place, anything but a palette cell the
    // bar still has goes back to cell 0 (the frame is placed by the panel).
    void keepOnACell();
    // The step over the regions: the highlight leaves the region and lights the next one.
    void Colorac();

    // ScanScreen
    void tickStep() override;
    void manualSpace() override;
    void manualEnter() override;
    void automaticChoice() override;
    // The settings by scanning go on over the panel they opened.
    bool ticksPaused() const override
    {
        return m_screen.celebrating() || (ScanPhase != SettingsPhase && m_screen.ticksPaused());
    }
    void receiverFocused(Receiver r) override { m_screen.focusReceiver(r); }
    bool keysTakenByOthers() const override
    {
        return m_screen.celebrating() || (ScanPhase != SettingsPhase && m_screen.keysTakenByOthers());
    }
    void keyForOthers(int key) override
    {
        if (!m_screen.celebrating())
            m_screen.keyForOthers(key);
    }
    bool onFirstItem() const override;
    void showResting(bool on) override { m_screen.showResting(on); }
    bool speaking() const override { return m_screen.speaking(); }
    bool choiceNeedsHold() const override;
    void showHoldCountdown(int secondsLeft) override { m_screen.showMenuCountdown(MenuIndex, secondsLeft); }
    bool everyPressActs() const override { return firstStepsAt(1); }

    // The menu's items: its four commands, and the settings with SettingsInScan.
    int menuItemCount() const;
    // The settings by scanning, once entered; null before.
    SettingsScan *settingsScan() { return m_settings.get(); }
    // A panel opened by the settings scan set the input up again: the scan goes on there.
    void resumeSettings();

    // The first steps. Level 1: any press (a switch, a click, a key) colours the next
    // uncoloured region in reading order with the next palette colour in turn. Level 2 scans
    // the uncoloured regions only; level 3 scans a few colours and no menu.
    void firstStepsPress();
    // The palette items the scan visits: the colours and the menu cell, or at level 3 the
    // first FirstStepsColours colours only.
    int scannedPaletteItems() const;
    // A drawing was loaded: its reading order is taken again at the next press.
    void regionsChanged() { m_readingOrder.clear(); }

private:
    void step(bool colourThePencil);
    void choose();
    void paletteStep(bool colourThePencil);
    void chooseColour(int cell);
    void leaveRegion(int region);
    bool skipsRegion(int region) const;
    void colourRegion(int region);
    void openMenu();
    void menuStep();
    bool menuButtonScanned(int button) const;
    void menuCommand(bool manual);
    bool isPaletteCell(int index) const;
    void dropScanPosition();
    void enterSettings();
    void chooseInSettings(bool manual);
    bool firstStepsAt(int level) const;
    bool withoutPalette() const; // first steps 1 and 2
    void startFirstSteps();
    void lightNextUncoloured(bool withSound);
    int takeNextColour();
    int firstStepsColours() const;
    bool undoScanned() const;
    bool onUndoItem() const;
    void endRegionPhase();
    const QList<int> &readingOrder();

    ColouringScreen &m_screen;
    ScanEngine m_engine;
    std::unique_ptr<SettingsScan> m_settings;
    int m_nextColour = 0;     // the first steps' colour in turn
    QList<int> m_readingOrder; // the regions, as the first steps take them
};
