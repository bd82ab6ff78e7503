// The recipient and sender postal-code items.
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"

#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Layout/KTDEAutoItemArchive.h"
#include "Classes/DesignEditor/Layout/KTDEAutoItemSupport.h"
#include "Classes/DesignEditor/Layout/KTDEContactFields.h"
#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QPainter>

#include <cmath>

using namespace KTDEAutoItemArchive;

// Prepares and draws postal codes, one item for the addressee and one for the sender, on a shared
// base. For a draw, prepareDraw works out the box grid, strokes it when wanted and gives the
// engine the first box's vertical range, while fillEngine looks up the digits and hands them over
// with font, size, colour and print type through fillZip. The two items differ in the source of
// the digits: the contact's own fields, or a sender record picked by index from the user defaults.
// Each archives its state under its own set of keys.
KTDE_REGISTER_ITEM(KTDEAutoPostalCode)
KTDE_REGISTER_ITEM(KTDEAutoSenderPostalCode)

namespace {

QRectF toRect(const AtRect &r) { return QRectF(r.left, r.top, r.width(), r.height()); }

} // namespace

// ---------------------------------------------------------------- common

KTDEPostalCodeItemBase::KTDEPostalCodeItemBase(qint64 layoutType, qint64 detailFontSize, double d1, double d2,
                                               double d3)
    : KTDEAutoLayoutItem(layoutType, KTDEFonts::systemFontOfSize(12).postScriptName(), detailFontSize),
      m_distance{d1, d2, d3}
{
    // A fill colour colours the digits.
    style().setFillColorTaker([this](const KTDEColorRef &color) {
        // A null colour leaves the digits as they are, so clearing the fill does not reset the
        // font colour.
        if (color)
            setFontColor(*color);
    });
}

// Shared by both copy() methods; a field added to the base class must be added here too, or copies
// will keep the constructor's value.
void KTDEPostalCodeItemBase::copyPostalBaseTo(KTDEPostalCodeItemBase &c) const
{
    copyAutoLayoutBaseTo(c);
    c.m_printType = m_printType;
    std::copy(std::begin(m_distance), std::end(m_distance), std::begin(c.m_distance));
}

void KTDEPostalCodeItemBase::setPostCodePrintType(qint64 type)
{
    // Setting the same type again must not leave an empty undo step.
    if (type == m_printType)
        return;
    const qint64 old = m_printType;
    // The old value is captured before the field changes, and the undo action runs this same
    // setter, so undoing registers the opposite step in turn.
    KTDEItemUndo::registerUndo<KTDEPostalCodeItemBase>(this, [old](KTDEPostalCodeItemBase &o) { o.setPostCodePrintType(old); });
    m_printType = type;
    changed();
}

void KTDEPostalCodeItemBase::drawZipFrame(QPainter &painter, QRectF *bigRect, QRectF *smallRect, bool draw) const
{
    const QRectF b = bounds();
    AtRect boxes[7];
    double thick = 0, thin = 0;
    // The braces follow the order top, left, bottom, right: bounds at (10, 20) sized 100 by 30 go
    // in as {20, 10, 50, 110}. When the engine finds no frame, the function returns with the
    // caller's rectangles untouched.
    if (!autoLayouter().CalcZipFrame({b.top(), b.left(), b.bottom(), b.right()}, boxes, &thick, &thin, nullptr,
                                     nullptr))
        return;
    if (bigRect)
        *bigRect = toRect(boxes[0]);
    // Boxes 0 to 2 are the first group and 3 to 6 the second, so index 4 is the fifth box of the
    // row.
    if (smallRect)
        *smallRect = toRect(boxes[4]);
    if (!draw)
        return;
    painter.save();
    QPen pen(QColor::fromRgbF(1, 0, 0, 1));
    painter.setBrush(Qt::NoBrush);
    pen.setWidthF(thick);
    painter.setPen(pen);
    for (int i = 0; i < 3; ++i)
        painter.drawRect(toRect(boxes[i]));
    // Only the recipient layout gets a hyphen between the groups, drawn at half the height of box
    // 3: a box with top 10 and height 20 puts it at y = 20. Truncating the left end, say 61.7 to
    // 61, starts the line at or just inside the edge of box 2, for a positive coordinate.
    if (autoLayouter().layoutType() == KTDELayoutCore::RecipientZip) {
        pen.setWidthF(1);
        painter.setPen(pen);
        const double y = boxes[3].top + boxes[3].height() / 2;
        painter.drawLine(QPointF(std::trunc(boxes[2].right), y), QPointF(boxes[3].left, y));
    }
    pen.setWidthF(thin);
    painter.setPen(pen);
    for (int i = 3; i < 7; ++i)
        painter.drawRect(toRect(boxes[i]));
    painter.restore();
}

