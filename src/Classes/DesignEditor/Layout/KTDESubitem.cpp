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

KTDE_REGISTER_ITEM(KTDESubitem)

namespace {

vp::TextLayout &sharedLayout()
{
    static vp::TextLayout *l = [] {
        auto *t = new vp::TextLayout;
        t->setLineFragmentPadding(0);
        return t;
    }();
    return *l;
}

constexpr double kMinSize = 0.1;

} // namespace

KTDESubitem::KTDESubitem()
    : m_fontName(KTDEFonts::fontWithName(QStringLiteral("MorvekSansL1-M"), 12)
                     ? QStringLiteral("MorvekSansL1-M")
                     : KTDEFonts::systemFontOfSize(12).postScriptName())
{
}

std::shared_ptr<KTDEObject> KTDESubitem::copy() const
{
    auto c = std::make_shared<KTDESubitem>();
    copyBaseTo(*c);
    c->m_contents = m_contents;
    return c;
}

void KTDESubitem::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0021")); }

template <typename T>
void KTDESubitem::setWithUndo(T KTDESubitem::*member, const T &value)
{
    if (this->*member == value)
        return;
    const T old = this->*member;
    KTDEItemUndo::registerUndo<KTDESubitem>(this, [member, old](KTDESubitem &o) { o.setWithUndo(member, old); });
    this->*member = value;
    didChange();
}

template <typename T>
void KTDESubitem::setNotation(T KTDESubitemNotations::*member, const T &value)
{
    if (m_notations.*member == value)
        return;
    const T old = m_notations.*member;
    KTDEItemUndo::registerUndo<KTDESubitem>(this, [member, old](KTDESubitem &o) { o.setNotation(member, old); });
    m_notations.*member = value;
    didChange();
}

void KTDESubitem::setFontName(const QString &name) { setWithUndo(&KTDESubitem::m_fontName, name); }
void KTDESubitem::setFontColor(const vp::Color &color) { setWithUndo(&KTDESubitem::m_fontColor, color); }
void KTDESubitem::setFontSizeType(qint64 type) { setWithUndo(&KTDESubitem::m_fontSizeType, type); }
void KTDESubitem::setFontSize(double size)
{
    if (std::isfinite(size) && size > 0 && size <= 1000)
        setWithUndo(&KTDESubitem::m_fontSize, size);
}
void KTDESubitem::setVertical(bool on) { setWithUndo(&KTDESubitem::m_isVertical, on); }
void KTDESubitem::setTextKern(double kern)
{
    if (std::isfinite(kern))
        setWithUndo(&KTDESubitem::m_kern, std::clamp(kern, -kKernLimit, kKernLimit) + 0.0);
}
void KTDESubitem::setLineSpacing(double spacing)
{
    if (std::isfinite(spacing))
        setWithUndo(&KTDESubitem::m_lineSpacing, std::clamp(spacing, -kLineSpacingLimit, kLineSpacingLimit) + 0.0);
}
void KTDESubitem::setTextAlignment(qint64 alignment)
{
    if (alignment >= 0 && alignment <= 4)
        setWithUndo(&KTDESubitem::m_alignment, alignment);
}
void KTDESubitem::setIsAddSubitemName(bool on) { setWithUndo(&KTDESubitem::m_isAddSubitemName, on); }
void KTDESubitem::setSubitemName(const QString &name) { setWithUndo(&KTDESubitem::m_subitemName, name); }
void KTDESubitem::setAutoHonorific(bool on) { setNotation(&KTDESubitemNotations::isAutoHonorific, on); }
void KTDESubitem::setOnlyCompany(bool on) { setNotation(&KTDESubitemNotations::isOnlyCompany, on); }
void KTDESubitem::setDisableLastLine(bool on) { setNotation(&KTDESubitemNotations::isDisableLastLine, on); }
void KTDESubitem::setOrganizationNameConvert(bool on)
{
    setNotation(&KTDESubitemNotations::isOrganizationNameConvert, on);
}
void KTDESubitem::setNumberConvertType(qint64 t) { setNotation(&KTDESubitemNotations::numberConvertType, t); }
void KTDESubitem::setHyphenConvertType(qint64 t) { setNotation(&KTDESubitemNotations::hyphenConvertType, t); }

KTDESubitemNotations KTDESubitem::notationsWithItemType(qint64 identifier) const
{
    return identifier == 7015 ? KTDESubitemNotations{} : m_notations;
}

