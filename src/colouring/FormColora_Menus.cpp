// The menu bar and the menu panel with its four commands: print, back to the chooser,
// back to colouring, exit.
#include "FormColora.h"

#include "widgets/HighlightRing.h"
#include "widgets/SvgImage.h"
#include "Twips.h"
#include "HelperHold.h"
#include "WorkKeeper.h"
#include "app/ExitSequence.h"
#include "app/Screens.h"
#include "state/Profiles.h"
#include "state/SchoolSettings.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"
#include "platform/Dialogs.h"
#include "platform/clsResize.h"
#include "scanning/SettingsScan.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

const char *const ButtonPictures[4] = {"stampante", "cartella", "tavolozza", "ape"};
// The commands' names, shown to the mouse and said to a scan that speaks.
const char *const ButtonNames[4] = {"stampa", "torna ai disegni", "torna a colorare", "esci"};

} // namespace

void FormColora::buildMenus()
{
    MenuBar = new QMenuBar(this);
    layout()->setMenuBar(MenuBar);

    mnuImposta = MenuBar->addMenu(QStringLiteral("Impostazioni"));
    buildDrawingsMenu();
    mnuColori = mnuImposta->addAction(QStringLiteral("Colori"), QKeySequence(Qt::CTRL | Qt::Key_C), this,
                                      &FormColora::mnuColori_Click);
    mnuScansione = mnuImposta->addAction(QStringLiteral("Input"), QKeySequence(Qt::CTRL | Qt::Key_I), this,
                                         &FormColora::mnuScansione_Click);
    mnuvoce = mnuImposta->addAction(QStringLiteral("Suoni e voce"), QKeySequence(Qt::CTRL | Qt::Key_V), this,
                                    &FormColora::mnuvoce_Click);
    mnuSensori = mnuImposta->addAction(QStringLiteral("Sensori e scansione"), QKeySequence(Qt::CTRL | Qt::Key_K), this,
                                       &FormColora::mnuSensori_Click);
    mnuBambini = mnuImposta->addAction(QStringLiteral("Bambini..."), QKeySequence(Qt::CTRL | Qt::Key_B), this,
                                       &FormColora::mnuBambini_Click);
    // Only with children's profiles, and only for the mouse: no scan leads here.
    mnuCambiaBambino = mnuImposta->addAction(QStringLiteral("Cambia bambino"), this, &FormColora::CambiaBambino);
    mnuCambiaBambino->setVisible(false);
    connect(mnuImposta, &QMenu::aboutToShow, this,
            [this] { mnuCambiaBambino->setVisible(changeChildHandler() && !listProfiles().isEmpty()); });

    mnuinfo = MenuBar->addMenu(QStringLiteral("Informazioni"));
    mnudoc = mnuinfo->addAction(QStringLiteral("documentazione"), this, &FormColora::mnudoc_Click);
    mnuabout = mnuinfo->addAction(QStringLiteral("about"), this, &FormColora::mnuabout_Click);

    mostraImpostazioni();
    if (!schoolLocks().panels) {
        // The school hid the settings: a helper holding Ctrl+Shift+F12 opens them, or hides them again.
        auto *hold = new HelperHold(this);
        hold->setObjectName(QStringLiteral("HelperHold"));
        connect(hold, &HelperHold::held, this, [this] {
            setSettingsOpenedByHelper(!settingsOpenedByHelper());
            mostraImpostazioni();
        });
    }
}

void FormColora::mostraImpostazioni()
{
    // A hidden menu's actions are disabled too: their shortcuts would still open the panels.
    const bool shown = settingsPanelsShown();
    for (QAction *action : mnuImposta->actions())
        action->setEnabled(shown);
    mnuImposta->menuAction()->setVisible(shown && mnuinfo->menuAction()->isVisible());
}

void FormColora::buildMenuPanel()
{
    Picture5 = new QWidget(Client);
    Picture5->setObjectName(QStringLiteral("Picture5"));
    setDesign(Picture5, toQRect({0, 0, DesignWidth, DesignHeight}));
    QPalette p = Picture5->palette();
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::WindowText));
    Picture5->setPalette(p);
    Picture5->setAutoFillBackground(true);

    for (int i = 0; i < 4; ++i) {
        Picture6[i] = new QFrame(Picture5);
        Picture6[i]->setObjectName(QStringLiteral("Picture6_%1").arg(i));
        setDesign(Picture6[i], toQRect({240 + 2040 * i, 1680, 1815, 1575}));
        setBackColour(Picture6[i], 0);
        Picture6[i]->setCursor(Qt::PointingHandCursor);
        Picture6[i]->setToolTip(QString::fromLatin1(ButtonNames[i]));
        Picture6[i]->installEventFilter(this);

        Image3[i] = new SvgImage(QString::fromLatin1(ButtonPictures[i]), Picture6[i]);
        Image3[i]->setObjectName(QStringLiteral("Image3_%1").arg(i));
        setDesign(Image3[i], toQRect({120, 120, 1575, 1335}));
        Image3[i]->installEventFilter(this);
    }
    MenuRing = new HighlightRing(Picture5);
    MenuRing->setObjectName(QStringLiteral("MenuRing"));
    Picture5->hide();
}

void FormColora::TogliMenu()
{
    mnuDisegni->menuAction()->setVisible(false);
    mnuImposta->menuAction()->setVisible(false);
    mnuinfo->menuAction()->setVisible(false);
    // With no menu left the bar goes too, and the inner area grows over its place.
    MenuBar->hide();
}

void FormColora::RimettiMenu()
{
    mnuDisegni->menuAction()->setVisible(true);
    mnuImposta->menuAction()->setVisible(settingsPanelsShown());
    mnuinfo->menuAction()->setVisible(true);
    MenuBar->show();
}

void FormColora::ApriMenu()
{
    Picture5->setGeometry(Client->rect());
    showSettingsItem();
    Picture5->raise();
    Picture5->show();
}

void FormColora::ChiudiMenu() { Picture5->hide(); }

void FormColora::Image1_Click()
{
    if (Settings.InputMode == 0)
        ApriMenu();
}

void FormColora::Image3_Click(int Index)
{
    if (Settings.InputMode == 0)
        comandoMenu(Index);
}

void FormColora::Picture6_Click(int Index)
{
    if (Settings.InputMode == 0)
        comandoMenu(Index);
}

void FormColora::comandoMenu(int index)
{
    switch (index) {
    case 0: Stampa(); break;
    case 1: TornaAllaScelta(); break;
    case 2: ChiudiMenu(); break;
    case 3: Esci(); break;
    default: break;
    }
}

void FormColora::TornaAllaScelta()
{
    Timer1->stop();
    salvaUscendo();
    if (m_keeper)
        m_keeper->flush();
    if (QWidget *chooser = chooserScreen()) {
        chooser->show();
        chooser->raise();
        chooser->activateWindow();
    }
    // Unloaded once the current handler (maybe inside a wait) has returned.
    close();
}

void FormColora::CambiaBambino()
{
    const auto handler = changeChildHandler();
    if (!handler)
        return;
    Timer1->stop();
    salvaUscendo();
    if (m_keeper)
        m_keeper->flush();
    // Leaving a child is like the bee for their settings: what the helper set for them stays.
    saveSettingsTellingFailure(this);
    close();
    handler();
}

void FormColora::Esci()
{
    // A timing change still on trial goes back: only a kept one is saved.
    if (SettingsScan *settings = m_scan->settingsScan())
        settings->abandon();
    salvaUscendo();
    if (m_keeper)
        m_keeper->flush();
    EsciDalProgramma();
}
