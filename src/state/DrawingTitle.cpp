/*
 * Derives a readable title from a drawing's file name, and a spoken variant with dashes and
 * underscores turned into blanks.
 */
#include "DrawingTitle.h"

#include <QFileInfo>
#include <QRegularExpression>

QString drawingTitle(const QString &drawingFile)
{
    QString title = QFileInfo(drawingFile).completeBaseName();
    // Example: "12-a:b..swf" has stem "12-a:b.", then "a:b.", "a b." and finally "a b".
    title.remove(QRegularExpression(QStringLiteral("^[0-9]+-")));
    // Characters some file systems refuse, and control characters.
    title.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral(" "));
    title = title.simplified();
    // Windows refuses names ending in a dot.
    while (title.endsWith(QLatin1Char('.')))
        title.chop(1);
    return title.isEmpty() ? QStringLiteral("disegno") : title;
}

QString spokenDrawingName(const QString &drawingFile)
{
    QString name = drawingTitle(drawingFile);
    name.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    name = name.simplified();
    // Needed again: "-.swf" gives the title "-", which becomes empty here.
    return name.isEmpty() ? QStringLiteral("disegno") : name;
}
