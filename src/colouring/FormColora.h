#pragma once
// The colouring screen: the chosen drawing large beside the palette bar, the menu panel with
// its four commands, printing. Created afresh for every drawing opened and destroyed when
// the user goes back to the chooser.
//
// The class is split over files by concern: FormColora.cpp (controls, load, activation,
// clicks), _Drawing (loading and preparing the drawing), _Pictures (the "Disegni" menu and
// saving the picture), _Palette (the bar), _Painting
// (choosing a colour, painting), _Menus (menu bar and menu panel), _Printing, _Scanning
// (input set-up, the scan's handlers and what it shows), _Panels (the settings panels' hooks)
// and _FirstSteps (undo, the first steps with a switch, the finished drawing's celebration).

#include "DrawingPair.h"
#include "RegionRecord.h"
#include "scanning/ColouringScan.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DrawingView;
class CornerMessage;
class Pannelli;
class SchermoColora;
class SettingsScanView;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;
class SvgImage;
class clsResize;

class HighlightRing;
struct AccessiblePart;
class CelebrationOverlay;
class WorkKeeper;

class FormColora : public QWidget, private ColouringScreen {
    Q_OBJECT
public:
    // Runs Form_Load for the drawing SelectedDrawing. Activation follows when the form is
    // first shown; the screen becomes formColora().
    explicit FormColora(QWidget *parent = nullptr);
    ~FormColora() override;

    // --- Screen state -------------------------------------------------------------------
    int16_t RegionCount = 0;
    // The colour recorded for each region, slots 0 to RegionCount (at least 0 to 50).
    QList<QString> RegionColors;
    // The scan over palette, regions and menu, with the current colour (CurrentColorHex)
    // that the mouse shares.
    ColouringScan &scan() { return *m_scan; }

    // --- Controls -----------------------------------------------------------------------
    QWidget *Client = nullptr; // the inner area below the menu bar; every control lives in it
    DrawingView *ShockwaveFlash1 = nullptr;
    QWidget *Picture1 = nullptr; // the cover over the drawing while it loads
    QFrame *Frame1 = nullptr;    // the white print frame
    DrawingView *ShockwaveFlash2 = nullptr;
    QFrame *FrameTavolozza = nullptr; // the palette bar
    std::vector<QLabel *> LabelColori;
    SvgImage *Image1 = nullptr; // the menu button on the last cell
    QFrame *Shape1 = nullptr;  // the scanning highlight on the palette
    QWidget *Picture5 = nullptr; // the menu panel
    HighlightRing *MenuRing = nullptr; // the lit menu button's ringed or wider highlight
    std::array<QFrame *, 4> Picture6{};
    std::array<SvgImage *, 4> Image3{};
    QTimer *Timer1 = nullptr; // the scanning engine's timer
    QWidget *PictureScansioneManuale = nullptr;
    QWidget *PictureScansioneAutomatica = nullptr;
    std::array<QWidget *, 8> Shape2{}; // the layout rectangles of the four bar positions

    QMenuBar *MenuBar = nullptr;
    QMenu *mnuDisegni = nullptr;
    QAction *mnuSalva = nullptr;
    QAction *mnuRicomincia = nullptr;
    QMenu *mnuImposta = nullptr;
    QAction *mnuColori = nullptr;
    QAction *mnuScansione = nullptr;
    QAction *mnuvoce = nullptr;
    QAction *mnuSensori = nullptr;
    QAction *mnuBambini = nullptr;
    QAction *mnuCambiaBambino = nullptr;
    QMenu *mnuinfo = nullptr;
    QAction *mnudoc = nullptr;
    QAction *mnuabout = nullptr;

    // Both drawing views, the visible one first.
    DrawingPair &Disegno() { return *m_drawings; }

    // --- Procedures ---------------------------------------------------------------------
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    // The fonts at the size LargeText asks for now (the panels change it).
    void adattaScritte();

    void ApriFileSWF();
    void ImpostaColoriDisegno();
    void ImpostaColori();
    void SistemaShape();
    void TogliMenu();
    void RimettiMenu();
    void Stampa();
    // Saves the drawing as coloured so far as a picture and says where in the corner.
    void SalvaImmagine();
    // The drawing blank again and its kept work gone ("Ricomincia"); the mouse's menu item asks first.
    void RicominciaDisegno();
    void mnuRicomincia_Click();
    // The child's kept work on this drawing (scanning option KeepWork).
    WorkKeeper &workKeeper() { return *m_keeper; }
    // Where saved pictures take their date and time from; tests set a fixed one.
    static std::function<QDateTime()> &pictureClock();
    void ImpostaInput();

    // Colour text of palette cell i, read from the cell's own back colour.
    QString ColoreCella(int i) const;
    void LabelColori_Click(int Index);
    void ShockwaveFlash1_FSCommand(const QString &command, const QString &args);
    void Colorac();

    // The menu panel and its commands.
    void Image1_Click();
    void Image3_Click(int Index);
    void Picture6_Click(int Index);
    void ApriMenu();         // the panel over the whole screen
    void ChiudiMenu();       // back to colouring
    void TornaAllaScelta();  // show the chooser, then unload this screen
    void Esci();             // the exit command from this screen
    void CambiaBambino();    // a helper's "Cambia bambino": this child's work and settings kept, then "Chi colora?"

    // Menus of the menu bar; the settings panels hook in here.
    void mnuColori_Click();
    void mnuScansione_Click();
    void mnuvoce_Click();
    void mnuSensori_Click();
    void mnuBambini_Click();
    void mnudoc_Click();
    void mnuabout_Click();

