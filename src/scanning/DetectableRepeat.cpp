#include "DetectableRepeat.h"

#include <QGuiApplication>

#ifdef TINGOLO_X11
#include <X11/XKBlib.h> // last: its macros clash with Qt's names
#endif

bool repeatsDetectable()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
#ifdef TINGOLO_X11
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    // Per connection, so it touches no other program; the answer says whether it is on.
    Bool supported = False;
    return XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
#else
    return false;
#endif
}
