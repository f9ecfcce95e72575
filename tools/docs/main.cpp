// Turns one of our HTML documents into a PDF for the program folder:
//     tingolo-docs INPUT.html OUTPUT.pdf
// SVG pictures named in <img src="..."> are drawn at print resolution, not as small bitmaps.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QTextStream>

namespace {

// Each SVG is drawn at four times its default size, so a 100 × 50 picture becomes a 400 × 200
// image. That keeps it sharp in print.
constexpr int kPictureScale = 4;

// Draws every SVG named in an img src of the HTML and stores the image in the document under the
// src text exactly as written. The layout then finds the picture already among the document's
// resources. Stops at the first SVG that cannot be loaded and returns false; pictures added before
// it stay in the document.
bool addSvgPictures(QTextDocument &document, const QString &html, const QString &folder, QTextStream &err)
{
    // Only double-quoted src values that end in .svg inside an img tag match. Single-quoted or
    // unquoted sources, and other picture types, are left to QTextDocument.
    static const QRegularExpression svgSource(QStringLiteral("<img[^>]*\\ssrc=\"([^\"]+\\.svg)\""));
    for (auto it = svgSource.globalMatch(html); it.hasNext();) {
        const QString source = it.next().captured(1);
        // The src is read relative to the folder of the HTML file, not the working directory.
        QSvgRenderer renderer(folder + QLatin1Char('/') + source);
        if (!renderer.isValid()) {
            err << "picture not found or not valid: " << source << Qt::endl;
            return false;
        }
        // A new QImage holds undefined pixels, so it is filled with transparent before anything is
        // drawn on it.
        QImage image(renderer.defaultSize() * kPictureScale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        // The painter is ended before the image is handed to the document, so the image is
        // complete when it is copied.
        painter.end();
        document.addResource(QTextDocument::ImageResource, QUrl(source), image);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: tingolo-docs INPUT.html OUTPUT.pdf" << Qt::endl;
        return 2;
    }
    QFile input(args[1]);
    if (!input.open(QIODevice::ReadOnly)) {
        err << args[1] << ": " << input.errorString() << Qt::endl;
        return 1;
    }
    // The file is always decoded as UTF-8, whatever charset the HTML itself declares.
    const QString html = QString::fromUtf8(input.readAll());
    const QString folder = QFileInfo(args[1]).absolutePath();

    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    // Pictures must be registered before setHtml, so the layout resolves their src values to the
    // high-resolution images.
    if (!addSvgPictures(document, html, folder, err))
        return 1;
    document.setHtml(html);

    {
        // The inner scope destroys the writer, which finishes the PDF on disk before its size is
        // checked below.
        QPdfWriter writer(args[2]);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // print() lays the text out with its own 2 cm margins and page numbers.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        // Taken from the HTML title element, which is only known after setHtml.
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator(QStringLiteral("Tingolo"));
        document.print(&writer);
    }
    // An empty or absent output counts as a failed write. An empty file is removed so no broken
    // PDF is left behind.
    if (QFileInfo(args[2]).size() == 0) {
        err << args[2] << ": the PDF could not be written" << Qt::endl;
        QFile::remove(args[2]);
        return 1;
    }
    return 0;
}
