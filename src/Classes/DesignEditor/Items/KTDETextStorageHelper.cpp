// Rich text storage with its edit notice and archive form, the shared font
// look-ups of the text items, and the attribute helper over ranges.
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QHash>
#include <QStringList>
#include <cmath>
#include <mutex>

namespace {

// The paragraph style as an archived value (its own type, so that the
// archiver can pick its coder).
struct ArchivedParagraphStyle {
    vp::ParagraphStyle style;
};

} // namespace

Q_DECLARE_METATYPE(ArchivedParagraphStyle)

namespace {

// Limits on archived rich text read from outside.
constexpr qsizetype kMaxTextLength = 1 << 20;
constexpr double kMaxFontSize = 10000;
constexpr double kMaxKern = 10000;
constexpr double kMaxLineSpacing = 10000;
constexpr int kMaxFontNameLength = 512;

const QString kNSFont = QStringLiteral("NSFont");
const QString kNSColor = QStringLiteral("NSColor");
const QString kNSStrokeColor = QStringLiteral("NSStrokeColor");
const QString kNSKern = QStringLiteral("NSKern");
const QString kNSParagraphStyle = QStringLiteral("NSParagraphStyle");
const QString kNSVerticalGlyphForm = QStringLiteral("NSVerticalGlyphForm");

QVariantMap attributesToMap(const vp::TextAttributes &a)
{
    QVariantMap m;
    if (a.font && a.font->isValid())
        m.insert(kNSFont, QVariant::fromValue(*a.font));
    if (a.foregroundColor)
        m.insert(kNSColor, QVariant::fromValue(*a.foregroundColor));
    if (a.strokeColor)
        m.insert(kNSStrokeColor, QVariant::fromValue(*a.strokeColor));
    if (a.kern)
        m.insert(kNSKern, *a.kern);
    if (a.paragraphStyle)
        m.insert(kNSParagraphStyle, QVariant::fromValue(ArchivedParagraphStyle{*a.paragraphStyle}));
    if (a.verticalGlyphForm)
        m.insert(kNSVerticalGlyphForm, qint64(*a.verticalGlyphForm));
    return m;
}

bool finiteWithin(const QVariant &v, double limit, double *out)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > limit)
        return false;
    *out = d;
    return true;
}

// Attributes from an archived dictionary; unknown keys are skipped (other
// programs write attributes the items do not use), known keys must hold the
// right kind of value.
bool attributesFromMap(const QVariantMap &m, vp::TextAttributes *out, QString *reason)
{
    vp::TextAttributes a;
    for (auto it = m.constBegin(); it != m.constEnd(); ++it) {
        const QVariant &v = it.value();
        if (it.key() == kNSFont) {
            if (v.canConvert<vp::Font>()) {
                const vp::Font f = v.value<vp::Font>();
                if (f.isValid())
                    a.font = f;
            } else if (v.isValid()) {
                *reason = QStringLiteral("NSFont is not a font");
                return false;
            }
        } else if (it.key() == kNSColor || it.key() == kNSStrokeColor) {
            if (!v.canConvert<vp::Color>() || v.typeId() != qMetaTypeId<vp::Color>()) {
                *reason = it.key() + QStringLiteral(" is not a colour");
                return false;
            }
            (it.key() == kNSColor ? a.foregroundColor : a.strokeColor) = v.value<vp::Color>();
        } else if (it.key() == kNSKern) {
            double d = 0;
            if (!finiteWithin(v, kMaxKern, &d)) {
                *reason = QStringLiteral("NSKern is not a usable number");
                return false;
            }
            a.kern = d;
        } else if (it.key() == kNSParagraphStyle) {
            if (v.typeId() != qMetaTypeId<ArchivedParagraphStyle>()) {
                *reason = QStringLiteral("NSParagraphStyle is not a paragraph style");
                return false;
            }
            a.paragraphStyle = v.value<ArchivedParagraphStyle>().style;
        } else if (it.key() == kNSVerticalGlyphForm) {
            double d = 0;
            if (!finiteWithin(v, 1, &d) || (d != 0 && d != 1)) {
                *reason = QStringLiteral("NSVerticalGlyphForm is neither 0 nor 1");
                return false;
            }
            a.verticalGlyphForm = int(d);
        }
    }
    *out = a;
    return true;
}

