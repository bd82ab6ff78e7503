// The sender placeholder item.
#include "Classes/DesignEditor/Layout/KTDEAutoSender.h"

#include "Classes/DesignEditor/Items/KTDEDrawnTextLayouts.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Layout/KTDEAutoItemSupport.h"
#include "Platform/Graphics/TextLayout.h"

#include <QPainter>

// Draws a text box that stands in for the sender, showing a fixed placeholder rather than real
// sender data. Text and direction change through setters that record undo and report the change,
// while a fixed list of named settings is kept as plain values reachable by key. Drawing resets
// the text to the placeholder, and sizing fills it in when the text is empty, so both measure or
// draw something visible. Archiving stores the text beside the base object's properties.
KTDE_REGISTER_ITEM(KTDEAutoSender)

namespace {

const QString kPlaceholder = QStringLiteral("Sashidashinin");

} // namespace

KTDEAutoSender::KTDEAutoSender() { style().setStrokeDrawable(false); }

// Acts as the gate for valueForKey and setValueForKey: a name in this list is served from
// m_settings, any other goes on to the base class. Matching is exact and case-sensitive, so the
// spellings, odd ones included, must stay as they are. The list is built once, on the first call.
const QStringList &KTDEAutoSender::senderSettingKeys()
{
    static const QStringList keys = {
        QStringLiteral("address1ConvertType"), QStringLiteral("address2ConvertType"),
        QStringLiteral("address3ConvertType"), QStringLiteral("addressConvertHyphen"),
        QStringLiteral("contactConvertHyphen"), QStringLiteral("contactConvertType"),
        QStringLiteral("depertmentArrangement"), QStringLiteral("fontAttributeAddress"),
        QStringLiteral("fontAttributeContact"), QStringLiteral("fontAttributeName"),
        QStringLiteral("fontAttributePostCode"), QStringLiteral("fontSizePostCode"), QStringLiteral("fontSizeAddress"),
        QStringLiteral("fontSizeContact"), QStringLiteral("fontSizeName"), QStringLiteral("isAddress23SizeSmall"),
        QStringLiteral("isDepartmentSizeSmall"), QStringLiteral("isfamilyRelationPrintNextLine"),
        QStringLiteral("isOrganizationNameConvert"), QStringLiteral("isOrganizationSizeSmall"),
        QStringLiteral("isPlexNumberHyphen"), QStringLiteral("isPrefectureDisplay"), QStringLiteral("isPostCodeMark"),
        QStringLiteral("isPostCodePlaced"), QStringLiteral("isPrintfamilyRelation"),
        QStringLiteral("isSingleLinedPostCode"), QStringLiteral("jointNamejoinSize"),
        QStringLiteral("jointNameSingleSize"), QStringLiteral("nameAlignment"),
        QStringLiteral("nameAlignmentOnlyLastName"), QStringLiteral("nameArangement"),
        QStringLiteral("organizationNameThreshold"), QStringLiteral("positionNameArrangement"),
        QStringLiteral("senderLayout1"), QStringLiteral("senderLayout2"), QStringLiteral("isPrintOrganizationLayout1"),
        QStringLiteral("isPrintOrganizationLayout2"), QStringLiteral("addressLine1"), QStringLiteral("addressLine2"),
        QStringLiteral("addressLine3"), QStringLiteral("departmentName"), QStringLiteral("organizationName"),
        QStringLiteral("postCode"), QStringLiteral("senderName"), QStringLiteral("phoneNumber"),
        QStringLiteral("emailAddress"), QStringLiteral("imID"), QStringLiteral("jointNameItem")};
    return keys;
}

std::shared_ptr<KTDEObject> KTDEAutoSender::copy() const
{
    auto c = std::make_shared<KTDEAutoSender>();
    KTDECopyItemBase(*this, *c);
    c->m_contents = m_contents;
    return c;
}

void KTDEAutoSender::setContents(const QString &text)
{
    // Equal text returns early, so no empty undo step or change report arises. Otherwise the undo
    // action calls this setter with the old text.
    if (text == m_contents)
        return;
    const QString old = m_contents;
    KTDEItemUndo::registerUndo<KTDEAutoSender>(this, [old](KTDEAutoSender &o) { o.setContents(old); });
    m_contents = text;
    link().didChange();
}

