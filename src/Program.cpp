#include "Program.h"

#include "app/Main.h"
#include "app/Screens.h"
#include "assets/Pictures.h"
#include "chooser/FormScegli.h"
#include "colouring/FormColora.h"
#include "speech/SoundPlayer.h"

#include <QApplication>

bool startProgram(SingleInstance &instance)
{
    initPictures();
    setSystemAlert(&QApplication::beep);
    setColouringScreenFactory([]() -> QWidget * { return new FormColora; });
    return Main(instance, [] {
        FormScegli *chooser = formScegli();
        chooser->show();
        chooser->activateWindow();
    });
}
