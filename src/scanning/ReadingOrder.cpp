/*
 * Orders regions for reading: found regions are sorted by centre height and cut into lines, each
 * line is sorted left to right, and regions with an empty box follow in number order.
 */
#include "ReadingOrder.h"

#include <algorithm>

QList<int> readingOrder(const QList<QRectF> &bounds)
{
    QList<int> found, missing;
    QRectF all;
    for (int i = 0; i < bounds.size(); ++i) {
        if (bounds[i].isEmpty()) {
            missing.append(i + 1);
        } else {
            found.append(i + 1);
            all |= bounds[i];
        }
    }
    const auto centre = [&bounds](int region) { return bounds[region - 1].center(); };
    std::stable_sort(found.begin(), found.end(), [&](int a, int b) { return centre(a).y() < centre(b).y(); });

    // Lines from the top: a line takes every centre within the tolerance of its first one.
    const double tolerance = all.height() / 10.0;
    QList<int> order;
    for (qsizetype start = 0; start < found.size();) {
        qsizetype end = start + 1;
        // Each line is measured from its first centre, not from the previous one. Say the drawing
        // is 200 high, so the tolerance is 20, and the centres are at y 10, 25 and 35. Then 10 and
        // 25 share a line, and 35, being 25 below 10, starts the next.
        while (end < found.size() && centre(found[end]).y() - centre(found[start]).y() <= tolerance)
            ++end;
        QList<int> line = found.mid(start, end - start);
        std::stable_sort(line.begin(), line.end(), [&](int a, int b) { return centre(a).x() < centre(b).x(); });
        order += line;
        start = end;
    }
    return order + missing;
}
