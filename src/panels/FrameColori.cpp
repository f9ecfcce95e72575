/*
 * Builds and runs the colours panel. A scroll bar sets how many of the twenty palette boxes show;
 * a left click on a box picks its colour and word, a right click its recording. Four scheme
 * options come with hidden samples, and a small preview shows where the palette bar stands.
 * mnuColori_Click stops the scan, opens the panel and loads Settings into the controls with
 * signals blocked, then calls the handlers itself so what is shown follows. Every handler writes
 * Settings at once; Command1_Click hides the panel and has SchermoColora rebuild the colours and
 * restart a scan.
 */
#include "FrameColori.h"

#include "PanelControls.h"
#include "SchermoColora.h"
#include "widgets/AccessibleControls.h"
#include "widgets/SvgImage.h"
#include "state/ProgramFolder.h"
#include "state/Settings.h"
#include "view/WidgetColour.h"
#include "platform/Dialogs.h"
#include "widgets/LineControl.h"
#include "platform/clsResize.h"
#include "speech/RecordedWords.h"
#include "RecordingControls.h"
#include "SchoolMark.h"
#include "state/SchoolSettings.h"

#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

constexpr double PanelColour = 0x00C0FFFF; // light yellow
// Range of HScroll1, and so of Settings.ColorCount once the panel writes it back; only the first
// ColorCount boxes are shown.
constexpr int MinColours = 2, MaxColours = 20;

const char *const SchemeCaptions[4] = {"Nero su bianco", "Bianco su nero", "Nero su grigio", "Grigio su nero"};

// The miniature bars of the preview, one per bar position: bottom, top, left, right.
constexpr QRect StripRects[4] = {{0, 1200, 2415, 375}, {0, 0, 2415, 375}, {0, 0, 495, 1575}, {1920, 0, 495, 1575}};
// The squares along each strip: red, green, blue, yellow.
constexpr double SquareColours[4] = {0x0000FF, 0x00C000, 0xFF0000, 0x00FFFF};
// Offsets of the four squares along a strip: x on a horizontal strip, y on a vertical one, so one
// list serves all four positions.
constexpr int SquareSteps[4] = {120, 600, 1080, 1560};

// Brings a bar position or scheme number into 0..3 so it can index the four-element arrays: 7
// becomes 3, -1 becomes 0.
int posizioneValida(int value) { return std::clamp(value, 0, 3); }

} // namespace

FrameColori::FrameColori(SchermoColora &schermo, QWidget *area)
    : QFrame(area)
    , m_schermo(schermo)
{
    setObjectName(QStringLiteral("FrameColori"));
    preparaPannello(this, area);
    setBackColour(this, PanelColour);
    buildPalette();
    buildAppearance();
}

