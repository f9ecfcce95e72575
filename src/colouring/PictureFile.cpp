#include "PictureFile.h"

#include "state/DrawingTitle.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>
#include <QStorageInfo>

#include <cerrno>

namespace {

QString &folderOverride()
{
    static QString folder;
    return folder;
}

// Why a file could not be written, in Italian. A failed write is most often a full disk: then
// the teacher reads so, not the system's English words for it. Qt reports a file the folder
// refuses as a plain open error: openErrno, the system's reason, tells that case apart.
QString whyNotWritten(const QFile &file, qint64 needed, int openErrno = 0)
{
    if (file.error() == QFileDevice::PermissionsError || openErrno == EACCES || openErrno == EPERM
        || openErrno == EROFS)
        return QStringLiteral("non si può scrivere nella cartella %1").arg(QDir::toNativeSeparators(QFileInfo(file).path()));
    const QStorageInfo disk(QFileInfo(file).absolutePath());
    if (disk.isValid() && disk.bytesAvailable() < needed)
        return QStringLiteral("il disco è pieno (%1)").arg(QDir::toNativeSeparators(disk.rootPath()));
    switch (file.error()) {
    case QFileDevice::NoError: // a short write: the system took only part of the bytes
        return QStringLiteral("il disco non accetta altri dati");
    case QFileDevice::ResourceError:
    case QFileDevice::WriteError:
        return QStringLiteral("il disco non accetta altri dati (%1)").arg(file.errorString());
    default:
        return QStringLiteral("il file %1 non si può scrivere (%2)")
            .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
    }
}

} // namespace

QString savedPicturesFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).filePath(QStringLiteral("Tingolo"));
}

void setSavedPicturesFolderForTests(const QString &folder) { folderOverride() = folder; }

QString workFileName(const QString &drawingFile, const QDateTime &when, const QString &extension)
{
    return drawingTitle(drawingFile) + QLatin1Char(' ') + when.toString(QStringLiteral("yyyy-MM-dd HH-mm"))
        + QLatin1Char('.') + extension;
}

QString pictureFileName(const QString &drawingFile, const QDateTime &when)
{
    return workFileName(drawingFile, when, QStringLiteral("png"));
}

QString freeFilePath(const QString &folder, const QString &name)
{
    const QFileInfo file(name);
    QString path = QDir(folder).filePath(name);
    for (int i = 2; QFileInfo::exists(path); ++i)
        path = QDir(folder).filePath(QStringLiteral("%1 (%2).%3").arg(file.completeBaseName()).arg(i).arg(file.suffix()));
    return path;
}

QImage renderPicture(const QSizeF &stage, const PagePainter &paint)
{
    const QSizeF shape = stage.isEmpty() ? QSizeF(4, 3) : stage;
    const QSize size = shape.scaled(PictureLongSide, PictureLongSide, Qt::KeepAspectRatio).toSize().expandedTo({1, 1});
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

PictureSaveResult savePicture(const QString &folder, const QString &drawingFile, const QDateTime &when,
                              const QImage &picture)
{
    if (!QDir().mkpath(folder))
        return {false, {}, QStringLiteral("non si può creare la cartella %1").arg(QDir::toNativeSeparators(folder))};

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return {false, {}, QStringLiteral("l'immagine non si può preparare")};

    const QString name = pictureFileName(drawingFile, when);
    const QString stem = name.chopped(4);
    for (int i = 1; i < 1000; ++i) {
        const QString path =
            QDir(folder).filePath(i == 1 ? name : QStringLiteral("%1 (%2).png").arg(stem).arg(i));
        // Opened only if it does not exist yet: an earlier picture is never overwritten.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
#ifdef Q_OS_UNIX
            const int reason = errno; // before anything else sets it
#else
            const int reason = 0;
#endif
            if (QFileInfo::exists(path))
                continue;
            return {false, {}, whyNotWritten(file, png.size(), reason)};
        }
        bool written = file.write(png) == png.size() && file.flush();
        QString why = written ? QString() : whyNotWritten(file, png.size());
        file.close();
        if (written && file.error() != QFileDevice::NoError) { // the last bytes can fail on closing
            written = false;
            why = whyNotWritten(file, png.size());
        }
        if (!written) {
            file.remove(); // no half picture left behind
            return {false, {}, why};
        }
        return {true, path, {}};
    }
    return {false, {}, QStringLiteral("troppi disegni con lo stesso nome in %1").arg(QDir::toNativeSeparators(folder))};
}
