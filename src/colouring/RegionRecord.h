#pragma once
// What each region of the open drawing shows, whoever coloured it (mouse or scan), with the
// last colourings kept for undo. Free of widgets: the screen paints, this only remembers.
//
// A region is "coloured" once the child gave it a colour (white too); undoing that colouring
// makes it uncoloured again. The drawing is finished when every region is coloured; paint()
// says when a colouring finished it, so a drawing opened already whole never celebrates.

#include <QList>
#include <QString>

#include <optional>

class RegionRecord {
public:
    static constexpr int UndoSteps = 50;

    // A drawing opened: regions 1 to count, all showing fill and uncoloured; no undo.
    void reset(int count, const QString &fill);
    int count() const { return int(m_regions.size()) - 1; }

    QString colour(int region) const;
    bool coloured(int region) const;
    bool finished() const { return count() > 0 && m_uncoloured == 0; }

    // Region given a colour by the child. True when this colouring finished the drawing.
    // Regions outside 1 to count() are ignored.
    bool paint(int region, const QString &colour);
    // A colour the child gave at an earlier sitting (kept work): coloured, nothing to undo, and
    // no finishing to celebrate.
    void restore(int region, const QString &colour);

    struct Undone {
        int region;
        QString colour; // the colour it shows again
    };
    bool canUndo() const { return !m_undo.isEmpty(); }
    // Takes the last colouring back; nothing when there is none.
    std::optional<Undone> undo();

private:
    struct Region {
        QString colour;
        bool coloured = false;
    };
    struct Step {
        int region;
        Region before;
    };
    QList<Region> m_regions{Region{}}; // slot 0 unused: regions count from 1
    QList<Step> m_undo;
    int m_uncoloured = 0;
};