void KTDESubitem::setItemTypeNotations(qint64 identifier, const KTDESubitemNotations &notations)
{
    const qint64 oldType = m_subitemType;
    const KTDESubitemNotations oldNotations = m_notations;
    KTDEItemUndo::registerUndo<KTDESubitem>(this, [oldType, oldNotations](KTDESubitem &o) {
        o.setItemTypeNotations(oldType, oldNotations);
    });
    m_subitemType = identifier;
    m_notations = notations;
    didChange();
}

void KTDESubitem::setItemType(qint64 identifier) { setItemTypeNotations(identifier, notationsWithItemType(identifier)); }

QString KTDESubitem::textForContact(const ContactXMLItem *contact) const
{
    KTDESubitemText::Honorifics h;
    KTDEAutoName::honorificDefaults(&h.name, &h.company, &h.jobTitle);
    return KTDESubitemText::compose(m_subitemType, contact, m_notations, h, m_isAddSubitemName, m_subitemName);
}

bool KTDESubitem::createWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view)
{
    const bool ok = KTDEObject::createWithEvent(event, view);
    if (ok && bounds().width() < bounds().height())
        m_isVertical = true;
    return ok;
}

QSizeF KTDESubitem::maxSize() const { return KTDEAutoItemSupport::documentMaxSize(*this); }

void KTDESubitem::setBounds(const QRectF &r) { KTDEObject::setBounds(KTDEAutoItemSupport::atLeastMinimum(*this, r)); }

bool KTDESubitem::isExistUsingFont() const { return KTDEFonts::isInstalledFont(m_fontName); }

bool KTDESubitem::isUsedAvailableFontFamiliesFont() const
{
    const auto f = KTDEFonts::fontWithName(m_fontName, 12);
    return f && KTDEFonts::isContainedAvailableFontFamiliesFont(*f);
}

void KTDESubitem::useSystemFontIfNeed()
{
    if (!isExistUsingFont() || !isUsedAvailableFontFamiliesFont())
        m_fontName = KTDEFonts::systemFontOfSize(12).postScriptName();
}

// ---------------------------------------------------------------- drawing

void KTDESubitem::drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool)
{
    if (KTDEAutoItemSupport::drawEditingFrame(painter, view, *this))
        return;
    const ContactXMLItem *contact = KTDEAutoItemSupport::contactFor(*this, view);
    m_target = textForContact(contact);
    m_picture = photoFor(contact, painter);
    m_drawnFontSize = drawText(painter, m_target, m_picture);
}

void KTDESubitem::drawForContact(QPainter &painter, const ContactXMLItem *contact) const
{
    drawText(painter, textForContact(contact), photoFor(contact, painter));
}

QImage KTDESubitem::photoFor(const ContactXMLItem *contact, const QPainter &painter) const
{
    if (m_subitemType != 7013 || !contact)
        return QImage();
    const QByteArray data = contact->valueForKey(QStringLiteral("picture")).toByteArray();
    if (data.isEmpty())
        return QImage();
    // Decoded no larger than the item covers on the device, within the
    // drawing layer's memory limit; data that is no image gives no photo.
    const QTransform t = painter.deviceTransform();
    const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    const QSizeF onDevice = bounds().size() * std::clamp(scale, 1.0, 64.0);
    vp::ImageReadOptions options;
    options.maxPixelSize = QSize(std::max(1, int(std::ceil(onDevice.width()))), std::max(1, int(std::ceil(onDevice.height()))));
    const vp::Result<QImage> image = vp::ImageIO::readData(data, options);
    return image ? image.value() : QImage();
}

