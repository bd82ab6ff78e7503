// The single-field item.
#include "Classes/DesignEditor/Layout/KTDESubitem.h"

#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Layout/KTDEAutoItemSupport.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "ContactXMLItem.h"
#include "Platform/Graphics/AttributedString.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/TextLayout.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// Composes one field of a contact as text, with a picture for the item where there is one, and
// draws it in the item's box. Drawing runs textForContact, then photoFor, then drawText, and
// drawItem keeps the results in m_drawn for target() and drawnFontSize(). Interactive edits
// compare, register an undo step, write the member and then call didChange on the link. Loading a
// stored form writes the members directly instead and notifies once at the end. The key-based
// accessors sit on top of both, reading from the stored form and writing through the undoable
// setters.
KTDE_REGISTER_ITEM(KTDESubitem)

namespace {

} // namespace

KTDESubitem::KTDESubitem()
{
    // A tall box writes vertically.
    setEditing(std::make_unique<KTDEItemCreationSteps>(
        *this, KTDEItemCreationSteps::verticalWhenTall(*this, m_style.isVertical)));
    // The call is qualified because this class declares its own style(), which hides the base one
    // and returns the text style instead of the object's stroke settings.
    KTDEObject::style().setStrokeDrawable(false);
    // The font name is looked up before it is kept, so a machine without this font starts with the
    // system font's PostScript name rather than a name that resolves to nothing.
    m_style.fontName = KTDEFonts::fontWithName(QStringLiteral("MorvekSansL1-M"), 12)
                           ? QStringLiteral("MorvekSansL1-M")
                           : KTDEFonts::systemFontOfSize(12).postScriptName();
}

std::shared_ptr<KTDEObject> KTDESubitem::copy() const
{
    auto c = std::make_shared<KTDESubitem>();
    KTDECopyItemBase(*this, *c);
    // Only m_contents is assigned here; everything else the copy takes over has to come through
    // KTDECopyItemBase, so check that path when adding a field.
    c->m_contents = m_contents;
    return c;
}

void KTDESubitem::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0021")); }

// Setting an equal value returns early, leaving neither an undo step nor a change notice. The step
// holds the old value and calls this same function, so running it registers the opposite step:
// going from false to true stores false, and undoing that finds true, stores true and writes
// false.
template <typename T>
void KTDESubitem::setWithUndo(T KTDESubitem::*member, const T &value)
{
    if (this->*member == value)
        return;
    const T old = this->*member;
    KTDEItemUndo::registerUndo<KTDESubitem>(this, [member, old](KTDESubitem &o) { o.setWithUndo(member, old); });
    this->*member = value;
    link().didChange();
}

// Same pattern as setWithUndo, but for a value nested one level down: part picks m_style or
// m_notations and member picks the field inside it. The step captures the two member pointers and
// the old value, and the item arrives as an argument, so nothing in it points into the struct
// being changed.
template <typename S, typename T>
void KTDESubitem::setPartValue(S KTDESubitem::*part, T S::*member, const T &value)
{
    S &values = this->*part;
    if (values.*member == value)
        return;
    const T old = values.*member;
    KTDEItemUndo::registerUndo<KTDESubitem>(this, [part, member, old](KTDESubitem &o) { o.setPartValue(part, member, old); });
    values.*member = value;
    link().didChange();
}

template <typename T>
void KTDESubitem::setNotation(T KTDESubitemNotations::*member, const T &value)
{
    setPartValue(&KTDESubitem::m_notations, member, value);
}

// The template body lives in this source file, so other files can link only against the types
// instantiated here. A notation field of another type needs its own line.
template void KTDESubitem::setNotation<bool>(bool KTDESubitemNotations::*, const bool &);
template void KTDESubitem::setNotation<qint64>(qint64 KTDESubitemNotations::*, const qint64 &);

