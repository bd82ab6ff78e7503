// The handles of a selected item: the resize knobs, the rotate handle, the
// kind's custom handle (a rounded corner, an arrow head), the overlays
// drawn over every item and their hit tests, and the highlight of mask
// editing. Kinds with handles of their own install a subclass with
// KTDEObject::setHandles from their constructor.
#pragma once
#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"
#include "Platform/Graphics/BezierPath.h"

#include <QPointF>
#include <QRectF>
#include <memory>
#include <optional>

class QPainter;
class KTDEObject;
class KTDEAbstractCustomHandle;
class KTDERotateHandle;

class KTDEObjectHandles {
public:
    explicit KTDEObjectHandles(KTDEObject &item);
    virtual ~KTDEObjectHandles();
    KTDEObjectHandles(const KTDEObjectHandles &) = delete;
    KTDEObjectHandles &operator=(const KTDEObjectHandles &) = delete;

    // ---- Knobs: bit k of the mask shows knob k.
    virtual qint64 knobMask() const { return 0x1FE; }
    virtual qint64 knobUnderPoint(QPointF point) const;
    QPointF rotatedKnobCenter(qint64 knob) const;
    void drawHandleAtPoint(QPainter &painter, QPointF point, KTDEDesignViewInterface *view);
    virtual void drawHandlesInView(QPainter &painter, KTDEDesignViewInterface *view);
    virtual void drawKnobsInView(QPainter &painter, KTDEDesignViewInterface *view);
    void drawRotateHandleInView(QPainter &painter, KTDEDesignViewInterface *view);

    // ---- The custom handle (none for most kinds).
    virtual void setCustomHandle(const std::shared_ptr<KTDEAbstractCustomHandle> &handle);
    std::shared_ptr<KTDEAbstractCustomHandle> customHandle() const { return m_customHandle; }
    void drawCustomHandleInView(QPainter &painter, KTDEDesignViewInterface *view);
    virtual std::optional<vp::BezierPath> rotatedCustomHandlePathWithView(const KTDEDesignViewInterface *view) const;
    virtual bool customHandleUnderPoint(QPointF point) const;
    virtual void moveCustomHandleWithPoint(QPointF point);
    QPointF customHandlePoint() const;

    // ---- Overlays: the handles drawn above every item, and their hit test.
    virtual bool hitTestOverLays(QPointF point, bool selected) const;
    virtual void drawOverLaysInView(QPainter &painter, KTDEDesignViewInterface *view) { drawHandlesInView(painter, view); }
    // The item drawn highlighted while its mask group is edited, and the
    // highlight over it.
    void drawHilightInView(QPainter &painter, KTDEDesignViewInterface *view, bool selected);
    virtual void drawHilightMaskInView(QPainter &, KTDEDesignViewInterface *, bool) {}

protected:
    KTDEObject &item() const { return m_item; }

private:
    void drawLockedHandleAtPoint(QPainter &painter, KTDEDesignViewInterface *view, const QRectF &rect);

    KTDEObject &m_item;
    std::shared_ptr<KTDEAbstractCustomHandle> m_customHandle;
    std::shared_ptr<KTDERotateHandle> m_rotateHandle;
};