void KTDEPostalCodeItemBase::prepareDraw(QPainter &painter, KTDEDesignViewInterface *view,
                                         KTDEAutoLayout &engine) const
{
    // The red guide boxes are for the screen (and the online-print preview);
    // printed output of print type 0 shows the digits alone.
    const bool onScreen = view && !view->isExportingToJPEG() && !state().isPrinting();
    // The frame is computed even when nothing is stroked, because the engine needs the first box's
    // top and bottom below to place the digits. Do not make the call depend on the draw condition.
    QRectF first;
    drawZipFrame(painter, &first, nullptr,
                 m_printType == 0 && (onScreen || state().exportingToThumnailAndPreviewForNetPrint()));
    engine.correctDrawZipcode(first.top(), first.top() + first.height());
}

// Common last step of both fillEngine methods: the caller supplies the postcode and the part index
// under which font, size and colour are set.
void KTDEPostalCodeItemBase::fillZip(KTDEAutoLayout &engine, AtLayChar &b, const QString &postCode, int part) const
{
    AtLayChar::put(b.zip, postCode, AtLayChar::ZipLength);
    AtLayParam &p = engine.getLayoutParamBuf();
    engine.setLayoutFont(fontName(), part);
    // Clamping comes before the narrowing to qint16, so an archived size of 70000 becomes 1000
    // instead of wrapping round; zero and negative sizes become 1.
    engine.setLayoutSize(qint16(std::clamp<qint64>(detailFontSize(), 1, 1000)), part);
    engine.setLayoutColor(fontColor(), part);
    // The engine's print field counts from one, so types 0, 1 and 2 are passed as 1, 2 and 3. For
    // a type outside that range the field keeps the value the engine already had.
    if (validPrintType(m_printType)) {
        qint16 &field = engine.layoutType() == KTDELayoutCore::RecipientZip ? p.adrsZipPrint : p.sendZipPrint;
        field = qint16(m_printType + 1);
    }
}

// ---------------------------------------------------------------- recipient

KTDEAutoPostalCode::KTDEAutoPostalCode() : KTDEPostalCodeItemBase(KTDELayoutCore::RecipientZip, 90, 1, 1, 2.8) {}

std::shared_ptr<KTDEObject> KTDEAutoPostalCode::copy() const
{
    auto c = std::make_shared<KTDEAutoPostalCode>();
    copyPostalBaseTo(*c);
    return c;
}

void KTDEAutoPostalCode::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0002")); }

// Index must be 0, 1 or 2; it is not checked. The value is written directly, without an undo step
// or a change report.
void KTDEPostalCodeItemBase::setDistance(int index, double mm)
{
    if (std::isfinite(mm))
        m_distance[index] = mm;
}

// The constructor's spacings 1, 1 and 2.8 belong to a row 48.6 mm wide and scale linearly from
// there: a row of 97.2 mm gets 2, 2 and 5.6.
void KTDEAutoPostalCode::computeDistance(const QRectF &rect)
{
    const double w = KTDEUtil::convertMm(rect.width());
    m_distance[0] = w / 48.6;
    m_distance[1] = w / 48.6;
    m_distance[2] = w * 2.8 / 48.6;
}

void KTDEAutoPostalCode::setBounds(const QRectF &r)
{
    // The spacings are updated first, so anything the base class does on a bounds change already
    // sees the new values. They follow the rectangle passed in, not one read back afterwards.
    computeDistance(r);
    KTDEPostalCodeItemBase::setBounds(r);
}

void KTDEAutoPostalCode::fillEngine(KTDEAutoLayout &engine, AtLayChar &buffer, const ContactXMLItem *contact) const
{
    fillZip(engine, buffer, KTDEContactFields::fromContact(contact).postCode, -1);
}