void KTDESubitem::setFontName(const QString &name) { setPartValue(&KTDESubitem::m_style, &KTDESubitemStyle::fontName, name); }
void KTDESubitem::setFontColor(const vp::Color &color) { setPartValue(&KTDESubitem::m_style, &KTDESubitemStyle::fontColor, color); }
void KTDESubitem::setFontSizeType(qint64 type) { setPartValue(&KTDESubitem::m_style, &KTDESubitemStyle::fontSizeType, type); }
// A size outside the range is ignored, not clamped: 1000 is taken, while 0, 1000.5 or NaN leave
// the current size and add no undo step.
void KTDESubitem::setFontSize(double size)
{
    if (std::isfinite(size) && size > 0 && size <= 1000)
        setPartValue(&KTDESubitem::m_style, &KTDESubitemStyle::fontSize, size);
}
void KTDESubitem::setVertical(bool on) { setPartValue(&KTDESubitem::m_style, &KTDESubitemStyle::isVertical, on); }
void KTDESubitem::setTextKern(double kern)
{
    // NaN has to be stopped here because it never compares equal to itself, so the equality test
    // in setPartValue would treat each call as a change. Finite values beyond the limit are
    // clamped. Adding 0.0 turns a negative zero into a plain zero, which keeps the sign out of the
    // stored value.
    if (std::isfinite(kern))
        setPartValue(&KTDESubitem::m_style, &KTDESubitemStyle::kern,
                     std::clamp(kern, -KTDESubitemStyle::kKernLimit, KTDESubitemStyle::kKernLimit) + 0.0);
}
void KTDESubitem::setLineSpacing(double spacing)
{
    // Handled like the kerning: non-finite input is ignored, the rest is clamped to the limit on
    // either side, and negative zero becomes zero.
    if (std::isfinite(spacing))
        setPartValue(&KTDESubitem::m_style, &KTDESubitemStyle::lineSpacing,
                     std::clamp(spacing, -KTDESubitemStyle::kLineSpacingLimit, KTDESubitemStyle::kLineSpacingLimit) +
                         0.0);
}
void KTDESubitem::setTextAlignment(qint64 alignment)
{
    // Values outside 0 to 4 are dropped, so 5 keeps the present alignment.
    if (alignment >= 0 && alignment <= 4)
        setPartValue(&KTDESubitem::m_style, &KTDESubitemStyle::alignment, alignment);
}
void KTDESubitem::setIsAddSubitemName(bool on) { setWithUndo(&KTDESubitem::m_isAddSubitemName, on); }
void KTDESubitem::setSubitemName(const QString &name) { setWithUndo(&KTDESubitem::m_subitemName, name); }

// Type 7015 starts from default notations, while any other type keeps the current ones. This only
// computes the result; setItemType passes it on to be stored.
KTDESubitemNotations KTDESubitem::notationsWithItemType(qint64 identifier) const
{
    return identifier == 7015 ? KTDESubitemNotations{} : m_notations;
}

// Type and notations change as one undo step, since a type change may also reset the notations.
// Undoing a switch to 7015 therefore brings back the earlier type together with its options. There
// is no equality test, so setting the same values again still registers a step.
void KTDESubitem::setItemTypeNotations(qint64 identifier, const KTDESubitemNotations &notations)
{
    const qint64 oldType = m_subitemType;
    const KTDESubitemNotations oldNotations = m_notations;
    KTDEItemUndo::registerUndo<KTDESubitem>(this, [oldType, oldNotations](KTDESubitem &o) {
        o.setItemTypeNotations(oldType, oldNotations);
    });
    m_subitemType = identifier;
    m_notations = notations;
    link().didChange();
}

void KTDESubitem::setItemType(qint64 identifier) { setItemTypeNotations(identifier, notationsWithItemType(identifier)); }

QString KTDESubitem::textForContact(const ContactXMLItem *contact) const
{
    // The honorific defaults are fetched on each call and not kept in the item, so the composed
    // text follows their current values.
    KTDESubitemText::Honorifics h;
    KTDEAutoName::honorificDefaults(&h.name, &h.company, &h.jobTitle);
    return KTDESubitemText::compose(m_subitemType, contact, m_notations, h, m_isAddSubitemName, m_subitemName);
}

QSizeF KTDESubitem::maxSize() const { return KTDEAutoItemSupport::documentMaxSize(*this); }

void KTDESubitem::setBounds(const QRectF &r) { KTDEObject::setBounds(KTDEAutoItemSupport::atLeastMinimum(*this, r)); }

// The Installed check needs only the name. Any other check must first resolve the font, so a name
// that gives no font fails it.
bool KTDESubitem::passesFontCheck(KTDEFontCheck check) const
{
    if (check == KTDEFontCheck::Installed) {
        return KTDEFonts::isInstalledFont(m_style.fontName);
    }
    const auto f = KTDEFonts::fontWithName(m_style.fontName, 12);
    return f && KTDEFonts::isContainedAvailableFontFamiliesFont(*f);
}

void KTDESubitem::useSystemFontIfNeed()
{
    // Failing either check is enough to replace the font. The name is assigned directly, so the
    // replacement is not an undo step.
    if (!passesFontCheck(KTDEFontCheck::Installed) || !passesFontCheck(KTDEFontCheck::AvailableFamily))
        m_style.fontName = KTDEFonts::systemFontOfSize(12).postScriptName();
}

