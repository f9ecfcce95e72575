/*
 * Snapshots and restores the settings a trial covers, and keeps the trial's state. before() notes
 * the values, and after() compares them to start, restart or end a trial. secondsLeft() and
 * expire() measure from the start time, using the injected clock or else a steady timer started on
 * first use.
 */
#include "SettingTrial.h"

#include "state/ScanOptions.h"
#include "state/Settings.h"

#include <QElapsedTimer>

TrialValues TrialValues::current()
{
    return {Settings.ScanSpeed,      ScanOptions.OneSwitchStyle, ScanOptions.AcceptTime,
            ScanOptions.IgnoreRepeat, ScanOptions.Switch1,        ScanOptions.Switch2,
            ScanOptions.FirstSteps};
}

void TrialValues::restore() const
{
    // The setting is stored as int16_t, so the value is narrowed back on restore.
    Settings.ScanSpeed = int16_t(ScanSpeed);
    ScanOptions.OneSwitchStyle = OneSwitchStyle;
    ScanOptions.AcceptTime = AcceptTime;
    ScanOptions.IgnoreRepeat = IgnoreRepeat;
    ScanOptions.Switch1 = Switch1;
    ScanOptions.Switch2 = Switch2;
    ScanOptions.FirstSteps = FirstSteps;
}

qint64 SettingTrial::now() const
{
    static const QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return m_clock ? m_clock->nowMs() : steady.elapsed();
}

void SettingTrial::before() { m_before = TrialValues::current(); }

bool SettingTrial::after()
{
    const TrialValues values = TrialValues::current();
    if (values == m_before)
        return false;
    // A new trial goes back to the values before this change. During a trial, m_kept keeps the
    // values from before the first change.
    if (!m_pending)
        m_kept = m_before;
    if (values == m_kept) {
        m_pending = false; // back where it started: nothing left to try
        return false;
    }
    m_pending = true;
    m_startedAt = now();
    return true;
}

int SettingTrial::secondsLeft() const
{
    if (!m_pending)
        return 0;
    const qint64 left = m_durationMs - (now() - m_startedAt);
    // The value is rounded up. With 14001 ms left this gives 15, and with 1 ms it gives 1.
    return left <= 0 ? 0 : int((left + 999) / 1000);
}

bool SettingTrial::expire()
{
    // With a duration of 0, a pending trial expires on the first call.
    if (!m_pending || now() - m_startedAt < m_durationMs)
        return false;
    m_pending = false;
    m_kept.restore();
    return true;
}
