// The program: start-up, then the window system drives everything.
#include "Pictures.h"
#include "app/Main.h"
#include "app/Screens.h"
#include "app/SingleInstance.h"
#include "chooser/FormScegli.h"
#include "colouring/FormColora.h"
#include "speech/SoundPlayer.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tingolo"));
    // Every word the program shows is Italian, Qt's own dialogs included.
    QTranslator qtItalian;
    if (qtItalian.load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtItalian);
    initPictures();
    setSystemAlert(&QApplication::beep);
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
