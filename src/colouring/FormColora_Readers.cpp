// What a screen reader sees of the colouring screen: the drawing named after its file with
// its regions as "zona N" and their colour word, the palette's colours by their spoken words,
// the menu's commands, and the scan's item as the focused object.
#include "FormColora.h"

#include "CelebrationOverlay.h"
#include "state/DrawingTitle.h"
#include "state/Settings.h"
#include "drawing/Drawing.h"
#include "drawing/DrawingProtocol.h"
#include "view/DrawingView.h"
#include "view/WidgetColour.h"
#include "widgets/AccessibleControls.h"
#include "widgets/SvgImage.h"

#include <QFrame>
#include <QLabel>

namespace {
const char *const CommandNames[4] = {"Stampa", "Torna ai disegni", "Torna a colorare", "Esci"};
} // namespace

void FormColora::describeForReaders()
{
    describeControl(this, QAccessible::Window);
    describeControl(Client, QAccessible::Client);
    for (QWidget *w : {PictureScansioneManuale, PictureScansioneAutomatica})
        followScanOnFocus(w);
    for (QWidget *w : Shape2)
        hideFromReaders(w);
    // The cover, the print page, the palette's frame and the celebration over the drawing
    // only show things (the fanfare says the drawing is finished).
    for (QWidget *w : std::initializer_list<QWidget *>{Picture1, Frame1, Shape1, Festa})
        hideFromReaders(w);

    describeControl(ShockwaveFlash1, QAccessible::Graphic);
    describeParts(ShockwaveFlash1, {QAccessible::ListItem, [this] { return std::max<int>(0, RegionCount); },
                                    [this](int index) { return regionPart(index + 1); }});

    describeControl(FrameTavolozza, QAccessible::List, QStringLiteral("Colori"));
    describeControl(Image1, QAccessible::PushButton, QStringLiteral("Menu"));
    describeControl(Picture5, QAccessible::PopupMenu, QStringLiteral("Menu"));
    for (size_t i = 0; i < Picture6.size(); ++i)
        describeControl(Picture6[i], QAccessible::MenuItem, QString::fromLatin1(CommandNames[i]));
    describeControl(PictureImpostazioni, QAccessible::MenuItem, QStringLiteral("Impostazioni"));
    describeControl(PictureAnnulla, QAccessible::PushButton, QStringLiteral("Annulla"));
}

void FormColora::nameDrawingForReaders(const QString &moviePath)
{
    ShockwaveFlash1->setAccessibleName(moviePath.isEmpty() ? QStringLiteral("disegno") : spokenDrawingName(moviePath));
}

// The word the program says for palette cell i; "colore N" when it has none.
QString FormColora::colourWord(int cell) const
{
    const QString word = cell >= 0 && size_t(cell) < Settings.ColorNames.size() ? Settings.ColorNames[size_t(cell)].trimmed()
                                                                                 : QString();
    return word.isEmpty() ? QStringLiteral("colore %1").arg(cell + 1) : word;
}

void FormColora::nameSwatchesForReaders()
{
    const int count = Settings.ColorCount;
    for (int i = 0; i <= count && size_t(i) < LabelColori.size(); ++i) {
        if (i < count)
            describeControl(LabelColori[size_t(i)], QAccessible::ListItem, colourWord(i));
        else
            hideFromReaders(LabelColori[size_t(i)]); // the menu arrow over it is the button
    }
}

// "zona 3 rosso": the region and the word of the palette colour it shows, if any.
AccessiblePart FormColora::regionPart(int region) const
{
    QString name = QStringLiteral("zona %1").arg(region);
    const QString shown = RegionColors.value(region);
    for (int i = 0; i < Settings.ColorCount && !shown.isEmpty(); ++i) {
        if (ColoreCella(i).compare(shown, Qt::CaseInsensitive) == 0) {
            name += QLatin1Char(' ') + colourWord(i);
            break;
        }
    }
    // The region's box in stage twips, mapped onto the view through two of its points.
    const QRectF stage = ShockwaveFlash1->drawing().bounds(interiorPath(region));
    const QPointF origin = ShockwaveFlash1->stagePoint(QPointF(0, 0));
    const QPointF unit = ShockwaveFlash1->stagePoint(QPointF(100, 100)) - origin;
    QRect rect;
    if (stage.isValid() && unit.x() > 0 && unit.y() > 0) {
        rect = QRectF((stage.left() - origin.x()) * 100 / unit.x(), (stage.top() - origin.y()) * 100 / unit.y(),
                      stage.width() * 100 / unit.x(), stage.height() * 100 / unit.y())
                   .toAlignedRect();
    }
    return {name, rect};
}

// A chosen colour: its swatch selected, and said again when the user chose it, so a reader
// names the choice.
void FormColora::announceChosenColour(int cell, bool say)
{
    if (cell < 0 || size_t(cell) >= LabelColori.size())
        return;
    for (size_t i = 0; i < LabelColori.size(); ++i)
        setAccessibleSelected(LabelColori[i], int(i) == cell);
    if (say)
        focusAccessible(swatchForReaders(cell));
}

QWidget *FormColora::swatchForReaders(int cell) const
{
    return cell == Settings.ColorCount ? static_cast<QWidget *>(Image1) : LabelColori[size_t(cell)];
}
