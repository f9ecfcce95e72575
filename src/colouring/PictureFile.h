#pragma once
// The child's work kept as a picture: a PNG of the drawing as coloured so far, drawn like the
// printed page (white ground, no palette, no pencil), saved into the user's pictures folder
// under a name that never overwrites an earlier one. Free of widgets.

#include "platform/Printer.h"

#include <QDateTime>
#include <QImage>
#include <QSizeF>
#include <QString>

// Pictures are this many pixels on their long side.
constexpr int PictureLongSide = 1600;

// The pictures folder's "Tingolo" sub-folder; tests point it elsewhere.
QString savedPicturesFolder();
void setSavedPicturesFolderForTests(const QString &folder);

// One naming rule for the child's kept work, pictures and pages alike: "casa 2026-12-13
// 10-42.png" for the drawing file "03-casa.swf" (extension "png"): the ordering prefix goes,
// characters no file system takes become blanks, the time has dashes.
QString workFileName(const QString &drawingFile, const QDateTime &when, const QString &extension);
QString pictureFileName(const QString &drawingFile, const QDateTime &when); // the PNG's
// The path of name in folder, or of "stem (2).ext", "stem (3).ext"... when it is taken.
QString freeFilePath(const QString &folder, const QString &name);

// The page painted on white at PictureLongSide on the stage's long side.
QImage renderPicture(const QSizeF &stage, const PagePainter &paint);

struct PictureSaveResult {
    bool ok = false;
    QString path;  // the file written
    QString error; // why nothing was written, in Italian
};

// Writes the picture into folder (made when missing) under pictureFileName, adding " (2)",
// " (3)"... when that name is taken.
PictureSaveResult savePicture(const QString &folder, const QString &drawingFile, const QDateTime &when,
                              const QImage &picture);
