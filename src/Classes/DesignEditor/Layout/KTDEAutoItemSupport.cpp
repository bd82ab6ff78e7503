// Shared pieces of the automatic items.
#include "Classes/DesignEditor/Layout/KTDEAutoItemSupport.h"

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/KTDEDocument.h"

#include <QPainter>

namespace KTDEAutoItemSupport {

namespace {

SelectedContactProvider &provider()
{
    static SelectedContactProvider p;
    return p;
}

} // namespace

void setSelectedContactProvider(SelectedContactProvider p) { provider() = std::move(p); }

const ContactXMLItem *contactFor(const KTDEObject &item, KTDEDesignViewInterface *view)
{
    if (view && provider())
        return provider()(view);
    return static_cast<const ContactXMLItem *>(item.contactXMLItem());
}

QSizeF documentMaxSize(const KTDEObject &item)
{
    if (KTDEDocument *d = item.document())
        if (!d->documentSize().isEmpty())
            return d->documentSize();
    return item.KTDEObject::maxSize();
}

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

bool drawEditingFrame(QPainter &painter, KTDEDesignViewInterface *view, const KTDEObject &item)
{
    if (!view || (view->editingGraphic() != &item && !item.isCreating()))
        return false;
    painter.save();
    painter.setPen(QPen(QColor::fromRgbF(0.3, 0.3, 0.3), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(item.bounds().adjusted(-1, -1, 1, 1));
    painter.restore();
    return true;
}

} // namespace KTDEAutoItemSupport
