#pragma once
// The chooser screen: the drawings of the catalogue six at a time as live thumbnails,
// recoloured by the contrast scheme, two paging arrows, and the choice of a drawing.
// Created once at start and kept for the whole run; it reloads its page whenever it
// becomes the active window.
//
// Split by concern: FormScegli.cpp (controls, load, resize, activation),
// FormScegli_Pages.cpp (page loading, recolouring, paging, opening a drawing),
// FormScegli_Mouse.cpp (mouse input and the hover highlight), FormScegli_Scan.cpp (the key
// receivers and the timer of switch scanning).

#include "platform/clsResize.h"
#include "scanning/ChooserScan.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class ArrowImage;
class CornerMessage;
class DrawingView;
class HighlightRing;
class KeyReceiver;
class PictureBox;
class QTimer;

class FormScegli : public QWidget, private ChooserCells {
    Q_OBJECT
public:
    // Cells 0 to 5 are the thumbnails in reading order, 6 the previous page, 7 the next page.
    static constexpr int ThumbnailCount = 6;
    static constexpr int CellCount = ChooserCells::CellCount;
    static constexpr int PreviousPageCell = 6;
    static constexpr int NextPageCell = 7;

    explicit FormScegli(QWidget *parent = nullptr);
    ~FormScegli() override;

    // The screen's operations, also driven by switch scanning.
    void ApriFileSWF();
    void ImpostaColoriDisegno();
    void PaginaPrecedente();
    void PaginaSuccessiva();
    void ApriDisegno(int slot);
    // A drawing just added: the chooser goes to the page that holds it with that drawing lit
    // (the pointer's highlight, or the scan on it), and says so when the command came from here.
    void showAddedDrawing(QWidget *owner, const QString &path);
    // The cell lit for a drawing just added, -1 when none.
    int addedCell() const { return m_addedCell; }

    // The eight cells as scan items: shown or not, their colour, and what choosing one does.
    bool isCellShown(int cell) const override;
    double cellColour(int cell) const;
    void paintCell(int cell, double colourNumber) override;
    void chooseCell(int cell) override;

    // Screen state.
    double CellBackColor = 0;
    QString SchemeFillHex;
    QString SchemeOutlineHex;
    std::array<int16_t, ThumbnailCount> ThumbRegionCounts{};
    int16_t ScanIndex = 0;
    QString MoviePath;

    // The controls, for the scan and the tests.
    PictureBox *Picture1(int index) const { return m_picture1[index]; }
    DrawingView *ShockwaveFlash1(int index) const { return m_views[index]; }
    ArrowImage *Image1(int index) const { return m_image1[index]; }
    PictureBox *Frame1() const { return m_frame1; }
    KeyReceiver *PictureScansioneManuale() const { return m_manual; }
    KeyReceiver *PictureScansioneAutomatica() const { return m_automatic; }
    HighlightRing *cellRing() const { return m_ring; }
    QTimer *Timer1() const;
    // The colouring screen opened from here, while it exists.
    QWidget *colouringScreen() const { return m_colouring; }

    // Event handlers.
    void Form_Load();
    void Form_Resize();
    void Form_Activate();
    void Form_Deactivate();
    void Form_MouseMove();
    void Picture1_Click(int Index);
    void Picture1_MouseMove(int Index);
    void Image1_Click(int Index);
    void Image1_MouseMove(int Index);
    void ShockwaveFlash1_FSCommand(int Index, const QString &command, const QString &args);
    void PictureScansioneManuale_KeyUp(int KeyCode);
    void PictureScansioneAutomatica_KeyDown(int KeyCode);
    void PictureScansioneAutomatica_KeyUp(int KeyCode);
    void Timer1_Timer();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void createControls();
    void connectMouse();
    void createScan();
    void describeForReaders();
    void startScan();
    void watchColouringScreen(QWidget *screen);
    void takeBackTheFocus();
    int viewIndex(QObject *object) const;
    double cellBackColour() const override { return CellBackColor; }
    void focusReceiver(Receiver r) override;
    void showResting(bool on) override;
    void sayCell(int cell) override;
    bool speaking() const override;
    void ringCell(int cell, double colourNumber);
    void showPageArrows();
    void lightAddedDrawing();
    void showKeptWork(int slot);

    std::unique_ptr<clsResize> m_resize;
    std::array<PictureBox *, CellCount> m_picture1{};
    std::array<DrawingView *, ThumbnailCount> m_views{};
    std::array<ArrowImage *, 2> m_image1{};
    PictureBox *m_frame1 = nullptr;
    HighlightRing *m_ring = nullptr; // the lit cell's ringed or wider highlight
    KeyReceiver *m_manual = nullptr;
    KeyReceiver *m_automatic = nullptr;
    std::unique_ptr<ChooserScan> m_scan;
    QPointer<QWidget> m_colouring;
    // A click on a drawing that the drawing did not report as a region still picks it.
    bool m_viewPressReported = false;
    CornerMessage *m_message = nullptr;
    int m_addedCell = -1;
};

// The one chooser screen of the process, created on first use.
FormScegli *formScegli();
