// The base creation and editing of a design item.
#include "Classes/DesignEditor/Items/KTDEItemEditing.h"

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"

// Creates an item in the box the canvas proposes, converted from millimetres to points, and
// switches its editing flag on and off. The variant with steps runs the base creation first and
// then calls the functions it was given, either of which may be empty.
bool KTDEItemEditing::createWithEvent(const KTDEEvent &, KTDEDesignViewInterface *view)
{
    KTDEObject &o = m_item;
    const QRectF mm = view ? view->newBoundsForGraphic(&o) : QRectF();
    const QRectF r(KTDEUtil::convertPoint(mm.x()), KTDEUtil::convertPoint(mm.y()),
                   KTDEUtil::convertPoint(mm.width()), KTDEUtil::convertPoint(mm.height()));
    o.state().setStartPoint(r.topLeft());
    o.manipulateBounds(true);
    o.setBounds(r);
    o.manipulateBounds(false);
    // One side is enough, so a horizontal line with height 0 still counts as created.
    return r.width() > 0 || r.height() > 0;
}

bool KTDEItemEditing::isCreating() const
{
    // A new item keeps its first 1x1 box until it takes the dragged one.
    const QRectF b = m_item.state().originalBounds();
    return b.x() == 0 && b.y() == 0 && b.width() == 1 && b.height() == 1;
}

void KTDEItemEditing::startEditingWithEvent(const KTDEEvent *, KTDEDesignViewInterface *)
{
    m_item.state().setEditing(true);
}

void KTDEItemEditing::endEditingInView(KTDEDesignViewInterface *) { m_item.state().setEditing(false); }

// The flag is tested after the canvas had its turn, so editing that the canvas already ended is
// not ended twice.
void KTDEItemEditing::endEditing()
{
    if (KTDEDesignViewInterface *v = m_item.link().designView())
        v->endEditing();
    // Without a canvas to end it, the item ends its own editing.
    if (m_item.state().isEditing())
        endEditingInView(m_item.link().designView());
}

bool KTDEItemCreationSteps::createWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view)
{
    const bool ok = KTDEItemEditing::createWithEvent(event, view);
    if (m_created)
        m_created(ok);
    return ok;
}

// The function keeps references to item and vertical, so both must outlive it. A 10 x 30 box sets
// the flag; a square or wide one leaves it as it was.
KTDEItemCreationSteps::Created KTDEItemCreationSteps::verticalWhenTall(const KTDEObject &item, bool &vertical)
{
    return [&item, &vertical](bool created) {
        if (created && item.bounds().width() < item.bounds().height())
            vertical = true;
    };
}

void KTDEItemCreationSteps::didCreateItemWithEvent(const KTDEEvent &, KTDEDesignViewInterface *)
{
    if (m_placed)
        m_placed();
}
