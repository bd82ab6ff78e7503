// What lies under a sheet point of a canvas: the item a press hits (the
// selected items and their rotation handles first), the drop target of a
// picture dragged over the canvas (a closed path or a mask group), the items
// a rubber band touches, and an item's rotation handle and centre.
#pragma once
#include <QList>
#include <QPointF>
#include <QRectF>

class KTDEDesignView;
class KTDEGeometry;
class KTDEObject;

class KTDEDesignViewHitTesting {
public:
    explicit KTDEDesignViewHitTesting(KTDEDesignView &view) : m_view(view) {}

    // Also notes whether a selected item's rotation handle was hit.
    KTDEObject *graphicUnderPoint(QPointF p);
    KTDEObject *dropTargetGraphicUnderPoint(QPointF p) const;
    QList<KTDEObject *> graphicsIntersectingRect(const QRectF &r) const;
    bool hitTestForSelectedObjects(QPointF p) const;
    bool isHitRotateHandleWithPoint(KTDEObject *item, QPointF p) const;
    static bool isRotateHandleUnderPoint(QPointF p, const QRectF &itemBounds, const KTDEGeometry &geo, double scale);
    static QPointF rotationCenterOfGraphic(KTDEObject *item);
    // Whether the last press hit a rotation handle.
    bool hitRotateHandle() const { return m_hitRotateHandle; }
    void setHitRotateHandle(bool on) { m_hitRotateHandle = on; }

private:
    KTDEDesignView &m_view;
    bool m_hitRotateHandle = false;
};
