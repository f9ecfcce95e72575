/*
 * Keeps each region's colour and coloured flag, indexed from 1. A running count of uncoloured
 * regions lets finished() answer without a scan, and a bounded list of earlier states serves undo.
 */
#include "RegionRecord.h"

#include <algorithm>

void RegionRecord::reset(int count, const QString &fill)
{
    // There are count + 1 slots so that region numbers index directly; a negative count gives no
    // regions.
    m_regions = QList<Region>(qsizetype(std::max(0, count)) + 1, Region{fill, false});
    m_uncoloured = std::max(0, count);
    m_undo.clear();
}

QString RegionRecord::colour(int region) const
{
    return region >= 1 && region <= count() ? m_regions[region].colour : QString();
}

void RegionRecord::restore(int region, const QString &colour)
{
    if (region < 1 || region > count())
        return;
    Region &r = m_regions[region];
    if (!r.coloured)
        --m_uncoloured;
    r = Region{colour, true};
}

bool RegionRecord::coloured(int region) const { return region >= 1 && region <= count() && m_regions[region].coloured; }

bool RegionRecord::paint(int region, const QString &colour)
{
    if (region < 1 || region > count())
        return false;
    Region &r = m_regions[region];
    // At UndoSteps the oldest step is dropped, so undo reaches back at most 50 colourings.
    if (m_undo.size() == UndoSteps)
        m_undo.removeFirst();
    m_undo.append({region, r});
    const bool wasFinished = finished();
    if (!r.coloured)
        --m_uncoloured;
    r = {colour, true};
    // True only on the step from unfinished to finished; painting an already finished drawing
    // returns false.
    return !wasFinished && finished();
}

std::optional<RegionRecord::Undone> RegionRecord::undo()
{
    if (m_undo.isEmpty())
        return std::nullopt;
    const Step step = m_undo.takeLast();
    Region &r = m_regions[step.region];
    if (r.coloured && !step.before.coloured)
        ++m_uncoloured;
    r = step.before;
    return Undone{step.region, r.colour};
}
