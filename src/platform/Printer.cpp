#include "Printer.h"

#include "state/Seam.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace {

bool paintOnePage(QPagedPaintDevice &device, const QRectF &area, const PagePainter &paint)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    paint(painter, area);
    return painter.end();
}

class SystemPrinter final : public Printer {
public:
    bool printPage(const QString &jobName, const PagePainter &paint) override
    {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return false;
        // The description is the name the printer dialogs show ("Laser aula 3"); a queue
        // made without one has only its own name.
        m_name = info.description().trimmed().isEmpty() ? info.printerName() : info.description().trimmed();
        QPrinter device(info, QPrinter::HighResolution);
        return printPageOn(device, jobName, paint);
    }
    QString printerName() const override { return m_name; }

private:
    QString m_name;
};

QString &foldersOverride()
{
    static QString folder;
    return folder;
}

} // namespace

Printer &printer() { return Seam<Printer>::get<SystemPrinter>(); }

bool printPageOn(QPrinter &device, const QString &jobName, const PagePainter &paint)
{
    // The screen is wider than high, and so are most drawings.
    device.setPageOrientation(QPageLayout::Landscape);
    device.setDocName(jobName);
    device.setCreator(QStringLiteral("Tingolo"));
    // With a printer the painter's origin is the corner of the printable area.
    const QRectF area(QPointF(0, 0), device.pageLayout().paintRectPixels(device.resolution()).size());
    return paintOnePage(device, area, paint);
}

bool writePagePdf(const QString &filePath, const QString &title, const PagePainter &paint)
{
    QPdfWriter writer(filePath);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Tingolo"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    const QRectF area(QPointF(0, 0), writer.pageLayout().paintRectPixels(writer.resolution()).size());
    // QPdfWriter reports no write error of its own: check that the file came out.
    return paintOnePage(writer, area, paint) && QFileInfo(filePath).size() > 0;
}

QString savedPagesFolder()
{
    if (!foldersOverride().isEmpty())
        return foldersOverride();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Tingolo"));
}

void setSavedPagesFolderForTests(const QString &folder) { foldersOverride() = folder; }
