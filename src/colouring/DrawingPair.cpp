/*
 * Routes drawing calls to two views in a fixed order and reports each one through the optional
 * trace callback.
 */
#include "DrawingPair.h"

#include "drawing/DrawingProtocol.h"
#include "view/DrawingView.h"

DrawingPair::DrawingPair(DrawingView &shown, DrawingView &copy)
    : m_shown(shown)
    , m_copy(copy)
{
}

void DrawingPair::trace(int view, const QString &what) const
{
    // With no trace set, nothing is reported.
    if (m_trace)
        m_trace(QString::number(view) + QLatin1Char(' ') + what);
}

void DrawingPair::call(int view, const DrawingCall &c)
{
    // Index 1 is the shown view; any other value goes to the copy.
    DrawingView &v = view == 1 ? m_shown : m_copy;
    switch (c.kind) {
    case DrawingCall::Paint:
        ColoraOggetto(v, c.path, c.colourText);
        trace(view, QStringLiteral("paint %1 %2").arg(c.path, c.colourText));
        break;
    case DrawingCall::Show:
    case DrawingCall::Hide:
        MostraOggetto(v, c.path, c.kind == DrawingCall::Show);
        trace(view, QStringLiteral("show %1 %2").arg(c.path).arg(c.kind == DrawingCall::Show ? 1 : 0));
        break;
    }
}

void DrawingPair::load(const QString &moviePath)
{
    m_shown.setMovie(moviePath);
    trace(1, QStringLiteral("load ") + moviePath);
    // The copy loads the same movie after the shown view.
    m_copy.setMovie(moviePath);
    trace(2, QStringLiteral("load ") + moviePath);
}

void DrawingPair::apply(std::initializer_list<DrawingCall> calls)
{
    // The outer loop is over views, so calls A, B run in the order 1 A, 1 B, 2 A, 2 B.
    for (int view : {1, 2})
        for (const DrawingCall &c : calls)
            call(view, c);
}

void DrawingPair::paint(const QString &path, const QString &colourText)
{
    apply({{DrawingCall::Paint, path, colourText}});
}

void DrawingPair::show(const QString &path, bool visible)
{
    apply({{visible ? DrawingCall::Show : DrawingCall::Hide, path}});
}

void DrawingPair::paintWithBackgrounds(const QString &path, const QString &colourText, const QString &shownBackground,
                                       const QString &copyBackground)
{
    // Unlike apply, each view gets its paint and its own background before the next view starts: 1
    // paint, 1 background, 2 paint, 2 background.
    for (int view : {1, 2}) {
        call(view, {DrawingCall::Paint, path, colourText});
        const QString &background = view == 1 ? shownBackground : copyBackground;
        (view == 1 ? m_shown : m_copy).setBGColor(background);
        trace(view, QStringLiteral("background ") + background);
    }
}
