/*
 * Lets the user choose a picture in a file dialog, loads it, runs AddDrawingWindow on it modally,
 * and on a save emits the drawingsAdded signal with the owner and the saved path. The menu entry
 * and the window shortcut are built by the same helper, so both run the same command.
 * catalogueIndexOf and addedDrawingMessage compare absolute paths against the first DrawingCount
 * catalogue entries.
 */
#include "DrawingsMenu.h"

#include "AddDrawingWindow.h"

#include "import/PictureLoader.h"
#include "platform/Dialogs.h"
#include "state/Catalogue.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>

namespace {

const QKeySequence AddDrawingKey(Qt::CTRL | Qt::Key_D);

QAction *addDrawingAction(QWidget *owner, QObject *parent)
{
    auto *action = new QAction(QStringLiteral("Aggiungi un disegno..."), parent);
    action->setShortcut(AddDrawingKey);
    // The slot's context object is owner, so the connection ends when the owner is destroyed,
    // whatever the action's parent is.
    QObject::connect(action, &QAction::triggered, owner, [owner] { addDrawingFromPicture(owner); });
    return action;
}

} // namespace

QMenu *addDrawingsMenu(QMenuBar *bar, QAction *before, QWidget *owner)
{
    auto *menu = new QMenu(QStringLiteral("Disegni"), bar);
    menu->addAction(addDrawingAction(owner, menu));
    bar->insertMenu(before, menu);
    return menu;
}

void addDrawingShortcut(QWidget *screen)
{
    QAction *action = addDrawingAction(screen, screen);
    // With WindowShortcut, Ctrl+D works anywhere in the screen's window, not only when the screen
    // itself has focus.
    action->setShortcutContext(Qt::WindowShortcut);
    screen->addAction(action);
}

bool addDrawingFromPicture(QWidget *owner)
{
    const QString title = QStringLiteral("Aggiungi un disegno");
    // The user's pictures folder, or home where there is none.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // writableLocation may name a folder that does not exist; the home folder is used then.
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const std::optional<QString> file =
        dialogs().chooseFile(owner, true, title, QString(), pictureFileFilters().split(QStringLiteral(";;")), folder, QString());
    if (!file)
        return false;
    const LoadedPicture picture = loadPicture(*file);
    if (picture.image.isNull()) {
        dialogs().message(owner, picture.error, title, MessageIcon::Warning);
        return false;
    }
    AddDrawingWindow window(picture.image, *file, owner);
    // exec blocks in a local event loop until the window closes; the window lives on the stack and
    // is destroyed when this function returns.
    if (window.exec() != QDialog::Accepted)
        return false;
    emit drawingsAdded().added(owner, window.savedPath());
    return true;
}

DrawingsAdded &drawingsAdded()
{
    static DrawingsAdded notifier;
    return notifier;
}

int catalogueIndexOf(const QString &path)
{
    const QString wanted = QFileInfo(path).absoluteFilePath();
    // Linear scan; -1 when the file is not among the listed entries, for example when it lies
    // beyond MaxDrawings.
    for (int i = 0; i < DrawingCount; ++i)
        if (QFileInfo(catalogueEntryPath(i)).absoluteFilePath() == wanted)
            return i;
    return -1;
}

QString addedDrawingMessage(const QString &path)
{
    const QString name = QFileInfo(path).completeBaseName();
    if (catalogueIndexOf(path) >= 0)
        return QStringLiteral("Aggiunto il disegno «%1»").arg(name);
    return QStringLiteral("Il disegno «%1» è salvato, ma la scelta ne mostra al massimo %2").arg(name).arg(MaxDrawings);
}
