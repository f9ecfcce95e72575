#pragma once
// Looking at a printed page: its page count and its first page as an image, through
// poppler-utils (pdfinfo, pdftoppm) when installed. A test skips the page's look only when
// canRenderPdf() says the tool is absent; a page the tool cannot read is a failure.

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

#include <algorithm>

// -1 when the file cannot be read.
inline int pdfPageCount(const QString &file)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (!pdfinfo.isEmpty()) {
        QProcess p;
        p.start(pdfinfo, {file});
        if (p.waitForFinished(30000) && p.exitCode() == 0) {
            const auto m = QRegularExpression(QStringLiteral("^Pages:\\s*(\\d+)"), QRegularExpression::MultilineOption)
                               .match(QString::fromLatin1(p.readAllStandardOutput()));
            if (m.hasMatch())
                return m.captured(1).toInt();
        }
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

inline bool canRenderPdf() { return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty(); }

// The first page as an image; null when pdftoppm is missing or cannot read the file.
inline QImage renderPdf(const QString &file, int dpi = 40)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                   file, file + QStringLiteral("-page")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    const QImage page(file + QStringLiteral("-page.png"));
    QFile::remove(file + QStringLiteral("-page.png"));
    return page;
}

// The page of regions3.swf with its circle painted blue: the circle, round, fitted to the page
// (a 400 × 300 stage fills the page's short side, of which the circle's 120 px make two
// fifths), little dark but the line art (no palette bar, no menu panel), white corners.
// Empty when the page is right, else what is wrong.
inline QString blueCircleAloneOnPage(const QImage &page)
{
    QRect blue;
    int dark = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
                blue |= QRect(x, y, 1, 1);
            dark += c.red() < 64 && c.green() < 64 && c.blue() < 64;
        }
    }
    const int side = std::min(page.width(), page.height());
    if (blue.isEmpty())
        return QStringLiteral("no blue circle on the page");
    if (blue.height() < side * 0.3)
        return QStringLiteral("the circle is small: %1 of %2").arg(blue.height()).arg(side);
    if (qAbs(blue.width() - blue.height()) > 2)
        return QStringLiteral("the circle is not round: %1 x %2").arg(blue.width()).arg(blue.height());
    if (dark >= page.width() * page.height() / 20)
        return QStringLiteral("too much dark: %1 pixels").arg(dark);
    if (page.pixelColor(2, 2) != QColor(Qt::white)
        || page.pixelColor(page.width() - 3, page.height() - 3) != QColor(Qt::white))
        return QStringLiteral("the corners are not white");
    return {};
}