double KTDESubitem::drawText(QPainter &painter, const QString &text, const QImage &picture) const
{
    const QRectF b = bounds();
    if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
        const double f = std::min(b.width() / picture.width(), b.height() / picture.height());
        const QSizeF s(picture.width() * f, picture.height() * f);
        painter.drawImage(QRectF(b.center() - QPointF(s.width() / 2, s.height() / 2), s), picture);
    }
    if (text.isEmpty())
        return 0;
    const bool vertical = m_isVertical;
    // Along the lines and across them.
    const double along = vertical ? b.height() : b.width(), across = vertical ? b.width() : b.height();
    double size = m_fontSizeType == 2 ? along / std::max<qsizetype>(1, text.size()) : m_fontSize;
    size = std::clamp(size, kMinSize, 1000.0);
    vp::Font base = KTDEFonts::fontWithName(m_fontName, 12).value_or(KTDEFonts::systemFontOfSize(12));
    vp::TextLayout &L = sharedLayout();
    L.setOrientation(vertical ? vp::TextOrientation::Vertical : vp::TextOrientation::Horizontal);
    auto apply = [&](double s, bool wrap) {
        vp::TextAttributes a;
        a.font = base.withSize(s);
        a.foregroundColor = m_fontColor;
        if (m_kern != 0)
            a.kern = m_kern;
        vp::ParagraphStyle p;
        p.alignment = m_alignment == 4 ? vp::TextAlignment::Left : vp::TextAlignment(m_alignment);
        p.lineSpacing = m_lineSpacing;
        a.paragraphStyle = p;
        // Shrunk texts are fitted on one line first, so they never need to wrap.
        (void)wrap;
        L.setAttributedString(vp::AttributedString(text, a));
    };
    const bool shrink = m_fontSizeType == 1 || m_fontSizeType == 2;
    // Shrinks by 0.2 points while the measure says too big; stops at the floor.
    auto shrinkWhile = [&](const std::function<bool()> &tooBig) {
        for (int guard = 0; guard < 10000 && tooBig(); ++guard) {
            if (size <= kMinSize) {
                size = kMinSize;
                apply(size, !shrink);
                break;
            }
            size = std::max(kMinSize, size - 0.2);
            apply(size, !shrink);
        }
    };
    apply(size, !shrink);
    if (shrink) {
        L.setContainerSize(QSizeF(vp::TextLayout::LargeContainerExtent, vp::TextLayout::LargeContainerExtent));
        shrinkWhile([&] { return L.usedRect().width() > along - 6; });
        shrinkWhile([&] { return L.usedRect().height() > across - 10; });
    }
    L.setContainerSize(QSizeF(along, across));
    if (shrink) {
        shrinkWhile([&] { return L.usedRect().width() > along - 6; });
        shrinkWhile([&] { return L.usedRect().height() > across - 10; });
        for (int guard = 0; guard < 10000 && L.characterRangeThatFits().length == 0 && size > kMinSize; ++guard) {
            if (size - 0.2 <= kMinSize)
                return size;
            size -= 0.2;
            apply(size, false);
        }
    }
    if (L.characterRangeThatFits().length == 0 || !L.firstLineFits())
        return size;
    painter.save();
    painter.setClipRect(b, Qt::IntersectClip);
    const QSizeF page = L.pageSize();
    L.draw(painter, QPointF(b.center().x() - page.width() / 2, b.center().y() - page.height() / 2));
    painter.restore();
    return size;
}

// ---------------------------------------------------------------- stored form

vp::TextAttributes KTDESubitem::textAttributes() const
{
    vp::TextAttributes a;
    a.font = KTDEFonts::fontWithName(m_fontName, 12).value_or(vp::Font::named(m_fontName, 12));
    a.foregroundColor = m_fontColor;
    a.kern = m_kern;
    vp::ParagraphStyle paragraph;
    paragraph.alignment = vp::TextAlignment(m_alignment);
    paragraph.lineSpacing = m_lineSpacing;
    a.paragraphStyle = paragraph;
    return a;
}

void KTDESubitem::applyTextAttributes(const vp::TextAttributes &a)
{
    if (a.font && !a.font->postScriptName().isEmpty())
        m_fontName = a.font->postScriptName();
    if (a.foregroundColor)
        m_fontColor = *a.foregroundColor;
    // Attributes without kerning or a paragraph style (designs of earlier
    // versions) mean no kerning, flush left and no extra line spacing.
    m_kern = a.kern && std::isfinite(*a.kern) ? std::clamp(*a.kern, -kKernLimit, kKernLimit) : 0.0;
    m_alignment = 0;
    m_lineSpacing = 0;
    if (a.paragraphStyle) {
        const qint64 alignment = qint64(a.paragraphStyle->alignment);
        m_alignment = alignment >= 0 && alignment <= 4 ? alignment : 0;
        if (std::isfinite(a.paragraphStyle->lineSpacing))
            m_lineSpacing = std::clamp(a.paragraphStyle->lineSpacing, -kLineSpacingLimit, kLineSpacingLimit);
    }
}

QVariantMap KTDESubitem::fontAttribute() const
{
    return vp::AttributedString::attributeDictionary(textAttributes());
}

void KTDESubitem::setFontAttribute(const QVariantMap &attributes)
{
    const QVariantMap old = fontAttribute();
    applyTextAttributes(vp::AttributedString::attributesFromDictionary(attributes));
    if (fontAttribute() == old)
        return;
    KTDEItemUndo::registerUndo<KTDESubitem>(this, [old](KTDESubitem &o) { o.setFontAttribute(old); });
    didChange();
}