void appendVarint(QByteArray &out, quint64 v)
{
    do {
        quint8 b = v & 0x7f;
        v >>= 7;
        if (v)
            b |= 0x80;
        out.append(char(b));
    } while (v);
}

bool readVarint(const QByteArray &in, qsizetype *pos, quint64 *v)
{
    quint64 r = 0;
    int shift = 0;
    while (*pos < in.size() && shift < 63) {
        const quint8 b = quint8(in.at(*pos));
        ++*pos;
        r |= quint64(b & 0x7f) << shift;
        if (!(b & 0x80)) {
            *v = r;
            return true;
        }
        shift += 7;
    }
    return false;
}

// Rich text: "NSString" the characters, "NSAttributes" the distinct attribute
// dictionaries, "NSAttributeInfo" pairs of (run length, dictionary index) as
// unsigned varints. A single dictionary without the info covers the whole text.
bool encodeAttributedString(const QVariant &value, vp::KeyedArchiver &ar)
{
    const vp::AttributedString s = value.value<vp::AttributedString>();
    ar.encodeObject(s.string(), QStringLiteral("NSString"));
    QVariantList dicts;
    QList<vp::TextAttributes> seen;
    QByteArray info;
    for (const vp::AttributedString::Run &run : s.runs()) {
        qsizetype idx = seen.indexOf(run.attributes);
        if (idx < 0) {
            idx = seen.size();
            seen.append(run.attributes);
            dicts.append(attributesToMap(run.attributes));
        }
        appendVarint(info, quint64(run.range.length));
        appendVarint(info, quint64(idx));
    }
    ar.encodeObject(dicts, QStringLiteral("NSAttributes"));
    ar.encodeBytes(info, QStringLiteral("NSAttributeInfo"));
    return true;
}

QVariant decodeAttributedString(vp::KeyedUnarchiver &un)
{
    const QVariant text = un.decodeObject(QStringLiteral("NSString"));
    if (text.typeId() != QMetaType::QString) {
        un.failWithReason(QStringLiteral("rich text without its characters"));
        return {};
    }
    const QString s = text.toString();
    if (s.size() > kMaxTextLength) {
        un.failWithReason(QStringLiteral("rich text too long"));
        return {};
    }
    const QVariant attrs = un.decodeObject(QStringLiteral("NSAttributes"));
    QList<vp::TextAttributes> dicts;
    QString reason;
    bool singleDictionary = false;
    if (attrs.typeId() == QMetaType::QVariantMap) {
        vp::TextAttributes a;
        if (!attributesFromMap(attrs.toMap(), &a, &reason)) {
            un.failWithReason(reason);
            return {};
        }
        dicts.append(a);
        singleDictionary = true;
    } else if (attrs.typeId() == QMetaType::QVariantList) {
        const QVariantList list = attrs.toList();
        if (list.size() > s.size() + 1) {
            un.failWithReason(QStringLiteral("more attribute sets than characters"));
            return {};
        }
        for (const QVariant &d : list) {
            vp::TextAttributes a;
            if (d.typeId() != QMetaType::QVariantMap || !attributesFromMap(d.toMap(), &a, &reason)) {
                un.failWithReason(reason.isEmpty() ? QStringLiteral("attribute set is not a dictionary") : reason);
                return {};
            }
            dicts.append(a);
        }
    } else if (attrs.isValid()) {
        un.failWithReason(QStringLiteral("attributes of the wrong kind"));
        return {};
    }
    vp::AttributedString out(s);
    if (dicts.isEmpty())
        return QVariant::fromValue(out);
    if (!un.containsValueForKey(QStringLiteral("NSAttributeInfo"))) {
        if (!singleDictionary && dicts.size() != 1) {
            un.failWithReason(QStringLiteral("attribute runs missing"));
            return {};
        }
        out.setAttributes(dicts.first(), {0, s.size()});
        return QVariant::fromValue(out);
    }
    const QByteArray info = un.decodeBytes(QStringLiteral("NSAttributeInfo"));
    qsizetype pos = 0, at = 0;
    while (pos < info.size()) {
        quint64 len = 0, idx = 0;
        if (!readVarint(info, &pos, &len) || !readVarint(info, &pos, &idx) || idx >= quint64(dicts.size()) ||
            len > quint64(s.size() - at)) {
            un.failWithReason(QStringLiteral("attribute runs do not fit the text"));
            return {};
        }
        out.setAttributes(dicts.at(qsizetype(idx)), {at, qsizetype(len)});
        at += qsizetype(len);
    }
    if (at != s.size()) {
        un.failWithReason(QStringLiteral("attribute runs do not cover the text"));
        return {};
    }
    return QVariant::fromValue(out);
}