// ---------------------------------------------------------------- drawing

void KTDESubitem::drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool)
{
    // When the editing frame has been drawn instead, m_drawn keeps the values of the previous
    // drawing.
    if (KTDEAutoItemSupport::drawEditingFrame(painter, view, *this))
        return;
    const ContactXMLItem *contact = KTDEAutoItemSupport::contactFor(*this, view);
    // The text and picture must be set before drawText, which takes both and returns the size it
    // used.
    m_drawn.target = textForContact(contact);
    m_drawn.picture = KTDESubitemDrawing::photoFor(m_subitemType, bounds(), contact, painter);
    m_drawn.fontSize = KTDESubitemDrawing::drawText(painter, bounds(), m_style, m_drawn.target, m_drawn.picture);
}

// Goes through the same steps as drawItem but leaves m_drawn alone, so target() and
// drawnFontSize() still describe the last drawItem.
void KTDESubitem::drawForContact(QPainter &painter, const ContactXMLItem *contact) const
{
    KTDESubitemDrawing::drawText(painter, bounds(), m_style, textForContact(contact),
                                 KTDESubitemDrawing::photoFor(m_subitemType, bounds(), contact, painter));
}

// ---------------------------------------------------------------- stored form

QVariantMap KTDESubitem::fontAttribute() const
{
    return vp::AttributedString::attributeDictionary(m_style.textAttributes());
}

void KTDESubitem::setFontAttribute(const QVariantMap &attributes)
{
    // The old dictionary is taken before applying, and the comparison uses the style's own
    // dictionary afterwards rather than the input. Attributes that leave the style as it was
    // therefore add no undo step.
    const QVariantMap old = fontAttribute();
    m_style.applyTextAttributes(vp::AttributedString::attributesFromDictionary(attributes));
    if (fontAttribute() == old)
        return;
    KTDEItemUndo::registerUndo<KTDESubitem>(this, [old](KTDESubitem &o) { o.setFontAttribute(old); });
    link().didChange();
}

QVariantMap KTDESubitem::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    // m_contents travels only through saving, loading and copying; the drawn text comes from
    // textForContact.
    const QByteArray text = KTDETextStorage::archivedData(vp::AttributedString(m_contents));
    if (!text.isEmpty())
        d.insert(QStringLiteral("Subitem"), text);
    vp::AttributedString::registerArchiveCoders();
    // Stored as archived bytes, whereas valueForKey hands out the dictionary itself.
    const QByteArray attr = KTDEObjectPlist::archive(fontAttribute());
    if (!attr.isEmpty())
        d.insert(QStringLiteral("fontAttribute"), attr);
    d.insert(QStringLiteral("fontSize"), m_style.fontSize);
    d.insert(QStringLiteral("fontSizeType"), m_style.fontSizeType);
    d.insert(QStringLiteral("hyphenConvertType"), m_notations.hyphenConvertType);
    d.insert(QStringLiteral("numberConvertType"), m_notations.numberConvertType);
    d.insert(QStringLiteral("subitemType"), m_subitemType);
    d.insert(QStringLiteral("isAddSubitemName"), m_isAddSubitemName);
    d.insert(QStringLiteral("isAutoHonorific"), m_notations.isAutoHonorific);
    d.insert(QStringLiteral("isDisableLastLine"), m_notations.isDisableLastLine);
    d.insert(QStringLiteral("isOnlyCompany"), m_notations.isOnlyCompany);
    d.insert(QStringLiteral("isOrganizationNameConvert"), m_notations.isOrganizationNameConvert);
    d.insert(QStringLiteral("_isVertical"), m_style.isVertical);
    d.insert(QStringLiteral("subitemName"), m_subitemName);
    return d;
}

