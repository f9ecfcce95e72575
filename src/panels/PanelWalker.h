#pragma once
// How the settings by scanning reach a panel: its enabled, visible controls in reading order,
// the values each offers and the choice applied as the mouse would make it, so the panel's
// own handlers run. Generic over check boxes, radio groups, combo boxes, spin boxes, sliders
// and buttons; a control may offer its own values instead (offerValues).

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QAbstractButton;
class QWidget;

struct OfferedValue {
    QString caption;
    QColor colour = {}; // shown as a swatch when valid
};

// The values a control offers by scanning, in place of the generic ones, and what choosing
// the k-th does. Also makes a control scanned that is no button (a colour box).
void offerValues(QWidget *control, const QString &caption, const QList<OfferedValue> &values,
                 std::function<void(int)> choose);
// A control the scan passes over: what it opens needs the mouse (a file dialog).
void leaveToMouse(QWidget *control);

class PanelWalker {
public:
    // skipped: controls of the panel the scan offers otherwise (its close button).
    PanelWalker(QWidget *panel, QList<const QWidget *> skipped);

    // The controls as the panel shows them now.
    void walk();
    int count() const { return int(m_controls.size()); }
    QStringList captions() const;
    QString caption(int control) const;
    // None: choosing the control presses it (a check box toggles, a button clicks).
    QList<OfferedValue> values(int control) const;
    void press(int control);
    void choose(int control, int value);
    // Where the control is, in the panel's coordinates.
    QRect frame(int control) const;
    // The control's widget, for a radio group its checked button (else its first).
    QWidget *widget(int control) const;

private:
    struct Control {
        QWidget *widget = nullptr;
        QList<QAbstractButton *> group; // the buttons of a radio group
    };
    QList<int> spread(int control) const;

    QWidget *m_panel;
    QList<const QWidget *> m_skipped;
    std::vector<Control> m_controls;
};
