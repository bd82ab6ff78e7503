// The recipient address item.
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"

#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Classes/DesignEditor/Layout/KTDEAutoItemArchive.h"
#include "Classes/DesignEditor/Layout/KTDEContactFields.h"

using namespace KTDEAutoItemArchive;

// Prints a recipient's address of up to three lines through the layout engine, with options for
// number notation, hyphens, prefecture and relative size. The setters here record an undo step,
// store the value and call changed(); valueForKey and setValueForKey reach the same options by
// name. fillEngine translates the options into the engine's own codes for a layout.
// propertyListRepresentation and loadPropertyListRepresentation write and read the stored form,
// and loading assigns the option fields directly, without undo steps.
KTDE_REGISTER_ITEM(KTDEAutoAddress)

namespace {

constexpr const char *kDesignVarnoAddressFunctionNo = "M6-0003";

// Item notation 0-3 to the engine's codes 4, 1, 2, 3; others leave the field.
void mapNotation(qint64 v, qint16 &field)
{
    static const qint16 codes[] = {4, 1, 2, 3};
    if (v >= 0 && v <= 3)
        field = codes[v];
}

// Builds the stored key, so key("FontSize") gives "AutoAddressFontSize". Saved designs are read by
// these names, so changing the prefix or a suffix makes the stored values unfindable.
QString key(const char *suffix) { return QStringLiteral("AutoAddress") + QLatin1String(suffix); }

} // namespace

// The look-up at size 12 only tests whether the preferred font can be found; just the resulting
// name goes to the base class. The creation steps are set in the body because they are handed
// m_isVertical, which does not exist until the base constructor has finished.
KTDEAutoAddress::KTDEAutoAddress()
    : KTDEAutoLayoutItem(KTDELayoutCore::RecipientAddress,
                         KTDEFonts::fontWithName(QStringLiteral("MorvekScriptL1"), 12)
                             ? QStringLiteral("MorvekScriptL1")
                             : KTDEFonts::systemFontOfSize(12).postScriptName(),
                         100)
{
    // A tall box writes vertically.
    setEditing(
        std::make_unique<KTDEItemCreationSteps>(*this, KTDEItemCreationSteps::verticalWhenTall(*this, m_isVertical)));
}

std::shared_ptr<KTDEObject> KTDEAutoAddress::copy() const
{
    // Constructing a new item gives the copy creation steps bound to itself rather than to this
    // item. A field added to the class has to be copied here as well, or duplicates come out with
    // its default.
    auto c = std::make_shared<KTDEAutoAddress>();
    copyAutoLayoutBaseTo(*c);
    c->m_contents = m_contents;
    c->m_isVertical = m_isVertical;
    c->m_distance1 = m_distance1;
    c->m_distance2 = m_distance2;
    std::copy(std::begin(m_convert), std::end(m_convert), std::begin(c->m_convert));
    c->m_hyphenConvertType = m_hyphenConvertType;
    c->m_isPlexNumberHyphen = m_isPlexNumberHyphen;
    c->m_isPrefectureDisplay = m_isPrefectureDisplay;
    c->m_address23Size = m_address23Size;
    return c;
}

void KTDEAutoAddress::calledOperationAPI() const
{
    KTDEUsageReport::send(QString::fromLatin1(kDesignVarnoAddressFunctionNo));
}

// ---------------------------------------------------------------- setters

void KTDEAutoAddress::setConvertType(int line, qint64 v)
{
    // The line must be 0 to 2, as it indexes m_convert directly. Returning on an equal value
    // avoids an undo step that changes nothing.
    if (v == m_convert[line])
        return;
    const qint64 old = m_convert[line];
    // Undo calls the same setter with the old value, which in turn registers the redo. After a
    // change from 0 to 2, undo sets 0 and records 2 for the redo.
    KTDEItemUndo::registerUndo<KTDEAutoAddress>(this, [line, old](KTDEAutoAddress &o) { o.setConvertType(line, old); });
    m_convert[line] = v;
    changed();
}

void KTDEAutoAddress::setHyphenConvertType(qint64 v)
{
    if (v == m_hyphenConvertType)
        return;
    const qint64 old = m_hyphenConvertType;
    KTDEItemUndo::registerUndo<KTDEAutoAddress>(this, [old](KTDEAutoAddress &o) { o.setHyphenConvertType(old); });
    // Uses the same 0 to 3 scale as the address lines, since fillEngine passes it through
    // mapNotation too.
    m_hyphenConvertType = v;
    changed();
}

