/*
 * Builds the Registra, Stop and Ascolta buttons and a level bar on the colours panel, and drives a
 * WordRecorder with them. Pressing Registra starts a take; releasing it stops the take only after
 * a hold of HoldMs or more, and otherwise Stop ends it. When the recorder finishes, taken() plays
 * the take from a temporary file and asks whether to keep it. A take that is kept is saved, and
 * its name is stored in Settings.ColorWavFiles for the colour box it was made for. Each control is
 * marked mouse-only, so the panel walker never lists it.
 */
#include "RecordingControls.h"

#include "PanelControls.h"
#include "PanelWalker.h"
#include "platform/Dialogs.h"
#include "speech/RecordedTake.h"
#include "speech/RecordedWords.h"
#include "speech/SoundPlayer.h"
#include "speech/WavFile.h"
#include "speech/WordRecorder.h"
#include "state/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Registra held at least this long records only while held; a shorter click records until Stop.
constexpr int HoldMs = 700;

// twips is the design rectangle handed to posiziona().
QPushButton *nuovoPulsante(QWidget *panel, const QString &name, const QString &caption, const QRect &twips)
{
    auto *button = new QPushButton(caption, panel);
    posiziona(button, name, twips);
    button->setFont(carattere(QStringLiteral("Verdana"), 12));
    leaveToMouse(button);
    return button;
}

} // namespace

RecordingControls::RecordingControls(QWidget *panel, std::function<QWidget *()> owner)
    : QObject(panel)
    , owner_(std::move(owner))
{
    // Between the colour boxes and the line under them.
    Registra = nuovoPulsante(panel, QStringLiteral("Registra"), QStringLiteral("Registra"), {120, 3060, 1335, 375});
    Stop = nuovoPulsante(panel, QStringLiteral("Stop"), QStringLiteral("Stop"), {1515, 3060, 1095, 375});
    Ascolta = nuovoPulsante(panel, QStringLiteral("Ascolta"), QStringLiteral("Ascolta"), {2670, 3060, 1335, 375});
    Livello = new QProgressBar(panel);
    posiziona(Livello, QStringLiteral("Livello"), {4065, 3105, 1695, 285});
    // The recorder's level is scaled by 100 at the levelChanged connection below, so a level of
    // 0.37 shows as 37.
    Livello->setRange(0, 100);
    Livello->setValue(0);
    Livello->setTextVisible(false);
    Livello->setAccessibleName(QStringLiteral("Livello del microfono"));
    leaveToMouse(Livello);

    // Child of this object, so it is deleted along with it.
    recorder = new WordRecorder(this);
    connect(Registra, &QPushButton::pressed, this, &RecordingControls::startTake);
    connect(Registra, &QPushButton::released, this, &RecordingControls::releaseRegistra);
    // Ending the take makes the recorder emit finished or failed, which run taken() or refused().
    connect(Stop, &QPushButton::clicked, recorder, [this] { recorder->stop(); });
    connect(Ascolta, &QPushButton::clicked, this, &RecordingControls::listen);
    connect(recorder, &WordRecorder::levelChanged, Livello,
            [this](double level) { Livello->setValue(int(std::lround(level * 100))); });
    connect(recorder, &WordRecorder::finished, this, &RecordingControls::taken);
    connect(recorder, &WordRecorder::failed, this, &RecordingControls::refused);
    // Runs after the recorder exists, because setSlot() asks it whether a take is running.
    setSlot(0);
}

void RecordingControls::setSlot(int slot)
{
    // Out-of-range slots are pulled to the ends: 25 with 20 files gives 19.
    slot_ = std::clamp(slot, 0, int(Settings.ColorWavFiles.size()) - 1);
    const QString name = Settings.ColorWavFiles[size_t(slot_)];
    Ascolta->setEnabled(!name.isEmpty());
    const QString word = colourWord();
    Registra->setAccessibleName(QStringLiteral("Registra la parola del colore ") + word);
    Ascolta->setAccessibleName(QStringLiteral("Ascolta la parola del colore ") + word);
    // Stop follows the recorder, not the slot, so a running take can still be stopped after
    // another box is chosen.
    Stop->setEnabled(recorder->isRecording());
}

