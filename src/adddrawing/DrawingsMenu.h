#pragma once
// The "Disegni" menu and its command "Aggiungi un disegno..." (Ctrl+D): a picture chosen in
// the file dialog, shown in the preview window, saved into the user's drawings folder.
// Further entries of the menu go beside this one in addDrawingsMenu.

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// Adds "Disegni" to `bar` before `before` (at the end when null).
QMenu *addDrawingsMenu(QMenuBar *bar, QAction *before, QWidget *owner);

// Ctrl+D on a screen without a menu bar (the chooser).
void addDrawingShortcut(QWidget *screen);

// The whole command: file dialog, preview window, save. True when a drawing was saved.
bool addDrawingFromPicture(QWidget *owner);
