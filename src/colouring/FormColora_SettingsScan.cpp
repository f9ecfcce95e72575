// The settings by scanning on the colouring screen: the menu panel's fifth item (scanning
// option SettingsInScan) and the view the settings scan works through.
#include "FormColora.h"

#include "SettingsScanView.h"
#include "Twips.h"
#include "state/SchoolSettings.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"
#include "platform/clsResize.h"
#include "view/WidgetColour.h"
#include "widgets/SvgImage.h"

#include <QFrame>

namespace {
// Below the four commands, in the middle: the same size as they are.
constexpr TwipsRect SettingsItemRect{3547, 3555, 1815, 1575};
} // namespace

void FormColora::buildSettingsScan()
{
    PictureImpostazioni = new QFrame(Picture5);
    PictureImpostazioni->setObjectName(QStringLiteral("PictureImpostazioni"));
    setDesign(PictureImpostazioni, toQRect(SettingsItemRect));
    setBackColour(PictureImpostazioni, 0);
    auto *gear = new SvgImage(QStringLiteral("ingranaggio"), PictureImpostazioni);
    gear->setObjectName(QStringLiteral("ImageImpostazioni"));
    setDesign(gear, toQRect({120, 120, 1575, 1335}));
    PictureImpostazioni->hide();

    m_settingsView = std::make_unique<SettingsScanView>(*m_pannelli, Client, [this] { m_scan->resumeSettings(); });
}

// Only a scan reaches the item: the mouse has the "Impostazioni" menu.
void FormColora::showSettingsItem()
{
    PictureImpostazioni->setVisible(ScanOptions.SettingsInScan == 1 && Settings.InputMode != 0 && settingsPanelsShown());
}

SettingsScreen *FormColora::settingsScreen() const { return m_settingsView.get(); }