    // The settings panels. While one that stops the scan is open (all but sounds and voice)
    // the timer's ticks do nothing; while any is open the switch keys go to the panel instead
    // of the scan.
    bool PannelloFermaScansione() const;
    bool PannelloAperto() const;
    void TastoNelPannello(int key);
    Pannelli &pannelli() { return *m_pannelli; }
    // The settings by scanning: the menu's fifth item (SettingsInScan) and what it shows.
    QFrame *PictureImpostazioni = nullptr;
    SettingsScanView &settingsView() { return *m_settingsView; }

    // What each region shows and the last colourings, for undo and the finished drawing.
    const RegionRecord &regionRecord() const { return m_record; }
    // Ctrl+Z in mouse mode, "Annulla" in the region scan: the last colouring taken back, or a
    // beep when there is none.
    void Annulla();
    QFrame *PictureAnnulla = nullptr; // "Annulla" beside the drawing while the regions are scanned
    CelebrationOverlay *Festa = nullptr;
    bool celebrating() const override { return m_celebrating; }

    // Scanning handlers of this screen (key codes 32 space, 13 enter).
    void Timer1_Timer();
    void PictureScansioneManuale_KeyUp(int key);
    void PictureScansioneAutomatica_KeyDown(int key);
    void PictureScansioneAutomatica_KeyUp(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    // The "Impostazioni" menu and its shortcuts, unless the school hid them (Pannelli=0).
    void mostraImpostazioni();
    void buildDrawingsMenu();
    // Leaving the drawing: keeps the child's work when the options ask for it.
    void salvaUscendo();
    // The colours kept from earlier sittings, put on the drawing.
    void applyKeptWork();
    // A region took a colour: kept for the child when the options ask for it.
    void keepColour(int region, const QString &colour);
    void buildMenuPanel();
    void buildPanels();
    void buildSettingsScan();
    void showSettingsItem();
    QLabel *newCell();
    // The grey edge of a colour cell, or inside the highlight's border on Shape1.
    void paintSwatchEdge(QWidget *w);
    int m_highlightInset = 0; // the scanning frame's thickness, set where it is placed
    void comandoMenu(int index);
    void ImpostaAnteprimaSchema(); // the colours panel's sample of the scheme
    void salvaPaginaPdf();
    // Waits while events are delivered; false when the screen was closed meanwhile.
    [[nodiscard]] bool aspetta(double seconds);

    void sizeToScreen(int percentage);

    // What the scan (palette 0, regions 1, menu 3) shows and says on this screen.
    void createScan();
    int paletteCellCount() const override;
    QString cellColour(int cell) const override;
    void showFrame(int cell) override;
    void colourPencil(const QString &colour) override;
    int regionCount() const override;
    void showRegionHighlight(int region, const QString &colour, bool whole) override;
    void clearRegionHighlight(int region, bool whole) override;
    void colourRegion(int region, const QString &colour) override;
    QString regionColour(int region) const override { return RegionColors.value(region); }
    void openMenu() override;
    void closeMenu() override;
    void lightMenuButton(int button, bool lit) override;
    QFrame *menuButton(int button) const; // the four commands, then the settings; null past them
    bool print() override;
    void backToDrawings() override;
    void exitProgram() override;
    void stepSound() override;
    void colouredSound() override;
    void nameColour(int cell) override;
    void sayColour(int cell) override;
    void sayCommand(int button) override;
    bool speaking() const override;
    void showMenuCountdown(int button, int secondsLeft) override;
    bool ticksPaused() const override { return PannelloFermaScansione(); }
    void focusReceiver(Receiver r) override;
    void showResting(bool on) override;
    // Ctrl+Shift+R: every scanning option back to its default, the scan going on.
    void resetScanning();
    bool keysTakenByOthers() const override { return PannelloAperto(); }
    void keyForOthers(int key) override { TastoNelPannello(key); }
    SettingsScreen *settingsScreen() const override;
    QRectF regionBounds(int region) const override;
    bool regionColoured(int region) const override { return m_record.coloured(region); }
    void hideFrame() override;
    void showUndoItem(bool shown, bool lit) override;
    void undo() override { Annulla(); }
    void allColoured() override;

    // What a screen reader sees (FormColora_Readers.cpp).
    void describeForReaders();
    void nameDrawingForReaders(const QString &moviePath);
    void nameSwatchesForReaders();
    QString colourWord(int cell) const;
    AccessiblePart regionPart(int region) const;
    void announceChosenColour(int cell, bool say);
    QWidget *swatchForReaders(int cell) const; // the menu cell's arrow for the last

    // The first steps and the finished drawing (FormColora_FirstSteps.cpp).
    void buildFirstSteps();
    bool firstStepsClick(QObject *watched);
    void recordColouring(int region, const QString &colour);
    void disegnoFinito();
    void dopoLaFesta();
    void apriDisegnoSeguente();

    std::unique_ptr<DrawingPair> m_drawings;
    std::unique_ptr<ColouringScan> m_scan;
    std::unique_ptr<clsResize> m_resize;
    std::unique_ptr<SchermoColora> m_schermo; // what the panels see of this screen
    std::unique_ptr<Pannelli> m_pannelli;
    std::unique_ptr<SettingsScanView> m_settingsView;
    bool m_activated = false;
    bool m_coloured = false; // a region was coloured since the drawing opened
    RegionRecord m_record;
    bool m_celebrating = false;
    static constexpr int FanfareWaitStepMs = 50, FanfareWaitSteps = 20;
    int m_fanfareWaits = 0;
    QSet<int> m_keysDownInCelebration;
    CornerMessage *m_message = nullptr;
    std::unique_ptr<WorkKeeper> m_keeper;
};

// The colouring screen now open, if any.
FormColora *formColora();
