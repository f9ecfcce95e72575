/*
 * Holds the state shared by the two screens: the page and selection as globals, and the callbacks
 * and chooser widget as function-local statics, so each screen reaches the other without linking
 * to it. The chooser is kept in a QPointer, so chooserScreen returns null once that widget is
 * destroyed.
 */
#include "Screens.h"

int16_t ShownPage = 0;
int16_t SelectedDrawing = 0;

namespace {
std::function<QWidget *()> &factory()
{
    static std::function<QWidget *()> f;
    return f;
}
QPointer<QWidget> &chooser()
{
    static QPointer<QWidget> w;
    return w;
}
std::function<void()> &changeChild()
{
    static std::function<void()> f;
    return f;
}
} // namespace

void setChangeChildHandler(std::function<void()> handler) { changeChild() = std::move(handler); }
std::function<void()> changeChildHandler() { return changeChild(); }

void setColouringScreenFactory(std::function<QWidget *()> f) { factory() = std::move(f); }
std::function<QWidget *()> colouringScreenFactory() { return factory(); }

void setChooserScreen(QWidget *screen) { chooser() = screen; }
QWidget *chooserScreen() { return chooser(); }
