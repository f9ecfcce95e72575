/*
 * Builds the sounds and voice panel, fills it from Settings each time mnuvoce_Click opens it, and
 * writes every user change straight back into Settings. The three boxes, the speed bar and the
 * voice list each have a handler. Check1_Click and Check4_Click untick each other's box, so those
 * handlers also run one another. The exit button hides the panel and may restart the scan. The
 * event filter turns clicks on the mouth picture into the sample sentence and sizes the exit
 * button's icon whenever the button is resized.
 */
#include "FrameVoce.h"

#include "PanelControls.h"
#include "SchoolMark.h"
#include "SchermoColora.h"
#include "speech/Speech.h"
#include "speech/SpeechEngine.h"
#include "widgets/AccessibleControls.h"
#include "widgets/SvgImage.h"
#include "state/Settings.h"
#include "view/WidgetColour.h"
#include "platform/Dialogs.h"

#include <QEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

namespace {

// The speed bar's range. mnuvoce_Click clamps the stored speed into it, so 50 becomes 70 and 250
// becomes 200.
constexpr int SlowestVoice = 70, FastestVoice = 200;
// A light blue of its own, beside the yellow and green of the other panels: the screen
// under it is black.
constexpr double PanelColour = 0x00FFE0C0;

const QString RecordingsNote = QStringLiteral(
    "Quando è attivo l'uso dei files wav è possibile abbinare le proprie registrazioni mediante un click destro "
    "del mouse sul pannello dei colori nella videata impostazione-colori.");

// A check box named and placed at its design rectangle by posiziona, in Arial 12 like the panel's
// other text.
QCheckBox *nuovaCasella(QWidget *parent, const QString &name, const QRect &twips, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    posiziona(box, name, twips);
    box->setFont(carattere(QStringLiteral("Arial"), 12));
    return box;
}

} // namespace

FrameVoce::FrameVoce(SchermoColora &schermo, QWidget *area)
    : QFrame(area)
    , m_schermo(schermo)
{
    setObjectName(QStringLiteral("FrameVoce"));
    preparaPannello(this, area);
    setBackColour(this, PanelColour);

    Check3 = nuovaCasella(this, QStringLiteral("Check3"), {600, 840, 2895, 375}, QStringLiteral("Attiva suoni"));
    Check1 = nuovaCasella(this, QStringLiteral("Check1"), {600, 1560, 2895, 375}, QStringLiteral("Attiva voce"));
    Check4 = nuovaCasella(this, QStringLiteral("Check4"), {600, 3240, 3495, 375}, QStringLiteral("Usa files wav"));
    // stateChanged also fires when the program calls setChecked, but only when the state really
    // changes. That is how mnuvoce_Click and the two exclusive handlers reach these slots.
    connect(Check3, &QCheckBox::stateChanged, this, &FrameVoce::Check3_Click);
    connect(Check1, &QCheckBox::stateChanged, this, &FrameVoce::Check1_Click);
    connect(Check4, &QCheckBox::stateChanged, this, &FrameVoce::Check4_Click);

    Label2 = nuovaEtichetta(this, QStringLiteral("Label2"), {4560, 1440, 2415, 375}, QStringLiteral("Velocità"));
    Label2->setFont(carattere(QStringLiteral("Arial"), 12));
    HScroll2 = nuovaBarra(this, QStringLiteral("HScroll2"), {4560, 1920, 3615, 375}, SlowestVoice, FastestVoice);
    connect(HScroll2, &QScrollBar::valueChanged, this, &FrameVoce::HScroll2_Change);
    Label2->setBuddy(HScroll2);

    Combo1 = new QComboBox(this);
    posiziona(Combo1, QStringLiteral("Combo1"), {4560, 2400, 3615, 390});
    Combo1->setFont(carattere(QStringLiteral("Arial"), 12));
    // Only the user's choice runs the handler; the program runs it itself where it must.
    connect(Combo1, &QComboBox::activated, this, &FrameVoce::Combo1_Click);

    Bocca = new SvgImage(QStringLiteral("bocca"), this);
    posiziona(Bocca, QStringLiteral("Bocca"), {720, 2400, 1095, 855});
    Bocca->setCursor(Qt::PointingHandCursor);
    Bocca->setToolTip(QStringLiteral("Ascolta la voce"));
    // Clicks on the picture reach eventFilter, which calls Bocca_Click.
    Bocca->installEventFilter(this);
    describeControl(Bocca, QAccessible::PushButton, Bocca->toolTip());

    Label8 = nuovaEtichetta(this, QStringLiteral("Label8"), {720, 4080, 4695, 1695});
    Label8->setFont(carattere(QStringLiteral("Arial"), 12));

    segnaSeBloccato(this, QStringLiteral("SoundsEnabled"), {Check3}, {600, 1215, 2895, 300});
    segnaSeBloccato(this, QStringLiteral("VoiceEnabled"), {Check1}, {600, 1935, 2895, 300});
    segnaSeBloccato(this, QStringLiteral("UseWavFiles"), {Check4}, {600, 3615, 3495, 300});
    segnaSeBloccato(this, QStringLiteral("VoiceSpeed"), {HScroll2}, {6100, 1500, 2100, 300});
    segnaSeBloccato(this, QStringLiteral("VoiceIndex"), {Combo1}, {4560, 2800, 3615, 300});

    BottoneEsci = new QToolButton(this);
    posiziona(BottoneEsci, QStringLiteral("BottoneEsci"), {5880, 4320, 1935, 1215});
    BottoneEsci->setText(QStringLiteral("conferma"));
    BottoneEsci->setIcon(QIcon(picturePath(QStringLiteral("conferma"))));
    BottoneEsci->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    BottoneEsci->setFont(carattere(QStringLiteral("Arial"), 12));
    // Watched so that eventFilter can resize the icon on every resize of the button.
    BottoneEsci->installEventFilter(this);
    connect(BottoneEsci, &QToolButton::clicked, this, &FrameVoce::BottoneEsci_Click);
}

