// Sheet pictures through the print renderer.
#include "Classes/DesignEditor/Window/KTDEDesignViewImageCreator.h"

#include "Classes/DesignEditor/Document/KTDEQuickLook.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/DesignEditor/Window/KTDERenderingView.h"
#include "Platform/Print/PageRenderer.h"

#include <QBuffer>
#include <QImageWriter>
#include <cmath>

namespace KTDEDesignViewImageCreator {

namespace {
// True for items that secret mode must drop from the sheet. A group with an automatic item counts
// as a whole, so its ordinary members go too, unlike in QuickLookPage, which still draws them.
bool showsAddressee(const KTDEObjectRef &item)
{
    if (KTDEQuickLook::isSecretItemClass(item->className()))
        return true;
    const auto *group = dynamic_cast<const KTDEGroup *>(item.get());
    return group && group->hasKTDEAutoItem();
}

// The design's single page for Quick Look: no addressee, the addressee's
// items left out, groups without their automatic members.
class QuickLookPage : public KTDERenderingView {
public:
    using KTDERenderingView::KTDERenderingView;
    // One page, drawn whole.
    SharedLayers sharedLayers() const override { return {}; }

protected:
    // Drops secret items at the top level by their class. Groups pass this test unless their own
    // class is secret, and drawProcess then deals with their automatic members.
    bool correctProcess(const QRectF &, KTDEObject &item) override
    {
        return !KTDEQuickLook::isSecretItemClass(item.className());
    }
    void drawProcess(QPainter &painter, KTDEObject &item) override
    {
        if (auto *group = dynamic_cast<KTDEGroup *>(&item); group && group->hasKTDEAutoItem())
            group->drawInViewWithoutAutoItem(painter, nullptr, false);
        else
            KTDERenderingView::drawProcess(painter, item);
    }
};

// Paper size for the renderer, converted from the layout's units to points; sheetImage relies on
// that when it divides by 72.
vp::PrintInfo sheetPrintInfo(const KTDEDocument &document)
{
    vp::PrintInfo info;
    info.paperSize = QSizeF(KTDEUtil::convertPoint(document.layoutSize().width()),
                            KTDEUtil::convertPoint(document.layoutSize().height()));
    return info;
}

// The view gets the layout size in the document's own units, unconverted, unlike the paper size in
// sheetPrintInfo.
KTDERenderingInfo sheetGeometry(const KTDEDocument &document)
{
    KTDERenderingInfo geometry;
    geometry.layoutSize = document.layoutSize();
    return geometry;
}
}

QImage sheetImage(const KTDEDocument &document, double dpi, const ContactXMLItem *contact, bool secret)
{
    const vp::PrintInfo info = sheetPrintInfo(document);
    const QSizeF layout = info.paperSize;
    // Written as !(dpi > 0) so that NaN is turned away along with zero and negative values.
    if (layout.isEmpty() || !(dpi > 0))
        return {};
    QList<KTDEObjectRef> items;
    for (const KTDEObjectRef &g : document.graphics())
        if (g && !(secret && showsAddressee(g)))
            items.append(g);
    KTDERenderingView view(items, const_cast<KTDEDocument *>(&document));
    view.setTotalPages(1);
    // Without a contact the print array is left unset, so the view has no contact bound to it from
    // here.
    if (contact)
        view.setPrintArray({const_cast<ContactXMLItem *>(contact)});
    view.setRenderingInfo(sheetGeometry(document));
    const QImage full = vp::PageRenderer::renderImage(view, 1, info, dpi);
    if (full.isNull())
        return {};
    // The full sheet is floor(size x dpi / 72) pixels; its outer edge is cut off.
    const int w = int(std::floor(layout.width() * dpi / 72.0));
    const int h = int(std::floor(layout.height() * dpi / 72.0));
    // Half a point in pixels, rounded up, so at least one pixel is cut from each side. A sheet of
    // 288 x 432 points at 300 dpi is 1200 x 1800 pixels; the inset is ceil(2.08) = 3, which leaves
    // 1194 x 1794.
    const int inset = int(std::ceil(dpi / 72.0 * 0.5));
    // A sheet that the two insets would use up entirely gives a null image, so the copy below
    // always has a positive size.
    if (w <= 2 * inset || h <= 2 * inset)
        return {};
    QImage cut = full.copy(inset, inset, w - 2 * inset, h - 2 * inset);
    // The cut removes pixels without scaling, so the picture keeps the resolution of the full
    // sheet.
    cut.setDotsPerMeterX(full.dotsPerMeterX());
    cut.setDotsPerMeterY(full.dotsPerMeterY());
    return cut;
}

QByteArray createJpegImageData(const KTDEDocument &document, double quality, double dpi,
                               const ContactXMLItem *contact, bool secret)
{
    const QImage image = sheetImage(document, dpi, contact, secret);
    if (image.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    // Maps 0 to 1 onto the writer's 0 to 100: 0.85 becomes 85, and 1.5 is clamped to 100.
    writer.setQuality(int(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
    // Bytes written before a failure are dropped, so callers get either a complete picture or an
    // empty array.
    if (!writer.write(image))
        return {};
    return data;
}

void drawQuickLookItems(const KTDEDocument &document, QPainter &painter)
{
    // The full item list goes in unfiltered because QuickLookPage does its own filtering while
    // drawing. No print array is set, so no contact is bound.
    QuickLookPage page(document.graphics(), const_cast<KTDEDocument *>(&document));
    page.setRenderingInfo(sheetGeometry(document));
    vp::PageRenderer::drawPageContents(page, painter, 1, sheetPrintInfo(document), vp::JobDisposition::Preview);
}

} // namespace KTDEDesignViewImageCreator
