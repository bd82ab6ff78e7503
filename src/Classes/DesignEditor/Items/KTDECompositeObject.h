// The base of items made of other items (the mask group).
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"

class KTDECompositeObject : public KTDEObject {
public:
    QString className() const override { return QStringLiteral("KTDECompositeObject"); }
    const QList<KTDEObjectRef> &items() const { return m_items; }
    void setItems(const QList<KTDEObjectRef> &items) { m_items = items; }

private:
    QList<KTDEObjectRef> m_items;
};
