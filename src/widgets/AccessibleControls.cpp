/*
 * Gives custom controls an accessible description through a Description object kept as a named
 * child: role, hidden and selected flags, and parts, which are sub-items with their own name and
 * rectangle. The first description installs a factory, and from then on Qt gets a DescribedControl
 * for each described widget. That interface leaves hidden children out and lists the parts after
 * the shown children as PartInterface objects, registered on first use and cached by id in the
 * description. A scan position (a control, plus a part index or -1), kept in statics, takes the
 * place of keyboard focus in the reported states. Focus events announce that position, and a
 * receiver's focus-in has it announced again.
 */
#include "AccessibleControls.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// descriptionOf finds the Description among the control's direct children by this name and by
// type.
const char DescriptionName[] = "tingolo_accessible";

// Kept as a child of the control, so it goes with it.
class Description : public QObject {
public:
    explicit Description(QWidget *control)
        : QObject(control)
    {
        setObjectName(QLatin1String(DescriptionName));
    }
    // Parts' interfaces registered with Qt are removed with the control; zero ids are slots never
    // asked for.
    ~Description() override
    {
        for (QAccessible::Id id : partIds) {
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    // Client until describeControl sets a role.
    QAccessible::Role role = QAccessible::Client;
    bool hidden = false;
    bool selected = false;
    AccessibleParts parts;
    // Indexed like the parts; zero means no interface registered yet. It grows only in
    // partInterface.
    std::vector<QAccessible::Id> partIds;
};

Description *descriptionOf(const QObject *control)
{
    return control ? control->findChild<Description *>(QLatin1String(DescriptionName), Qt::FindDirectChildrenOnly)
                   : nullptr;
}

// A QPointer, so the scan control reads null once its widget is destroyed.
QPointer<QWidget> &scanControl()
{
    static QPointer<QWidget> control;
    return control;
}
// -1 means the scan is on the control itself rather than a part.
int scanPart = -1;
// Set by a real focus-in after the scan item was set; cleared when the delayed announcement runs
// or the scan moves.
bool realFocusSinceScanItem = false;

// The count function may be empty and is tested before the call; negative counts and a missing
// description give 0.
int partCount(const Description *d) { return d && d->parts.count ? std::max(0, d->parts.count()) : 0; }

// One part of a control, with no QObject of its own; name, rectangle and role are read from the
// description on each call, so changed parts show through the same interface.
class PartInterface : public QAccessibleInterface {
public:
    PartInterface(QWidget *control, int index)
        : m_control(control), m_index(index)
    {
    }

    // Becomes invalid when the control goes or the part count drops to this index or below.
    bool isValid() const override { return m_control && m_index < partCount(descriptionOf(m_control)); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_control ? m_control->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_control ? QAccessible::queryAccessibleInterface(m_control) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? part().name : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = part().rect;
        // Part rectangles are in the control's coordinates; readers get screen coordinates, so the
        // top-left corner is mapped to global.
        return QRect(m_control->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override
    {
        const Description *d = descriptionOf(m_control);
        // All parts of a control share the one role in parts.role.
        return d ? d->parts.role : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.invisible = !m_control->isVisible();
        s.focusable = true;
        s.focused = scanControl() == m_control && scanPart == m_index;
        return s;
    }

    QWidget *control() const { return m_control; }
    int index() const { return m_index; }

private:
    // Dereferences the description unchecked; the callers test isValid first.
    AccessiblePart part() const { return descriptionOf(m_control)->parts.part(m_index); }

    QPointer<QWidget> m_control;
    int m_index;
};

QAccessibleInterface *partInterface(QWidget *control, int index)
{
    Description *d = descriptionOf(control);
    // An index outside the current parts gives null.
    if (!d || index < 0 || index >= partCount(d))
        return nullptr;
    if (size_t(index) >= d->partIds.size())
        d->partIds.resize(size_t(index) + 1, 0);
    QAccessible::Id &id = d->partIds[size_t(index)];
    // Registered once and cached, so repeated queries return the same interface, which
    // ~Description later deletes through its id.
    if (!id)
        id = QAccessible::registerAccessibleInterface(new PartInterface(control, index));
    return QAccessible::accessibleInterface(id);
}

bool actionable(QAccessible::Role role)
{
    // These roles get the press action and are reported focusable.
    return role == QAccessible::PushButton || role == QAccessible::ListItem || role == QAccessible::MenuItem;
}

class DescribedControl : public QAccessibleWidget {
public:
    DescribedControl(QWidget *control, QAccessible::Role role)
        : QAccessibleWidget(control, role)
    {
    }

    // A palette cell turns into the menu cell when the colours change: the role is read afresh.
    QAccessible::Role role() const override
    {
        const Description *d = descriptionOf(widget());
        return d ? d->role : QAccessibleWidget::role();
    }

    QString text(QAccessible::Text t) const override
    {
        // The tooltips repeat the names in lower case; a reader would say them twice.
        if (t == QAccessible::Description)
            return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const Description *d = descriptionOf(widget());
        // A hidden control reads as invisible and never focused.
        if (d && d->hidden) {
            s.invisible = true;
            s.focused = false;
            return s;
        }
        if (actionable(role()))
            s.focusable = true;
        if (role() == QAccessible::ListItem) {
            s.selectable = true;
            s.selected = d && d->selected;
        }
        const QWidget *scan = scanControl();
        // While a scan control exists, only that control with no part is focused, whatever the
        // keyboard focus; without one, real focus counts.
        s.focused = scan ? (scan == widget() && scanPart < 0) : widget()->hasFocus();
        return s;
    }

    // Shown children come first, then the parts; child and indexOfChild keep this order, so with
    // two shown children index 3 is part 1.
    int childCount() const override { return int(shownChildren().size()) + partCount(descriptionOf(widget())); }

    QAccessibleInterface *child(int index) const override
    {
        const auto shown = shownChildren();
        if (index >= 0 && size_t(index) < shown.size())
            return shown[size_t(index)];
        // Offsets outside the parts, including negative ones, give null through partInterface.
        return partInterface(widget(), index - int(shown.size()));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto shown = shownChildren();
        if (const auto *part = dynamic_cast<const PartInterface *>(child))
            return part->control() == widget() ? int(shown.size()) + part->index() : -1;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == child)
                return int(i);
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The smallest part under the point: regions' boxes overlap.
        const Description *d = descriptionOf(widget());
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        int best = -1;
        qint64 bestArea = 0;
        for (int i = 0, n = partCount(d); i < n; ++i) {
            const QRect r = d->parts.part(i).rect;
            // The area is kept in 64 bits, since width times height can overflow int. A point
            // inside a 100x100 box and a 20x10 box gets the second, area 200 against 10000.
            const qint64 area = qint64(r.width()) * r.height();
            if (r.contains(local) && (best < 0 || area < bestArea)) {
                best = i;
                bestArea = area;
            }
        }
        if (best >= 0)
            return partInterface(widget(), best);
        // x and y are screen coordinates, as are the children's rectangles.
        for (QAccessibleInterface *c : shownChildren()) {
            if (c->rect().contains(x, y))
                return c;
        }
        return nullptr;
    }

    QStringList actionNames() const override
    {
        return actionable(role()) ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (!actionable(role()) || name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // The controls act on the click rule: the left button pressed and released inside.
        QWidget *w = widget();
        const QPoint centre = w->rect().center();
        // As with a real click, the event goes to the child widget under the centre when there is
        // one, in that widget's coordinates.
        QWidget *target = w->childAt(centre);
        if (!target)
            target = w;
        const QPointF at = target->mapFrom(w, centre);
        const QPointF global = w->mapToGlobal(centre);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        // The release reports no buttons still held.
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }

private:
    std::vector<QAccessibleInterface *> shownChildren() const
    {
        std::vector<QAccessibleInterface *> shown;
        for (int i = 0, n = QAccessibleWidget::childCount(); i < n; ++i) {
            QAccessibleInterface *c = QAccessibleWidget::child(i);
            const Description *d = c ? descriptionOf(c->object()) : nullptr;
            if (c && !(d && d->hidden))
                shown.push_back(c);
        }
        return shown;
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Asked once per class of the object, most derived first: answer there only.
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    const Description *d = descriptionOf(object);
    // Undescribed widgets get null, so Qt falls back to its own interfaces.
    return d ? new DescribedControl(static_cast<QWidget *>(object), d->role) : nullptr;
}

Description *description(QWidget *control)
{
    // Installed once, on the first description, by the static's one-time initialisation.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
    Description *d = descriptionOf(control);
    // An existing description is reused, so later calls keep the role, flags and parts already
    // set.
    return d ? d : new Description(control);
}

void sendFocus(QAccessibleInterface *item)
{
    if (!item)
        return;
    QAccessibleEvent event(item, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void describeControl(QWidget *control, QAccessible::Role role, const QString &name)
{
    Description *d = description(control);
    d->role = role;
    // Describing a hidden control again shows it to readers.
    d->hidden = false;
    // An interface Qt made before the description would stay cached: drop it.
    if (QAccessible::isActive()) {
        QAccessibleInterface *made = QAccessible::queryAccessibleInterface(control);
        if (made && !dynamic_cast<DescribedControl *>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    // An empty name keeps the control's current accessible name.
    if (!name.isEmpty())
        control->setAccessibleName(name);
}

void hideFromReaders(QWidget *control) { description(control)->hidden = true; }

// Parts are replaced whole; ids registered for earlier parts stay and serve the new parts of the
// same index.
void describeParts(QWidget *control, AccessibleParts parts) { description(control)->parts = std::move(parts); }

namespace {
class ReceiverFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            refocusAccessibleScanItem();
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void followScanOnFocus(QWidget *receiver)
{
    hideFromReaders(receiver);
    // The filter is parented to the receiver and goes with it; the receiver itself is kept out of
    // readers.
    receiver->installEventFilter(new ReceiverFocus(receiver));
}

void accessiblePartChanged(QWidget *control, int part)
{
    if (!QAccessible::isActive())
        return;
    const Description *d = descriptionOf(control);
    // A part no reader asked for has no interface, so there is nobody to notify.
    if (!d || part < 0 || size_t(part) >= d->partIds.size() || !d->partIds[size_t(part)])
        return; // never read: nothing to tell
    QAccessibleEvent event(QAccessible::accessibleInterface(d->partIds[size_t(part)]), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void setAccessibleSelected(QWidget *control, bool selected)
{
    Description *d = description(control);
    // An unchanged flag sends no event; the event marks only selected as changed.
    if (d->selected == selected)
        return;
    d->selected = selected;
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
}

void focusAccessible(QWidget *control)
{
    scanControl() = control;
    scanPart = -1;
    // Clearing the flag makes a delayed re-announcement from an earlier focus-in do nothing.
    realFocusSinceScanItem = false;
    if (control && QAccessible::isActive())
        sendFocus(QAccessible::queryAccessibleInterface(control));
}

void focusAccessiblePart(QWidget *control, int part)
{
    scanControl() = control;
    scanPart = part;
    realFocusSinceScanItem = false;
    if (control && QAccessible::isActive())
        sendFocus(partInterface(control, part));
}

void refocusAccessibleScanItem()
{
    if (!QAccessible::isActive() || !scanControl())
        return;
    // Qt announces the keyboard focus after the receiver's focus-in: say the item after it,
    // unless the scan moved on meanwhile and said its own.
    realFocusSinceScanItem = true;
    // A zero timer runs after the events in hand, so it comes after Qt's own focus announcement.
    // If focusAccessible or focusAccessiblePart ran meanwhile, the flag is false and nothing is
    // said.
    QTimer::singleShot(0, [] {
        if (!realFocusSinceScanItem || !scanControl())
            return;
        realFocusSinceScanItem = false;
        QWidget *control = scanControl();
        sendFocus(scanPart < 0 ? QAccessible::queryAccessibleInterface(control) : partInterface(control, scanPart));
    });
}

// The scan position as the readers see it; null and -1 when there is none.
QWidget *accessibleScanControl() { return scanControl(); }
int accessibleScanPart() { return scanPart; }
