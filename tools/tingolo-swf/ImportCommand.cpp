// import PICTURE -o DRAWING.swf [--close-gaps PX] [--min-region PERCENT] [--no-background]
// [--max-size PX] [--page N]: a colouring page (picture, scan, SVG or PDF) into a drawing.
// A picture with nothing to colour, or that cannot be read, writes nothing.
#include "Commands.h"

#include "import/ImportedDrawing.h"
#include "import/Importer.h"
#include "import/PictureLoader.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

const char *const Usage =
    "usage: import PICTURE -o DRAWING.swf [--close-gaps PX] [--min-region PERCENT] [--no-background] [--max-size PX] [--page N]";

// Accepts the text only if it parses as a number within low..high, both ends included. The value
// is written even when it is rejected.
bool number(const QString &text, double low, double high, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && value >= low && value <= high;
}

} // namespace

int importCommand(const QStringList &args)
{
    QString source, target;
    ImportOptions options;
    int page = 1;
    bool wellFormed = true;
    // Parsing stops at the first bad argument. A valued option consumes its value with ++i before
    // number() checks it. An out-of-range value, such as --min-region 150, then matches no later
    // branch, because the option itself starts with '-', so the command line is ill-formed.
    for (int i = 0; i < args.size() && wellFormed; ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        double v = 0;
        if (a == QLatin1String("-o") && hasValue)
            target = args[++i];
        else if (a == QLatin1String("--close-gaps") && hasValue && number(args[++i], 0, 50, v))
            options.closeGapsPx = int(v);
        else if (a == QLatin1String("--min-region") && hasValue && number(args[++i], 0, 100, v))
            options.minRegionPercent = v;
        else if (a == QLatin1String("--max-size") && hasValue && number(args[++i], 16, 20000, v))
            options.maxSizePx = int(v);
        else if (a == QLatin1String("--page") && hasValue && number(args[++i], 1, 1e6, v))
            page = int(v);
        else if (a == QLatin1String("--no-background"))
            options.background = false;
        else if (source.isEmpty() && !a.startsWith(QLatin1Char('-')))
            source = a;
        else
            wellFormed = false;
    }
    if (!wellFormed || source.isEmpty() || target.isEmpty()) {
        fail(QString::fromLatin1(Usage));
        return 2;
    }

    QElapsedTimer clock;
    clock.start();
    // Both the page and the size limit are applied while loading. A null image means failure, and
    // picture.error carries the message to show.
    const LoadedPicture picture = loadPicture(source, page, options.maxSizePx);
    if (picture.image.isNull()) {
        fail(picture.error);
        return 1;
    }
    // A non-empty error, such as a picture with nothing to colour, stops before anything is
    // written.
    const ImportResult found = findPictureRegions(picture.image, options);
    if (!found.error.isEmpty()) {
        fail(source + QStringLiteral(": ") + found.error);
        return 1;
    }
    if (!saveDrawingFile(target, drawingFromRegions(found.map))) {
        fail(QStringLiteral("non riesco a scrivere %1").arg(target));
        return 1;
    }
    // The size reported is that of the region map. It is compared with the original size only when
    // the original size is valid, to note any reduction.
    const QSize used(found.map.width, found.map.height);
    const QString reduced = used != picture.originalSize && picture.originalSize.isValid()
                                ? QStringLiteral(" (ridotta da %1 × %2)").arg(picture.originalSize.width()).arg(picture.originalSize.height())
                                : QString();
    // The summary goes to stdout. The time covers loading, finding regions and saving; for
    // example, 1234 ms prints as 1.23 s.
    std::printf("%s: %d zone, %d × %d pixel%s, %.2f s\n", qPrintable(target), found.map.count, used.width(), used.height(),
                qPrintable(reduced), clock.elapsed() / 1000.0);
    return 0;
}
