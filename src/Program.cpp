#include "Program.h"

#include "app/Main.h"
#include "app/Screens.h"
#include "assets/Pictures.h"
#include "chooser/FormScegli.h"
#include "colouring/FormColora.h"
#include "profiles/FormChiColora.h"
#include "speech/SoundPlayer.h"
#include "state/KeptWork.h"
#include "state/ProfileLock.h"
#include "state/ScanOptions.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {

void showChooser()
{
    FormScegli *chooser = formScegli();
    chooser->show();
    chooser->raise();
    chooser->activateWindow();
}

// "Chi colora?" with the machine's own settings; choosing a child loads theirs and shows the
// chooser on its first page.
void askWhoColours()
{
    static QPointer<FormChiColora> screen;
    startProfile(std::nullopt);
    if (!screen) {
        screen = new FormChiColora([](const Profile &profile) {
            startProfile(profile);
            screen->hide();
            showChooser();
        });
    }
    if (QWidget *chooser = chooserScreen())
        chooser->hide();
    screen->reload();
    screen->show();
    screen->raise();
    screen->activateWindow();
}

} // namespace

bool startProgram(SingleInstance &instance, const ProfileStart &start)
{
    initPictures();
    setSystemAlert(&QApplication::beep);
    setColouringScreenFactory([]() -> QWidget * { return new FormColora; });
    // The lock of the child in use, kept alive for other computers sharing the home.
    auto *heartbeat = new QTimer(qApp);
    heartbeat->setInterval(HeartbeatInterval);
    QObject::connect(heartbeat, &QTimer::timeout, heartbeat, [] { profileHeartbeat(); });
    heartbeat->start();
    return Main(instance, [start] {
        switch (start.kind) {
        case ProfileStart::Child:
            startProfile(start.profile);
            break;
        case ProfileStart::Ask:
            break;
        default:
            // The machine's files, as Main loaded them.
            if (ScanOptions.WorkFirst == 1)
                putKeptWorkFirst();
            break;
        }
        setChangeChildHandler(askWhoColours);
        if (start.kind == ProfileStart::Ask)
            askWhoColours();
        else
            showChooser();
    });
}
