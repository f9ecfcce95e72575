#pragma once
// Controls that each show and set one key of the scanning file (app/ScanOptions): a check box
// for an on/off key, a choice list for a style, a value box for a time (seconds on screen,
// milliseconds in the file), a count or a width. A control is named after its key, carries its
// caption as its accessible name and writes the key into ScanOptions as soon as it changes.

#include <QRect>

#include <array>
#include <functional>

class QWidget;
struct ScanOptionKey;

enum class OptionKind { Check, Choice, Seconds, Count, Pixels };

struct OptionRow {
    const char *key;
    const char *caption; // UTF-8
    OptionKind kind;
    std::array<const char *, 4> choices{}; // Choice: the captions of the values 0, 1, 2, 3
    double step = 0;                       // Seconds: the box's step
};

// The key of the scanning file named name; null for none.
const ScanOptionKey *scanOptionKey(const char *name);

// The row's control, with its caption before it in a label unless it is a check box (which
// carries its own), placed in the row's design rectangle: the caption takes its left part,
// the control the last controlWidth twips. changed runs after each change the control writes.
QWidget *nuovoControlloOpzione(QWidget *parent, const OptionRow &row, const QRect &twips, int controlWidth,
                               const std::function<void()> &changed);

// The control shows its key's value in ScanOptions, writing nothing back.
void mostraOpzione(QWidget *control);
