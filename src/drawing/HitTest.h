#pragma once
// Which region a point of the stage falls in: the topmost object whose instance name is a
// number and whose child "i" covers the point, as drawn (transforms, masks and visibility).

#include <QPointF>

struct Node;

// point in stage twips. Nothing when no region is under the point.
const Node *regionAt(const Node &root, const QPointF &point);
// Whether the drawn geometry of node's subtree covers the point (stage twips).
bool coversPoint(const Node &node, const QPointF &point);