// Each key is optional: a missing or unusable entry leaves the member at its present value, which
// for a new item is its default.
void KTDESubitem::loadPropertyListRepresentation(const QVariantMap &p)
{
    KTDEObject::loadPropertyListRepresentation(p);
    if (p.value(QStringLiteral("Subitem")).typeId() == QMetaType::QByteArray)
        if (auto t = KTDETextStorage::textFromArchivedData(p.value(QStringLiteral("Subitem")).toByteArray()))
            m_contents = t->string();
    if (p.value(QStringLiteral("fontAttribute")).typeId() == QMetaType::QByteArray) {
        vp::AttributedString::registerArchiveCoders();
        const QVariant v = KTDEObjectPlist::unarchive(p.value(QStringLiteral("fontAttribute")).toByteArray());
        if (v.typeId() == QMetaType::QVariantMap)
            m_style.applyTextAttributes(vp::AttributedString::attributesFromDictionary(v.toMap()));
    }
    // Gives the stored number, or the fallback if the entry is absent or does not convert. With no
    // "subitemType", a new item stays at 1000; a text such as "12" gives 12. Flags pass through as
    // 0 or 1 and are compared with 0.
    auto integer = [&](const char *key, qint64 fallback) {
        const QVariant v = p.value(QString::fromLatin1(key));
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        return v.isValid() && ok ? n : fallback;
    };
    if (auto s = KTDEObjectPlist::finiteNumber(p.value(QStringLiteral("fontSize")), 1000); s && *s > 0)
        m_style.fontSize = *s;
    m_style.fontSizeType = integer("fontSizeType", m_style.fontSizeType);
    m_notations.hyphenConvertType = integer("hyphenConvertType", m_notations.hyphenConvertType);
    m_notations.numberConvertType = integer("numberConvertType", m_notations.numberConvertType);
    m_subitemType = integer("subitemType", m_subitemType);
    m_isAddSubitemName = integer("isAddSubitemName", m_isAddSubitemName) != 0;
    m_notations.isAutoHonorific = integer("isAutoHonorific", m_notations.isAutoHonorific) != 0;
    m_notations.isDisableLastLine = integer("isDisableLastLine", m_notations.isDisableLastLine) != 0;
    m_notations.isOnlyCompany = integer("isOnlyCompany", m_notations.isOnlyCompany) != 0;
    m_notations.isOrganizationNameConvert =
        integer("isOrganizationNameConvert", m_notations.isOrganizationNameConvert) != 0;
    m_style.isVertical = integer("_isVertical", m_style.isVertical) != 0;
    if (p.value(QStringLiteral("subitemName")).typeId() == QMetaType::QString)
        m_subitemName = p.value(QStringLiteral("subitemName")).toString();
    link().didChange();
}

QVariant KTDESubitem::valueForKey(const QString &key) const
{
    const QVariantMap p = propertyListRepresentation();
    if (key == QLatin1String("isVertical"))
        return m_style.isVertical;
    if (key == QLatin1String("fontSize"))
        return m_style.fontSize;
    // Must come before the general lookup, which would return the archived bytes.
    if (key == QLatin1String("fontAttribute"))
        return fontAttribute();
    // The map starts from the base class's representation, so base keys are answered here too.
    // "Subitem" is left to the base class.
    if (p.contains(key) && key != QLatin1String("Subitem"))
        return p.value(key);
    return KTDEObject::valueForKey(key);
}

// True means that the key was recognized, not that the value changed: "fontSize" with 0 returns
// true and keeps the old size. "fontAttribute" is the exception and returns false for anything but
// a map.
bool KTDESubitem::setValueForKey(const QVariant &v, const QString &key)
{
    if (key == QLatin1String("fontAttribute")) {
        if (v.typeId() != QMetaType::QVariantMap)
            return false;
        setFontAttribute(v.toMap());
    } else if (key == QLatin1String("subitemType"))
        setItemType(v.toLongLong());
    else if (key == QLatin1String("fontSize"))
        setFontSize(v.toDouble());
    else if (key == QLatin1String("fontSizeType"))
        setFontSizeType(v.toLongLong());
    else if (key == QLatin1String("hyphenConvertType"))
        setNotation(&KTDESubitemNotations::hyphenConvertType, qint64(v.toLongLong()));
    else if (key == QLatin1String("numberConvertType"))
        setNotation(&KTDESubitemNotations::numberConvertType, qint64(v.toLongLong()));
    else if (key == QLatin1String("isAddSubitemName"))
        setIsAddSubitemName(v.toBool());
    else if (key == QLatin1String("isAutoHonorific"))
        setNotation(&KTDESubitemNotations::isAutoHonorific, v.toBool());
    else if (key == QLatin1String("isDisableLastLine"))
        setNotation(&KTDESubitemNotations::isDisableLastLine, v.toBool());
    else if (key == QLatin1String("isOnlyCompany"))
        setNotation(&KTDESubitemNotations::isOnlyCompany, v.toBool());
    else if (key == QLatin1String("isOrganizationNameConvert"))
        setNotation(&KTDESubitemNotations::isOrganizationNameConvert, v.toBool());
    else if (key == QLatin1String("subitemName"))
        setSubitemName(v.toString());
    else if (key == QLatin1String("isVertical") || key == QLatin1String("_isVertical"))
        setVertical(v.toBool());
    else
        return KTDEObject::setValueForKey(v, key);
    return true;
}