// numeroConSpazio puts a blank before a non-negative number, so 120 gives "Velocità =  120", with
// two blanks.
QString FrameVoce::testoVelocita(int voiceSpeed) { return QStringLiteral("Velocità = ") + numeroConSpazio(voiceSpeed); }

void FrameVoce::mostraControlliVoce(bool visible)
{
    Label2->setVisible(visible);
    HScroll2->setVisible(visible);
    Combo1->setVisible(visible);
}

void FrameVoce::mnuvoce_Click()
{
    // The scan stops first, so that nothing steps behind the panel.
    m_schermo.fermaTimer();
    // 1. and 2.
    apriSopra(this);
    Label8->setText(RecordingsNote);

    // 3. to 5. The boxes; ticking one from here runs its handler, which keeps the voice and
    // the recordings from being on together.
    if (Settings.VoiceEnabled) {
        Check1->setChecked(true);
        mostraControlliVoce(true);
        Bocca->hide();
    } else {
        Check1->setChecked(false);
        mostraControlliVoce(false);
        Bocca->show();
    }
    Check3->setChecked(Settings.SoundsEnabled);
    // This reads Settings after Check1 is set, so a change made by Check1_Click, run by that
    // setChecked, is already seen here.
    if (Settings.UseWavFiles) {
        Check4->setChecked(true);
        Label8->show();
    } else {
        Check4->setChecked(false);
        Label8->hide();
    }

    // 6. and 7. The engine's voices, entry k being voice k + 1, and the one in use (a number
    // out of the list gives way to the nearest voice).
    SpeechEngine &engine = speechEngine();
    // A negative count from the engine is treated as no voices.
    const int voices = std::max(0, engine.voiceCount());
    {
        // Clearing and refilling the list emits no signals. The handler runs once, below, after
        // the list is complete.
        const QSignalBlocker quiet(Combo1);
        Combo1->clear();
        for (int i = 1; i <= voices; ++i)
            Combo1->addItem(engine.voiceName(i));
        if (voices > 0)
            Combo1->setCurrentIndex(std::clamp<int>(Settings.VoiceIndex, 1, voices) - 1);
    }
    // The QPointer becomes null if the panel is deleted while Combo1_Click runs; the rest then
    // touches no member.
    QPointer<FrameVoce> self(this);
    if (voices > 0)
        Combo1_Click();
    if (!self)
        return;

    // 8. to 11. The speed is shown as the bar can show it.
    engine.stop();
    // The speed is clamped before setValue, because the bar would clamp the value silently and the
    // label would show a number the bar does not. setValue runs HScroll2_Change only if the value
    // changes.
    Settings.VoiceSpeed = int16_t(std::clamp<int>(Settings.VoiceSpeed, SlowestVoice, FastestVoice));
    Label2->setText(testoVelocita(Settings.VoiceSpeed));
    HScroll2->setValue(Settings.VoiceSpeed);
    m_schermo.fermaTimer();
}

