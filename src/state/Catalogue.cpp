#include "Catalogue.h"

#include "ProgramFolder.h"
#include "state/FileAccess.h"
#include "state/SharedDrawings.h"

#include <QStandardPaths>

#include <algorithm>

std::array<QString, MaxDrawings> DrawingFiles;
std::array<DrawingOrigin, MaxDrawings> DrawingOrigins;
std::array<QString, MaxDrawings> DrawingSharedFolders;
int16_t DrawingCount = 0;

QString drawingPath(const QString &name)
{
    return programFolder() + QStringLiteral("/swf/") + name;
}

QString userDrawingsFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/Tingolo/swf");
}

QString catalogueEntryPath(int index)
{
    if (index < 0 || index >= MaxDrawings)
        return drawingPath(QString());
    const QString &name = DrawingFiles[index];
    if (DrawingOrigins[index] == DrawingOrigin::User)
        return userDrawingsFolder() + QLatin1Char('/') + name;
    if (DrawingOrigins[index] == DrawingOrigin::School)
        return DrawingSharedFolders[index] + QLatin1Char('/') + name;
    return drawingPath(name);
}

namespace {

// One folder's drawings, appended after those already listed while there is room.
// Folders whose name matches are listed too; hidden entries and anything that is neither
// a file nor a folder (a FIFO, a device) never are.
void addDrawings(QStringList names, DrawingOrigin origin, const QString &sharedFolder = {})
{
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString &n) {
                                   return !n.endsWith(QStringLiteral(".swf"), Qt::CaseInsensitive);
                               }),
                names.end());
    // A listing has no order of its own here: by name, case-insensitively, ties by exact name.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    for (const QString &name : names) {
        if (DrawingCount >= MaxDrawings)
            break;
        DrawingOrigins[DrawingCount] = origin;
        DrawingSharedFolders[DrawingCount] = sharedFolder;
        DrawingFiles[DrawingCount++] = name;
    }
}

void listDrawingsOf(const QString &path, DrawingOrigin origin)
{
    if (!path.isEmpty())
        addDrawings(listFolder(path), origin);
}

} // namespace

void ElencaDisegni()
{
    DrawingCount = 0;
    for (QString &name : DrawingFiles)
        name.clear();
    for (QString &folder : DrawingSharedFolders)
        folder.clear();
    DrawingOrigins.fill(DrawingOrigin::Program);
    // The shared folders are read meanwhile, on threads of their own.
    const SharedReads shared = startSharedFolderReads(sharedDrawingFolders());
    listDrawingsOf(programFolder() + QStringLiteral("/swf"), DrawingOrigin::Program);
    listDrawingsOf(userDrawingsFolder(), DrawingOrigin::User);
    if (DrawingCount >= MaxDrawings) {
        dropSharedFolderReads(shared); // no room left: not waited for
        return;
    }
    for (const SharedListing &listing : collectSharedFolderReads(shared, SharedFolderWait))
        addDrawings(listing.names, DrawingOrigin::School, listing.folder);
}
