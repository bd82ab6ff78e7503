// Shape-specific handles (the corner radius of a rounded rectangle, the head
// and shaft of an arrow) and the rotation knob. A handle keeps distances in
// points from the figure's edges; the item draws it at a constant screen size.
#pragma once
#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;
class KTDEGeometry;
class KTDEDesignViewInterface;
namespace vp {
class Error;
}

class KTDEAbstractCustomHandle {
public:
    KTDEAbstractCustomHandle() = default;
    KTDEAbstractCustomHandle(double distanceX, double distanceY);
    virtual ~KTDEAbstractCustomHandle() = default;

    virtual QString className() const = 0;
    virtual std::shared_ptr<KTDEAbstractCustomHandle> clone() const = 0;

    double distanceX() const { return m_distanceX; }
    double distanceY() const { return m_distanceY; }
    void setDistanceX(double v) { m_distanceX = v; }
    void setDistanceY(double v) { m_distanceY = v; }
    double originalDistanceX() const { return m_originalDistanceX; }
    double originalDistanceY() const { return m_originalDistanceY; }
    void setOriginalDistanceX(double v) { m_originalDistanceX = v; }
    void setOriginalDistanceY(double v) { m_originalDistanceY = v; }
    QRectF originalOuterBounds() const { return m_originalOuterBounds; }

    void startManipulateOuterBounds(const QRectF &r);
    void stopManipulateOuterBounds(const QRectF &r);
    bool isUnderBoundsManipulation() const { return m_underManipulation; }

    // The 7 x 7 square on the handle point, and the same kept at screen size.
    QRectF handleRectWithFigureRect(const QRectF &figure) const;
    QRectF handleRectWithFigureRectWithScale(const QRectF &figure, double scale) const;

    virtual QPointF handlePointWithFigureRect(const QRectF &figure) const = 0;
    virtual void moveWithFigureRectWithMousePoint(const QRectF &figure, QPointF mouse) = 0;
    virtual void updateWithFigureRectWithOriginal(const QRectF &figure, const QRectF &original) = 0;

    // Keyed archive of the handle ("CustomHandle"), and back.
    QByteArray archivedData(vp::Error *error) const;
    static std::shared_ptr<KTDEAbstractCustomHandle> fromArchivedData(const QByteArray &data, vp::Error *error);

private:
    double m_distanceX = 0, m_distanceY = 0;
    double m_originalDistanceX = 0, m_originalDistanceY = 0;
    QRectF m_originalOuterBounds;
    bool m_underManipulation = false;
};

class KTDERoundedRectangleCustomHandle : public KTDEAbstractCustomHandle {
public:
    using KTDEAbstractCustomHandle::KTDEAbstractCustomHandle;
    QString className() const override { return QStringLiteral("KTDERoundedRectangleCustomHandle"); }
    std::shared_ptr<KTDEAbstractCustomHandle> clone() const override
    {
        return std::make_shared<KTDERoundedRectangleCustomHandle>(*this);
    }
    QPointF handlePointWithFigureRect(const QRectF &figure) const override;
    void moveWithFigureRectWithMousePoint(const QRectF &figure, QPointF mouse) override;
    void updateWithFigureRectWithOriginal(const QRectF &figure, const QRectF &original) override;
};

class KTDEArrowPathCustomHandle : public KTDEAbstractCustomHandle {
public:
    using KTDEAbstractCustomHandle::KTDEAbstractCustomHandle;
    QString className() const override { return QStringLiteral("KTDEArrowPathCustomHandle"); }
    std::shared_ptr<KTDEAbstractCustomHandle> clone() const override
    {
        return std::make_shared<KTDEArrowPathCustomHandle>(*this);
    }
    QPointF handlePointWithFigureRect(const QRectF &figure) const override;
    void moveWithFigureRectWithMousePoint(const QRectF &figure, QPointF mouse) override;
    void updateWithFigureRectWithOriginal(const QRectF &figure, const QRectF &original) override;
};

// Draws the rotation knob 20 screen points above the top edge's middle.
class KTDERotateHandle {
public:
    void drawRotateHandleAtPoint(QPainter &painter, QPointF point, KTDEDesignViewInterface *view, double scale,
                                 const KTDEGeometry &geometry) const;
};