QVariantMap KTDEAutoPostalCode::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    putArchived(d, QStringLiteral("AutoPostalCodeFontAttr"), fontAttribute());
    putArchived(d, QStringLiteral("AutoPostalCodeFontSize"), detailFontSize());
    putArchived(d, QStringLiteral("AutoPostalCodeDistance1"), m_distance[0]);
    putArchived(d, QStringLiteral("AutoPostalCodeDistance2"), m_distance[1]);
    putArchived(d, QStringLiteral("AutoPostalCodeDistance3"), m_distance[2]);
    putArchived(d, QStringLiteral("AutoPostalCodePrintType"), m_printType);
    return d;
}

// A key that is absent leaves the current value in place. The stored spacings are read after the
// base class load, so they take precedence over spacings derived from a bounds change during that
// load.
void KTDEAutoPostalCode::loadPropertyListRepresentation(const QVariantMap &p)
{
    KTDEObject::loadPropertyListRepresentation(p);
    loadFontAttribute(p, QStringLiteral("AutoPostalCodeFontAttr"));
    if (auto v = archivedInteger(p, QStringLiteral("AutoPostalCodeFontSize")))
        setDetailFontSize(*v);
    const char *keys[] = {"AutoPostalCodeDistance1", "AutoPostalCodeDistance2", "AutoPostalCodeDistance3"};
    for (int i = 0; i < 3; ++i)
        if (auto v = archivedDouble(p, QString::fromLatin1(keys[i])))
            m_distance[i] = *v;
    if (auto v = archivedInteger(p, QStringLiteral("AutoPostalCodePrintType")))
        m_printType = *v;
    // Print type and spacings were assigned directly, bypassing the setters, so the layout has to
    // be invalidated by hand.
    setNeedsLayout();
}

// ---------------------------------------------------------------- sender

KTDEAutoSenderPostalCode::KTDEAutoSenderPostalCode()
    : KTDEPostalCodeItemBase(KTDELayoutCore::SenderZip, 100, 0, 0, 8)
{
    setEditing(std::make_unique<KTDESenderItemEditing>(*this));
    initSenderID();
    // The digits come from sender records in the user defaults, which can change without any
    // setter of this item being called; the notification is what makes the item lay out again.
    m_settingObserver = vp::ScopedObserver(QStringLiteral("KTCMSettingDidChange"), nullptr,
                                           [this](const vp::Notification &) {
                                               setNeedsLayout();
                                               link().didChange();
                                           });
}

std::shared_ptr<KTDEObject> KTDEAutoSenderPostalCode::copy() const
{
    auto c = std::make_shared<KTDEAutoSenderPostalCode>();
    copyPostalBaseTo(*c);
    // The constructor has just given the copy the default sender, so the ID is overwritten here,
    // directly and without an undo step. The settings observer is not copied, since the
    // constructor registers one bound to the new object.
    c->m_contents = m_contents;
    c->m_senderID = m_senderID;
    return c;
}

void KTDEAutoSenderPostalCode::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0006")); }

void KTDEAutoSenderPostalCode::initSenderID()
{
    m_senderID = vp::UserDefaults::standard().integerForKey(QStringLiteral("KTDefaultSender"));
}

// Joining a document replaces the item's sender with the document's. This goes through
// setTargetSenderID, so a differing ID registers undo and reports a change; a null document leaves
// the ID alone.
void KTDEAutoSenderPostalCode::setDocument(KTDEDocument *document)
{
    KTDEPostalCodeItemBase::setDocument(document);
    if (document)
        setSenderID(document->sender().senderID());
}

void KTDEAutoSenderPostalCode::setTargetSenderID(qint64 id)
{
    if (id == m_senderID)
        return;
    const qint64 old = m_senderID;
    KTDEItemUndo::registerUndo<KTDEAutoSenderPostalCode>(this, [old](KTDEAutoSenderPostalCode &o) { o.setTargetSenderID(old); });
    m_senderID = id;
    changed();
}

