/*
 * Makes one widget for each OptionRow, bound to the ScanOptionKey of the same name. Each change is
 * clamped to the key's range, written at once into the ScanOptions field the key points to, and
 * followed by the changed callback. mostraOpzione() goes the other way: it puts the field's value
 * into the control with its signals blocked, so showing a value writes nothing. It finds the key
 * again through the control's object name. A key the school locks gets a disabled control and a
 * note in its caption.
 */
#include "ScanOptionControls.h"

#include "PanelControls.h"
#include "SchoolMark.h"
#include "state/SchoolSettings.h"
#include "state/ScanOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

using Changed = std::function<void()>;

// Written, then the panel told (it may show the value elsewhere too).
void scrivi(const ScanOptionKey &key, int value, const Changed &changed)
{
    // field is a pointer to a member of ScanOptions. The clamp keeps the stored value in range:
    // 5000 with a maximum of 3000 stores 3000.
    ScanOptions.*key.field = std::clamp(value, key.minimum, key.maximum);
    if (changed)
        changed();
}

QWidget *nuovaCasella(QWidget *parent, const ScanOptionKey &key, const QString &caption, const Changed &changed)
{
    auto *box = new QCheckBox(caption, parent);
    // The lambda holds a reference to the key, which points into the storage scanOptionKeys()
    // returns.
    QObject::connect(box, &QCheckBox::toggled, box, [&key, changed](bool on) { scrivi(key, on ? 1 : 0, changed); });
    return box;
}

QWidget *nuovaScelta(QWidget *parent, const ScanOptionKey &key, const OptionRow &row, const Changed &changed)
{
    auto *list = new QComboBox(parent);
    // Item i stands for the value key.minimum + i. There are at most four items, since choices has
    // four slots.
    for (int v = key.minimum; v <= key.maximum && size_t(v - key.minimum) < row.choices.size(); ++v)
        list->addItem(QString::fromUtf8(row.choices[size_t(v - key.minimum)]));
    // Every change is written, a value set by a scan over the panel too; the panel showing the
    // options silences the list.
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [&key, changed](int index) {
        // An index of -1 means no current item; it writes nothing.
        if (index >= 0)
            scrivi(key, key.minimum + index, changed);
    });
    return list;
}

QWidget *nuoviSecondi(QWidget *parent, const ScanOptionKey &key, const OptionRow &row, const Changed &changed)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setDecimals(2);
    // Milliseconds to seconds: a key of 200..5000 becomes 0.20..5.00 s.
    box->setRange(key.minimum / 1000.0, key.maximum / 1000.0);
    box->setSingleStep(row.step);
    box->setSuffix(QStringLiteral(" s"));
    QObject::connect(box, &QDoubleSpinBox::valueChanged, box,
                     [&key, changed](double seconds) { scrivi(key, int(std::lround(seconds * 1000)), changed); });
    return box;
}

QWidget *nuovoNumero(QWidget *parent, const ScanOptionKey &key, const OptionRow &row, const Changed &changed)
{
    auto *box = new QSpinBox(parent);
    box->setRange(key.minimum, key.maximum);
    // The special text replaces the number when the box is at its minimum.
    if (row.choices[0])
        box->setSpecialValueText(QString::fromUtf8(row.choices[0]));
    if (row.kind == OptionKind::Pixels) {
        box->setSuffix(QStringLiteral(" px"));
        // 1 is no width: 0 keeps each highlight's own look, a real width starts at 2.
        QObject::connect(box, &QSpinBox::valueChanged, box, [&key, box, changed](int v) {
            // 1 is passed over. Stepping up from a stored 0 lands on 2, and stepping down from 2
            // lands on 0. The setValue() re-enters this slot with 2 or 0, which is then written.
            if (v == 1)
                box->setValue(ScanOptions.*key.field == 0 ? 2 : 0);
            else
                scrivi(key, v, changed);
        });
    } else {
        QObject::connect(box, &QSpinBox::valueChanged, box, [&key, changed](int v) { scrivi(key, v, changed); });
    }
    return box;
}

} // namespace

// Linear search by exact name; name must not be null.
const ScanOptionKey *scanOptionKey(const char *name)
{
    for (const ScanOptionKey &key : scanOptionKeys()) {
        if (std::strcmp(key.name, name) == 0)
            return &key;
    }
    return nullptr;
}

QWidget *nuovoControlloOpzione(QWidget *parent, const OptionRow &row, const QRect &twips, int controlWidth,
                               const std::function<void()> &changed)
{
    const ScanOptionKey *key = scanOptionKey(row.key);
    // An unknown key makes no widget at all, and the caller gets null.
    if (!key)
        return nullptr;
    const QString caption = QString::fromUtf8(row.caption);
    const QFont font = carattere(QStringLiteral("Arial"), 12);

    // A key the school locks: the control shows its value, disabled, the caption says why.
    const bool locked = isLocked(QString::fromLatin1(row.key));
    const QString shown = locked ? caption + QStringLiteral(" (") + QString::fromUtf8(ImpostatoDallaScuola) + QLatin1Char(')') : caption;

    if (row.kind == OptionKind::Check) {
        QWidget *box = nuovaCasella(parent, *key, shown, changed);
        posiziona(box, QString::fromLatin1(row.key), twips);
        box->setFont(font);
        // The accessible name is the caption without the lock note.
        box->setAccessibleName(caption);
        box->setEnabled(!locked);
        return box;
    }

    // The caption takes the row's width less the control and a 60-twip gap. The control is placed
    // so it ends at the row's right edge: for a row at left 120, width 4000 and controlWidth 1200,
    // right() is 4119 and the control starts at 2920.
    const QRect captionRect(twips.left(), twips.top(), twips.width() - controlWidth - 60, twips.height());
    QLabel *label = nuovaEtichetta(parent, QStringLiteral("Label_") + QString::fromLatin1(row.key), captionRect, shown);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFont(font);

    QWidget *control = row.kind == OptionKind::Choice    ? nuovaScelta(parent, *key, row, changed)
                       : row.kind == OptionKind::Seconds ? nuoviSecondi(parent, *key, row, changed)
                                                         : nuovoNumero(parent, *key, row, changed);
    posiziona(control, QString::fromLatin1(row.key),
              QRect(twips.right() + 1 - controlWidth, twips.top(), controlWidth, twips.height()));
    control->setFont(font);
    control->setAccessibleName(caption);
    control->setEnabled(!locked);
    // The buddy makes the label's mnemonic move focus to the control.
    label->setBuddy(control);
    // Only the control is returned; the label belongs to parent.
    return control;
}

void mostraOpzione(QWidget *control)
{
    // A control whose object name names no key is left as it is.
    const ScanOptionKey *key = scanOptionKey(control->objectName().toLatin1().constData());
    if (!key)
        return;
    // Clamped first, so an out-of-range stored value still shows as a valid choice or number.
    const int v = std::clamp(ScanOptions.*key->field, key->minimum, key->maximum);
    // Blocks the control's signals until the function returns, so none of the write-back
    // connections above fire.
    const QSignalBlocker quiet(control);
    if (auto *box = qobject_cast<QCheckBox *>(control))
        box->setChecked(v != 0);
    else if (auto *list = qobject_cast<QComboBox *>(control))
        list->setCurrentIndex(v - key->minimum);
    else if (auto *seconds = qobject_cast<QDoubleSpinBox *>(control))
        seconds->setValue(v / 1000.0);
    else if (auto *number = qobject_cast<QSpinBox *>(control))
        number->setValue(v);
}
