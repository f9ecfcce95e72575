/*
 * Builds the input-method panel and writes each choice into Settings as it is made. Three
 * exclusive options pick mouse, manual or automatic scanning; choosing one calls
 * SchermoColora::ImpostaInput at once and shows only the controls that apply: the speed bar and
 * its text for automatic scanning, the highlight colour button and the whole-region box for both
 * scans. mnuScansione_Click stops the scan and loads the stored values with signals blocked, then
 * runs the handlers itself. Command2_Click hides the panel and either recolours the pencil for the
 * mouse or passes the speed on and restarts the scan.
 */
#include "FrameScansione.h"

#include "PanelControls.h"
#include "SchoolMark.h"
#include "SchermoColora.h"
#include "state/Settings.h"
#include "view/WidgetColour.h"
#include "platform/Dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr double PanelColour = 0x00C0FFC0; // light green
// Step times in quarter seconds: 4 is one second, 60 fifteen seconds.
constexpr int SlowestStep = 60, FastestStep = 4;

const char *const MethodCaptions[3] = {"Mouse", "Scansione manuale - spazio e invio ", "Scansione automatica - spazio"};
constexpr QRect MethodRects[3] = {{240, 480, 2295, 495}, {240, 1080, 5175, 495}, {240, 1800, 4695, 495}};

} // namespace

FrameScansione::FrameScansione(SchermoColora &schermo, QWidget *area, QLabel *carrier)
    : QFrame(area)
    , m_schermo(schermo)
    , m_carrier(carrier)
{
    setObjectName(QStringLiteral("FrameScansione"));
    preparaPannello(this, area);
    setBackColour(this, PanelColour);

    auto *methods = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto *option = new QRadioButton(QString::fromUtf8(MethodCaptions[i]), this);
        posiziona(option, QStringLiteral("Option4_%1").arg(i), MethodRects[i]);
        option->setFont(carattere(QStringLiteral("Arial"), 14.25));
        methods->addButton(option, i);
        // Only the option turned on acts; the one turned off in the group also emits
        // toggled(false).
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option4_Click(i);
        });
        Option4[size_t(i)] = option;
    }

    Label7 = nuovaEtichetta(this, QStringLiteral("Label7"), {360, 2760, 6855, 375});
    Label7->setFont(carattere(QStringLiteral("Arial"), 12));
    // The minimum is the fastest step, so moving the bar right slows the scan.
    HScroll3 = nuovaBarra(this, QStringLiteral("HScroll3"), {360, 3120, 7935, 375}, FastestStep, SlowestStep);
    connect(HScroll3, &QScrollBar::valueChanged, this, &FrameScansione::HScroll3_Change);
    HScroll3->setAccessibleName(QStringLiteral("Velocità scansione")); // as the settings scan says it

    Command3 = new QPushButton(QStringLiteral("Colore scansione"), this);
    posiziona(Command3, QStringLiteral("Command3"), {1320, 4800, 1935, 975});
    Command3->setFont(carattere(QStringLiteral("Verdana"), 14.25));
    connect(Command3, &QPushButton::clicked, this, &FrameScansione::Command3_Click);

    Check2 = new QCheckBox(QStringLiteral("Colora intera regione"), this);
    posiziona(Check2, QStringLiteral("Check2"), {3600, 4920, 1815, 735});
    Check2->setFont(carattere(QStringLiteral("Arial"), 12));
    // Setting the box in mnuScansione_Click fires this too, writing the same value back.
    connect(Check2, &QCheckBox::stateChanged, this, &FrameScansione::Check2_Click);

    segnaSeBloccato(this, QStringLiteral("InputMode"), QList<QWidget *>(Option4.begin(), Option4.end()),
                    {2640, 560, 2800, 300});
    segnaSeBloccato(this, QStringLiteral("ScanSpeed"), {HScroll3}, {360, 3510, 7935, 300});
    segnaSeBloccato(this, QStringLiteral("ScanColor"), {Command3}, {1320, 5790, 1935, 300});
    segnaSeBloccato(this, QStringLiteral("FillWholeRegion"), {Check2}, {3600, 5670, 2200, 300});

    Command2 = new QPushButton(QStringLiteral("Chiudi"), this);
    posiziona(Command2, QStringLiteral("Command2"), {5880, 4800, 1935, 975});
    Command2->setFont(carattere(QStringLiteral("Verdana"), 14.25));
    connect(Command2, &QPushButton::clicked, this, &FrameScansione::Command2_Click);
}

