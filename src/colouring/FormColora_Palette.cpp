// The palette bar: cells, their places at the configured edge, the menu button, the cover,
// and the scanning highlight on the scanned cell.
#include "FormColora.h"

#include "state/ScanOptions.h"

#include "PaletteGeometry.h"
#include "widgets/SvgImage.h"
#include "Twips.h"
#include "state/Settings.h"
#include "drawing/DrawingProtocol.h"
#include "view/DrawingView.h"
#include "view/WidgetColour.h"
#include "widgets/AccessibleControls.h"
#include "platform/clsResize.h"
#include "scanning/HighlightLook.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
const QColor SwatchEdgeGrey(128, 128, 128);
} // namespace

QLabel *FormColora::newCell()
{
    QLabel *model = LabelColori[0];
    auto *cell = new QLabel(FrameTavolozza);
    cell->setObjectName(QStringLiteral("LabelColori_%1").arg(LabelColori.size()));
    cell->setGeometry(model->geometry());
    cell->setCursor(model->cursor());
    cell->installEventFilter(this);
    describeControl(cell, QAccessible::ListItem); // before it shows: a reader may ask from then on
    return cell;
}

void FormColora::paintSwatchEdge(QWidget *w)
{
    // Painted before the widget's own paint: the highlight's border then goes outside the
    // edge it frames, and a cell has nothing of its own to cover it.
    const int p = clampedBarPosition(Settings.PaletteBarPosition);
    const double scale = FrameTavolozza->width() * double(TwipsPerPixel) / LayoutRectangles[2 * p + 1].width;
    const int e = swatchEdge(scale);
    const int inset = w == Shape1 ? m_highlightInset : 0;
    const QRect outer = w->rect().adjusted(inset, inset, -inset, -inset);
    QPainter painter(w);
    painter.setClipRegion(QRegion(outer).subtracted(QRegion(outer.adjusted(e, e, -e, -e))));
    painter.fillRect(outer, SwatchEdgeGrey);
}

void FormColora::ImpostaColori()
{
    // An edited settings file may hold values the screen cannot show; bring them in range
    // so that every cell has a palette slot and the bar an edge.
    Settings.ColorCount = int16_t(clampedColorCount(Settings.ColorCount));
    Settings.PaletteBarPosition = int16_t(clampedBarPosition(Settings.PaletteBarPosition));
    const int count = Settings.ColorCount;
    const int p = Settings.PaletteBarPosition;

    // 1. and 2. Fresh cells 1 to ColorCount, copies of cell 0.
    while (LabelColori.size() > 1) {
        delete LabelColori.back();
        LabelColori.pop_back();
    }
    for (int i = 1; i <= count; ++i)
        LabelColori.push_back(newCell());

    // 3. Colours.
    for (int i = 0; i <= count; ++i) {
        setBackColour(LabelColori[i], std::nearbyint(Settings.PaletteColors[i]));
        LabelColori[i]->show();
    }
    nameSwatchesForReaders();

    // 4. The drawing and the bar at their rectangles, the cells spread along the bar.
    ShockwaveFlash1->setGeometry(Shape2[2 * p]->geometry());
    FrameTavolozza->setGeometry(Shape2[2 * p + 1]->geometry());
    const double barWidth = FrameTavolozza->width() * double(TwipsPerPixel);
    const double barHeight = FrameTavolozza->height() * double(TwipsPerPixel);
    const int n = count + 1;
    for (int i = 0; i < n; ++i)
        LabelColori[i]->setGeometry(twipsToPixels(paletteCell(p, barWidth, barHeight, n, i)));

    // 5. to 7. The highlight, the cover over the drawing, the menu button on the last cell.
    SistemaShape();
    Picture1->setGeometry(ShockwaveFlash1->geometry());
    Image1->setGeometry(LabelColori[n - 1]->geometry());
    Image1->raise();
}

void FormColora::SistemaShape()
{
    if (Settings.InputMode == 0) {
        Shape1->hide();
        return;
    }
    m_scan->placeFrame();
}

void FormColora::showFrame(int cell)
{
    // First steps 3: only the colours the scan offers are shown; the menu cell stays for the helper.
    const int offered = m_scan->scannedPaletteItems();
    for (size_t i = 0; i + 1 < LabelColori.size(); ++i)
        LabelColori[i]->setVisible(ScanOptions.FirstSteps != 3 || int(i) < offered);
    const QRect cellRect = LabelColori[cell]->geometry();
    const HighlightLook look = highlightLook(highlightBorder(cellRect.width()), height(),
                                             std::min(cellRect.width(), cellRect.height()));
    const QString scan = colourFromNumber(Settings.ScanColor).name();
    QRect frame = cellRect;
    QString inside = QStringLiteral("transparent");
    if (look.grow > 1) {
        // The swatch grows: the frame covers its neighbours' edges, filled with its colour.
        const int dx = int(cellRect.width() * (look.grow - 1) / 2);
        const int dy = int(cellRect.height() * (look.grow - 1) / 2);
        frame = cellRect.adjusted(-dx, -dy, dx, dy);
        if (cell < Settings.ColorCount)
            inside = colourFromNumber(backColour(LabelColori[cell])).name();
    }
    if (look.ring == 0) {
        Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: %1px solid %2; background: %3; }")
                                  .arg(look.band)
                                  .arg(scan, inside));
    } else {
        // Black outside, the scan colour, white inside: seen on any swatch.
        Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: %1px solid black; background: %2; }"
                                             "QFrame#Shape1Band { border: %3px solid %4; background: transparent; }"
                                             "QFrame#Shape1Inner { border: %1px solid white; background: transparent; }")
                                  .arg(look.ring)
                                  .arg(inside)
                                  .arg(look.band)
                                  .arg(scan));
    }
    auto ringFrame = [this](const char *name) {
        auto *f = Shape1->findChild<QFrame *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        if (!f) {
            f = new QFrame(Shape1);
            f->setObjectName(QLatin1String(name));
            f->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        return f;
    };
    QFrame *band = ringFrame("Shape1Band");
    QFrame *inner = ringFrame("Shape1Inner");
    Shape1->setGeometry(frame);
    band->setGeometry(QRect(QPoint(0, 0), frame.size()).adjusted(look.ring, look.ring, -look.ring, -look.ring));
    inner->setGeometry(band->geometry().adjusted(look.band, look.band, -look.band, -look.band));
    band->setVisible(look.ring > 0);
    inner->setVisible(look.ring > 0);
    m_highlightInset = look.band + 2 * look.ring; // the swatch's grey edge goes just inside it
    Shape1->raise();
    Shape1->show();
    if (Settings.InputMode != 0) // with the mouse the frame is placed, then hidden
        focusAccessible(swatchForReaders(cell));
}
