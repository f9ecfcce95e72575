#include "FrameSensori.h"

#include "PanelControls.h"
#include "ScanOptionControls.h"
#include "SchoolMark.h"
#include "state/SchoolSettings.h"
#include "SchermoColora.h"
#include "SwitchTest.h"
#include "SwitchWatcher.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"
#include "state/SwitchNames.h"
#include "view/WidgetColour.h"

#include <QLabel>
#include <QPushButton>

#include <iterator>

namespace {

// A light lilac of its own beside the yellow, green and blue of the other panels.
constexpr double PanelColour = 0x00FFE0F0;

// Two columns of rows in twips: the timing of the switches on the left, what the scan shows
// and says on the right, each row a caption and its control.
constexpr int RowTop = 180, RowPitch = 340, RowHeight = 320;
constexpr int LeftColumn = 180, RightColumn = 4560, ColumnWidth = 4200, ControlWidth = 1800;
// The right column's captions are shorter and its choices longer.
constexpr int RightControlWidth = 2250;
constexpr int CloseLeft = RightColumn + ColumnWidth - 1800; // "Chiudi", bottom right

const OptionRow LeftRows[] = {
    {"OneSwitchStyle", "Un sensore, scansione automatica", OptionKind::Choice,
     {"Automatica", "Passo e attesa", "Inversa"}},
    {"DwellChoose", "Passo e attesa: sceglie dopo", OptionKind::Seconds, {}, 0.5},
    {"FirstItemExtra", "Tempo in più sul primo elemento", OptionKind::Seconds, {}, 0.25},
    {"StartOnPress", "Parte alla prima pressione", OptionKind::Check},
    {"LoopsBeforePause", "Giri prima della pausa", OptionKind::Count, {"mai"}},
    {"AcceptTime", "Tenere premuto almeno", OptionKind::Seconds, {}, 0.05},
    {"IgnoreRepeat", "Ignora le pressioni ripetute per", OptionKind::Seconds, {}, 0.05},
    {"ActOnPress", "Agisce quando il sensore si preme", OptionKind::Check},
    {"FirstSteps", "Primi passi", OptionKind::Choice,
     {"No", "Ogni pressione colora", "Premi al momento giusto", "Pochi colori"}},
    {"FirstStepsColours", "Primi passi: colori offerti", OptionKind::Count},
    {"LargeText", "Scritte grandi", OptionKind::Check},
};
// The two switch rows follow the left rows.
constexpr int SwitchRows = 2;

const OptionRow RightRows[] = {
    {"HighlightStyle", "Stile dell'evidenziazione", OptionKind::Choice,
     {"Semplice", "Bordo nero e bianco", "Bordo e più grande"}},
    {"HighlightWidth", "Spessore dell'evidenziazione", OptionKind::Pixels, {"normale"}},
    {"SpeakOnHighlight", "Parla durante la scansione", OptionKind::Choice, {"No", "Colori", "Colori e comandi"}},
    {"WaitForSpeech", "Aspetta la fine della parola", OptionKind::Check},
    {"SkipSameColour", "Salta le zone già di quel colore", OptionKind::Check},
    {"ProtectExit", "Uscita e cartella protette", OptionKind::Choice,
     {"No", "Tenere premuto 2 secondi", "Fuori dalla scansione"}},
    {"SettingsInScan", "Impostazioni nel menu della scansione", OptionKind::Check},
    {"KeepWork", "Tieni i colori di ogni disegno", OptionKind::Check},
    {"WorkFirst", "Prima i disegni cominciati", OptionKind::Check},
    {"SaveOnLeave", "Salva il disegno quando esci", OptionKind::Check},
    {"Celebrate", "Festa a disegno finito", OptionKind::Check},
    {"UndoInScan", "\"Annulla\" nella scansione delle zone", OptionKind::Check},
};

constexpr QRect rowRect(int column, int row) { return {column, RowTop + row * RowPitch, ColumnWidth, RowHeight}; }

const char *const SwitchCaptions[2] = {"Sensore 1 (avanza)", "Sensore 2 (sceglie)"};

const QString WaitingNote = QStringLiteral("Premi il tasto o il pulsante del mouse da usare (Esc annulla)");

} // namespace

