/*
 * Translates between the switch names written in settings text and Qt key codes or the two mouse
 * codes, in both directions. switchFromName tries the shared table first, then a single digit or
 * capital letter, then F1 to F24; switchName checks the same cases in the same order, so a code
 * that switchFromName returns turns back into the same name.
 */
#include "SwitchNames.h"

#include <Qt>

#include <array>

namespace {

struct Named {
    const char *name;
    int code;
};

// The keys a switch interface sends besides letters, digits and F1-F24. Mouse and key
// names share one table so a name maps one way only.
constexpr std::array Names{
    Named{"Space", Qt::Key_Space},         Named{"Return", Qt::Key_Return},
    Named{"Enter", Qt::Key_Enter},         Named{"Tab", Qt::Key_Tab},
    Named{"Backspace", Qt::Key_Backspace}, Named{"Esc", Qt::Key_Escape},
    Named{"Left", Qt::Key_Left},           Named{"Right", Qt::Key_Right},
    Named{"Up", Qt::Key_Up},               Named{"Down", Qt::Key_Down},
    Named{"PgUp", Qt::Key_PageUp},         Named{"PgDown", Qt::Key_PageDown},
    Named{"Home", Qt::Key_Home},           Named{"End", Qt::Key_End},
    Named{"Ins", Qt::Key_Insert},          Named{"Del", Qt::Key_Delete},
    Named{"MouseLeft", SwitchMouseLeft},   Named{"MouseRight", SwitchMouseRight},
};

} // namespace

int mouseButtonCode(Qt::MouseButton button)
{
    // Any other button gives 0.
    return button == Qt::LeftButton ? SwitchMouseLeft : button == Qt::RightButton ? SwitchMouseRight : 0;
}

std::optional<int> switchFromName(const QByteArray &name)
{
    for (const Named &n : Names) {
        if (name == n.name)
            return n.code;
    }
    // Only capitals match, so "a" gives nothing.
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= '0' && c <= '9')
            return Qt::Key_0 + (c - '0');
        if (c >= 'A' && c <= 'Z')
            return Qt::Key_A + (c - 'A');
    }
    // "F12" gives Key_F1 + 11; "F05" and "F0" are refused by the leading-zero test, so each F key
    // has one spelling; "F25" is out of range.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 24 && name[1] != '0')
            return Qt::Key_F1 + (n - 1);
    }
    return std::nullopt;
}

QByteArray switchName(int code)
{
    for (const Named &n : Names) {
        if (code == n.code)
            return n.name;
    }
    if (code >= Qt::Key_0 && code <= Qt::Key_9)
        return QByteArray(1, char('0' + (code - Qt::Key_0)));
    if (code >= Qt::Key_A && code <= Qt::Key_Z)
        return QByteArray(1, char('A' + (code - Qt::Key_A)));
    if (code >= Qt::Key_F1 && code <= Qt::Key_F24)
        return 'F' + QByteArray::number(code - Qt::Key_F1 + 1);
    // An empty name for any unknown code, including the 0 that mouseButtonCode gives.
    return {};
}
