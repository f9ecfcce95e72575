/*
 * A widget that stands in for a drawing. It keeps the movie path, a background colour text and a
 * table of named variables in a private State, and it paints only the background. setMovie and
 * setBGColor store their value and schedule a repaint. paintEvent hands the whole widget rectangle
 * to paintMovie, which fills it with the background colour.
 */
#include "DrawingView.h"

#include <QHash>
#include <QPainter>

// Until the SWF engine lands the view shows its background only and holds no objects.
struct DrawingView::State {
    QString movie;
    // Six hex digits without '#'; paintMovie adds the '#' so that QColor reads it as #RRGGBB.
    QString background = QStringLiteral("FFFFFF");
    QHash<QString, QString> variables;
};

DrawingView::DrawingView(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<State>())
{
}

DrawingView::~DrawingView() = default;

bool DrawingView::setMovie(const QString &path)
{
    d->movie = path;
    // A new movie starts with no variables, so values set for the previous one do not carry over.
    d->variables.clear();
    update();
    return false;
}

QString DrawingView::movie() const { return d->movie; }

void DrawingView::setBGColor(const QString &rrggbb)
{
    d->background = rrggbb;
    update();
}

QString DrawingView::bgColor() const { return d->background; }

void DrawingView::SetVariable(const QString &name, const QString &value) { d->variables.insert(name, value); }

// A name never set gives an empty string, the QHash default value.
QString DrawingView::GetVariable(const QString &name) const { return d->variables.value(name); }

void DrawingView::TSetProperty(const QString &, int, const QString &) {}

void DrawingView::paintMovie(QPainter &painter, const QRectF &target) const
{
    painter.fillRect(target, QColor(QLatin1Char('#') + d->background));
}

void DrawingView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintMovie(p, rect());
}