FrameSensori::FrameSensori(SchermoColora &schermo, QWidget *area)
    : QFrame(area)
    , m_schermo(schermo)
{
    setObjectName(QStringLiteral("FrameSensori"));
    preparaPannello(this, area);
    setBackColour(this, PanelColour);
    // Created in reading order: each column from the top, then the test area and the buttons.
    buildOptions();
    buildButtons();

    m_watcher = new SwitchWatcher(this, Prova);
    connect(m_watcher, &SwitchWatcher::switchDown, Prova, &SwitchTest::pressed);
    connect(m_watcher, &SwitchWatcher::switchUp, Prova, &SwitchTest::released);
    connect(m_watcher, &SwitchWatcher::captured, this, &FrameSensori::sensoreScelto);
    connect(m_watcher, &SwitchWatcher::unusableKey, this, [this] {
        Avviso->setText(QStringLiteral("Questo tasto non si può usare: premine un altro (Esc annulla)"));
    });
    // Once a shortcut has run (Ctrl+Shift+R puts the options back to their defaults), the
    // panel shows the options as they are.
    connect(m_watcher, &SwitchWatcher::shortcut, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!isHidden() && !m_watcher->capturing()) {
                    mostraValori();
                    m_schermo.adattaScritte();
                }
            },
            Qt::QueuedConnection);
    });
    connect(m_watcher, &SwitchWatcher::escape, this, [this] {
        if (m_watcher->capturing())
            smettiDiAspettare();
        else
            Chiudi_Click();
    });
}

void FrameSensori::buildOptions()
{
    // The test area shows AcceptTime: it follows every change.
    const auto changed = [this] {
        if (Prova)
            Prova->refresh();
        // LargeText shows at once, on this panel too.
        m_schermo.adattaScritte();
    };
    int row = 0;
    for (const OptionRow &option : LeftRows)
        nuovoControlloOpzione(this, option, rowRect(LeftColumn, row++), ControlWidth, changed);
    buildSwitches();
    row = 0;
    for (const OptionRow &option : RightRows)
        nuovoControlloOpzione(this, option, rowRect(RightColumn, row++), RightControlWidth, changed);

    // The switch test under the right column's rows, left of "Chiudi", above the panel's foot.
    const int testTop = RowTop + row * RowPitch;
    Prova = new SwitchTest(this, {RightColumn, testTop, CloseLeft - 120 - RightColumn, 1320});
}

void FrameSensori::buildSwitches()
{
    const QFont font = carattere(QStringLiteral("Arial"), 12);
    for (int i = 0; i < SwitchRows; ++i) {
        const QRect r = rowRect(LeftColumn, int(std::size(LeftRows)) + i);
        QLabel *caption = nuovaEtichetta(this, QStringLiteral("Label_Switch%1").arg(i + 1),
                                         {r.left(), r.top(), 1380, r.height()}, QString::fromUtf8(SwitchCaptions[i]));
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        caption->setFont(font);

        QLabel *name = nuovaEtichetta(this, QStringLiteral("NomeSensore_%1").arg(i), {r.left() + 1440, r.top(), 900, r.height()});
        name->setAlignment(Qt::AlignCenter);
        name->setFont(font);
        name->setStyleSheet(QStringLiteral("font-weight: bold; background: white; border: 1px solid #808080;"));
        NomeSensore[size_t(i)] = name;

        auto *button = new QPushButton(QStringLiteral("Premi il sensore..."), this);
        posiziona(button, QStringLiteral("PremiSensore_%1").arg(i), {r.right() + 1 - ControlWidth, r.top(), ControlWidth, r.height()});
        button->setFont(font);
        button->setCheckable(true);
        button->setAccessibleName(QString::fromUtf8(SwitchCaptions[i]) + QStringLiteral(": premi il sensore"));
        connect(button, &QPushButton::clicked, this, [this, i] { PremiSensore_Click(i); });
        PremiSensore[size_t(i)] = button;
        if (isLocked(QStringLiteral("Switch%1").arg(i + 1))) {
            // The button's place says why the switch cannot be changed.
            button->setText(QString::fromUtf8(ImpostatoDallaScuola));
            button->setEnabled(false);
        }
    }
    const QRect note = rowRect(LeftColumn, int(std::size(LeftRows)) + SwitchRows);
    Avviso = nuovaEtichetta(this, QStringLiteral("Avviso"), note);
    Avviso->setFont(font);
}

void FrameSensori::buildButtons()
{
    const QFont font = carattere(QStringLiteral("Verdana"), 12);
    const struct {
        QPushButton *FrameSensori::*button;
        const char *name;
        const char *caption;
        QRect twips;
        void (FrameSensori::*click)();
    } buttons[] = {
        {&FrameSensori::BambinoPiccolo, "BambinoPiccolo", "Bambino piccolo", {LeftColumn, 5580, 2400, 600},
         &FrameSensori::BambinoPiccolo_Click},
        {&FrameSensori::Predefiniti, "Predefiniti", "Predefiniti", {LeftColumn + 2580, 5580, 1800, 600},
         &FrameSensori::Predefiniti_Click},
        {&FrameSensori::Chiudi, "Chiudi", "Chiudi", {CloseLeft, 5580, 1800, 600},
         &FrameSensori::Chiudi_Click},
    };
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(b.caption), this);
        posiziona(button, QString::fromLatin1(b.name), b.twips);
        button->setFont(font);
        connect(button, &QPushButton::clicked, this, b.click);
        this->*b.button = button;
    }
}

