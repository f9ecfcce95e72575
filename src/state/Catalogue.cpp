#include "Catalogue.h"

#include "ProgramFolder.h"
#include "state/FileAccess.h"

#include <QStandardPaths>

#include <algorithm>

std::array<QString, MaxDrawings> DrawingFiles;
std::array<DrawingOrigin, MaxDrawings> DrawingOrigins;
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
    return drawingPath(name);
}

namespace {

// One folder's drawings, appended after those already listed while there is room.
void listDrawingsOf(const QString &path, DrawingOrigin origin)
{
    if (path.isEmpty())
        return;
    // Folders whose name matches are listed too; hidden entries and anything that is neither
    // a file nor a folder (a FIFO, a device) never are.
    QStringList names = listFolder(path);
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
        DrawingFiles[DrawingCount++] = name;
    }
}

} // namespace

void ElencaDisegni()
{
    DrawingCount = 0;
    for (QString &name : DrawingFiles)
        name.clear();
    DrawingOrigins.fill(DrawingOrigin::Program);
    listDrawingsOf(programFolder() + QStringLiteral("/swf"), DrawingOrigin::Program);
    listDrawingsOf(userDrawingsFolder(), DrawingOrigin::User);
}
