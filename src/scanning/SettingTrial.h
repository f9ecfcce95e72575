#pragma once
// A timing setting changed by scanning is only tried: unless it is kept within the trial time
// it goes back by itself, so a scan made too fast or a switch moved away can never lock the
// child out. Time comes from a ScanClock, so tests run a trial without waiting.

#include "ScanEngine.h"

// The settings a trial covers: the step time, how the switches are read and the first steps.
struct TrialValues {
    int ScanSpeed = 0;
    int OneSwitchStyle = 0;
    int AcceptTime = 0;
    int IgnoreRepeat = 0;
    int Switch1 = 0;
    int Switch2 = 0;
    int FirstSteps = 0; // a level the child cannot yet use must not stay by mistake

    static TrialValues current();
    void restore() const;
    bool operator==(const TrialValues &) const = default;
};

class SettingTrial {
public:
    static constexpr int TrialMs = 15000;

    void setClock(const ScanClock &clock) { m_clock = &clock; }
    void setDurationMs(int ms) { m_durationMs = ms; }
    int durationMs() const { return m_durationMs; }

    // Around a change made by scanning: before() notes the covered values, after() starts the
    // trial when one of them changed. A second change restarts the time, and the way back
    // still leads to the values before the first; a change back to them ends the trial.
    void before();
    bool after();

    bool pending() const { return m_pending; }
    // Whole seconds left, rounded up (shown beside "Tieni").
    int secondsLeft() const;
    // "Tieni": the new values stay.
    void keep() { m_pending = false; }
    // True when the time ran out now: the values before the trial are back.
    bool expire();

private:
    qint64 now() const;

    const ScanClock *m_clock = nullptr;
    int m_durationMs = TrialMs;
    bool m_pending = false;
    qint64 m_startedAt = 0;
    TrialValues m_before;
    TrialValues m_kept; // what the trial goes back to
};
