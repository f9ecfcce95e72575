#pragma once
// Real drawings for screen tests and benchmarks, copied into a temporary program folder.
// The program's own fixture drawings when they are there; otherwise real SWF files made by
// other tools, kept in the repository beside them.

#include <QDir>
#include <QFile>
#include <QStringList>

// Needs FIXTURES_DIR, as the tests' build defines it.

inline QStringList fixtureDrawingPaths()
{
    QStringList paths;
    const QDir own(QStringLiteral(FIXTURES_DIR "/fixtures/swf"));
    for (const QString &name : own.entryList({QStringLiteral("*.swf")}, QDir::Files, QDir::Name))
        paths << own.filePath(name);
    if (!paths.isEmpty())
        return paths;
    const QDir foreign(QStringLiteral(FIXTURES_DIR "/fixtures/foreign-swf"));
    for (const QString &name : foreign.entryList({QStringLiteral("*__test.swf")}, QDir::Files, QDir::Name))
        paths << foreign.filePath(name);
    return paths;
}

// Copies `count` drawings into folder/swf as d000.swf, d001.swf, ... (cycling through the
// fixtures), so that the catalogue lists them in that order.
inline bool fillDrawingFolder(const QString &folder, int count)
{
    const QStringList sources = fixtureDrawingPaths();
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("swf")) || (count > 0 && sources.isEmpty()))
        return false;
    for (int i = 0; i < count; ++i) {
        const QString target = dir.filePath(QStringLiteral("swf/d%1.swf").arg(i, 3, 10, QLatin1Char('0')));
        if (!QFile::copy(sources[i % sources.size()], target))
            return false;
    }
    return true;
}