void KTDEAutoAddress::setPlexNumberHyphen(bool on)
{
    if (on == m_isPlexNumberHyphen)
        return;
    const bool old = m_isPlexNumberHyphen;
    KTDEItemUndo::registerUndo<KTDEAutoAddress>(this, [old](KTDEAutoAddress &o) { o.setPlexNumberHyphen(old); });
    m_isPlexNumberHyphen = on;
    changed();
}

void KTDEAutoAddress::setPrefectureDisplay(bool on)
{
    if (on == m_isPrefectureDisplay)
        return;
    const bool old = m_isPrefectureDisplay;
    KTDEItemUndo::registerUndo<KTDEAutoAddress>(this, [old](KTDEAutoAddress &o) { o.setPrefectureDisplay(old); });
    m_isPrefectureDisplay = on;
    changed();
}

void KTDEAutoAddress::setAddress23Size(qint64 v)
{
    if (v == m_address23Size)
        return;
    const qint64 old = m_address23Size;
    KTDEItemUndo::registerUndo<KTDEAutoAddress>(this, [old](KTDEAutoAddress &o) { o.setAddress23Size(old); });
    m_address23Size = v;
    changed();
}

// ---------------------------------------------------------------- engine

void KTDEAutoAddress::fillEngine(KTDEAutoLayout &engine, AtLayChar &b, const ContactXMLItem *contact) const
{
    const KTDEContactFields f = KTDEContactFields::fromContact(contact);
    AtLayChar::put(b.adrs1, f.addressLine1, AtLayChar::AdrsLength);
    AtLayChar::put(b.adrs2, f.addressLine2, AtLayChar::AdrsLength);
    AtLayChar::put(b.adrs3, f.addressLine3, AtLayChar::AdrsLength);
    // This is a reference into the engine's own parameters, so the assignments below take effect
    // at once, and a field that is not assigned keeps the value the engine already had.
    AtLayParam &p = engine.getLayoutParamBuf();
    engine.setLayoutFont(fontName(), -1);
    // The size is clamped before it is narrowed to 16 bits: 70000 becomes 1000 instead of wrapping
    // to 4464, and 0 becomes 1.
    engine.setLayoutSize(qint16(std::clamp<qint64>(detailFontSize(), 1, 1000)), -1);
    engine.setLayoutColor(fontColor(), -1);
    // Values of 0, 1 and 3 for the three lines reach the engine as 4, 1 and 3.
    mapNotation(m_convert[0], p.mAdrsNumDisp.adrs1Num);
    mapNotation(m_convert[1], p.mAdrsNumDisp.adrs2Num);
    mapNotation(m_convert[2], p.mAdrsNumDisp.adrs3Num);
    mapNotation(m_hyphenConvertType, p.mAdrsNumDisp.adrsHyphen);
    // The engine takes 1 for on and 2 for off in this field and the next, so a plain bool
    // conversion, which gives 0 for off, would send a different code.
    p.mAdrsNumDisp.numHyphen = m_isPlexNumberHyphen ? 1 : 2;
    p.mAdrsNumDisp.prefDisp = m_isPrefectureDisplay ? 1 : 2;
    // Indexed by the item's value: 0 gives 2, 1 gives 1 and 2 gives 3. Other values leave the
    // engine's setting alone.
    static const qint16 sizes[] = {2, 1, 3};
    if (m_address23Size >= 0 && m_address23Size <= 2)
        p.mAdrsNumDisp.adrs23Siz = sizes[m_address23Size];
}

// ---------------------------------------------------------------- stored form

QVariantMap KTDEAutoAddress::propertyListRepresentation() const
{
    // Starts from the form of KTDEObject, not of the direct base class, so the font attribute and
    // size are written below under this item's own keys.
    QVariantMap d = KTDEObject::propertyListRepresentation();
    // The plain contents are wrapped as rich text to fit the archive format. If archiving fails
    // the entry is left out, and loading then keeps the contents the item already has.
    const QByteArray text = KTDETextStorage::archivedData(vp::AttributedString(m_contents));
    if (!text.isEmpty())
        d.insert(key(""), text);
    putArchived(d, key("IsVertical"), m_isVertical);
    putArchived(d, key("FontAttr"), fontAttribute());
    putArchived(d, key("FontSize"), detailFontSize());
    putArchived(d, key("Distance1"), m_distance1);
    putArchived(d, key("Distance2"), m_distance2);
    putArchived(d, key("Address1ConvertType"), m_convert[0]);
    putArchived(d, key("Address2ConvertType"), m_convert[1]);
    putArchived(d, key("Address3ConvertType"), m_convert[2]);
    putArchived(d, key("HyphenConvertType"), m_hyphenConvertType);
    putArchived(d, key("IsPlexNumberHyphen"), m_isPlexNumberHyphen);
    putArchived(d, key("IsPrefectureDisplay"), m_isPrefectureDisplay);
    putArchived(d, key("Address23Size"), m_address23Size);
    return d;
}

