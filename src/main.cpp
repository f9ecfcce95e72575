// The program: start-up, then the window system drives everything.
#include "Pictures.h"
#include "app/DisplayCheck.h"
#include "app/Main.h"
#include "app/Screens.h"
#include "app/SingleInstance.h"
#include "chooser/FormScegli.h"
#include "colouring/FormColora.h"
#include "speech/SpeechEnvironment.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <optional>

int main(int argc, char **argv)
{
    useLocaleTheSpeechServerAccepts(); // before any thread reads the environment
    std::optional<DisplayCheck> displayCheck(std::in_place);
    QApplication app(argc, argv);
    displayCheck.reset();
    app.setApplicationName(QStringLiteral("Tingolo"));
    // Every word the program shows is Italian, Qt's own dialogs included.
    QTranslator qtItalian;
    if (qtItalian.load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtItalian);
    initPictures();
    setColouringScreenFactory([]() -> QWidget * { return new FormColora; });
    SingleInstance instance;
    if (!Main(instance, [] {
            FormScegli *chooser = formScegli();
            chooser->show();
            chooser->activateWindow();
        }))
        return 0;
    return app.exec();
}