void FrameColori::buildPalette()
{
    Label5 = nuovaEtichetta(this, QStringLiteral("Label5"), {120, 240, 3495, 855},
                            QStringLiteral("Cliccare sulle caselle colorate per personalizzare la palette dei colori."));
    Label5->setFont(carattere(QStringLiteral("Verdana"), 12));

    HScroll1 = nuovaBarra(this, QStringLiteral("HScroll1"), {3960, 360, 4455, 495}, MinColours, MaxColours);
    connect(HScroll1, &QScrollBar::valueChanged, this, &FrameColori::HScroll1_Change);
    HScroll1->setAccessibleName(QStringLiteral("Numero dei colori")); // as the settings scan says it

    // Two rows of ten: box i sits in column i % 10 and in the second row from i = 10, so box 13
    // lands at x = 120 + 840 * 3 = 2640, y = 2040.
    for (int i = 0; i < 20; ++i) {
        auto *box = new QFrame(this);
        posiziona(box, QStringLiteral("Picture2_%1").arg(i), {120 + 840 * (i % 10), i < 10 ? 1200 : 2040, 855, 735});
        box->setFrameShape(QFrame::Box);
        box->setCursor(Qt::PointingHandCursor);
        // Clicks reach the panel through eventFilter, which finds the box's index in Picture2.
        box->installEventFilter(this);
        describeControl(box, QAccessible::PushButton);
        Picture2[size_t(i)] = box;
    }

    Label1 = nuovaEtichetta(this, QStringLiteral("Label1"), {720, 2280, 855, 855});
    // Never shown: Picture2_MouseUp reads the picked colour back from it with
    // foregroundColourNumber.
    Label1->hide();

    Line1 = new LineControl(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    setDesignLine(Line1, QLine(120, 3000, 8400, 3000));

    // Given a function rather than a window, so the controls get whatever m_schermo.finestra()
    // returns when they call it.
    registrazione = new RecordingControls(this, [this] { return m_schermo.finestra(); });

    segnaSeBloccato(this, QStringLiteral("ColorCount"), {HScroll1}, {3960, 870, 4455, 300});
    QList<QWidget *> boxes(Picture2.begin(), Picture2.end());
    segnaSeBloccato(this, QStringLiteral("PaletteColors"), boxes, {120, 2790, 4000, 200});
}

void FrameColori::buildAppearance()
{
    auto *schemes = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        // All four samples share one rectangle and start hidden; ImpostaAnteprimaSchema shows only
        // the one in use.
        Image2[size_t(i)] = new SvgImage(QStringLiteral("schema%1").arg(i), this, SvgImage::Fit::Stretch);
        posiziona(Image2[size_t(i)], QStringLiteral("Image2_%1").arg(i), {360, 3600, 2535, 2055});
        Image2[size_t(i)]->hide();

        auto *option = new QRadioButton(QString::fromUtf8(SchemeCaptions[i]), this);
        posiziona(option, QStringLiteral("Option1_%1").arg(i), {3120, 3480 + 600 * i, 2655, 495});
        option->setFont(carattere(QStringLiteral("Verdana"), 12));
        schemes->addButton(option, i);
        // Only the option being turned on acts: the one turned off in the same exclusive group
        // also emits toggled(false), which is ignored, so each choice applies once.
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option1_Click(i);
        });
        Option1[size_t(i)] = option;
    }

    Command5 = new QPushButton(QStringLiteral("Posizione barra"), this);
    posiziona(Command5, QStringLiteral("Command5"), {5880, 3120, 2415, 375});
    Command5->setFont(carattere(QStringLiteral("Verdana"), 12));
    connect(Command5, &QPushButton::clicked, this, &FrameColori::Command5_Click);

    Picture3 = new QFrame(this);
    posiziona(Picture3, QStringLiteral("Picture3"), {5880, 3600, 2415, 1575});
    Picture3->setFrameShape(QFrame::Box);
    // Four strips, one per bar position, four squares each; Label6 is indexed 4 * position +
    // square, so the third square of the left strip (p = 2, k = 2) is Label6[10].
    for (int p = 0; p < 4; ++p) {
        auto *strip = new QFrame(Picture3);
        posiziona(strip, QStringLiteral("Picture4_%1").arg(p), StripRects[p]);
        const bool horizontal = p < 2;
        for (int k = 0; k < 4; ++k) {
            const int index = 4 * p + k;
            // Bottom and top strips lay their squares along x at y 60, left and right strips along
            // y at x 60, all 375 by 255.
            const QRect square = horizontal ? QRect(SquareSteps[k], 60, 375, 255) : QRect(60, SquareSteps[k], 375, 255);
            auto *label = nuovaEtichetta(strip, QStringLiteral("Label6_%1").arg(index), square);
            setBackColour(label, SquareColours[k]);
            Label6[size_t(index)] = label;
        }
        // Every strip starts hidden; mostraPosizioneBarra shows the one for the current position.
        strip->hide();
        Picture4[size_t(p)] = strip;
    }

    segnaSeBloccato(this, QStringLiteral("ContrastScheme"), QList<QWidget *>(Option1.begin(), Option1.end()),
                    {3120, 3150, 2655, 300});
    segnaSeBloccato(this, QStringLiteral("PaletteBarPosition"), {Command5}, {5880, 5190, 2415, 300});

    Command1 = new QPushButton(QStringLiteral("Chiudi"), this);
    posiziona(Command1, QStringLiteral("Command1"), {5880, 5520, 2535, 495});
    Command1->setFont(carattere(QStringLiteral("Verdana"), 14.25));
    connect(Command1, &QPushButton::clicked, this, &FrameColori::Command1_Click);
}

