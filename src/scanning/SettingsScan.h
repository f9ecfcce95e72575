#pragma once
// The settings by scanning: a scan over short lists, the panels, then a panel's controls,
// then the values of one control, entered from the menu's fifth item. The screen supplies
// the lists and carries out the choices (SettingsScreen); this keeps the place, says which
// item is lit and runs the trial of timing changes (SettingTrial).

#include "SettingTrial.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// What the screen offers to the settings scan. Items are counted from 0 in the list shown.
class SettingsScreen {
public:
    enum List { Panels, Controls, Values };
    virtual ~SettingsScreen() = default;

    // The panels that can be opened, by caption, and their list on the screen.
    virtual QStringList scannedPanels() const = 0;
    virtual void showPanelList(bool shown) = 0;
    // Opens a panel and walks its controls: their captions in reading order.
    virtual QStringList openScannedPanel(int panel) = 0;
    virtual void closeScannedPanel() = 0;
    // The values a control offers; none: choosing it acts at once (a check box, a button).
    virtual QStringList controlValues(int control) = 0;
    virtual void pressControl(int control) = 0;
    virtual void showValueList(const QStringList &values) = 0; // empty: hidden
    virtual void chooseValue(int control, int value) = 0;

    // The highlight on an item of the list shown: the panel's own items, or the extra ones
    // (keep first, "Chiudi" last, "Indietro"). item -1: none lit.
    enum Extra { NoExtra, KeepItem, CloseItem, BackItem };
    virtual void lightItem(List list, int item, Extra extra) = 0;
    virtual void sayItem(const QString &caption) = 0;
    // "Tieni" with the seconds left; 0 hides it.
    virtual void showKeep(int secondsLeft) = 0;
    // A trial ran out: the values are back, the panel's controls must show them.
    virtual void trialUndone() = 0;
};

class SettingsScan {
public:
    explicit SettingsScan(SettingsScreen &screen);
    ~SettingsScan();
    SettingsScan(const SettingsScan &) = delete;
    SettingsScan &operator=(const SettingsScan &) = delete;

    static inline const QString Back = QStringLiteral("Indietro");
    static inline const QString Close = QStringLiteral("Chiudi");
    static inline const QString Keep = QStringLiteral("Tieni");

    SettingTrial &trial() { return m_trial; }
    // The trial's countdown; tests drive it through trialTick().
    QTimer &trialTimer() { return m_trialTimer; }
    void trialTick();
    // A timing value changed or went back: the scan must take it at once.
    std::function<void()> timingChanged;

    // From the menu: the panels' list, lit on its first item.
    void enter();
    bool active() const { return m_active; }
    SettingsScreen::List list() const { return m_list; }
    int index() const { return m_index; }
    QStringList items() const;

    void step();
    // Returns false when the choice left the settings ("Indietro" on the panels' list).
    bool choose();
    // The screen goes: a trial still running goes back, so only a kept value stays.
    void abandon();
    // The values now in place stay without a trial (a helper reset them).
    void dropTrial();

private:
    void light();
    void chooseControl(int control);
    void chooseInValues(int item);
    void backToControls();
    void afterChange();
    void trialOver();
    bool keepShown() const;
    SettingsScreen::Extra extraAt(int item) const;
    int firstControl() const { return keepShown() ? 1 : 0; }

    SettingsScreen &m_screen;
    SettingTrial m_trial;
    QTimer m_trialTimer;
    bool m_active = false;
    SettingsScreen::List m_list = SettingsScreen::Panels;
    int m_index = 0;
    int m_panel = 0;
    int m_control = 0;
    QStringList m_panels;
    QStringList m_controls;
    QStringList m_values;
};
