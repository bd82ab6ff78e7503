// Shared pieces of the automatic items.
#include "Classes/DesignEditor/Layout/KTDEAutoItemSupport.h"

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Graphics/TextLayout.h"

#include <QPainter>

namespace KTDEAutoItemSupport {

namespace {

// Constructed on first use, so it can be installed during static initialisation; it stays empty
// until then.
SelectedContactProvider &provider()
{
    static SelectedContactProvider p;
    return p;
}

} // namespace

void setSelectedContactProvider(SelectedContactProvider p) { provider() = std::move(p); }

const ContactXMLItem *contactFor(const KTDEObject &item, KTDEDesignViewInterface *view)
{
    // A null answer from the provider is returned as it is, without falling back to the item's own
    // contact.
    if (view && provider())
        return provider()(view);
    return static_cast<const ContactXMLItem *>(item.state().contactXMLItem());
}

QSizeF documentMaxSize(const KTDEObject &item)
{
    if (KTDEDocument *d = item.link().document())
        if (!d->printSettings().documentSize().isEmpty())
            return d->printSettings().documentSize();
    // The qualified call bypasses the override: items implement maxSize() through this function,
    // so a virtual call would recurse without end.
    return item.KTDEObject::maxSize();
}

// The top left corner stays put and growth goes right and down: with a 20 x 10 minimum, a 12 x 30
// box becomes 20 x 30.
QRectF atLeastMinimum(const KTDEObject &item, const QRectF &r)
{
    QRectF b = r;
    const QSizeF m = item.minSize();
    if (b.width() < m.width())
        b.setWidth(m.width());
    if (b.height() < m.height())
        b.setHeight(m.height());
    return b;
}

QSizeF requiredSizeForText(const KTDEObject &item, const QString &text, double widthLimit)
{
    const QSizeF m = item.minSize();
    if (text.isEmpty())
        return m;
    // One layout serves all calls, so container and text are both set again before the used
    // rectangle is read.
    static vp::TextLayout *layout = new vp::TextLayout;
    const QSizeF maximum = item.maxSize();
    layout->setContainerSize(QSizeF(std::min({widthLimit, maximum.width(), vp::TextLayout::LargeContainerExtent}),
                                    std::min(maximum.height(), vp::TextLayout::LargeContainerExtent)));
    layout->setAttributedString(vp::AttributedString(text));
    const QRectF used = layout->usedRect();
    // The extra point comes after the limit: text filling a 150 limit gives 151.
    return QSizeF(std::max(used.width() + 1, m.width()), std::max(used.height(), m.height()));
}

bool drawEditingFrame(QPainter &painter, KTDEDesignViewInterface *view, const KTDEObject &item)
{
    // An item being created gets the frame even when the view's editing graphic is another one.
    if (!view || (view->editingGraphic() != &item && !item.editing().isCreating()))
        return false;
    painter.save();
    // Width 0 makes a cosmetic pen, one pixel wide at any zoom.
    painter.setPen(QPen(QColor::fromRgbF(0.3, 0.3, 0.3), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(item.bounds().adjusted(-1, -1, 1, 1));
    painter.restore();
    return true;
}

} // namespace KTDEAutoItemSupport

void KTDESenderItemEditing::startEditingWithEvent(const KTDEEvent *event, KTDEDesignViewInterface *view)
{
    // The base editing starts first; without a view it still runs, but no popover is asked for.
    KTDEItemEditing::startEditingWithEvent(event, view);
    if (view)
        view->showSenderPopoverIfNeededWithEvent(event, &item());
}
