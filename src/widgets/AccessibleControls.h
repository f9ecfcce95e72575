#pragma once
// What a screen reader sees of the program's own controls. The screens draw their controls
// themselves (picture boxes, coloured labels, frames), so Qt knows neither their role nor their
// name: each gets both here, a control with painted parts (the drawing's regions) gets its parts
// as children, decorations are left out, and the switch scan's current item becomes the focused
// accessible object, so a screen reader follows the scan. Nothing is sent while no assistive
// technology listens.

#include <QAccessible>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

// One painted part of a control: its name and its rectangle in the control's coordinates.
struct AccessiblePart {
    QString name;
    QRect rect;
};

struct AccessibleParts {
    QAccessible::Role role = QAccessible::ListItem;
    std::function<int()> count;
    std::function<AccessiblePart(int index)> part;
};

// Gives control a role and a name (the name may change later with QWidget::setAccessibleName).
// Call before the control is first shown: a screen reader may ask for it from then on.
void describeControl(QWidget *control, QAccessible::Role role, const QString &name = {});
// A decoration, a cover or a key receiver: left out of its parent's children when the parent
// is described too, and never reported focused.
void hideFromReaders(QWidget *control);
// A key receiver: hidden from readers, and when the keyboard focus comes to it the scan's item
// is said again, so a reader stays on the scan.
void followScanOnFocus(QWidget *receiver);
// The control's painted parts, asked for only when a client reads them.
void describeParts(QWidget *control, AccessibleParts parts);
// A part's name changed (a region took a colour).
void accessiblePartChanged(QWidget *control, int part);
// A list item chosen (the colour in use) or not.
void setAccessibleSelected(QWidget *control, bool selected);

// The scan's current item: the control, or its part (from 0). Focus events go out only while
// an assistive technology listens.
void focusAccessible(QWidget *control);
void focusAccessiblePart(QWidget *control, int part);
// The scan's item said again after the keyboard focus moved to a key receiver meanwhile.
void refocusAccessibleScanItem();
// The control the scan's accessible focus is on, and its part (-1 for the control itself).
QWidget *accessibleScanControl();
int accessibleScanPart();
