/*
 * Builds the list of controls a scan steps through on one panel, and acts on them as the mouse
 * would. walk() collects the scannable widgets, folds each radio group into one entry and sorts
 * the list into reading order. caption(), values(), press(), choose(), widget() and frame() all
 * index that list, so walk() must run again whenever the panel changes what it shows. A control
 * can carry an Offer child, made by offerValues(), whose caption, values and choice replace the
 * generic ones. A control marked by leaveToMouse() is left out, and spin boxes and sliders offer a
 * short spread of their range.
 */
#include "PanelWalker.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace {

// Property set by leaveToMouse() and tested by walk(); a control with it set to true is never
// listed.
const char *const MouseOnly = "tingoloSoloMouse";

// Values offered by a control, kept on it as a child so they live and go with it.
class Offer : public QObject {
public:
    // Parented to the control, so Qt deletes the offer together with the control.
    Offer(QWidget *control, QString caption, QList<OfferedValue> values, std::function<void(int)> choose)
        : QObject(control)
        , caption(std::move(caption))
        , values(std::move(values))
        , choose(std::move(choose))
    {
        // offerOf() finds an offer by this name among direct children only, so an offer belongs
        // just to the control it was made on.
        setObjectName(QStringLiteral("tingoloOffer"));
    }
    QString caption;
    QList<OfferedValue> values;
    // Called with an index into values; PanelWalker::choose() checks the index against
    // values.size() first.
    std::function<void(int)> choose;
};

Offer *offerOf(const QWidget *w)
{
    return w ? w->findChild<Offer *>(QStringLiteral("tingoloOffer"), Qt::FindDirectChildrenOnly) : nullptr;
}

// The parts of a combo box, a spin box or a list are no controls of their own.
bool insideAControl(const QWidget *w, const QWidget *panel)
{
    // Climbs the ancestors up to but not including the panel. A widget inside a combo box, spin
    // box, scroll area, button or offered control is one of its parts (the line edit of a spin
    // box, say), so it is not listed on its own.
    for (const QWidget *p = w->parentWidget(); p && p != panel; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || qobject_cast<const QAbstractScrollArea *>(p) || qobject_cast<const QAbstractButton *>(p) || offerOf(p))
            return true;
    }
    return false;
}

// Any widget with an offer counts, even a plain frame; otherwise buttons, combo boxes, integer
// spin boxes and sliders. A QDoubleSpinBox is no QSpinBox, so a seconds box is listed only through
// an offer.
bool scannable(const QWidget *w)
{
    if (offerOf(w))
        return true;
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QSpinBox *>(w) || qobject_cast<const QAbstractSlider *>(w);
}

// Drops mnemonic ampersands and collapses white space: "&Chiudi  " gives "Chiudi".
QString plain(QString text) { return text.remove(QLatin1Char('&')).simplified(); }

} // namespace

void offerValues(QWidget *control, const QString &caption, const QList<OfferedValue> &values,
                 std::function<void(int)> choose)
{
    // Removes an earlier offer first, so at most one is ever found; deleting null does nothing.
    delete offerOf(control);
    new Offer(control, caption, values, std::move(choose));
}

void leaveToMouse(QWidget *control) { control->setProperty(MouseOnly, true); }

PanelWalker::PanelWalker(QWidget *panel, QList<const QWidget *> skipped)
    : m_panel(panel)
    , m_skipped(std::move(skipped))
{
}

