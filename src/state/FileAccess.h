#pragma once
// Files of the user's folders, read without trusting them: names as the file system holds
// them, and reading that never blocks and never takes more than asked.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// A name as the file system holds it. Bytes that are not UTF-8 (a Latin-1 name from an old
// archive) are carried as U+DC80..U+DCFF, so nativeFileName gives back the very same bytes.
QString fileNameFromNative(const QByteArray &bytes);
QByteArray nativeFileName(const QString &name);
// The name for people to read: carried bytes shown as Latin-1 letters.
QString displayFileName(const QString &name);

// Names in `folder` that are not hidden and are, after following links, a regular file or a
// folder; nothing when the folder cannot be listed.
QStringList listFolder(const QString &folder);

// The whole content of a regular file (links followed) of at most `limit` bytes. Anything else
// (a FIFO, a device, a folder, a longer file) gives nothing and the reason in `problem`.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 limit, QString *problem = nullptr);