void FrameColori::mnuColori_Click()
{
    // 1. and 2. The scan stops; the panel covers the screen.
    m_schermo.fermaTimer();
    apriSopra(this);

    // 3. The count (an edited settings file may hold one out of range: the nearest is shown and
    // kept) and its boxes, whether or not the value changed.
    {
        // The blocker stops valueChanged from calling HScroll1_Change a second time when the value
        // does differ.
        const QSignalBlocker quiet(HScroll1);
        // QScrollBar keeps to its range, so a stored 25 shows as 20 and HScroll1_Change then
        // writes 20 back.
        HScroll1->setValue(Settings.ColorCount);
    }
    HScroll1_Change();
    // Recordings are offered only when wav files are in use and ColorWavFiles is not locked, the
    // same test that guards the right click.
    registrazione->setVisible(Settings.UseWavFiles && !isLocked(QStringLiteral("ColorWavFiles")));
    // The panel opens with the first box outlined and the recording controls aimed at it.
    scegliCasella(0);

    // 4. The preview of the bar position.
    Settings.PaletteBarPosition = int16_t(posizioneValida(Settings.PaletteBarPosition));
    mostraPosizioneBarra();

    // 5. The scheme in use, selected without applying it again: repainting would wipe the
    // child's colouring for nothing. A scheme out of range gives way to the nearest one, which
    // is applied so that drawing and panel agree.
    const int scheme = posizioneValida(Settings.ContrastScheme);
    {
        const QSignalBlocker quiet(Option1[size_t(scheme)]);
        Option1[size_t(scheme)]->setChecked(true);
    }
    if (scheme != Settings.ContrastScheme)
        Option1_Click(scheme);
}

void FrameColori::HScroll1_Change()
{
    // The narrowing to int16_t cannot overflow: the bar spans 2..20.
    Settings.ColorCount = int16_t(HScroll1->value());
    mostraCaselle();
}

// A reader names a colour box by the word the program says for it.
void FrameColori::nominaCasella(int i)
{
    // A blank word falls back to a one-based number: box 0 reads as "colore 1".
    const QString word = Settings.ColorNames[size_t(i)].trimmed();
    Picture2[size_t(i)]->setAccessibleName(word.isEmpty() ? QStringLiteral("colore %1").arg(i + 1) : word);
}

void FrameColori::mostraCaselle()
{
    for (int i = 0; i < 20; ++i) {
        QFrame *box = Picture2[size_t(i)];
        if (i < Settings.ColorCount) {
            // PaletteColors holds doubles; the value is rounded to a whole colour number before
            // painting.
            setBackColour(box, std::nearbyint(Settings.PaletteColors[size_t(i)]));
            nominaCasella(i);
            box->show();
        } else {
            box->hide();
        }
    }
}

void FrameColori::Picture2_MouseUp(int Index, int Button)
{
    // Guards the Picture2 index for any caller, not only eventFilter.
    if (Index < 0 || Index >= 20)
        return;
    const auto slot = size_t(Index);
    scegliCasella(Index);
    // The colour, input and file dialogs below wait for the user, and the panel may be destroyed
    // meanwhile; after each one self is checked before any member is touched.
    QPointer<FrameColori> self(this);
    QWidget *owner = m_schermo.finestra();

    if (Button == 1 && !isLocked(QStringLiteral("PaletteColors"))) {
        // The colour, then the word that names it (unless the school gives the words).
        if (!ScegliColore(owner, Label1) || !self)
            return;
        Settings.PaletteColors[slot] = foregroundColourNumber(Label1);
        setBackColour(Picture2[slot], Settings.PaletteColors[slot]);
        if (!isLocked(QStringLiteral("ColorNames"))) {
            const auto word = dialogs().inputBox(owner, QStringLiteral("Quale parola devo associare al colore?"),
                                                 QStringLiteral("Scelta colori"), Settings.ColorNames[slot]);
            // When inputBox gives no value the word becomes empty rather than keeping the old one.
            Settings.ColorNames[slot] = word.value_or(QString());
        }
        // Refreshes the accessible name, which falls back to the number when the word is now
        // empty.
        nominaCasella(Index);
    } else if (Button == 2 && Settings.UseWavFiles && !isLocked(QStringLiteral("ColorWavFiles"))) {
        // The recording that names the colour: kept in the user's own folder, so that the stored
        // bare name always finds it, even when the program's folder cannot be written to.
        dialogs().message(owner, QStringLiteral("Seleziona il file wav da abbinare al colore ") + Settings.ColorNames[slot],
                          QStringLiteral("Tingolo"), MessageIcon::None);
        const QString folder = userRecordingsFolder();
        // The folder is created before the dialog opens in it; an empty path skips creation.
        if (!folder.isEmpty())
            QDir().mkpath(folder);
        const auto chosen = dialogs().chooseFile(owner, true, QStringLiteral("Open"), QString(), {QStringLiteral("*.wav")},
                                                 folder + QLatin1Char('/'), QStringLiteral("wav"));
        if (!self)
            return;
        if (!chosen) {
            dialogs().message(owner, QStringLiteral("Non hai scelto nessuna registrazione!"), QStringLiteral("Tingolo"),
                              MessageIcon::Critical);
            return;
        }
        // adoptRecording asks through the callback before replacing a different file of the same
        // name, and returns either a problem to show or the bare name to store.
        const auto adopted = adoptRecording(*chosen, [owner](const QString &name) {
            return dialogs().confirm(owner,
                                     QStringLiteral("Tra le tue registrazioni c'è già un file ") + name
                                         + QStringLiteral(" diverso da questo. Lo sostituisco?"),
                                     QStringLiteral("Tingolo"));
        });
        if (!self)
            return;
        // With both problem and name empty nothing is stored, so the box keeps its earlier
        // recording.
        if (!adopted.problem.isEmpty())
            dialogs().message(owner, adopted.problem, QStringLiteral("Tingolo"), MessageIcon::Critical);
        else if (!adopted.name.isEmpty())
            Settings.ColorWavFiles[slot] = adopted.name;
    }
    // Selected again after the dialogs, so the outline and the recording slot end on this box.
    if (self)
        scegliCasella(Index);
}