void FrameVoce::Check1_Click()
{
    // Turning the voice on unticks Check4 if it was ticked. That runs Check4_Click's unchecked
    // branch, which hides the recordings note.
    if (Check1->checkState() == Qt::Checked) {
        Settings.VoiceEnabled = true;
        mostraControlliVoce(true);
        Bocca->show();
        Settings.UseWavFiles = false;
        Check4->setChecked(false);
    } else {
        Settings.VoiceEnabled = false;
        mostraControlliVoce(false);
        Bocca->hide();
    }
}

void FrameVoce::Check3_Click() { Settings.SoundsEnabled = Check3->checkState() == Qt::Checked; }

void FrameVoce::Check4_Click()
{
    // Turning recordings on unticks Check1 if it was ticked. That runs Check1_Click's unchecked
    // branch, which hides the voice controls and Bocca.
    if (Check4->checkState() == Qt::Checked) {
        Settings.UseWavFiles = true;
        Settings.VoiceEnabled = false;
        Check1->setChecked(false);
        Label8->show();
    } else {
        Settings.UseWavFiles = false;
        Label8->hide();
    }
}

// Entry k of the list is voice k + 1. An empty list gives index -1 and so voice 0, but
// mnuvoce_Click calls this only when there are voices.
void FrameVoce::Combo1_Click()
{
    // A refused voice is reported and voice 1 is recorded instead; the engine keeps its own.
    Settings.VoiceIndex = int16_t(Combo1->currentIndex() + 1);
    if (!speechEngine().setVoice(Settings.VoiceIndex)) {
        dialogs().message(m_schermo.finestra(), QStringLiteral("non posso selezionare questa voce"),
                          QStringLiteral("Tingolo"), MessageIcon::None);
        Settings.VoiceIndex = 1;
    }
}

void FrameVoce::HScroll2_Change()
{
    // The bar's range keeps the value from 70 to 200, so the int16_t cast cannot overflow.
    // ImpostaVoce is called after Settings holds the new speed.
    Settings.VoiceSpeed = int16_t(HScroll2->value());
    Label2->setText(testoVelocita(Settings.VoiceSpeed));
    ImpostaVoce();
}

void FrameVoce::Bocca_Click() { speakSampleSentence(); }

void FrameVoce::BottoneEsci_Click()
{
    hide();
    // With an InputMode of 0 or less the scan stays stopped after the panel closes.
    if (Settings.InputMode > 0)
        m_schermo.avviaTimer();
}

bool FrameVoce::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left release inside Bocca counts as a click. Returning true consumes it.
    if (clicSinistro(Bocca, watched, event)) {
        Bocca_Click();
        return true;
    }
    if (watched == BottoneEsci && event->type() == QEvent::Resize) {
        // The picture fills the button above its caption.
        const QSize size = BottoneEsci->size();
        // The icon is a square that leaves room for the caption. For a 100 by 80 button with
        // 16-pixel text: min(92, 80 - 16 - 14) = 50. A very small button still gets 8.
        const int side = std::max(8, std::min(size.width() - 8, size.height() - BottoneEsci->fontMetrics().height() - 14));
        BottoneEsci->setIconSize(QSize(side, side));
    }
    // Every other event, the resize included, goes on to the base class, so the button still
    // handles it.
    return QFrame::eventFilter(watched, event);
}
