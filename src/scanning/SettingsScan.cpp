/*
 * Scans the settings screen with the switches over three lists: the panels, a panel's controls and
 * a control's values. Each list has its extra items (Back, Keep, Close). step() moves the index
 * round the current list and choose() acts on the lit item. The screen is told what to light, open
 * and show through SettingsScreen. Each change made by choosing is wrapped in a SettingTrial. A
 * 200 ms timer updates the Keep countdown, and when the trial runs out the old values return and
 * the lists are read again.
 */
#include "SettingsScan.h"

#include "state/ScanOptions.h"

SettingsScan::SettingsScan(SettingsScreen &screen)
    : m_screen(screen)
{
    // The countdown beside "Tieni" shows whole seconds; a finer tick keeps it on time.
    m_trialTimer.setInterval(200);
    QObject::connect(&m_trialTimer, &QTimer::timeout, [this] { trialTick(); });
}

QStringList SettingsScan::items() const
{
    switch (m_list) {
    // Each list always holds Back or Close, so items() is never empty.
    case SettingsScreen::Panels: return m_panels + QStringList{Back};
    // Keep comes first and exists only while a trial is pending, so the controls start at index 0
    // or 1.
    case SettingsScreen::Controls: return (keepShown() ? QStringList{Keep} : QStringList{}) + m_controls + QStringList{Close};
    case SettingsScreen::Values: return QStringList{Back} + m_values;
    }
    return {};
}

bool SettingsScan::keepShown() const { return m_list == SettingsScreen::Controls && m_trial.pending(); }

SettingsScreen::Extra SettingsScan::extraAt(int item) const
{
    const int count = int(items().size());
    switch (m_list) {
    // For example, with 3 panels the count is 4 and item 3 is Back.
    case SettingsScreen::Panels: return item == count - 1 ? SettingsScreen::BackItem : SettingsScreen::NoExtra;
    case SettingsScreen::Controls:
        if (keepShown() && item == 0)
            return SettingsScreen::KeepItem;
        return item == count - 1 ? SettingsScreen::CloseItem : SettingsScreen::NoExtra;
    case SettingsScreen::Values: return item == 0 ? SettingsScreen::BackItem : SettingsScreen::NoExtra;
    }
    return SettingsScreen::NoExtra;
}

void SettingsScan::light()
{
    const QStringList all = items();
    // The list can shrink, for example when Keep goes away; an index past its end goes back to the
    // first item.
    if (m_index < 0 || m_index >= all.size())
        m_index = 0;
    const SettingsScreen::Extra extra = extraAt(m_index);
    // The screen counts its own items: a panel's control or a value without the extras before it.
    int own = m_index;
    if (m_list == SettingsScreen::Controls)
        own -= firstControl();
    else if (m_list == SettingsScreen::Values)
        own -= 1;
    // Extras are lit with -1 as the item index.
    m_screen.lightItem(m_list, extra == SettingsScreen::NoExtra ? own : -1, extra);
    // With SpeakOnHighlight 2 the item is said, and Keep is said with its seconds left.
    if (ScanOptions.SpeakOnHighlight == 2)
        m_screen.sayItem(extra == SettingsScreen::KeepItem ? Keep + QLatin1Char(' ') + QString::number(m_trial.secondsLeft())
                                                            : all.value(m_index));
}

void SettingsScan::enter()
{
    m_active = true;
    m_list = SettingsScreen::Panels;
    m_index = 0;
    m_panels = m_screen.scannedPanels();
    m_screen.showPanelList(true);
    light();
}

void SettingsScan::step()
{
    if (!m_active)
        return;
    // The index wraps from the last item to the first; the count is never 0.
    m_index = (m_index + 1) % int(items().size());
    light();
}

