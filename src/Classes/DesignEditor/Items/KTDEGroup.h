// Several items bound into one: selected, moved, rotated, resized, locked,
// copied and printed as a whole. Children keep their own bounds and angles
// in sheet coordinates; the first child is drawn last, on top.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QSet>
#include <QStringList>

class KTDEGroup : public KTDEObject {
public:
    KTDEGroup();
    QString className() const override { return QStringLiteral("KTDEGroup"); }
    std::shared_ptr<KTDEObject> copy() const override;

    const QList<KTDEObjectRef> &groupItems() const { return m_groupItems; }
    void setGroupItems(const QList<KTDEObjectRef> &items);
    void setDocument(KTDEDocument *document) override;
    void setDocumentForGroupItems(KTDEDocument *document);
    void prepareGroupItemsClass();
    void prepareGroupBounds();
    void prepareMinSize();
    // The largest turn step of the members (what setting none takes).
    void prepareRotationUnit();
    QStringList groupItemClasses() const { return m_groupItemClasses; }

    bool hitTest(QPointF point, bool selected) const override;
    bool intersectsRect(const QRectF &rect) const override;
    // When every member does.
    bool drawsTheSameForEveryAddressee() const override;
    void moveBy(QPointF offset, bool byKeyboard = false) override;
    void manipulateBounds(bool on) override;
    void setBoundsRotation(double degrees) override;
    static void rotationAndSetBoundsAngleForGraphic(KTDEObject &child, double differenceAngle, QPointF center);
    void drawInView(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;
    void drawInViewWithoutAutoItem(QPainter &painter, KTDEDesignViewInterface *view, bool selected);
    QSizeF minSize(bool = false) const override { return m_minSize; }
    void setValueInMM(KTDEMMField field, double mm) override;
    qint64 resizeByMovingKnob(qint64 knob, QPointF point, bool fixedRatio) override;
    void resizeGroupItemByMovingKnobWithOriginalBounds(const QRectF &original, const QRectF &resized);
    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    bool validatePropertyList(const QVariantMap &plist, vp::Error *error, int depth = 0) const override;
    bool hasClassObjectWithSet(const QSet<QString> &classNames) const;
    bool hasKTDEAutoItem() const;
    bool hasKTDEAddressItem() const;

private:
    QList<KTDEObjectRef> m_groupItems;
    QSizeF m_minSize;
    QStringList m_groupItemClasses;
};
