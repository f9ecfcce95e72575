// The program: start-up, then the window system drives everything.
#include "app/Main.h"
#include "app/SingleInstance.h"
#include "chooser/FormScegli.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tingolo"));
    SingleInstance instance;
    if (!Main(instance, [] { formScegli()->showFullScreen(); }))
        return 0;
    return app.exec();
}