bool encodeFont(const QVariant &value, vp::KeyedArchiver &ar)
{
    const vp::Font f = value.value<vp::Font>();
    ar.encodeObject(f.postScriptName(), QStringLiteral("NSName"));
    ar.encodeDouble(f.pointSize(), QStringLiteral("NSSize"));
    return true;
}

// A font that is not installed reads as no font: the items then fall back to
// the system font when they check their fonts.
QVariant decodeFont(vp::KeyedUnarchiver &un)
{
    const QString name = un.decodeString(QStringLiteral("NSName"));
    const double size = un.decodeDouble(QStringLiteral("NSSize"));
    if (un.failed())
        return {};
    if (name.size() > kMaxFontNameLength || !std::isfinite(size) || size < 0 || size > kMaxFontSize) {
        un.failWithReason(QStringLiteral("font name or size out of range"));
        return {};
    }
    if (std::optional<vp::Font> f = vp::Font::withName(name, size > 0 ? size : 12))
        return QVariant::fromValue(*f);
    return QVariant::fromValue(vp::Font());
}

bool encodeParagraphStyle(const QVariant &value, vp::KeyedArchiver &ar)
{
    const vp::ParagraphStyle p = value.value<ArchivedParagraphStyle>().style;
    ar.encodeInt64(int(p.alignment), QStringLiteral("NSAlignment"));
    ar.encodeDouble(p.lineSpacing, QStringLiteral("NSLineSpacing"));
    return true;
}

QVariant decodeParagraphStyle(vp::KeyedUnarchiver &un)
{
    const qint64 align = un.decodeInt64(QStringLiteral("NSAlignment"));
    const double spacing = un.decodeDouble(QStringLiteral("NSLineSpacing"));
    if (align < 0 || align > 4 || !std::isfinite(spacing) || std::fabs(spacing) > kMaxLineSpacing) {
        un.failWithReason(QStringLiteral("paragraph style out of range"));
        return {};
    }
    ArchivedParagraphStyle p;
    p.style.alignment = vp::TextAlignment(align);
    p.style.lineSpacing = spacing;
    return QVariant::fromValue(p);
}

const bool codersRegisteredAtLoad = [] {
    KTDETextStorage::registerArchiveCoders();
    return true;
}();

} // namespace

// ---------------------------------------------------------------- storage

KTDETextStorage::KTDETextStorage() { (void)codersRegisteredAtLoad; }
KTDETextStorage::KTDETextStorage(const vp::AttributedString &text) : m_text(text) {}
KTDETextStorage::KTDETextStorage(const QString &plainText) : m_text(plainText) {}
KTDETextStorage::~KTDETextStorage() = default;

void KTDETextStorage::edited()
{
    if (m_editDepth > 0) {
        m_pendingNotice = true;
        return;
    }
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(DidProcessEditingNotification),
                                                             this);
}

void KTDETextStorage::setAttributes(const vp::TextAttributes &attributes, vp::TextRange range)
{
    m_text.setAttributes(attributes, range);
    edited();
}

void KTDETextStorage::replaceCharacters(vp::TextRange range, const QString &text)
{
    m_text.replaceCharacters(range, text);
    edited();
}