// With three stored senders and a default of 1, index 5 falls back to the second record; if the
// default were 7, the result would be an empty map, and so an empty postcode.
QVariantMap KTDEAutoSenderPostalCode::storedSender(qint64 index)
{
    const vp::UserDefaults &defaults = vp::UserDefaults::standard();
    const QVariantList senders = defaults.arrayForKey(QStringLiteral("KTSenders"));
    if (index < 0 || index >= senders.size())
        index = defaults.integerForKey(QStringLiteral("KTDefaultSender"));
    if (index < 0 || index >= senders.size())
        return {};
    return senders.at(index).toMap();
}

QString KTDEAutoSenderPostalCode::senderPostCodeForContact(const ContactXMLItem *contact) const
{
    qint64 index = m_senderID;
    // The contact's own sender number takes precedence over the item's. It is an index into the
    // stored senders, and text that is not a number converts to 0, the first record.
    if (contact && contact->hasIndivisualSender())
        index = contact->senderNumber().toLongLong();
    return KTDELayoutText::stripSeparators(storedSender(index).value(QStringLiteral("PostCode")).toString());
}

QVariant KTDEAutoSenderPostalCode::contactLayoutInputs(const ContactXMLItem *contact) const
{
    // Uses the same lookup as fillEngine, so the value reported here is the one laid out; change
    // the two together.
    return senderPostCodeForContact(contact);
}

void KTDEAutoSenderPostalCode::fillEngine(KTDEAutoLayout &engine, AtLayChar &buffer, const ContactXMLItem *contact) const
{
    fillZip(engine, buffer, senderPostCodeForContact(contact), 0);
}

QVariantMap KTDEAutoSenderPostalCode::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    // This text takes no part in the printed digits, which senderPostCodeForContact looks up; it
    // is only carried through archive and copy. An empty archive is left out of the map.
    const QByteArray text = KTDETextStorage::archivedData(vp::AttributedString(m_contents));
    if (!text.isEmpty())
        d.insert(QStringLiteral("AutoSenderPostalCode"), text);
    putArchived(d, QStringLiteral("AutoSenderPostalCodeSenderID"), m_senderID);
    putArchived(d, QStringLiteral("AutoSenderPostalCodeFontAttr"), fontAttribute());
    putArchived(d, QStringLiteral("AutoSenderPostalCodeDetailFontSize"), detailFontSize());
    putArchived(d, QStringLiteral("AutoSenderPostalCodePrintType"), m_printType);
    putArchived(d, QStringLiteral("AutoSenderPostalCodeDistance1"), m_distance[0]);
    putArchived(d, QStringLiteral("AutoSenderPostalCodeDistance2"), m_distance[1]);
    putArchived(d, QStringLiteral("AutoSenderPostalCodeDistance3"), m_distance[2]);
    return d;
}

void KTDEAutoSenderPostalCode::loadPropertyListRepresentation(const QVariantMap &p)
{
    KTDEObject::loadPropertyListRepresentation(p);
    // The type is checked before decoding, and data that cannot be decoded leaves the current text
    // unchanged.
    if (p.value(QStringLiteral("AutoSenderPostalCode")).typeId() == QMetaType::QByteArray)
        if (auto t = KTDETextStorage::textFromArchivedData(p.value(QStringLiteral("AutoSenderPostalCode")).toByteArray()))
            m_contents = t->string();
    // Assigned directly, so loading an archive does not register an undo step for the sender ID.
    if (auto v = archivedInteger(p, QStringLiteral("AutoSenderPostalCodeSenderID")))
        m_senderID = *v;
    loadFontAttribute(p, QStringLiteral("AutoSenderPostalCodeFontAttr"));
    if (auto v = archivedInteger(p, QStringLiteral("AutoSenderPostalCodeDetailFontSize")))
        setDetailFontSize(*v);
    if (auto v = archivedInteger(p, QStringLiteral("AutoSenderPostalCodePrintType")))
        m_printType = *v;
    const char *keys[] = {"AutoSenderPostalCodeDistance1", "AutoSenderPostalCodeDistance2",
                          "AutoSenderPostalCodeDistance3"};
    for (int i = 0; i < 3; ++i)
        if (auto v = archivedDouble(p, QString::fromLatin1(keys[i])))
            m_distance[i] = *v;
    setNeedsLayout();
}
