// The customer barcode item.
#include "Classes/DesignEditor/Layout/KTDEAutoCustomerBarcode.h"

#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Layout/KTDEAutoItemSupport.h"
#include "Classes/DesignEditor/Layout/KTDECustomerBarcode.h"
#include "Classes/DesignEditor/Layout/KTDEContactFields.h"
#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/JapaneseText/PostalLUDic.h"
#include "ContactXMLItem.h"
#include "ContactPrintLocation.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/PageMarks.h"

#include <QPainter>

#include <algorithm>

KTDE_REGISTER_ITEM(KTDEAutoCustomerBarcode)

namespace CB = KTDECustomerBarcode;

namespace {

std::function<LUDic *()> &dicProvider()
{
    static std::function<LUDic *()> p;
    return p;
}

} // namespace

KTDEAutoCustomerBarcode::KTDEAutoCustomerBarcode()
{
    // A tall box stands the bars upright.
    setEditing(std::make_unique<KTDEItemCreationSteps>(*this, [this](bool) {
        setVertical(valueInMM(KTDEMMField::Height) > valueInMM(KTDEMMField::Width));
    }));
    state().setOwnRotationUnit(90);
    style().setStrokeDrawable(false);
}

std::shared_ptr<KTDEObject> KTDEAutoCustomerBarcode::copy() const
{
    auto c = std::make_shared<KTDEAutoCustomerBarcode>();
    KTDECopyItemBase(*this, *c);
    return c;
}

void KTDEAutoCustomerBarcode::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0005")); }

void KTDEAutoCustomerBarcode::setZipDicProvider(std::function<LUDic *()> provider)
{
    dicProvider() = std::move(provider);
}

LUDic *KTDEAutoCustomerBarcode::zipDic()
{
    if (dicProvider())
        return dicProvider()();
    // The item's own dictionary instance: the address-book windows look up
    // through another, so the two never share look-up state.
    static LUDic *background = new LUDic;
    return background;
}

QString KTDEAutoCustomerBarcode::barcodeStringForContact(const ContactXMLItem *contact)
{
    // The address alone: the barcode prints no name. No contact or location
    // gives no postcode, and so no barcode.
    KTDEContactFields::Address f = KTDEContactFields::addressFromContact(contact);
    CB::Address a{std::move(f.postCode), std::move(f.line1), std::move(f.line2), std::move(f.line3), f.specialNum};
    return CB::barcodeString(a, zipDic());
}

QSizeF KTDEAutoCustomerBarcode::maxSize() const { return KTDEAutoItemSupport::documentMaxSize(*this); }

void KTDEAutoCustomerBarcode::setBounds(const QRectF &r) { KTDEObject::setBounds(KTDEAutoItemSupport::atLeastMinimum(*this, r)); }

void KTDEAutoCustomerBarcode::setVertical(bool on)
{
    if (on == m_isVertical)
        return;
    const bool old = m_isVertical;
    KTDEItemUndo::registerUndo<KTDEAutoCustomerBarcode>(this, [old](KTDEAutoCustomerBarcode &o) { o.setVertical(old); });
    m_isVertical = on;
    link().didChange();
}

void KTDEAutoCustomerBarcode::setBarCodeWidth(qint64 width)
{
    if (width == m_barCodeWidth)
        return;
    const qint64 old = m_barCodeWidth;
    KTDEItemUndo::registerUndo<KTDEAutoCustomerBarcode>(this, [old](KTDEAutoCustomerBarcode &o) { o.setBarCodeWidth(old); });
    m_barCodeWidth = width;
    link().didChange();
}

void KTDEAutoCustomerBarcode::drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool)
{
    const QRectF b = bounds();
    if (KTDEAutoItemSupport::drawEditingFrame(painter, view, *this))
        return;
    const ContactXMLItem *contact = KTDEAutoItemSupport::contactFor(*this, view);
    const int length = CB::areaLength(m_isVertical ? b.height() : b.width());
    m_barcodeString.clear();
    if (CB::barSizeForAreaLength(length) == 0) {
        // Too short to print: the canvas says so, printed output stays blank.
        if (view && !view->isExportingToJPEG() && !state().isPrinting())
            drawTooShortMark(painter, b, m_isVertical);
        return;
    }
    m_barcodeString = barcodeStringForContact(contact);
    if (m_barcodeString.isEmpty())
        return;
    m_barSize = CB::barSizeForAreaLength(length);
    m_barWeight = CB::barWeightForWidthIndex(m_barCodeWidth, m_barWeight);
    drawBarcodeInRect(painter, b, m_isVertical, m_barcodeString, m_barSize, m_barWeight);
}

void KTDEAutoCustomerBarcode::drawForContact(QPainter &painter, const ContactXMLItem *contact) const
{
    const QRectF b = bounds();
    const double size = CB::barSizeForAreaLength(CB::areaLength(m_isVertical ? b.height() : b.width()));
    if (size == 0)
        return;
    const QString s = barcodeStringForContact(contact);
    if (!s.isEmpty())
        drawBarcodeInRect(painter, b, m_isVertical, s, size, CB::barWeightForWidthIndex(m_barCodeWidth, m_barWeight));
}