void KTDETextStorage::replaceCharacters(vp::TextRange range, const vp::AttributedString &text)
{
    m_text.replaceCharacters(range, text);
    edited();
}

void KTDETextStorage::setAttributedString(const vp::AttributedString &text)
{
    m_text = text;
    edited();
}

void KTDETextStorage::setVerticalGlyphForm(int form, vp::TextRange range)
{
    m_text.setVerticalGlyphForm(form, range);
    edited();
}

void KTDETextStorage::beginEditing() { ++m_editDepth; }

void KTDETextStorage::endEditing()
{
    if (m_editDepth == 0)
        return;
    if (--m_editDepth == 0 && m_pendingNotice) {
        m_pendingNotice = false;
        edited();
    }
}

void KTDETextStorage::registerArchiveCoders()
{
    static std::once_flag once;
    std::call_once(once, registerArchiveCodersNow);
}

void KTDETextStorage::registerArchiveCodersNow()
{
    vp::Color::registerArchiveCoder();
    const QStringList chain = {QStringLiteral("NSMutableAttributedString"), QStringLiteral("NSAttributedString"),
                               QStringLiteral("NSObject")};
    vp::ArchiveClass text;
    text.className = chain.first();
    text.classes = chain;
    text.metaTypeId = qMetaTypeId<vp::AttributedString>();
    text.encode = encodeAttributedString;
    text.decode = decodeAttributedString;
    vp::KeyedArchiver::registerClass(text);
    for (const QString &alias : {QStringLiteral("NSAttributedString"), QStringLiteral("NSTextStorage")}) {
        vp::ArchiveClass a;
        a.className = alias;
        a.classes = alias == QStringLiteral("NSTextStorage") ? QStringList{alias} + chain
                                                             : QStringList{alias, QStringLiteral("NSObject")};
        a.decode = decodeAttributedString;
        vp::KeyedArchiver::registerClass(a);
    }
    vp::ArchiveClass font;
    font.className = QStringLiteral("NSFont");
    font.metaTypeId = qMetaTypeId<vp::Font>();
    font.encode = encodeFont;
    font.decode = decodeFont;
    vp::KeyedArchiver::registerClass(font);
    vp::ArchiveClass para;
    para.className = QStringLiteral("NSMutableParagraphStyle");
    para.classes = {QStringLiteral("NSMutableParagraphStyle"), QStringLiteral("NSParagraphStyle"),
                    QStringLiteral("NSObject")};
    para.metaTypeId = qMetaTypeId<ArchivedParagraphStyle>();
    para.encode = encodeParagraphStyle;
    para.decode = decodeParagraphStyle;
    vp::KeyedArchiver::registerClass(para);
    vp::ArchiveClass paraAlias;
    paraAlias.className = QStringLiteral("NSParagraphStyle");
    paraAlias.decode = decodeParagraphStyle;
    vp::KeyedArchiver::registerClass(paraAlias);
}

QByteArray KTDETextStorage::archivedData(const vp::AttributedString &text)
{
    registerArchiveCoders();
    auto r = vp::KeyedArchiver::archivedData(QVariant::fromValue(text));
    if (!r.ok()) {
        qCritical("Error Occurs During Archiving code=%ld description=%s ", r.error().code(),
                  qPrintable(r.error().localizedDescription()));
        return {};
    }
    return r.value();
}

std::optional<vp::AttributedString> KTDETextStorage::textFromArchivedData(const QByteArray &data, vp::Error *error)
{
    registerArchiveCoders();
    vp::KeyedUnarchiver::Options o;
    o.requiresSecureCoding = false;
    auto r = vp::KeyedUnarchiver::unarchivedObject(data, o);
    if (!r.ok()) {
        // The older non-keyed archive form has no reader here.
        qCritical("Error Occurs During Initializing Unarchiver code=%ld description=%s ", r.error().code(),
                  qPrintable(r.error().localizedDescription()));
        vp::setError(error, r.error());
        return std::nullopt;
    }
    const QVariant v = r.value();
    if (v.typeId() == qMetaTypeId<vp::AttributedString>())
        return v.value<vp::AttributedString>();
    if (v.typeId() == QMetaType::QString) {
        if (v.toString().size() > kMaxTextLength)
            return std::nullopt;
        return vp::AttributedString(v.toString());
    }
    vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::CoderReadCorruptError,
                                  QStringLiteral("The archive does not hold text.")));
    return std::nullopt;
}

