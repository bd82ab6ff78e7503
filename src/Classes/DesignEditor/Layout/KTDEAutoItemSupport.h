// What the automatic items share: the contact a drawing shows (the canvas's
// selected contact through one provider the design window installs, else
// the item's own contact), the document-sized maximum, bounds raised to the
// minimum size, and the frame an item shows while it is edited or created.
#pragma once

#include "Classes/DesignEditor/Items/KTDEItemEditing.h"

#include <QRectF>
#include <QSizeF>

#include <functional>

class ContactXMLItem;
class KTDEObject;
class KTDEDesignViewInterface;
class QPainter;

namespace KTDEAutoItemSupport {

using SelectedContactProvider = std::function<const ContactXMLItem *(KTDEDesignViewInterface *view)>;
// Installed once by the design window: the first selected contact of the
// window showing the view (or none).
void setSelectedContactProvider(SelectedContactProvider provider);
// With a view and a provider the provider's answer, else the item's own contact.
const ContactXMLItem *contactFor(const KTDEObject &item, KTDEDesignViewInterface *view);

QSizeF documentMaxSize(const KTDEObject &item);
QRectF atLeastMinimum(const KTDEObject &item, const QRectF &bounds);
// The size a plain text needs laid out at most widthLimit wide (and within
// the maximum size), one point added to the width; never below the minimum.
QSizeF requiredSizeForText(const KTDEObject &item, const QString &text, double widthLimit);
// Draws the knob-coloured frame and returns true when the view is editing or
// creating the item (the item then draws nothing else).
bool drawEditingFrame(QPainter &painter, KTDEDesignViewInterface *view, const KTDEObject &item);

} // namespace KTDEAutoItemSupport

// The editing of the items that hold the sender: the sender popover when the
// edit starts (and the kind's step after creation, if any).
class KTDESenderItemEditing : public KTDEItemCreationSteps {
public:
    explicit KTDESenderItemEditing(KTDEObject &item, Created created = {})
        : KTDEItemCreationSteps(item, std::move(created))
    {
    }
    void startEditingWithEvent(const KTDEEvent *event, KTDEDesignViewInterface *view) override;
};
