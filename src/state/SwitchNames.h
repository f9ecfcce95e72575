#pragma once
// A switch as the scanning file names it: a key in Qt's portable key text ("Space", "Return",
// "1", "F7", "Left") or a mouse button ("MouseLeft", "MouseRight"). Inside the program a
// switch is a Qt key code, or one of the two mouse codes below (never a key code).

#include <QByteArray>
#include <Qt>

#include <optional>

inline constexpr int SwitchMouseLeft = -1;
inline constexpr int SwitchMouseRight = -2;

// The code of a mouse button that can be a switch (left, right), else 0.
int mouseButtonCode(Qt::MouseButton button);

// The switch a name gives; none for a name that is no key we take.
std::optional<int> switchFromName(const QByteArray &name);
// The name written to the file; empty for a code that names no switch.
QByteArray switchName(int code);