// ---------------------------------------------------------------- fonts

vp::Font KTDEFonts::systemFontOfSize(double size) { return vp::Font::systemFont(size); }

std::optional<vp::Font> KTDEFonts::fontWithName(const QString &name, double size)
{
    if (name.isEmpty())
        return std::nullopt;
    return vp::Font::withName(name, size);
}

vp::Font KTDEFonts::fontFromLocalizedFontName(const QString &displayName, double size)
{
    static QHash<QString, vp::FontFace> cache;
    if (displayName.isEmpty())
        return systemFontOfSize(size);
    auto it = cache.constFind(displayName);
    if (it != cache.constEnd())
        return vp::Font::fromFace(*it, size);
    // A mapped or otherwise named font whose display name is the name itself.
    if (std::optional<vp::Font> f = vp::Font::withName(displayName, size); f && f->displayName() == displayName)
        return vp::FontDatabase::isMappedName(displayName) ? *f : vp::Font::fromFace(f->face(), size);
    for (const vp::FontFace &face : vp::FontDatabase::allFaces()) {
        if (face.postScriptName.startsWith(QLatin1Char('.')))
            continue;
        if (face.localizedFullName == displayName || face.fullName == displayName) {
            cache.insert(displayName, face);
            return vp::Font::fromFace(face, size);
        }
    }
    const QList<vp::FontFace> faces = vp::FontDatabase::facesOfFamily(displayName);
    if (!faces.isEmpty())
        return vp::Font::fromFace(faces.first(), size);
    return systemFontOfSize(size);
}

bool KTDEFonts::isInstalledFont(const QString &postScriptName)
{
    return !postScriptName.isEmpty() && vp::FontDatabase::isAvailable(postScriptName);
}

bool KTDEFonts::isContainedAvailableFontFamiliesFont(const vp::Font &font)
{
    if (!font.isValid())
        return false;
    if (vp::FontDatabase::isMappedName(font.postScriptName()))
        return true;
    static const QStringList families = vp::FontDatabase::availableFamilies();
    return families.contains(font.face().family) || families.contains(font.familyName());
}

// ---------------------------------------------------------------- lines

vp::TextRange expandRangeToLines(const KTDETextStorage &storage, qsizetype L, qsizetype N)
{
    const QStringList lines = storage.string().split(QLatin1Char('\n'));
    qsizetype s = 0;
    bool found = false;
    for (const QString &line : lines) {
        if (s + line.size() < L) {
            s += line.size() + 1;
            continue;
        }
        found = true;
        break;
    }
    if (!found)
        s = 0;
    qsizetype t = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        t += lines.at(i).size();
        if (t >= L + N) {
            qsizetype len = t - s;
            if (i != lines.size() - 1 && lines.size() > 1)
                len += 1;
            return {s, len};
        }
        t += 1;
    }
    return {s, 0};
}

// ---------------------------------------------------------------- helper

vp::TextRange KTDETextStorageHelper::wholeRange() const
{
    return m_storage ? m_storage->wholeRange() : vp::TextRange{0, 0};
}

bool KTDETextStorageHelper::isValid() const { return m_storage && m_storage->length() > 0; }

namespace {
int alignmentOf(const vp::TextAttributes &a)
{
    return a.paragraphStyle ? int(a.paragraphStyle->alignment) : 0;
}
} // namespace

bool KTDETextStorageHelper::hasMultiTextAglignmentInRange(vp::TextRange range) const
{
    if (!m_storage)
        return false;
    const qsizetype n = m_storage->length();
    vp::TextRange r = range;
    if (r.location > n)
        r.location = n;
    if (r.length > n - r.location)
        r.length = n - r.location;
    if (r.length <= 0)
        return false;
    const int a = textAlignment(r);
    for (qsizetype i = r.location; i < r.end(); ++i)
        if (alignmentOf(m_storage->attributesAt(i)) != a)
            return true;
    return false;
}