void RecordingControls::setVisible(bool visible)
{
    for (QWidget *w : {static_cast<QWidget *>(Registra), static_cast<QWidget *>(Stop),
                       static_cast<QWidget *>(Ascolta), static_cast<QWidget *>(Livello)})
        w->setVisible(visible);
}

void RecordingControls::cancel()
{
    // While discard_ is set, taken() and refused() only reset the controls: nothing is played,
    // asked, saved or reported.
    discard_ = true;
    recorder->stop();
    discard_ = false;
}

void RecordingControls::startTake()
{
    // A second press during a take does nothing, so held_ keeps the time of the first press.
    if (recorder->isRecording())
        return;
    held_.start();
    Livello->setValue(0);
    recorder->start();
    Stop->setEnabled(recorder->isRecording());
}

void RecordingControls::releaseRegistra()
{
    // held_ is invalid before the first press. A release after 900 ms stops the take; one after
    // 300 ms leaves it running until Stop.
    if (recorder->isRecording() && held_.isValid() && held_.elapsed() >= HoldMs)
        recorder->stop();
}

void RecordingControls::listen()
{
    const QString name = Settings.ColorWavFiles[size_t(slot_)];
    if (!name.isEmpty())
        soundPlayer().play(recordedWordPath(name));
}

QString RecordingControls::colourWord() const
{
    const QString word = Settings.ColorNames[size_t(slot_)].trimmed();
    // A box without a name is called by its number: slot 2 gives "numero 3".
    return word.isEmpty() ? QStringLiteral("numero %1").arg(slot_ + 1) : word;
}

void RecordingControls::takeEnded()
{
    Livello->setValue(0);
    Stop->setEnabled(false);
}

void RecordingControls::taken(const PcmSound &take)
{
    // Runs first, so the bar and Stop are reset even for a take that is thrown away.
    takeEnded();
    if (discard_)
        return;
    // The helper hears the take while deciding.
    if (!preview_)
        preview_ = std::make_unique<QTemporaryDir>();
    const QString heard = preview_->filePath(QStringLiteral("ascolto.wav"));
    QFile file(heard);
    if (preview_->isValid() && file.open(QIODevice::WriteOnly)) {
        file.write(encodeWav(take));
        file.close();
        soundPlayer().play(heard);
    }
    // Slot and word are taken before the question, so a kept take goes to the box it was recorded
    // for even if slot_ changes in the meantime.
    const int slot = slot_;
    const QString word = colourWord();
    // If this object is destroyed while the question is open, self becomes null and nothing else
    // is touched.
    QPointer<RecordingControls> self(this);
    const bool keep = dialogs().confirm(owner_(), QStringLiteral("Tengo questa registrazione per il colore ") + word
                                                      + QStringLiteral("?"),
                                        QStringLiteral("Tingolo"));
    if (!self || !keep)
        return;
    const QString named = Settings.ColorNames[size_t(slot)].trimmed();
    // A box without a name is saved as "colore 3" for slot 2. When saving reports a problem, the
    // stored file name stays as it was.
    const SavedRecording saved = saveRecording(take, named.isEmpty() ? QStringLiteral("colore %1").arg(slot + 1) : named);
    if (!saved.problem.isEmpty()) {
        dialogs().message(owner_(), saved.problem, QStringLiteral("Tingolo"), MessageIcon::Critical);
        return;
    }
    Settings.ColorWavFiles[size_t(slot)] = saved.name;
    // Ascolta is enabled only if its box is still the one shown; otherwise setSlot() enables it
    // when that box is chosen.
    if (slot == slot_)
        Ascolta->setEnabled(true);
}

void RecordingControls::refused(const QString &problem)
{
    takeEnded();
    if (!discard_)
        dialogs().message(owner_(), problem, QStringLiteral("Tingolo"), MessageIcon::Critical);
}
