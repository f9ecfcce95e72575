#pragma once
// A view that shows one drawing (an SWF movie) and honours the drawing contract: objects
// addressed by dotted instance-name paths, the two paint variables, visibility, the
// background, and the click report on a region.
//
// The members mirror what the screens need of a Flash player: Movie, BGColor, SetVariable,
// GetVariable, TSetProperty and the FSCommand signal.

#include <QString>
#include <QWidget>

#include <memory>

class Drawing;
class QPainter;

class DrawingView : public QWidget {
    Q_OBJECT
public:
    explicit DrawingView(QWidget *parent = nullptr);
    ~DrawingView() override;

    // Loads the movie file; the drawing starts from its own look. False when the file could
    // not be read: the view is then empty (background only) and every object is missing.
    bool setMovie(const QString &path);
    QString movie() const;

    // Background as a colour text, six hexadecimal digits RRGGBB.
    void setBGColor(const QString &rrggbb);
    QString bgColor() const;

    // "QualeOggetto" names the object to paint; writing "TestoColore.QualeColore" paints it
    // at once with that colour text. Other names are kept as plain variables.
    void SetVariable(const QString &name, const QString &value);
    // "QuanteIstanze.text" gives the text of that text field; an unknown name gives "".
    QString GetVariable(const QString &name) const;
    // Property 7 is visibility, with the value "1" or "0". Unknown objects are ignored.
    void TSetProperty(const QString &target, int property, const QString &value);

    // The object's lines highlighted: at least widthPx wide in their colour, ringed white then
    // black, ringPx each (view pixels); widthPx 0 gives them their own look back.
    void setStrokeRing(const QString &path, double widthPx, double ringPx);

    // Draws the movie as the view shows it, fitted into target (ShowAll), background included.
    // Used for printing at the printer's own resolution.
    void paintMovie(QPainter &painter, const QRectF &target) const;

    // The loaded drawing itself, for tools and tests that look inside it.
    Drawing &drawing();
    const Drawing &drawing() const;
    // A point of the view in stage twips.
    QPointF stagePoint(const QPointF &viewPoint) const;

signals:
    // A click inside region n: eight characters, then n. The arguments text is empty.
    void FSCommand(const QString &command, const QString &args);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    // Asks for a repaint of what the last changes touched only.
    void refreshChanged();
    // Keeps the pencil under the pointer and the system pointer hidden while it is shown.
    void followPointer();
    static QString backgroundText(const QColor &c);

    struct State;
    std::unique_ptr<State> d;
};

// The drawing protocol's calls on a view: the region count, painting and showing objects.
int16_t ContaRegioni(DrawingView &view);
void ColoraOggetto(DrawingView &view, const QString &path, const QString &colourText);
void MostraOggetto(DrawingView &view, const QString &path, bool visible);