template <typename F>
void KTDETextStorageHelper::applyPerCharacter(vp::TextRange range, F change)
{
    if (!m_storage)
        return;
    const qsizetype n = m_storage->length();
    const qsizetype from = std::clamp<qsizetype>(range.location, 0, n);
    const qsizetype to = std::clamp<qsizetype>(range.end(), from, n);
    m_storage->beginEditing();
    for (qsizetype i = from; i < to; ++i) {
        vp::TextAttributes a = m_storage->attributesAt(i);
        change(a);
        m_storage->setAttributes(a, {i, 1});
    }
    m_storage->endEditing();
}

namespace {
vp::TextRange lineRangeIfEmpty(const KTDETextStorage &s, vp::TextRange r)
{
    return r.length == 0 ? expandRangeToLines(s, r.location, 0) : r;
}

double sizeOf(const vp::TextAttributes &a) { return a.font ? a.font->pointSize() : 12.0; }
} // namespace

void KTDETextStorageHelper::applyFontColor(const vp::Color &color, vp::TextRange range)
{
    if (!m_storage)
        return;
    applyPerCharacter(lineRangeIfEmpty(*m_storage, range), [&](vp::TextAttributes &a) {
        a.foregroundColor = color;
        a.strokeColor = color;
    });
}

void KTDETextStorageHelper::applyFontName(const QString &name, vp::TextRange range)
{
    if (!m_storage)
        return;
    applyPerCharacter(lineRangeIfEmpty(*m_storage, range), [&](vp::TextAttributes &a) {
        const double size = sizeOf(a);
        std::optional<vp::Font> f = KTDEFonts::fontWithName(name, size);
        a.font = f ? *f : KTDEFonts::systemFontOfSize(size);
    });
}

void KTDETextStorageHelper::applyFontSize(double size, vp::TextRange range)
{
    if (!m_storage || !std::isfinite(size) || size <= 0)
        return;
    applyPerCharacter(lineRangeIfEmpty(*m_storage, range), [&](vp::TextAttributes &a) {
        const QString display = a.font ? a.font->displayName() : KTDEFonts::systemFontOfSize(12).displayName();
        a.font = KTDEFonts::fontFromLocalizedFontName(display, size);
    });
}

void KTDETextStorageHelper::applyKern(double kern, vp::TextRange range)
{
    if (!m_storage)
        return;
    applyPerCharacter(lineRangeIfEmpty(*m_storage, range), [&](vp::TextAttributes &a) { a.kern = kern; });
}

void KTDETextStorageHelper::applyLineMargin(double lineSpacing, vp::TextRange range)
{
    if (!m_storage)
        return;
    applyPerCharacter(expandRangeToLines(*m_storage, range.location, range.length), [&](vp::TextAttributes &a) {
        vp::ParagraphStyle p = a.paragraphStyle.value_or(vp::ParagraphStyle());
        p.lineSpacing = lineSpacing;
        a.paragraphStyle = p;
    });
}

void KTDETextStorageHelper::applyTextAlignment(vp::TextAlignment alignment, vp::TextRange range)
{
    if (!m_storage)
        return;
    applyPerCharacter(expandRangeToLines(*m_storage, range.location, range.length), [&](vp::TextAttributes &a) {
        vp::ParagraphStyle p = a.paragraphStyle.value_or(vp::ParagraphStyle());
        p.alignment = alignment;
        a.paragraphStyle = p;
    });
}

void KTDETextStorageHelper::replaceText(const QString &text, vp::TextRange range)
{
    if (!m_storage)
        return;
    const vp::TextAttributes a = m_storage->attributesAt(range.location);
    m_storage->replaceCharacters(range, vp::AttributedString(text, a));
}

void KTDETextStorageHelper::appendText(const QString &text, vp::TextRange range)
{
    if (!m_storage)
        return;
    const vp::TextAttributes a = range.location >= 1 ? m_storage->attributesAt(range.location - 1)
                                                     : vp::TextAttributes();
    m_storage->replaceCharacters(range, vp::AttributedString(text, a));
}

