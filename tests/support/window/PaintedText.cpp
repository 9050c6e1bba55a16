#include "PaintedText.h"

#include <QPaintEngine>
#include <QPaintDevice>
#include <QTextItem>

namespace velorin::test {

namespace {

// Draws nothing; keeps where each run of text would go.
class TextRecorder final : public QPaintEngine {
public:
    explicit TextRecorder(std::vector<PaintedRun> &runs) : QPaintEngine(AllFeatures), m_runs(runs) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        if (item.text().trimmed().isEmpty() || painter()->pen().style() == Qt::NoPen ||
            painter()->pen().color().alpha() == 0)
            return;
        const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        m_runs.push_back({item.text(), painter()->combinedTransform().mapRect(box)});
    }
    Type type() const override { return User; }

private:
    std::vector<PaintedRun> &m_runs;
};

class RecordingDevice final : public QPaintDevice {
public:
    RecordingDevice(const QWidget *like, std::vector<PaintedRun> &runs) : m_like(like), m_engine(runs) {}
    QPaintEngine *paintEngine() const override { return const_cast<TextRecorder *>(&m_engine); }

protected:
    // The widget's size and logical resolution, so fonts measure as on screen.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_like->width();
        case PdmHeight:
            return m_like->height();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDpiX:
            return m_like->logicalDpiX();
        case PdmDpiY:
            return m_like->logicalDpiY();
        case PdmPhysicalDpiX:
            return m_like->physicalDpiX();
        case PdmPhysicalDpiY:
            return m_like->physicalDpiY();
        case PdmWidthMM:
            return m_like->widthMM();
        case PdmHeightMM:
            return m_like->heightMM();
        case PdmNumColors:
            return m_like->colorCount();
        case PdmDepth:
            return m_like->depth();
        }
        return 0;
    }

private:
    const QWidget *m_like;
    TextRecorder m_engine;
};

}  // namespace

std::vector<PaintedRun> paintedText(QWidget *widget)
{
    std::vector<PaintedRun> runs;
    RecordingDevice device(widget, runs);
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return runs;
}

}  // namespace velorin::test
