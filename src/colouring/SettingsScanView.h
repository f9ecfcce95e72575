#pragma once
// What the settings by scanning show on the colouring screen: the panels' list over the
// menu, a panel opened as from its menu with its controls walked (panels/PanelWalker), the
// values' list, "Tieni" with its countdown, and the highlight round the item lit.

#include "panels/Pannelli.h"
#include "scanning/SettingsScan.h"

#include <QList>

#include <functional>
#include <memory>

class PanelWalker;
class QLabel;
class ScanList;
class ScanRing;
class QWidget;

class SettingsScanView final : public SettingsScreen {
public:
    // resume: a panel's opening set the scan up again; the scan goes on over the settings.
    SettingsScanView(Pannelli &pannelli, QWidget *area, std::function<void()> resume);
    ~SettingsScanView() override;

    ScanList *panelList() const { return m_panelList; }
    ScanList *valueList() const { return m_valueList; }
    ScanRing *ring() const { return m_ring; }
    QLabel *keepItem() const { return m_keep; }
    // The panel open by scanning, or null.
    QWidget *openPanel() const;

    QStringList scannedPanels() const override;
    void showPanelList(bool shown) override;
    QStringList openScannedPanel(int panel) override;
    void closeScannedPanel() override;
    QStringList controlValues(int control) override;
    void pressControl(int control) override;
    void showValueList(const QStringList &values) override;
    void chooseValue(int control, int value) override;
    void lightItem(List list, int item, Extra extra) override;
    void sayItem(const QString &caption) override;
    void showKeep(int secondsLeft) override;
    void trialUndone() override;

private:
    Pannelli &m_pannelli;
    QWidget *m_area;
    std::function<void()> m_resume;
    std::vector<Pannelli::Scansionabile> m_panels;
    int m_open = -1;
    std::unique_ptr<PanelWalker> m_walker;
    QList<QColor> m_valueColours;
    ScanList *m_panelList;
    ScanList *m_valueList;
    ScanRing *m_ring;
    QLabel *m_keep;
};
