#pragma once
// Printing one page on the system's default printer, behind a seam so that tests can print
// into a file, and the PDF file a page goes to when there is no printer.

#include <QString>
#include <functional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;
class QRectF;

// Draws the page: the painter is open on the device, the rectangle is the printable area
// in device pixels.
using PagePainter = std::function<void(QPainter &, const QRectF &)>;

class Printer {
public:
    virtual ~Printer() = default;
    // One page on the default printer, in landscape. False when there is no printer or the
    // job could not be started or finished.
    virtual bool printPage(const QString &jobName, const PagePainter &paint) = 0;
    // The printer the last page went to, as the user knows it; empty when unknown.
    virtual QString printerName() const { return {}; }
};

// The printer in use: the system's default printer unless a test put a
// Seam<Printer>::Replacement in place.
Printer &printer();

// Prints one landscape page on an already chosen QPrinter (the default printer, or a PDF
// file in tests). False when the painter cannot start or the page cannot be finished.
bool printPageOn(QPrinter &device, const QString &jobName, const PagePainter &paint);

// Writes one landscape A4 page as a PDF file. False when the file cannot be written.
bool writePagePdf(const QString &filePath, const QString &title, const PagePainter &paint);

// Where pages go when they cannot be printed: the user's documents folder, "Tingolo".
QString savedPagesFolder();
void setSavedPagesFolderForTests(const QString &folder); // empty restores the real one
