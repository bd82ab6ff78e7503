// The roller stamps: pictures made by the item factory at the stamp's point.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewStamps.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEItemFactory.h"
#include "Classes/DesignEditor/KTDEDocument.h"

// Adds each stamp as a picture item at index 0 and remembers it in a list of weak pointers,
// through which the whole run can be selected or removed. Items that no longer exist are skipped.
// Neither selecting nor removing empties the list, so it must be reset before a new run is to
// count on its own.
KTDEObjectRef KTDEDesignViewStamps::setNewImageItemFromStampImage(const QImage &image, QPointF point,
                                                                  double magnification)
{
    KTDEDocument *document = m_view.drawDocument();
    // Written as a negated comparison so that NaN is refused along with zero and negative values,
    // before the division below.
    if (!document || image.isNull() || !(magnification > 0))
        return nullptr;
    // A 300 x 200 image at magnification 2 becomes 150 x 100. With canvas bounds starting at (-50,
    // -50), the point (60, 70) lands at (10, 20).
    auto item = KTDEItemFactory(*document).pictureItem(
        QRectF(point + m_view.canvasBounds().topLeft(), QSizeF(image.size()) / magnification), image);
    document->insertGraphicAtIndex(item, 0);
    m_view.designItemController()->clearSelection();
    m_creatingStampArray << item;
    return item;
}

void KTDEDesignViewStamps::selectCreatedStamp()
{
    QList<KTDEObject *> items;
    for (const auto &w : m_creatingStampArray)
        if (auto s = w.lock())
            items << s.get();
    m_view.designItemController()->selectGraphics(items);
    m_view.setFocus(Qt::OtherFocusReason);
}

void KTDEDesignViewStamps::removeCreatedStamp()
{
    // The locked pointer keeps the item alive until its removal has returned.
    for (const auto &w : m_creatingStampArray)
        if (auto s = w.lock())
            m_view.designItemController()->removeGraphic(s.get());
    m_view.setFocus(Qt::OtherFocusReason);
    m_view.update();
}

void KTDEDesignViewStamps::endKorokoroStampMode() { emit m_view.stampModeEndRequested(); }
