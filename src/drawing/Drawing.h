#pragma once
// One loaded drawing and the contract the screens rely on, without any widget: objects
// painted and shown by path, the two paint variables, text fields, the region under a point,
// and drawing at any size. The view, the command-line tool and the tests all use it.

#include "Movie.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class QPainter;

class Drawing {
public:
    Drawing();
    ~Drawing();

    // False when the file cannot be read as SWF: the drawing is then empty. A damaged file
    // that could be read in part shows that part and still returns true.
    bool load(const QString &path);
    bool loadData(const QByteArray &data);
    void clear();

    bool isLoaded() const { return bool(m_movie); }
    const Movie *movie() const { return m_movie.get(); }
    // The reason the last load failed or stopped early, in English, for tools; empty if none.
    QString problem() const { return m_problem; }

    // The variables of the Flash player interface. Writing "TestoColore.QualeColore" paints
    // the object named by "QualeOggetto" with that colour text.
    void setVariable(const QString &name, const QString &value);
    QString variable(const QString &name) const;

    // Each returns false, changing nothing, for an object the drawing lacks.
    bool paint(const QString &path, QRgb colour);
    bool setVisible(const QString &path, bool visible);
    // The object's lines drawn ringed (see Node::StrokeRing); nothing back to their own look.
    bool setStrokeRing(const QString &path, std::optional<Node::StrokeRing> ring);
    // Puts the object's origin at a point of the stage (twips), e.g. the pencil under the pointer.
    bool moveTo(const QString &path, const QPointF &stagePoint);
    bool isVisible(const QString &path) const;
    // Where the object is drawn, in stage twips; null for a missing object.
    QRectF bounds(const QString &path) const;
    bool exists(const QString &path) const;
    // The text of a text field; nothing when there is no such field.
    std::optional<QString> fieldText(const QString &path) const;

    // The instance name of the region under a point of the stage (twips); empty when none.
    QString regionAt(const QPointF &stagePoint) const;

    // The stage area (twips) changed since the last call; null when nothing changed.
    QRectF takeChangedArea();

    void render(QPainter &painter, const QRectF &target, const QColor &background, const QRectF &cull = QRectF()) const;
    QTransform stageToTarget(const QRectF &target) const;

private:
    Node *find(const QString &path) const;
    void changed(const Node &node);

    std::unique_ptr<Movie> m_movie;
    QString m_problem;
    QHash<QString, QString> m_variables;
    QRectF m_changed;
};

// "FF8000" to a colour; nothing for any other text.
std::optional<QRgb> colourFromText(const QString &rrggbb);
