#pragma once
// The "Disegni" menu and its command "Aggiungi un disegno..." (Ctrl+D): a picture chosen in
// the file dialog, shown in the preview window, saved into the user's drawings folder.
// Further entries of the menu go beside this one in addDrawingsMenu.

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// Told when "Salva" has written a new drawing, the catalogue read again: the screen the
// command came from, the drawing's file. The screens say so and the chooser goes to it.
class DrawingsAdded : public QObject {
    Q_OBJECT
signals:
    void added(QWidget *owner, const QString &path);
};
DrawingsAdded &drawingsAdded();

// The catalogue entry of a drawing file, -1 when the catalogue does not list it (it is full).
int catalogueIndexOf(const QString &path);
// What the corner says after a drawing was added: its name, or that the chooser cannot show it.
QString addedDrawingMessage(const QString &path);

// Adds "Disegni" to `bar` before `before` (at the end when null).
QMenu *addDrawingsMenu(QMenuBar *bar, QAction *before, QWidget *owner);

// Ctrl+D on a screen without a menu bar (the chooser).
void addDrawingShortcut(QWidget *screen);

// The whole command: file dialog, preview window, save. True when a drawing was saved.
bool addDrawingFromPicture(QWidget *owner);
