/*
 * Lists the program's system-wide settings folders and finds the first one that holds a given
 * file. systemSettingsFile walks systemSettingsFolders in its order, so when several system
 * folders hold the same file name, the earlier folder wins.
 */
#include "state/SystemSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QStringList systemSettingsFolders()
{
    QStringList roots;
#ifdef Q_OS_WIN
    roots = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    if (!roots.isEmpty())
        roots.removeFirst(); // the user's own
#else
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    for (const QString &dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir))
            roots << dir;
#endif
    QStringList folders;
    for (const QString &root : std::as_const(roots)) {
        // cleanPath normalises separators and trailing slashes, so "/etc/xdg/" and "/etc/xdg" give
        // the same folder and the contains check keeps it only once.
        const QString folder = QDir::cleanPath(root + QStringLiteral("/ImpostazioniProgrammiVelmora/Tingolo"));
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QString systemSettingsFile(const QString &name)
{
    for (const QString &folder : systemSettingsFolders()) {
        const QFileInfo file(QDir(folder).filePath(name));
        if (file.isFile())
            return file.filePath();
    }
    return {};
}
