// A picture clipped by a path shape. Mode 3 moves, rotates and resizes the
// whole group; while it is edited, mode 1 changes the mask shape alone and
// mode 2 the picture alone. Deleting one member while editing leaves the other.
#pragma once
#include "Classes/DesignEditor/Items/KTDECompositeObject.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroupEditing.h"
#include "Platform/Foundation/NotificationCenter.h"

// Declares a composite item that owns a mask shape and a picture and routes the usual item calls
// to one or both of them according to its mode. Either member may be null, and the methods that
// read bounds or angle then answer with empty values. Bounds, angle and hit tests come from the
// members, while the base class keeps a rectangle of its own that has to be brought into step
// after changes. The editing session is a separate object that switches the mode through setMode.
class KTDEPathObject;
class KTDEImage;

class KTDEMaskGroup : public KTDECompositeObject {
public:
    enum Mode : qint64 { ModeMask = 1, ModeImage = 2, ModeGroup = 3 };
    // Posted with the canvas view as its object, by setMode and when the pen tool starts; the
    // editing session listens for it to notice that another item was selected.
    static constexpr const char *SelectionDidChangeNotification = "KTDEDesignViewSelectionDidChange";

    KTDEMaskGroup();
    ~KTDEMaskGroup() override;
    QString className() const override { return QStringLiteral("KTDEMaskGroup"); }
    std::shared_ptr<KTDEObject> copy() const override;

    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    bool validatePropertyList(const QVariantMap &plist, vp::Error *error, int depth = 0) const override;
    void setDocument(KTDEDocument *document) override;
    void drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;
    bool drawsTheSameForEveryAddressee() const override { return true; }
    QRectF drawingBounds() const override;

    void setMaskObject(const std::shared_ptr<KTDEPathObject> &shape);
    std::shared_ptr<KTDEPathObject> maskObject() const { return m_mask; }
    void setImageObject(const std::shared_ptr<KTDEImage> &image);
    std::shared_ptr<KTDEImage> imageObject() const { return m_image; }
    void setMode(qint64 mode);
    qint64 mode() const { return m_mode; }
    KTDEObject *graphicForMode() const;
    // The editing session (member choice, pen tool, deleting a member).
    KTDEMaskGroupEditing &editing() { return static_cast<KTDEMaskGroupEditing &>(KTDEObject::editing()); }
    const KTDEMaskGroupEditing &editing() const
    {
        // The cast relies on the constructor having installed this editing class; the destructor
        // removes it again, so it must not be used from then on.
        return static_cast<const KTDEMaskGroupEditing &>(KTDEObject::editing());
    }

    void moveBy(QPointF offset, bool byKeyboard = false) override;
    void setFixedRatio(bool on) override;
    bool isFixedRatio() const override;
    void setBoundsRotation(double degrees) override;
    void manipulateBounds(bool on) override;
    qint64 resizeByMovingKnob(qint64 knob, QPointF point, bool fixedRatio) override;
    KTDEItemCapabilities capabilities() const override;
    void setLocked(bool on) override;
    bool intersectsRect(const QRectF &rect) const override;
    bool hitTest(QPointF point, bool selected) const override;
    QRectF outerBounds() const override;
    QRectF rulerBounds() const override;
    void setBounds(const QRectF &r) override;
    // Changes the mask alone; setBounds is the call that takes the picture along.
    void setMaskObjectBounds(const QRectF &r);
    QRectF bounds() const override;
    double angle() const override;
    void setAngle(double degrees) override;
    double valueInMM(KTDEMMField field) const override;
    void setValueInMM(KTDEMMField field, double mm) override;
    bool canRotateByMouse(QPointF point) const override;
    QPointF graphicCenterForCurrentMode() const;

    void prv_updateBounds();

    // The mask's outline in view coordinates, or none without a mask.
    std::optional<vp::BezierPath> maskPath() const;

private:
    // Shared, because undo steps keep replaced members alive.
    std::shared_ptr<KTDEPathObject> m_mask;
    std::shared_ptr<KTDEImage> m_image;
    qint64 m_mode = ModeGroup;
    // Declared after the members, so these are destroyed before them.
    vp::ScopedObserver m_maskObserver, m_imageObserver;
};