void PanelWalker::walk()
{
    m_controls.clear();
    QList<QButtonGroup *> groups;
    // findChildren() is recursive. The filter keeps widgets visible relative to the panel,
    // enabled, not skipped, not mouse-only, scannable and not part of another control.
    for (QWidget *w : m_panel->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(m_panel) || !w->isEnabled() || m_skipped.contains(w) || w->property(MouseOnly).toBool()
            || !scannable(w) || insideAControl(w, m_panel))
            continue;
        auto *radio = qobject_cast<QRadioButton *>(w);
        // The first button met of a QButtonGroup stands for the whole group, and later ones are
        // skipped through groups. Only the group's visible, enabled buttons go into c.group, and
        // the entry is placed by the first button's position.
        if (QButtonGroup *group = radio ? radio->group() : nullptr) {
            if (groups.contains(group))
                continue;
            groups << group;
            Control c{w, {}};
            for (QAbstractButton *b : group->buttons())
                if (b->isVisibleTo(m_panel) && b->isEnabled())
                    c.group << b;
            m_controls.push_back(c);
            continue;
        }
        m_controls.push_back({w, {}});
    }
    // Reading order: rows from the top, each row from the left; controls whose tops are
    // within half the shorter one's height share a row.
    std::vector<std::pair<QRect, Control>> placed;
    for (const Control &c : m_controls)
        placed.emplace_back(QRect(c.widget->mapTo(m_panel, QPoint(0, 0)), c.widget->size()), c);
    // Stable, so controls with the same top keep the findChildren() order.
    std::stable_sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) { return a.first.top() < b.first.top(); });
    int rowTop = 0, rowHeight = 0, row = -1;
    std::vector<std::pair<int, std::pair<QRect, Control>>> rows;
    for (const auto &p : placed) {
        // A new row starts when a top reaches the row's first top plus half that control's height.
        // With a first control at top 10 and height 30, a top of 24 joins the row and a top of 25
        // starts the next.
        if (row < 0 || p.first.top() >= rowTop + rowHeight / 2) {
            ++row;
            rowTop = p.first.top();
            rowHeight = p.first.height();
        }
        rows.emplace_back(row, p);
    }
    // Row number first, then the left edge within the row.
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second.first.left() < b.second.first.left();
    });
    m_controls.clear();
    for (const auto &r : rows)
        m_controls.push_back(r.second.second);
}

QStringList PanelWalker::captions() const
{
    QStringList all;
    for (int i = 0; i < count(); ++i)
        all << caption(i);
    return all;
}

// Preference order: the offer's caption, the checked (else first) radio's text, the accessible
// name, a button's text, a combo box's current text, the nearest label, and finally the object
// name.
QString PanelWalker::caption(int control) const
{
    if (control < 0 || control >= count())
        return {};
    const Control &c = m_controls[size_t(control)];
    if (const Offer *offer = offerOf(c.widget))
        return offer->caption;
    if (!c.group.isEmpty()) {
        for (QAbstractButton *b : c.group)
            if (b->isChecked())
                return plain(b->text());
        return plain(c.group.first()->text());
    }
    if (!c.widget->accessibleName().isEmpty())
        return c.widget->accessibleName();
    if (auto *b = qobject_cast<QAbstractButton *>(c.widget); b && !plain(b->text()).isEmpty())
        return plain(b->text());
    if (auto *combo = qobject_cast<QComboBox *>(c.widget))
        return combo->currentText();
    // A value: the caption is the label nearest above it or left of it.
    const QRect at = frame(control);
    QString best;
    int bestDistance = 0;
    // Only labels whose top is not below the control's top and whose left is not past its right
    // edge count. The distance is from the label's bottom to the control's top plus the gap
    // between left edges. For a control at (200,100), a label at left 20 with bottom 110 scores
    // 190, and one at left 200 with bottom 80 scores 20 and wins; ties keep the label found first.
    for (const QLabel *label : m_panel->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(m_panel) || plain(label->text()).isEmpty())
            continue;
        const QRect l(label->mapTo(m_panel, QPoint(0, 0)), label->size());
        if (l.top() > at.top() || l.left() > at.right())
            continue;
        const int distance = std::abs(at.top() - l.bottom()) + std::abs(at.left() - l.left());
        if (best.isEmpty() || distance < bestDistance) {
            best = plain(label->text());
            bestDistance = distance;
        }
    }
    return best.isEmpty() ? c.widget->objectName() : best;
}

// A short list over a long range: about ten values from the least to the most.
QList<int> PanelWalker::spread(int control) const
{
    // No bounds check: values() and choose() check the index first. A widget that is neither
    // slider nor spin box yields just {0}.
    QWidget *w = m_controls[size_t(control)].widget;
    int lo = 0, hi = 0, step = 1;
    if (auto *slider = qobject_cast<QAbstractSlider *>(w)) {
        lo = slider->minimum();
        hi = slider->maximum();
        step = std::max(1, slider->singleStep());
    } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
        lo = spin->minimum();
        hi = spin->maximum();
        step = std::max(1, spin->singleStep());
    }
    QList<int> out;
    // With parts capped at 10: range 0..100 by 1 gives 0,10,…,100. Range 1..25 by 1 gives
    // 1,3,6,8,… up to 25. Range 0..7 by 2 gives 0,2,4,6, because the integer division drops the
    // last half step.
    const int steps = (hi - lo) / step;
    const int parts = std::min(steps, 10);
    for (int k = 0; k <= parts; ++k) {
        // parts is zero when the range is shorter than one step; the list is then {lo}, with no
        // division by zero.
        const int v = parts == 0 ? lo : lo + int(std::lround(double(steps) * k / parts)) * step;
        if (out.isEmpty() || out.last() != v)
            out << std::min(v, hi);
    }
    return out;
}

