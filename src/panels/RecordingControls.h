#pragma once
// "Registra", "Stop" and "Ascolta" of the colours panel: a helper records the word of the
// colour box last chosen, hears it, and keeps it or not. Mouse only: recording needs a helper,
// so the settings scan never reaches these controls.

#include <QObject>
#include <QTemporaryDir>
#include <QElapsedTimer>

#include <functional>
#include <memory>

class QProgressBar;
class QPushButton;
class QWidget;
class WordRecorder;
struct PcmSound;

class RecordingControls : public QObject {
    Q_OBJECT
public:
    // owner gives the window the questions belong to.
    RecordingControls(QWidget *panel, std::function<QWidget *()> owner);

    QPushButton *Registra = nullptr;
    QPushButton *Stop = nullptr;
    QPushButton *Ascolta = nullptr;
    QProgressBar *Livello = nullptr; // the level while recording
    WordRecorder *recorder = nullptr;

    // The colour box (0..19) the buttons work on.
    void setSlot(int slot);
    int slot() const { return slot_; }
    void setVisible(bool visible);
    // Ends a take without keeping it or asking: the panel is closing.
    void cancel();

private:
    void startTake();
    void releaseRegistra();
    void listen();
    void taken(const PcmSound &take);
    void refused(const QString &problem);
    void takeEnded();
    QString colourWord() const;

    std::function<QWidget *()> owner_;
    int slot_ = 0;
    bool discard_ = false;
    QElapsedTimer held_;
    std::unique_ptr<QTemporaryDir> preview_; // the take heard before the question; made at the first take
};
