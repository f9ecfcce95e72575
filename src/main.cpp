// The program: start-up, then the window system drives everything.
#include "app/Main.h"
#include "app/Screens.h"
#include "app/SingleInstance.h"
#include "chooser/FormScegli.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Stands in for the colouring screen until it is built: an empty screen over the chooser
// with the way back.
QWidget *makeColouringScreen()
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("FormColora"));
    form->setWindowTitle(QStringLiteral("Tingolo"));
    form->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(form);
    auto *back = new QPushButton(QStringLiteral("Torna ai disegni"), form);
    layout->addWidget(back, 0, Qt::AlignCenter);
    QObject::connect(back, &QPushButton::clicked, form, [form] {
        if (QWidget *chooser = chooserScreen())
            chooser->show();
        form->close();
    });
    if (QWidget *chooser = chooserScreen())
        form->setGeometry(chooser->geometry());
    form->setWindowState(Qt::WindowFullScreen);
    return form;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tingolo"));
    setColouringScreenFactory(makeColouringScreen);
    SingleInstance instance;
    if (!Main(instance, [] {
            FormScegli *chooser = formScegli();
            chooser->show();
            chooser->activateWindow();
        }))
        return 0;
    return app.exec();
}