std::optional<vp::Font> KTDETextStorageHelper::fontAt(qsizetype index) const
{
    if (!m_storage || index < 0 || index >= m_storage->length())
        return std::nullopt;
    return m_storage->attributesAt(index).font;
}

vp::Color KTDETextStorageHelper::fontColorAt(qsizetype index, const vp::Color &defaultColor) const
{
    if (!m_storage || index < 0 || index >= m_storage->length())
        return defaultColor;
    return m_storage->attributesAt(index).foregroundColor.value_or(defaultColor);
}

std::optional<vp::Color> KTDETextStorageHelper::fontColor() const
{
    if (!isValid())
        return std::nullopt;
    const vp::Color first = fontColorAt(0, vp::Color::black());
    for (qsizetype i = 1; i < m_storage->length(); ++i)
        if (fontColorAt(i, vp::Color::black()) != first)
            return std::nullopt;
    return first;
}

QString KTDETextStorageHelper::fontNameInRange(vp::TextRange range) const
{
    const std::optional<vp::Font> f = fontAt(range.location);
    if (!f)
        return QString();
    for (qsizetype i = range.location; i < range.end(); ++i) {
        const std::optional<vp::Font> g = fontAt(i);
        if (!g || g->postScriptName() != f->postScriptName())
            return QString();
    }
    return f->postScriptName();
}

std::optional<double> KTDETextStorageHelper::fontSizeInRange(vp::TextRange range) const
{
    const std::optional<vp::Font> f = fontAt(range.location);
    if (!f)
        return std::nullopt;
    for (qsizetype i = range.location; i < range.end(); ++i) {
        const std::optional<vp::Font> g = fontAt(i);
        if (!g || g->pointSize() != f->pointSize())
            return std::nullopt;
    }
    return f->pointSize();
}

std::optional<vp::Font> KTDETextStorageHelper::fontInRange(vp::TextRange range) const
{
    const std::optional<vp::Font> f = fontAt(range.location);
    if (!f)
        return std::nullopt;
    for (qsizetype i = range.location; i < range.end(); ++i) {
        const std::optional<vp::Font> g = fontAt(i);
        if (!g || *g != *f)
            return std::nullopt;
    }
    return f;
}

double KTDETextStorageHelper::prv_kernValue(const KTDETextStorage &s, qsizetype i)
{
    if (i < 0 || i >= s.length())
        return MixedValue;
    return s.attributesAt(i).kern.value_or(0);
}

double KTDETextStorageHelper::prv_lineSpacingValue(const KTDETextStorage &s, qsizetype i)
{
    if (i < 0 || i >= s.length())
        return MixedValue;
    const vp::TextAttributes a = s.attributesAt(i);
    return a.paragraphStyle ? a.paragraphStyle->lineSpacing : 0;
}

namespace {
template <typename V>
double commonValue(const KTDETextStorage *s, vp::TextRange range, V v)
{
    if (!s)
        return KTDETextStorageHelper::MixedValue;
    double c = v(*s, range.location);
    if (range.length == 0)
        return c;
    for (qsizetype i = range.location; i < range.end(); ++i) {
        const double vi = v(*s, i);
        const double r = c == KTDETextStorageHelper::MixedValue ? vi : c;
        if (vi != r)
            return KTDETextStorageHelper::MixedValue;
        c = r;
    }
    return c;
}
} // namespace

double KTDETextStorageHelper::kernInRange(vp::TextRange range) const
{
    return commonValue(m_storage.get(), range, &KTDETextStorageHelper::prv_kernValue);
}

double KTDETextStorageHelper::lineSpacingInRange(vp::TextRange range) const
{
    return commonValue(m_storage.get(), range, &KTDETextStorageHelper::prv_lineSpacingValue);
}

int KTDETextStorageHelper::textAlignment(vp::TextRange range) const
{
    if (!m_storage || range.location < 0 || range.location >= m_storage->length())
        return 0;
    return alignmentOf(m_storage->attributesAt(range.location));
}
