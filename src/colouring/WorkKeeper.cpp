/*
 * Keeps region colours in memory and writes them to the kept-work file WriteDelay ms after the
 * last change, when the object is destroyed, when the session ends, or at once on startAgain. Each
 * change restarts the single-shot timer, so a quick run of regions gives only one write. m_pending
 * tells flush whether anything is waiting. With keep false, every public method does nothing and
 * no file is touched.
 */
#include "WorkKeeper.h"

#include "state/EndSavers.h"
#include "state/ProfileLock.h"

#include <QFileInfo>
#include <QtDebug>

WorkKeeper::WorkKeeper(const QString &drawingPath, const QString &keptPath, bool keep, QObject *parent)
    : QObject(parent)
    , m_name(QFileInfo(drawingPath).fileName())
    , m_keptPath(keptPath)
    , m_keep(keep)
{
    if (!m_keep)
        return;
    // The drawing as it is now: work is written against this, even if the file changes meanwhile.
    m_fingerprint = drawingFingerprint(drawingPath);
    m_colours = readKeptWork(m_name, m_fingerprint, m_keptPath);
    m_timer.setSingleShot(true);
    m_timer.setInterval(WriteDelay);
    connect(&m_timer, &QTimer::timeout, this, &WorkKeeper::flush);
    // The saver is removed in the destructor before the last flush, so the session end cannot call
    // flush on a destroyed keeper.
    m_saver = addSessionEndSaver([this] { flush(); });
}

WorkKeeper::~WorkKeeper()
{
    if (!m_keep)
        return;
    removeSessionEndSaver(m_saver);
    flush();
}

void WorkKeeper::coloured(int region, ColourNumber colour)
{
    // Regions outside 1..MaxKeptRegion are ignored and schedule no write.
    if (!m_keep || region < 1 || region > MaxKeptRegion)
        return;
    m_colours.insert(region, colour);
    m_pending = true;
    m_timer.start();
}

void WorkKeeper::uncoloured(int region)
{
    // remove returns 0 when the region was not kept, and then no write is scheduled.
    if (!m_keep || m_colours.remove(region) == 0)
        return;
    m_pending = true;
    m_timer.start();
}

void WorkKeeper::startAgain()
{
    if (!m_keep)
        return;
    m_colours.clear();
    m_pending = true;
    // The cleared state is written at once instead of waiting for the timer.
    flush();
}

void WorkKeeper::flush()
{
    m_timer.stop();
    // Without a fingerprint for the drawing, nothing is written and the pending flag stays set.
    if (!m_keep || !m_pending || !m_fingerprint)
        return;
    // The flag is cleared before the read-only check, so work refused on a read-only profile is
    // dropped rather than tried again.
    m_pending = false;
    if (profileIsReadOnly())
        return; // another computer has this child open: its work is left to it
    const SaveResult saved = writeKeptWork(m_name, *m_fingerprint, m_keptPath, m_colours);
    if (!saved.ok)
        qWarning().noquote() << "Kept work could not be written:" << saved.error;
}