QString FrameScansione::testoVelocita(int scanSpeed)
{
    // ScanSpeed counts quarter seconds: 6 gives 6 / 4.0 = 1.50, shown with two decimals in the
    // locale's format.
    return QStringLiteral("Velocità scansione: ") + QLocale().toString(scanSpeed / 4.0, 'f', 2)
        + QStringLiteral(" secondi");
}

void FrameScansione::mnuScansione_Click()
{
    // 1. The scan stops first, so that nothing steps behind the panel; the panel covers the screen.
    m_schermo.fermaTimer();
    apriSopra(this);

    // 2. The speed and its text, whether or not the value changed. An edited settings file
    // may hold values out of range: the nearest is shown and kept.
    {
        // Blocked so the label is not written twice when the value changes; the call below covers
        // the case where it does not.
        const QSignalBlocker quiet(HScroll3);
        HScroll3->setValue(Settings.ScanSpeed);
    }
    HScroll3_Change();

    // 3. and 4. The method in use is set up again (the scan goes back to cell 0) and selected.
    const int method = std::clamp<int>(Settings.InputMode, 0, 2);
    QPointer<FrameScansione> self(this);
    // Called directly because the blocked toggled signal below will not call it; it may destroy
    // the panel, hence the self check.
    Option4_Click(method);
    if (!self)
        return;
    {
        const QSignalBlocker quiet(Option4[size_t(method)]);
        Option4[size_t(method)]->setChecked(true);
    }

    // 5. to 7.
    coloraBottone(Command3, Settings.ScanColor);
    // Stopped again after Option4_Click set the method up, so the scan stays off while the panel
    // is open.
    m_schermo.fermaTimer();
    Check2->setChecked(Settings.FillWholeRegion);
}

void FrameScansione::Option4_Click(int Index)
{
    // The timer stays off until the panel closes.
    Settings.InputMode = int16_t(Index);
    QPointer<FrameScansione> self(this);
    m_schermo.ImpostaInput(); // in mouse mode it waits, and the screen may go meanwhile
    if (self)
        mostraControlliMetodo();
}

void FrameScansione::mostraControlliMetodo()
{
    // 0 is the mouse, 1 manual and 2 automatic scanning; any other value hides all four controls.
    const bool automatic = Settings.InputMode == 2;
    const bool scanning = Settings.InputMode == 1 || Settings.InputMode == 2;
    HScroll3->setVisible(automatic);
    Label7->setVisible(automatic);
    Command3->setVisible(scanning);
    Check2->setVisible(scanning);
}

void FrameScansione::HScroll3_Change()
{
    Settings.ScanSpeed = int16_t(HScroll3->value());
    Label7->setText(testoVelocita(Settings.ScanSpeed));
}

void FrameScansione::Command3_Click()
{
    QPointer<FrameScansione> self(this);
    // The colour dialog leaves its result on the carrier label; a cancelled dialog or a destroyed
    // panel leaves ScanColor as it was.
    if (!ScegliColore(m_schermo.finestra(), m_carrier) || !self)
        return;
    Settings.ScanColor = foregroundColourNumber(m_carrier);
    coloraBottone(Command3, Settings.ScanColor);
}

void FrameScansione::Check2_Click() { Settings.FillWholeRegion = Check2->checkState() == Qt::Checked; }

void FrameScansione::Command2_Click()
{
    hide();
    // The highlight shape is refitted whatever the method; then the mouse gets its pencil colour,
    // or a scan gets its speed and a running timer.
    m_schermo.SistemaShape();
    if (Settings.InputMode == 0)
        m_schermo.coloraMatita();
    if (Settings.InputMode > 0) {
        // A speed changed here reaches the automatic scan at once.
        m_schermo.applicaVelocitaScansione();
        m_schermo.avviaTimer();
    }
}
