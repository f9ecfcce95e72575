#pragma once
// The colouring screen's two views of one drawing: the one the user sees and the clean copy
// kept for printing. Every load, paint and show/hide goes to the visible view first and then,
// identically, to the copy, so the printed page always matches the screen.

#include <QString>
#include <functional>
#include <initializer_list>

class DrawingView;

// One call of the drawing contract.
struct DrawingCall {
    enum Kind { Paint, Show, Hide } kind;
    QString path;
    QString colourText = {}; // Paint only
};

class DrawingPair {
public:
    DrawingPair(DrawingView &shown, DrawingView &copy);

    void load(const QString &moviePath);
    void paint(const QString &path, const QString &colourText);
    void show(const QString &path, bool visible);
    // Several calls as one step: all of them on the visible view, then all on the copy.
    void apply(std::initializer_list<DrawingCall> calls);
    // Paints the object on each view and then gives that view its own background.
    void paintWithBackgrounds(const QString &path, const QString &colourText, const QString &shownBackground,
                              const QString &copyBackground);

    // Every call as it reaches a view, "1 paint 3.i FF0000" or "2 show 3.c 0": lets tests see
    // the order without standing in for the views.
    void setTrace(std::function<void(const QString &)> trace) { m_trace = std::move(trace); }

private:
    void call(int view, const DrawingCall &c);
    void trace(int view, const QString &what) const;

    DrawingView &m_shown;
    DrawingView &m_copy;
    std::function<void(const QString &)> m_trace;
};