void KTDEAutoSender::setVertical(bool on)
{
    if (on == m_isVertical)
        return;
    const bool old = m_isVertical;
    KTDEItemUndo::registerUndo<KTDEAutoSender>(this, [old](KTDEAutoSender &o) { o.setVertical(old); });
    m_isVertical = on;
    link().didChange();
}

QSizeF KTDEAutoSender::maxSize() const { return KTDEAutoItemSupport::documentMaxSize(*this); }

// The minimum size is applied here, so it also holds for the rectangle makeNaturalSize passes in.
void KTDEAutoSender::setBounds(const QRectF &r) { KTDEObject::setBounds(KTDEAutoItemSupport::atLeastMinimum(*this, r)); }

QSizeF KTDEAutoSender::requiredSize(double widthLimit) const
{
    return KTDEAutoItemSupport::requiredSizeForText(*this, m_contents, widthLimit);
}

// Keeps the top left corner and fits the size to the text. The placeholder must be filled in
// before measuring, or an empty item would be sized for no text; it is assigned without an undo
// step.
void KTDEAutoSender::makeNaturalSize()
{
    if (m_contents.isEmpty())
        m_contents = kPlaceholder;
    // The width limit is far beyond any real card, so the text is measured practically without
    // wrapping.
    setBounds(QRectF(bounds().topLeft(), requiredSize(1000000)));
}

void KTDEAutoSender::drawInView(QPainter &painter, KTDEDesignViewInterface *view, bool selected)
{
    const QRectF b = bounds();
    if (style().drawsFill() && style().fillColor())
        painter.fillRect(b, style().fillColor()->toQColor());
    // While the editing frame is drawn, the rest is skipped: the text is neither reset nor
    // painted, and only the fill lies beneath.
    if (KTDEAutoItemSupport::drawEditingFrame(painter, view, *this))
        return;
    // Text given through setContents therefore lasts until the first draw that reaches this line;
    // from then on, reading the contents or archiving the item yields the placeholder. Calling
    // setContents here instead would create an undo step from within painting.
    m_contents = kPlaceholder; // no undo, no change report
    // Kept from card to card: a run lays the placeholder out and places its glyphs once.
    vp::TextLayout &L = KTDEDrawnTextLayouts::layoutFor(this, vp::AttributedString(m_contents), b.size(), false);
    KTDEDrawnTextLayouts::draw(this, L, painter, b.topLeft());
    // The base class draws last, so whatever it adds lies over the fill and the text.
    KTDEObject::drawInView(painter, view, selected);
}

QVariantMap KTDEAutoSender::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    d.insert(QStringLiteral("AutoSender"), KTDETextStorage::archivedData(vp::AttributedString(m_contents)));
    return d;
}

// Loading uses setContents, so text that differs from the current one registers undo and reports a
// change. A missing entry, one of another type or one that cannot be decoded keeps the current
// text.
void KTDEAutoSender::loadPropertyListRepresentation(const QVariantMap &p)
{
    KTDEObject::loadPropertyListRepresentation(p);
    if (p.value(QStringLiteral("AutoSender")).typeId() == QMetaType::QByteArray)
        if (auto t = KTDETextStorage::textFromArchivedData(p.value(QStringLiteral("AutoSender")).toByteArray()))
            setContents(t->string());
}

QVariant KTDEAutoSender::valueForKey(const QString &key) const
{
    if (key == QLatin1String("isVertical"))
        return m_isVertical;
    if (key == QLatin1String("contents"))
        return m_contents;
    // A listed setting that was never set gives an invalid QVariant, not a default, and the base
    // class is not asked for it.
    if (senderSettingKeys().contains(key))
        return m_settings.value(key);
    return KTDEObject::valueForKey(key);
}

// Returns true once the key is taken here; otherwise the base class decides.
bool KTDEAutoSender::setValueForKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("isVertical")) {
        setVertical(value.toBool());
        return true;
    }
    if (key == QLatin1String("contents")) {
        setContents(value.toString());
        return true;
    }
    if (senderSettingKeys().contains(key)) {
        // The value is stored as given, without conversion: 2 set for "nameAlignment" reads back
        // as 2, and the string "2" as a string.
        m_settings.insert(key, value);
        return true;
    }
    return KTDEObject::setValueForKey(value, key);
}
