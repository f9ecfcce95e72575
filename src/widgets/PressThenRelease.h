#pragma once
// A click as the program's controls take it: the left button pressed on the widget, then
// released inside it. A press moved off the widget before its release is no click.

class QMouseEvent;
class QWidget;

class PressThenRelease {
public:
    // A press on the widget, also one a child let through.
    void pressed(const QMouseEvent &event);
    // A release: true when it ends a click on widget.
    bool released(const QWidget &widget, const QMouseEvent &event);

    // The release of the left button inside widget, for controls that see only releases.
    static bool isReleaseInside(const QWidget &widget, const QMouseEvent &event);

private:
    bool m_pressed = false;
};
