// render FILE.swf OUT.png --size WxH [--background RRGGBB] [--paint PATH=RRGGBB ...] [--hide PATH ...]
// Draws frame 1 as the drawing view does, after the paints and hides, in the order given.
#include "Commands.h"

#include "drawing/Drawing.h"
#include "drawing/DrawingProtocol.h"

#include <QImage>
#include <QPainter>

int renderCommand(const QStringList &args)
{
    QStringList files;
    QSize size;
    QString background;
    // Paints and hides are kept in one list so they are applied in command-line order.
    struct Step { bool paint; QString path, colour; };
    QList<Step> steps;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--size") && hasValue) {
            // "800x600" gives 800 × 600. Any other shape leaves the size invalid, and text that is
            // not a number gives 0. Both are rejected by the usage check below.
            const QStringList wh = args[++i].split(QLatin1Char('x'));
            if (wh.size() == 2)
                size = QSize(wh[0].toInt(), wh[1].toInt());
        } else if (a == QLatin1String("--background") && hasValue) {
            // Stored uppercased and validated only after all arguments are read.
            background = args[++i].toUpper();
        } else if (a == QLatin1String("--paint") && hasValue) {
            const QString item = args[++i];
            // The split is at the last '=', so a path may itself contain '='. The colour is
            // validated here and stored uppercased.
            const qsizetype eq = item.lastIndexOf(QLatin1Char('='));
            if (eq < 0 || !colourFromText(item.mid(eq + 1))) {
                fail(QStringLiteral("--paint wants PATH=RRGGBB, not \"%1\"").arg(item));
                return 2;
            }
            steps.append({true, item.left(eq), item.mid(eq + 1).toUpper()});
        } else if (a == QLatin1String("--hide") && hasValue) {
            steps.append({false, args[++i], {}});
        } else if (a.startsWith(QLatin1String("--"))) {
            fail(QStringLiteral("unknown or incomplete option %1").arg(a));
            return 2;
        } else {
            // Arguments that are not options are files: the first is the drawing and the second
            // the PNG. Exactly two are required.
            files << a;
        }
    }
    // Each side must be between 1 and 16384 pixels.
    if (files.size() != 2 || !size.isValid() || size.width() < 1 || size.height() < 1 || size.width() > 16384
        || size.height() > 16384) {
        fail(QStringLiteral("usage: render FILE.swf OUT.png --size WxH [--background RRGGBB] [--paint PATH=RRGGBB ...] [--hide PATH ...]"));
        return 2;
    }
    if (!background.isEmpty() && !colourFromText(background)) {
        fail(QStringLiteral("--background wants RRGGBB"));
        return 2;
    }
    Drawing drawing;
    if (!drawing.load(files[0])) {
        fail(files[0] + QStringLiteral(": ") + drawing.problem());
        return 1;
    }
    for (const Step &s : steps) {
        if (s.paint) {
            // A paint sets the target object first, then the colour, through the drawing's
            // variables rather than by changing shapes directly.
            drawing.setVariable(QStringLiteral("QualeOggetto"), s.path);
            drawing.setVariable(QStringLiteral("TestoColore.QualeColore"), s.colour);
        } else {
            drawing.setVisible(s.path, false);
        }
    }
    // Without --background, the movie's own background colour is used.
    const QColor bg = background.isEmpty() ? drawing.movie()->background() : QColor(*colourFromText(background));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    {
        // The painter's scope closes before the image is saved.
        QPainter p(&image);
        drawing.render(p, QRectF(QPointF(0, 0), QSizeF(size)), bg);
    }
    // Always written as PNG, whatever the extension of the output name.
    if (!image.save(files[1], "PNG")) {
        fail(QStringLiteral("cannot write %1").arg(files[1]));
        return 1;
    }
    return 0;
}
