// The base of every vector shape: an outline (a bezier path), line type,
// line style and fill type, drawing of fill and stroke with those settings,
// a grey on-screen hint for a shape that shows neither, a highlight mask,
// hit tests of outline and interior, and the shape's property-list keys.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Items/KTDEPathDrawCache.h"

class KTDEPathObject : public KTDEObject {
public:
    enum LineType : qint64 { LineTypeNone = 1, LineTypeLine = 2 };
    enum LineStyle : qint64 { LineStyleNone = 1, LineStyleSolid = 2, LineStyleDotted = 3, LineStyleDashed = 4 };
    enum FillType : qint64 { FillTypeNone = 0, FillTypeFill = 1 };

    KTDEPathObject();
    QString className() const override { return QStringLiteral("KTDEPathObject"); }

    void initializeFill();
    void initializeLine();

    void drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;
    bool drawsTheSameForEveryAddressee() const override { return true; }
    virtual std::optional<vp::BezierPath> bezierPathForDraw() const { return bezierPath(); }
    void prv_drawEmptyPath(QPainter &painter, const vp::BezierPath &path, KTDEDesignViewInterface *view);

    // The stored outline (undoable; shapes that build their outline from the
    // bounds override bezierPath instead).
    void setBezierPath(const std::optional<vp::BezierPath> &path);
    std::optional<vp::BezierPath> bezierPath() const override { return m_bezierPath; }
    std::optional<vp::BezierPath> rotatedPath() const override;

    qint64 lineType() const { return m_lineType; }
    void setLineType(qint64 t);
    qint64 lineStyle() const { return m_lineStyle; }
    void setLineStyle(qint64 s);
    qint64 fillType() const { return m_fillType; }
    void setFillType(qint64 t);
    void prv_updatetLineDashStyleToPath(vp::BezierPath &path) const;

    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    bool hitTest(QPointF point, bool selected) const override;

    // Keyed archive of an outline ("BezierPath"), and back (nullopt when
    // the data holds no readable outline).
    static QByteArray archivedPath(const vp::BezierPath &path);
    static std::optional<vp::BezierPath> pathFromArchive(const QByteArray &data);

protected:
    // The item's stroke settings applied to a new outline.
    vp::BezierPath &withStroke(vp::BezierPath &path) const
    {
        path.setLineWidth(style().strokeLineWidth());
        return path;
    }

private:
    qint64 m_lineType = LineTypeLine;
    qint64 m_lineStyle = LineStyleSolid;
    qint64 m_fillType = FillTypeFill;
    std::optional<vp::BezierPath> m_bezierPath;
    // The painter paths of the last drawn fill and stroke outlines.
    KTDEPathDrawCache m_fillCache;
    KTDEPathDrawCache m_strokeCache;
};
