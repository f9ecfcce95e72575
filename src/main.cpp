// The program: start-up, then the window system drives everything.
#include "assets/Pictures.h"
#include "state/Catalogue.h"
#include "state/DisplayCheck.h"
#include "state/KeptWork.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"
#include "app/EndSignals.h"
#include "app/Main.h"
#include "app/ProfileStart.h"
#include "state/ProgramFolder.h"
#include "app/Screens.h"
#include "app/SingleInstance.h"
#include "chooser/FormScegli.h"
#include "colouring/FormColora.h"
#include "profiles/FormChiColora.h"
#include "speech/SoundPlayer.h"
#include "speech/SpeechEnvironment.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <cstdio>
#include <optional>

namespace {
// "tingolo --disegni": the drawings the chooser would show, to check an installation.
int printDrawings()
{
    std::printf("%s/swf\n", qPrintable(programFolder()));
    ElencaDisegni();
    for (int i = 0; i < DrawingCount; ++i)
        std::printf("%s\n", qPrintable(DrawingFiles[size_t(i)]));
    return 0;
}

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

int main(int argc, char **argv)
{
    useLocaleTheSpeechServerAccepts(); // before any thread reads the environment
    std::optional<DisplayCheck> displayCheck(std::in_place);
    QApplication app(argc, argv);
    displayCheck.reset();
    app.setApplicationName(QStringLiteral("Tingolo"));
    if (app.arguments().contains(QStringLiteral("--disegni")))
        return printDrawings();
    // Before anything is shown: a launcher naming a child who is not here says so and ends.
    const ProfileStart start = profileAtStart(app.arguments());
    if (start.kind == ProfileStart::Refused) {
        std::fprintf(stderr, "%s\n", start.error.toLocal8Bit().constData());
        return 1;
    }
    // Every word the program shows is Italian, Qt's own dialogs included.
    QTranslator qtItalian;
    if (qtItalian.load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtItalian);
    initPictures();
    setSystemAlert(&QApplication::beep);
    setColouringScreenFactory([]() -> QWidget * { return new FormColora; });
    watchEndSignals();
    SingleInstance instance;
    if (!Main(instance, [&start] {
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
        }))
        return 0;
    return app.exec();
}
