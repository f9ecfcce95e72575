/*
 * Helpers the panels use to create controls, name them and record each control's design rectangle
 * in twips with setDesign. A panel's design rectangle is the whole area. The panel stays hidden
 * until apriSopra stretches it over the area and brings it to the front. It also holds colour
 * buttons and the number text.
 */
#include "PanelControls.h"

#include "drawing/DrawingProtocol.h"
#include "view/WidgetColour.h"
#include "platform/clsResize.h"
#include "widgets/PressThenRelease.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

QFont carattere(const QString &family, double points)
{
    QFont font(family);
    font.setPointSizeF(points);
    // The sans-serif hint guides font matching when the family is not installed.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void preparaPannello(QFrame *panel, QWidget *area)
{
    // The panel's design rectangle starts at the origin and has the area's own design size.
    setDesign(panel, QRect(QPoint(0, 0), designSize(area)));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    panel->hide();
}

void apriSopra(QFrame *panel)
{
    // Without a parent the geometry is left alone; the panel is still raised and shown.
    if (QWidget *area = panel->parentWidget())
        panel->setGeometry(area->rect());
    panel->raise();
    panel->show();
}

void posiziona(QWidget *control, const QString &name, const QRect &twips)
{
    control->setObjectName(name);
    setDesign(control, twips);
}

QLabel *nuovaEtichetta(QWidget *parent, const QString &name, const QRect &twips, const QString &text)
{
    auto *label = new QLabel(text, parent);
    posiziona(label, name, twips);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QScrollBar *nuovaBarra(QWidget *parent, const QString &name, const QRect &twips, int minimum, int maximum)
{
    auto *bar = new QScrollBar(Qt::Horizontal, parent);
    posiziona(bar, name, twips);
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    // A page step of 1 makes a click on the trough move one unit, like the arrows.
    bar->setPageStep(1);
    return bar;
}

void coloraBottone(QAbstractButton *button, double colourNumber)
{
    const QColor colour = colourFromNumber(colourNumber);
    QPalette p = button->palette();
    p.setColor(QPalette::Button, colour);
    button->setPalette(p);
    // Styles draw their own button faces; a style sheet makes every one show the colour.
    const QColor text = textColourOn(colour);
    button->setStyleSheet(QStringLiteral("background-color: %1; color: %2;").arg(colour.name(), text.name()));
}

double coloreBottone(const QAbstractButton *button)
{
    // This reads back the palette colour that coloraBottone set and turns it into a number.
    return colourNumber(button->palette().color(QPalette::Button));
}

QString numeroConSpazio(int value)
{
    // 5 gives " 5" and -5 gives "-5", so the numbers line up by their digits.
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

bool clicSinistro(const QWidget *target, const QObject *watched, const QEvent *event)
{
    // Presses, other event types and events on other widgets are all left to the caller.
    if (watched != target || event->type() != QEvent::MouseButtonRelease)
        return false;
    return PressThenRelease::isReleaseInside(*target, *static_cast<const QMouseEvent *>(event));
}
