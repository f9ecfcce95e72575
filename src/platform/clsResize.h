#pragma once
// The layout scaler: a screen is designed at one size in twips and shown at any size.
// It records the design geometry of every control once and, after each size change of
// the screen, sets every control to its recorded value times the ratio between the
// screen's current inner size (pixels) and its recorded inner size (twips). Fonts keep
// their design size unless LargeText is on (below).
//
// A control is a widget of the screen that carries a design rectangle in twips (the
// dynamic property "designRect", see setDesign) or, for a LineControl, design end points
// (the property "designLine"). Other widgets, such as the inner parts of Qt's compound
// widgets, are not controls and are left to their parents. The optional layout tag (the
// property "tag") chooses what is scaled: a tag beginning with "@" lists the letters
// L, T, W, H (for a line X1, Y1, X2, Y2); any other tag, or none, means all four.
//
// With the scanning option LargeText the fonts in points of the screen and of everything on
// it (panels included) grow too, by fontFactor(); fonts in pixels already follow their
// widgets' sizes and are left alone. Without it every font stays at its design size.

#include <QLine>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class LineControl;

// Windows' twips per pixel at the standard 96 dots per inch; how a screen without a
// design size of its own, and the display, are measured in twips.
inline constexpr int TwipsPerPixel = 15;

// Makes a widget a control of its screen with a design rectangle in twips (relative to
// its parent, as the widget's own geometry) and an optional layout tag.
void setDesign(QWidget *control, const QRect &twips, const QString &tag = {});
// The same for a line: its end points in twips.
void setDesignLine(LineControl *line, const QLine &twips, const QString &tag = {});
// The screen's design inner size in twips.
void setDesignSize(QWidget *screen, const QSize &twips);
QSize designSize(const QWidget *screen);

class clsResize {
public:
    clsResize() = default;
    ~clsResize();
    clsResize(const clsResize &) = delete;
    clsResize &operator=(const clsResize &) = delete;

    QWidget *SourceForm() const { return m_form; }
    void setSourceForm(QWidget *form);

    // The current geometry becomes the new reference.
    void ReInitialise();
    // Sizes the screen to a share of the display, centred, then rescales the controls.
    void SizeFormToScreen(uint8_t percentage);
    // Rescales the controls to the screen's current inner size.
    void ResizeControls();

    // Pixels per design twip of the screen as it is now; for widgets made after the
    // recording, whose creators place them themselves.
    double widthRatio() const;
    double heightRatio() const;
    QRect toPixels(const QRect &twips) const;
    // How much larger than their design size the fonts are shown: with LargeText the
    // screen's size over a 1024x768 display's, the smaller of the two ratios, never below 1;
    // otherwise 1.
    double fontFactor() const;
    // Gives every font in points of the screen its design size times fontFactor(); for a
    // change of LargeText without a change of size.
    void ScaleFonts();
    // Fonts outside the scaled area that grow with it all the same (the menu bar above it).
    void alsoScaleFonts(QWidget *outside) { m_fontsOutside.append(outside); }

    // What is recorded, for the tests.
    QSize recordedSize() const { return {m_recordedWidth, m_recordedHeight}; }
    int recordedCount() const { return int(m_records.size()); }

private:
    struct Record {
        QPointer<QWidget> control;
        int32_t values[4] = {0, 0, 0, 0}; // Left, Top, Width, Height; a line's X1, Y1, X2, Y2
        bool line = false;
    };

    void RegistraControlli();
    QList<QWidget *> controls() const;

    QPointer<QWidget> m_form;
    int32_t m_recordedWidth = 0;
    int32_t m_recordedHeight = 0;
    std::vector<Record> m_records;
    bool m_firstTime = true;
    QList<QPointer<QWidget>> m_fontsOutside;
};