void FrameColori::scegliCasella(int Index)
{
    // The box the recording buttons work on stands out.
    for (size_t i = 0; i < Picture2.size(); ++i)
        Picture2[i]->setLineWidth(int(i) == Index ? 3 : 1);
    registrazione->setSlot(Index);
}

void FrameColori::Command5_Click()
{
    // Bottom, top, left, right, bottom again; the bar itself moves at "Chiudi".
    Settings.PaletteBarPosition = int16_t((posizioneValida(Settings.PaletteBarPosition) + 1) % 4);
    mostraPosizioneBarra();
}

void FrameColori::mostraPosizioneBarra()
{
    // The preview first takes SchermoColora's current cover colour, so it matches the drawing
    // after a scheme change.
    coloraAnteprima();
    for (QFrame *strip : Picture4)
        strip->hide();
    Picture4[size_t(posizioneValida(Settings.PaletteBarPosition))]->show();
}

void FrameColori::coloraAnteprima()
{
    const double cover = m_schermo.coloreCopertura();
    for (QFrame *strip : Picture4)
        setBackColour(strip, cover);
    setBackColour(Picture3, cover);
}

void FrameColori::Option1_Click(int Index)
{
    // Applied at once: every region gets the scheme's fill again.
    Settings.ContrastScheme = int16_t(Index);
    QPointer<FrameColori> self(this);
    // self guards the preview update in case the panel was destroyed during the repaint.
    m_schermo.ImpostaColoriDisegno();
    if (self)
        coloraAnteprima();
}

void FrameColori::ImpostaAnteprimaSchema()
{
    // A scheme out of range is shown as the screens show it: as scheme 0.
    const int scheme = Settings.ContrastScheme >= 0 && Settings.ContrastScheme <= 3 ? Settings.ContrastScheme : 0;
    for (int i = 0; i < 4; ++i)
        Image2[size_t(i)]->setVisible(i == scheme);
}

void FrameColori::Command1_Click()
{
    // Any recording in progress is stopped before the panel hides.
    registrazione->cancel();
    hide();
    const bool scanning = Settings.InputMode > 0;
    // With InputMode 0, the mouse, there is no scan to put back on one cell or restart, but
    // ImpostaColori still runs twice.
    if (scanning)
        m_schermo.scansioneSuUnaCella();
    m_schermo.ImpostaColori();
    if (scanning) {
        m_schermo.avviaTimer();
        m_schermo.SistemaShape();
    }
    m_schermo.ImpostaColori();
}

bool FrameColori::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // The cast holds because a MouseButtonRelease event is always a QMouseEvent.
        auto *me = static_cast<QMouseEvent *>(event);
        const auto box = std::find(Picture2.begin(), Picture2.end(), watched);
        // Only a release inside the box counts, so pressing a box and dragging off it does
        // nothing.
        if (box != Picture2.end() && (*box)->rect().contains(me->position().toPoint())) {
            // Middle and other buttons map to 0, which Picture2_MouseUp treats as a plain
            // selection of the box.
            const int button = me->button() == Qt::LeftButton ? 1 : me->button() == Qt::RightButton ? 2 : 0;
            Picture2_MouseUp(int(box - Picture2.begin()), button);
            // Consumed so the box does not handle the release too.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
