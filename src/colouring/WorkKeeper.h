#pragma once
// Keeps the child's work on the open drawing (scanning option KeepWork): every coloured region
// is written shortly after (one write for a quick run of regions), and whatever is pending
// when the drawing is left, the window closed or the session ended. Off, it reads and writes
// nothing: every drawing opens blank.

#include "state/KeptWork.h"

#include <QObject>
#include <QTimer>

#include <optional>

class WorkKeeper : public QObject {
    Q_OBJECT
public:
    // Milliseconds after the last coloured region before the file is written.
    static constexpr int WriteDelay = 300;

    // The drawing at drawingPath and the file keeping its work; keep false: nothing is read or
    // written.
    WorkKeeper(const QString &drawingPath, const QString &keptPath, bool keep, QObject *parent = nullptr);
    ~WorkKeeper() override; // writes what is pending

    bool keeping() const { return m_keep; }
    // The colours kept from earlier sittings, read once at opening.
    const RegionColours &colours() const { return m_colours; }
    void coloured(int region, ColourNumber colour);
    // The region is blank again (its colouring undone): no longer kept.
    void uncoloured(int region);
    // The drawing starts again: nothing kept.
    void startAgain();
    // Writes now if anything is pending.
    void flush();

private:
    QString m_name;
    std::optional<QByteArray> m_fingerprint;
    QString m_keptPath;
    bool m_keep = false;
    bool m_pending = false;
    RegionColours m_colours;
    QTimer m_timer;
    int m_saver = 0;
};