// The order of each list is the order of the indices choose() takes. A plain button or check box
// gets an empty list, which means the control is pressed.
QList<OfferedValue> PanelWalker::values(int control) const
{
    if (control < 0 || control >= count())
        return {};
    const Control &c = m_controls[size_t(control)];
    if (const Offer *offer = offerOf(c.widget))
        return offer->values;
    QList<OfferedValue> out;
    if (!c.group.isEmpty()) {
        for (QAbstractButton *b : c.group)
            out << OfferedValue{plain(b->text())};
    } else if (auto *combo = qobject_cast<QComboBox *>(c.widget)) {
        for (int i = 0; i < combo->count(); ++i)
            out << OfferedValue{combo->itemText(i)};
    } else if (auto *spin = qobject_cast<QSpinBox *>(c.widget)) {
        for (int v : spread(control))
            out << OfferedValue{spin->prefix() + QString::number(v) + spin->suffix()};
    } else if (qobject_cast<QAbstractSlider *>(c.widget)) {
        for (int v : spread(control))
            out << OfferedValue{QString::number(v)};
    }
    return out;
}

// click() emits the button's own signals, so a check box toggles and the panel's handlers run.
void PanelWalker::press(int control)
{
    if (control < 0 || control >= count())
        return;
    if (auto *b = qobject_cast<QAbstractButton *>(m_controls[size_t(control)].widget))
        b->click();
}

void PanelWalker::choose(int control, int value)
{
    // value is an index into values(control), and the branches below match those of values() so
    // the indices line up.
    if (control < 0 || control >= count() || value < 0)
        return;
    const Control &c = m_controls[size_t(control)];
    if (const Offer *offer = offerOf(c.widget)) {
        if (value < offer->values.size() && offer->choose)
            offer->choose(value);
    } else if (!c.group.isEmpty()) {
        if (value < c.group.size())
            c.group[value]->click();
    } else if (auto *combo = qobject_cast<QComboBox *>(c.widget)) {
        if (value < combo->count()) {
            combo->setCurrentIndex(value);
            // setCurrentIndex() signals only a change of index; activated is emitted as well, so
            // handlers that listen for a user's pick run even when the index was already current.
            emit combo->activated(value);
        }
    } else if (auto *spin = qobject_cast<QSpinBox *>(c.widget)) {
        // The spread is recomputed, so it matches the list values() showed as long as the range
        // has not changed.
        const QList<int> all = spread(control);
        if (value < all.size())
            spin->setValue(all[value]);
    } else if (auto *slider = qobject_cast<QAbstractSlider *>(c.widget)) {
        const QList<int> all = spread(control);
        if (value < all.size())
            slider->setValue(all[value]);
    }
}

QWidget *PanelWalker::widget(int control) const
{
    if (control < 0 || control >= count())
        return nullptr;
    const Control &c = m_controls[size_t(control)];
    if (c.group.isEmpty())
        return c.widget;
    for (QAbstractButton *b : c.group)
        if (b->isChecked())
            return b;
    return c.group.first();
}

// For a radio group, the union of its buttons' rectangles; r starts null, so the first union is
// just the first button's rectangle.
QRect PanelWalker::frame(int control) const
{
    if (control < 0 || control >= count())
        return {};
    const Control &c = m_controls[size_t(control)];
    QRect r;
    if (c.group.isEmpty())
        return QRect(c.widget->mapTo(m_panel, QPoint(0, 0)), c.widget->size());
    for (QAbstractButton *b : c.group)
        r |= QRect(b->mapTo(m_panel, QPoint(0, 0)), b->size());
    return r;
}
