#pragma once
// Where the two screens meet: the shared choice state and the way each screen reaches the
// other, so that neither library depends on the other. main.cpp plugs the screens in.

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

// The chooser's page (entries ShownPage × 6 to ShownPage × 6 + 5); kept while the colouring
// screen is open so the user comes back to the same page.
extern int16_t ShownPage;
// The catalogue index of the drawing picked on the chooser, read by the colouring screen.
extern int16_t SelectedDrawing;

// Makes a new colouring screen; installed by the program at start.
void setColouringScreenFactory(std::function<QWidget *()> factory);
std::function<QWidget *()> colouringScreenFactory();

// "Chi colora?" again, for a helper changing child; installed by the program (the menu shows
// "Cambia bambino" only while there are children's profiles). Empty in tests.
void setChangeChildHandler(std::function<void()> handler);
std::function<void()> changeChildHandler();

// The chooser screen, recorded by the chooser itself, so that the colouring screen can
// hand back to it.
void setChooserScreen(QWidget *screen);
QWidget *chooserScreen();