void KTDEAutoAddress::loadPropertyListRepresentation(const QVariantMap &p)
{
    KTDEObject::loadPropertyListRepresentation(p);
    // Only the characters of the archive are kept; its fonts and colours are dropped, as this item
    // takes its font from its own settings. An unreadable archive leaves the contents unchanged.
    if (p.value(key("")).typeId() == QMetaType::QByteArray)
        if (auto t = KTDETextStorage::textFromArchivedData(p.value(key("")).toByteArray()))
            m_contents = t->string();
    // Flags are read as integers, with any non-zero number meaning on. Here and below, an entry
    // that yields no value leaves the field as it was.
    if (auto v = archivedInteger(p, key("IsVertical")))
        m_isVertical = *v != 0;
    loadFontAttribute(p, key("FontAttr"));
    if (auto v = archivedInteger(p, key("FontSize")))
        setDetailFontSize(*v);
    if (auto v = archivedDouble(p, key("Distance1")))
        m_distance1 = *v;
    if (auto v = archivedDouble(p, key("Distance2")))
        m_distance2 = *v;
    // Stored notations are taken without a range check. An unexpected value such as 9 survives
    // loading and saving, and mapNotation later ignores it.
    for (int i = 0; i < 3; ++i)
        if (auto v = archivedInteger(p, key(i == 0 ? "Address1ConvertType" : i == 1 ? "Address2ConvertType"
                                                                                     : "Address3ConvertType")))
            m_convert[i] = *v;
    if (auto v = archivedInteger(p, key("HyphenConvertType")))
        m_hyphenConvertType = *v;
    if (auto v = archivedInteger(p, key("IsPlexNumberHyphen")))
        m_isPlexNumberHyphen = *v != 0;
    if (auto v = archivedInteger(p, key("IsPrefectureDisplay")))
        m_isPrefectureDisplay = *v != 0;
    if (auto v = archivedInteger(p, key("Address23Size")))
        m_address23Size = *v;
    // The direct assignments above bypass changed(), so a new layout is requested once, after all
    // fields are in place.
    setNeedsLayout();
}

QVariant KTDEAutoAddress::valueForKey(const QString &k) const
{
    if (k == QLatin1String("isVertical"))
        return m_isVertical;
    if (k == QLatin1String("address1ConvertType"))
        return m_convert[0];
    if (k == QLatin1String("address2ConvertType"))
        return m_convert[1];
    if (k == QLatin1String("address3ConvertType"))
        return m_convert[2];
    if (k == QLatin1String("hyphenConvertType"))
        return m_hyphenConvertType;
    if (k == QLatin1String("isPlexNumberHyphen"))
        return m_isPlexNumberHyphen;
    if (k == QLatin1String("isPrefectureDisplay"))
        return m_isPrefectureDisplay;
    if (k == QLatin1String("address23Size"))
        return m_address23Size;
    if (k == QLatin1String("contents"))
        return m_contents;
    // Names not handled here go to the base class. These names are separate from the stored keys:
    // "address23Size" here is "AutoAddressAddress23Size" in the stored form.
    return KTDEAutoLayoutItem::valueForKey(k);
}

bool KTDEAutoAddress::setValueForKey(const QVariant &v, const QString &k)
{
    // Values go through the setters, so the options changed by name above can be undone like any
    // other edit. A value that cannot be converted to a number reads as 0: the text "abc" for
    // hyphenConvertType stores 0, which fillEngine sends as 4.
    if (k == QLatin1String("isVertical"))
        setVertical(v.toBool());
    else if (k == QLatin1String("address1ConvertType"))
        setAddress1ConvertType(v.toLongLong());
    else if (k == QLatin1String("address2ConvertType"))
        setAddress2ConvertType(v.toLongLong());
    else if (k == QLatin1String("address3ConvertType"))
        setAddress3ConvertType(v.toLongLong());
    else if (k == QLatin1String("hyphenConvertType"))
        setHyphenConvertType(v.toLongLong());
    else if (k == QLatin1String("isPlexNumberHyphen"))
        setPlexNumberHyphen(v.toBool());
    else if (k == QLatin1String("isPrefectureDisplay"))
        setPrefectureDisplay(v.toBool());
    else if (k == QLatin1String("address23Size"))
        setAddress23Size(v.toLongLong());
    else if (k == QLatin1String("contents"))
        setContents(v.toString());
    else
        return KTDEAutoLayoutItem::setValueForKey(v, k);
    // True means the name was handled here, even if the value was equal and nothing changed; for
    // other names the base class answers.
    return true;
}
