#include "Catalogue.h"

#include "ProgramFolder.h"
#include "platform/FileAccess.h"

#include <algorithm>

std::array<QString, MaxDrawings> DrawingFiles;
int16_t DrawingCount = 0;

QString drawingPath(const QString &name)
{
    return programFolder() + QStringLiteral("/swf/") + name;
}

void ElencaDisegni()
{
    DrawingCount = 0;
    for (QString &name : DrawingFiles)
        name.clear();

    // Folders whose name matches are listed too; hidden entries and anything that is neither
    // a file nor a folder (a FIFO, a device) never are.
    QStringList names = listFolder(programFolder() + QStringLiteral("/swf"));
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
        DrawingFiles[DrawingCount++] = name;
    }
}