QWidget *FrameSensori::controllo(const QString &key) const
{
    return findChild<QWidget *>(key, Qt::FindDirectChildrenOnly);
}

void FrameSensori::mostraValori()
{
    for (const ScanOptionKey &key : scanOptionKeys()) {
        if (QWidget *control = controllo(QString::fromLatin1(key.name)))
            mostraOpzione(control);
    }
    for (size_t i = 0; i < 2; ++i)
        NomeSensore[i]->setText(QString::fromLatin1(switchName(i == 0 ? ScanOptions.Switch1 : ScanOptions.Switch2)));
    Prova->refresh();
}

void FrameSensori::mnuSensori_Click()
{
    // The scan stops first, so that nothing steps behind the panel; the panel covers the screen.
    m_schermo.fermaTimer();
    apriSopra(this);
    smettiDiAspettare(); // shows the options as they are now
    Prova->clear();
    ascoltaSensori(true);
}

void FrameSensori::ascoltaSensori(bool on)
{
    if (on) {
        m_watcher->start();
    } else {
        m_watcher->stop();
        smettiDiAspettare();
        Prova->clear();
    }
}

void FrameSensori::PremiSensore_Click(int Index)
{
    // From now on any key or mouse button is the switch, a click on this button too: a
    // switch box that clicks has its pointer here. Esc gives up.
    smettiDiAspettare();
    m_watcher->capture(Index + 1);
    PremiSensore[size_t(Index)]->setChecked(true);
    NomeSensore[size_t(Index)]->setText(QStringLiteral("?"));
    Avviso->setText(WaitingNote);
}

void FrameSensori::smettiDiAspettare()
{
    m_watcher->capture(0);
    for (QPushButton *button : PremiSensore)
        button->setChecked(false);
    Avviso->clear();
    mostraValori();
}

void FrameSensori::sensoreScelto(int which, int code)
{
    int &chosen = which == 1 ? ScanOptions.Switch1 : ScanOptions.Switch2;
    int &other = which == 1 ? ScanOptions.Switch2 : ScanOptions.Switch1;
    const bool swapped = code == other && code != chosen;
    // A switch the school set does not move to make room.
    if (swapped && isLocked(QString::fromLatin1(which == 1 ? "Switch2" : "Switch1"))) {
        smettiDiAspettare();
        Avviso->setText(QStringLiteral("L'altro sensore è impostato dalla scuola: scegline un altro"));
        return;
    }
    // One switch on both would leave no way to choose: the two change places instead.
    if (swapped)
        other = chosen;
    chosen = code;
    smettiDiAspettare();
    if (swapped)
        Avviso->setText(QStringLiteral("I due sensori si sono scambiati"));
}

void FrameSensori::BambinoPiccolo_Click()
{
    // A young child's start: time to look, forgiveness for tremor, a highlight always seen,
    // captions read from the chair, colours heard, no exit by mistake.
    ScanOptions.FirstItemExtra = 1000;
    ScanOptions.StartOnPress = 1;
    ScanOptions.LoopsBeforePause = 3;
    ScanOptions.IgnoreRepeat = 300;
    ScanOptions.HighlightStyle = 2;
    ScanOptions.HighlightWidth = 12;
    ScanOptions.SpeakOnHighlight = 1;
    ScanOptions.SkipSameColour = 1;
    ScanOptions.ProtectExit = 2;
    ScanOptions.Celebrate = 1;
    ScanOptions.LargeText = 1;
    applyScanOptionLocks(ScanOptions); // what the school set stays
    smettiDiAspettare();
    m_schermo.adattaScritte();
}

void FrameSensori::Predefiniti_Click()
{
    resetScanningOptions();
    smettiDiAspettare();
    m_schermo.adattaScritte();
}

void FrameSensori::Chiudi_Click()
{
    ascoltaSensori(false);
    hide();
    if (Settings.InputMode > 0) {
        // The highlight in its new look, the scan going on.
        m_schermo.SistemaShape();
        m_schermo.applicaVelocitaScansione();
        m_schermo.avviaTimer();
    }
}