bool SettingsScan::choose()
{
    if (!m_active)
        return false;
    const int item = m_index;
    const SettingsScreen::Extra extra = extraAt(item);
    switch (m_list) {
    case SettingsScreen::Panels:
        // Back on the panel list ends the scan and is the only choice that returns false.
        if (extra == SettingsScreen::BackItem) {
            m_active = false;
            m_screen.lightItem(m_list, -1, SettingsScreen::NoExtra);
            m_screen.showPanelList(false);
            return false;
        }
        m_panel = item;
        m_screen.showPanelList(false);
        // The panels come first in the list, so the item index is also the panel number.
        m_controls = m_screen.openScannedPanel(item);
        m_list = SettingsScreen::Controls;
        m_index = 0;
        m_screen.showKeep(m_trial.pending() ? m_trial.secondsLeft() : 0);
        break;
    case SettingsScreen::Controls:
        if (extra == SettingsScreen::KeepItem) {
            m_trial.keep();
            trialOver();
            m_index = 0;
        } else if (extra == SettingsScreen::CloseItem) {
            m_screen.lightItem(m_list, -1, SettingsScreen::NoExtra);
            m_screen.showKeep(0);
            m_screen.closeScannedPanel();
            m_list = SettingsScreen::Panels;
            m_screen.showPanelList(true);
            // The highlight returns to the panel just closed.
            m_index = m_panel;
        } else {
            chooseControl(item - firstControl());
            return true; // lit by chooseControl
        }
        break;
    case SettingsScreen::Values: chooseInValues(item); return true;
    }
    light();
    return true;
}

void SettingsScan::chooseControl(int control)
{
    m_control = control;
    m_values = m_screen.controlValues(control);
    // A control without values is pressed at once. The values are noted just before, so the trial
    // sees only this change.
    if (m_values.isEmpty()) {
        m_trial.before();
        m_screen.pressControl(control);
        // The press may show or hide controls (a voice turned on shows its speed).
        m_controls = m_screen.openScannedPanel(-1);
        afterChange();
        backToControls();
        return;
    }
    m_list = SettingsScreen::Values;
    m_index = 0; // "Indietro"
    m_screen.showValueList(m_values);
    light();
}

void SettingsScan::chooseInValues(int item)
{
    // Item 0 is Back, which changes nothing. The other items map to values by dropping that one
    // place.
    if (item > 0) {
        m_trial.before();
        m_screen.chooseValue(m_control, item - 1);
        afterChange();
    }
    m_screen.showValueList({});
    m_controls = m_screen.openScannedPanel(-1);
    backToControls();
}

// Back on the control just used, or the nearest one left.
void SettingsScan::backToControls()
{
    m_list = SettingsScreen::Controls;
    // The min caps the index at the end of the controls, which is Close. For example, with control
    // 3 used and 2 controls left, the highlight lands on Close.
    m_index = firstControl() + std::min(m_control, int(m_controls.size()));
    light();
}

// A change made: a timing value changed starts (or restarts) the trial; one set back to
// where the trial began ends it.
void SettingsScan::afterChange()
{
    if (m_trial.after()) {
        m_trialTimer.start();
        m_screen.showKeep(m_trial.secondsLeft());
    } else if (!m_trial.pending() && m_trialTimer.isActive()) {
        trialOver();
    }
    // The callback runs after every change, whether or not a trial started.
    if (timingChanged)
        timingChanged();
}

// "Tieni" goes from the list: the place stays on the same control.
void SettingsScan::trialOver()
{
    // Keep sat at index 0 of the controls, so removing it moves every later item up one. An index
    // of 0 stays 0.
    const bool shifted = m_list == SettingsScreen::Controls && m_index > 0;
    m_trialTimer.stop();
    m_screen.showKeep(0);
    if (shifted)
        --m_index;
}

void SettingsScan::trialTick()
{
    // A trial kept or dropped stops the timer on the next tick.
    if (!m_trial.pending()) {
        m_trialTimer.stop();
        return;
    }
    // The values came back, so the screen is told, and the controls are read again in case the
    // values had shown or hidden some.
    if (m_trial.expire()) {
        m_screen.trialUndone();
        if (timingChanged)
            timingChanged();
        trialOver();
        if (m_active) {
            if (m_list == SettingsScreen::Controls)
                m_controls = m_screen.openScannedPanel(-1);
            light();
        }
        return;
    }
    // The countdown is shown only below the panel list.
    if (m_active && m_list != SettingsScreen::Panels)
        m_screen.showKeep(m_trial.secondsLeft());
}

SettingsScan::~SettingsScan() { abandon(); }

void SettingsScan::abandon()
{
    m_trialTimer.stop();
    if (m_trial.pending()) {
        const int duration = m_trial.durationMs();
        // A duration of 0 forces the pending trial to expire now and restore the old values. The
        // duration is then set back.
        m_trial.setDurationMs(0);
        m_trial.expire();
        m_trial.setDurationMs(duration);
    }
    m_active = false;
}

void SettingsScan::dropTrial()
{
    if (!m_trial.pending())
        return;
    // Unlike abandon, this keeps the new values.
    m_trial.keep();
    trialOver();
    if (m_active)
        light();
}