QVariantMap KTDESubitem::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    const QByteArray text = KTDETextStorage::archivedData(vp::AttributedString(m_contents));
    if (!text.isEmpty())
        d.insert(QStringLiteral("Subitem"), text);
    vp::AttributedString::registerArchiveCoders();
    const QByteArray attr = KTDEObjectPlist::archive(fontAttribute());
    if (!attr.isEmpty())
        d.insert(QStringLiteral("fontAttribute"), attr);
    d.insert(QStringLiteral("fontSize"), m_fontSize);
    d.insert(QStringLiteral("fontSizeType"), m_fontSizeType);
    d.insert(QStringLiteral("hyphenConvertType"), m_notations.hyphenConvertType);
    d.insert(QStringLiteral("numberConvertType"), m_notations.numberConvertType);
    d.insert(QStringLiteral("subitemType"), m_subitemType);
    d.insert(QStringLiteral("isAddSubitemName"), m_isAddSubitemName);
    d.insert(QStringLiteral("isAutoHonorific"), m_notations.isAutoHonorific);
    d.insert(QStringLiteral("isDisableLastLine"), m_notations.isDisableLastLine);
    d.insert(QStringLiteral("isOnlyCompany"), m_notations.isOnlyCompany);
    d.insert(QStringLiteral("isOrganizationNameConvert"), m_notations.isOrganizationNameConvert);
    d.insert(QStringLiteral("_isVertical"), m_isVertical);
    d.insert(QStringLiteral("subitemName"), m_subitemName);
    return d;
}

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
            applyTextAttributes(vp::AttributedString::attributesFromDictionary(v.toMap()));
    }
    auto integer = [&](const char *key, qint64 fallback) {
        const QVariant v = p.value(QString::fromLatin1(key));
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        return v.isValid() && ok ? n : fallback;
    };
    if (auto s = KTDEObjectPlist::finiteNumber(p.value(QStringLiteral("fontSize")), 1000); s && *s > 0)
        m_fontSize = *s;
    m_fontSizeType = integer("fontSizeType", m_fontSizeType);
    m_notations.hyphenConvertType = integer("hyphenConvertType", m_notations.hyphenConvertType);
    m_notations.numberConvertType = integer("numberConvertType", m_notations.numberConvertType);
    m_subitemType = integer("subitemType", m_subitemType);
    m_isAddSubitemName = integer("isAddSubitemName", m_isAddSubitemName) != 0;
    m_notations.isAutoHonorific = integer("isAutoHonorific", m_notations.isAutoHonorific) != 0;
    m_notations.isDisableLastLine = integer("isDisableLastLine", m_notations.isDisableLastLine) != 0;
    m_notations.isOnlyCompany = integer("isOnlyCompany", m_notations.isOnlyCompany) != 0;
    m_notations.isOrganizationNameConvert =
        integer("isOrganizationNameConvert", m_notations.isOrganizationNameConvert) != 0;
    m_isVertical = integer("_isVertical", m_isVertical) != 0;
    if (p.value(QStringLiteral("subitemName")).typeId() == QMetaType::QString)
        m_subitemName = p.value(QStringLiteral("subitemName")).toString();
    didChange();
}

QVariant KTDESubitem::valueForKey(const QString &key) const
{
    const QVariantMap p = propertyListRepresentation();
    if (key == QLatin1String("isVertical"))
        return m_isVertical;
    if (key == QLatin1String("fontSize"))
        return m_fontSize;
    if (key == QLatin1String("fontAttribute"))
        return fontAttribute();
    if (p.contains(key) && key != QLatin1String("Subitem"))
        return p.value(key);
    return KTDEObject::valueForKey(key);
}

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
        setHyphenConvertType(v.toLongLong());
    else if (key == QLatin1String("numberConvertType"))
        setNumberConvertType(v.toLongLong());
    else if (key == QLatin1String("isAddSubitemName"))
        setIsAddSubitemName(v.toBool());
    else if (key == QLatin1String("isAutoHonorific"))
        setAutoHonorific(v.toBool());
    else if (key == QLatin1String("isDisableLastLine"))
        setDisableLastLine(v.toBool());
    else if (key == QLatin1String("isOnlyCompany"))
        setOnlyCompany(v.toBool());
    else if (key == QLatin1String("isOrganizationNameConvert"))
        setOrganizationNameConvert(v.toBool());
    else if (key == QLatin1String("subitemName"))
        setSubitemName(v.toString());
    else if (key == QLatin1String("isVertical") || key == QLatin1String("_isVertical"))
        setVertical(v.toBool());
    else
        return KTDEObject::setValueForKey(v, key);
    return true;
}