void KTDEAutoCustomerBarcode::drawTooShortMark(QPainter &painter, const QRectF &b, bool vertical)
{
    painter.save();
    QPen frame(QColor(200, 0, 0));
    frame.setStyle(Qt::DashLine);
    frame.setWidthF(0.5);
    frame.setCosmetic(true);
    painter.setPen(frame);
    painter.setBrush(QColor(255, 0, 0, 24));
    painter.drawRect(b);
    // The message along the item's length, as large as fits its thickness.
    const QString message = vp::localizedString(QStringLiteral("KTDECustomerBarcodeTooShort"));
    const double length = vertical ? b.height() : b.width(), thickness = vertical ? b.width() : b.height();
    QFont font = painter.font();
    font.setPointSizeF(std::clamp(thickness * 0.5, 2.0, 9.0));
    painter.setFont(font);
    painter.setPen(QColor(200, 0, 0));
    painter.translate(b.center());
    if (vertical)
        painter.rotate(-90);
    painter.drawText(QRectF(-length / 2, -thickness / 2, length, thickness),
                     Qt::AlignCenter | Qt::TextWordWrap, message);
    painter.restore();
}

void KTDEAutoCustomerBarcode::drawBarcodeInRect(QPainter &painter, const QRectF &b, bool vertical,
                                                const QString &barcode, double barSize, double barWeight)
{
    CB::BarGrid grid = CB::barGrid(barcode, {barSize, barWeight});
    if (grid.bars.isEmpty())
        return;
    const double u = grid.unit;
    const double along = vertical ? b.height() : b.width(), across = vertical ? b.width() : b.height();
    const double offset = (along - grid.advance * u) / 2, inset = (across - grid.bars.first().height() * u) / 2;
    // The painter is set to the grid, the bars' corners stay whole numbers:
    // a PDF writes each bar in a few digits instead of four nine-digit ones.
    // A vertical barcode swaps the axes (its bars' tops face the item's left)
    // rather than turning the painter, so the drawing stays axis-aligned.
    QRectF units;
    for (QRectF &r : grid.bars) {
        if (vertical)
            r = QRectF(r.y(), -r.x() - r.width(), r.height(), r.width());
        units |= r;
    }
    const QTransform toItem = vertical ? QTransform(u, 0, 0, u, b.x() + inset, b.bottom() - offset)
                                       : QTransform(u, 0, 0, u, b.x() + offset, b.y() + inset);
    painter.save();
    // Clipped to the item only where a bar would leave it: a clip costs a
    // PDF page a new graphics state and the state set again after it.
    if (!b.contains(toItem.mapRect(units)))
        painter.setClipRect(b, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.setTransform(toItem, true);
    // All bars in one filled drawing: one graphics state instead of one per
    // bar. A PDF run may write them into the page itself, at a fraction of
    // what Qt's engine spends on so many small shapes.
    vp::PageMarksRecorder *marks = vp::PageMarksRecorder::forDevice(painter.device());
    if (!marks || !marks->fillRects(painter, grid.bars.constData(), int(grid.bars.size())))
        painter.drawRects(grid.bars.constData(), int(grid.bars.size()));
    painter.restore();
}

QVariantMap KTDEAutoCustomerBarcode::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    d.insert(QStringLiteral("CustomerBarcodeBarWidth"), m_barCodeWidth);
    d.insert(QStringLiteral("CustomerBarcodeIsVertical"), m_isVertical ? QStringLiteral("YES") : QStringLiteral("NO"));
    return d;
}

void KTDEAutoCustomerBarcode::loadPropertyListRepresentation(const QVariantMap &p)
{
    KTDEObject::loadPropertyListRepresentation(p);
    if (p.contains(QStringLiteral("CustomerBarcodeIsVertical")))
        m_isVertical = KTDEObjectPlist::yes(p.value(QStringLiteral("CustomerBarcodeIsVertical")));
    if (p.contains(QStringLiteral("CustomerBarcodeBarWidth")))
        m_barCodeWidth = p.value(QStringLiteral("CustomerBarcodeBarWidth")).toLongLong();
}

QVariant KTDEAutoCustomerBarcode::valueForKey(const QString &key) const
{
    if (key == QLatin1String("barCodeWidth"))
        return m_barCodeWidth;
    if (key == QLatin1String("isVertical"))
        return m_isVertical;
    return KTDEObject::valueForKey(key);
}

bool KTDEAutoCustomerBarcode::setValueForKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("barCodeWidth")) {
        setBarCodeWidth(value.toLongLong());
        return true;
    }
    if (key == QLatin1String("isVertical")) {
        setVertical(value.toBool());
        return true;
    }
    return KTDEObject::setValueForKey(value, key);
}
