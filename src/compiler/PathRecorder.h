#pragma once
// A paint device that keeps what is painted on it as paths instead of pixels: the SVG
// renderer draws one element onto it and we read back the element's geometry and colours.

#include "SvgDrawing.h"

#include <QList>
#include <QPaintDevice>
#include <QTransform>

#include <memory>

class RecordingPaintEngine;

struct RecordedPath {
    SvgPaintedPath paint;
    bool closed = true;  // false for lines and polylines, which enclose nothing
};

class PathRecorder : public QPaintDevice {
public:
    PathRecorder();
    ~PathRecorder() override;

    // Mapped after the painter's own transform: the transforms of the enclosing groups,
    // which the renderer leaves out when it draws a single element.
    void setOuterTransform(const QTransform &transform);
    QList<RecordedPath> takePaths();

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<RecordingPaintEngine> m_engine;
};
