// Keyed-archive coders of rich text, fonts and paragraph styles. The run
// table "NSAttributeInfo" is a sequence of (run length, attribute index)
// pairs, each number written in base 128, low bits first, with the high bit
// of a byte set when more bytes follow.
#include "Platform/Graphics/AttributedString.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/LegacyUnarchiver.h"

#include <cmath>

namespace vp {
namespace {

// These strings are part of the archive format. Reading skips unknown keys, so a changed string
// would silently lose that attribute from archives already written.
const QString kFont = QStringLiteral("NSFont");
const QString kColor = QStringLiteral("NSColor");
const QString kStrokeColor = QStringLiteral("NSStrokeColor");
const QString kKern = QStringLiteral("NSKern");
const QString kParagraph = QStringLiteral("NSParagraphStyle");
const QString kVertical = QStringLiteral("NSVerticalGlyphForm");
const QString kUnderline = QStringLiteral("NSUnderline");
const QString kStrokeWidth = QStringLiteral("NSStrokeWidth");

// The loop tests at its end so that 0 still writes one byte. 300 becomes 0xAC 0x02: the low seven
// bits 0x2C with the high bit set, then 300 >> 7 = 2.
void appendVarint(QByteArray *out, quint64 v)
{
    do {
        quint8 byte = v & 0x7f;
        v >>= 7;
        if (v)
            byte |= 0x80;
        out->append(char(byte));
    } while (v);
}

// False when the input ends inside a number or ten bytes in a row ask for more. *v is written only
// on success, but *pos has moved past the bytes read either way.
bool readVarint(const QByteArray &in, qsizetype *pos, quint64 *v)
{
    quint64 result = 0;
    int shift = 0;
    while (*pos < in.size() && shift < 64) {
        const quint8 byte = quint8(in.at(*pos));
        ++*pos;
        // Widened before the shift, which goes up to 63 and would overrun an int.
        result |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80)) {
            *v = result;
            return true;
        }
        shift += 7;
    }
    return false;
}

// Limits on archived text read from outside: beyond them the archive is
// damaged or hostile rather than a design.
constexpr qsizetype kMaxTextLength = 1 << 20;
constexpr qsizetype kMaxFontNameLength = 512;
constexpr double kMaxFontSize = 10000;
constexpr double kMaxKern = 10000;
constexpr double kMaxLineSpacing = 10000;
// Underline styles combine a style, a pattern and flags in 16 bits; outline
// widths are percentages of the font size.
constexpr double kMaxUnderlineStyle = 0xFFFF;
constexpr double kMaxStrokeWidth = 100;
// The size a font archived with size 0 reads as (the platform's default size).
constexpr double kDefaultFontSize = 12;

// Takes whatever QVariant converts to a double, of either sign, so callers that need a whole or
// non-negative number check that themselves. *out is left alone on failure.
bool finiteWithin(const QVariant &v, double limit, double *out)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // The finite test is needed besides the limit: a NaN compares false with everything and would
    // pass the second test.
    if (!ok || !std::isfinite(d) || std::fabs(d) > limit)
        return false;
    *out = d;
    return true;
}

// The attributes of one archived dictionary. Unknown keys are skipped (other
// programs write attributes this one does not use); known keys must hold the
// right kind of value, else the archive is refused with the reason.
bool readAttributes(const QVariantMap &m, TextAttributes *out, QString *reason)
{
    // Filled here and copied out at the end, so a refusal halfway leaves *out as it was.
    TextAttributes a;
    for (auto it = m.constBegin(); it != m.constEnd(); ++it) {
        const QString &key = it.key();
        const QVariant &v = it.value();
        if (key == kFont) {
            // An invalid value leaves the font unset; a valid value of another type refuses the
            // archive.
            if (v.userType() == qMetaTypeId<Font>()) {
                a.font = v.value<Font>();
            } else if (v.isValid()) {
                *reason = QStringLiteral("NSFont is not a font");
                return false;
            }
        } else if (key == kColor || key == kStrokeColor) {
            if (v.userType() != qMetaTypeId<Color>()) {
                *reason = key + QStringLiteral(" is not a colour");
                return false;
            }
            (key == kColor ? a.foregroundColor : a.strokeColor) = v.value<Color>();
        } else if (key == kKern) {
            double d = 0;
            if (!finiteWithin(v, kMaxKern, &d)) {
                *reason = QStringLiteral("NSKern is not a usable number");
                return false;
            }
            a.kern = d;
        } else if (key == kParagraph) {
            if (v.userType() != qMetaTypeId<ParagraphStyle>()) {
                *reason = QStringLiteral("NSParagraphStyle is not a paragraph style");
                return false;
            }
            a.paragraphStyle = v.value<ParagraphStyle>();
        } else if (key == kVertical) {
            double d = 0;
            // The limit alone would let 0.5 or -1 through; only exactly 0 and 1 are kept.
            if (!finiteWithin(v, 1, &d) || (d != 0 && d != 1)) {
                *reason = QStringLiteral("NSVerticalGlyphForm is neither 0 nor 1");
                return false;
            }
            a.verticalGlyphForm = int(d);
        } else if (key == kUnderline) {
            double d = 0;
            // Must be a whole number from 0 to 65535, so that the cast to int below loses nothing:
            // 1.5 and -1 are refused.
            if (!finiteWithin(v, kMaxUnderlineStyle, &d) || d < 0 || d != std::floor(d)) {
                *reason = QStringLiteral("NSUnderline is not an underline style");
                return false;
            }
            a.underlineStyle = int(d);
        } else if (key == kStrokeWidth) {
            double d = 0;
            // The limit holds for the absolute value, so widths from -100 to 100 pass.
            if (!finiteWithin(v, kMaxStrokeWidth, &d)) {
                *reason = QStringLiteral("NSStrokeWidth is not a usable number");
                return false;
            }
            a.strokeWidth = d;
        }
    }
    *out = a;
    return true;
}

// One run: "NSAttributes" is the dictionary of the whole text and there is no
// "NSAttributeInfo". Several runs: "NSAttributes" lists the distinct
// dictionaries and "NSAttributeInfo" gives (length, index) per run.
bool encodeText(const QVariant &value, KeyedArchiver &a)
{
    const AttributedString s = value.value<AttributedString>();
    a.encodeObject(s.string(), QStringLiteral("NSString"));
    const QList<AttributedString::Run> runs = s.runs();
    // A text without runs still writes a dictionary, an empty one, so NSAttributes is there in
    // either form.
    if (runs.size() <= 1) {
        a.encodeObject(AttributedString::attributeDictionary(runs.isEmpty() ? TextAttributes() : runs.first().attributes),
                       QStringLiteral("NSAttributes"));
        return true;
    }
    QList<TextAttributes> unique;
    QVariantList dictionaries;
    QByteArray info;
    for (const AttributedString::Run &r : runs) {
        // Equal attributes share one dictionary, numbered by first appearance. Runs of 3, 2 and 4
        // characters with attributes A, B, A give the list [A, B] and the bytes 3 0 2 1 4 0.
        qsizetype index = unique.indexOf(r.attributes);
        if (index < 0) {
            index = unique.size();
            unique.append(r.attributes);
            dictionaries.append(AttributedString::attributeDictionary(r.attributes));
        }
        // Length first, then index: decodeText reads the pairs in this order.
        appendVarint(&info, quint64(r.range.length));
        appendVarint(&info, quint64(index));
    }
    a.encodeObject(dictionaries, QStringLiteral("NSAttributes"));
    a.encodeBytes(info, QStringLiteral("NSAttributeInfo"));
    return true;
}

// Records the failure on the unarchiver and returns an invalid value, so that a decoder can refuse
// in a single return statement.
QVariant refuse(KeyedUnarchiver &u, const QString &reason)
{
    u.failWithReason(QStringLiteral("NSAttributedString: ") + reason);
    return {};
}

// Reads the string, then the attribute sets, then the runs that tie them together. The text comes
// first because its length bounds the number of sets and the run lengths.
QVariant decodeText(KeyedUnarchiver &u)
{
    const QVariant str = u.decodeObject(QStringLiteral("NSString"));
    // Asked before the type check, which would otherwise report a failed read as a value of the
    // wrong kind.
    if (u.failed())
        return {};
    if (str.userType() != QMetaType::QString)
        return refuse(u, QStringLiteral("NSString is not a string"));
    const QString text = str.toString();
    // Counted in UTF-16 units; a text of exactly 1048576 still passes.
    if (text.size() > kMaxTextLength)
        return refuse(u, QStringLiteral("the text is too long"));
    const QVariant attrs = u.decodeObject(QStringLiteral("NSAttributes"));
    if (u.failed())
        return {};
    QList<TextAttributes> dictionaries;
    QString reason;
    // A dictionary means one set and a list several; both end up in the same list, so the run
    // table can index either.
    if (attrs.userType() == QMetaType::QVariantMap) {
        TextAttributes a;
        if (!readAttributes(attrs.toMap(), &a, &reason))
            return refuse(u, reason);
        dictionaries.append(a);
    } else if (attrs.userType() == QMetaType::QVariantList) {
        const QVariantList list = attrs.toList();
        // More sets than characters cannot all be in use, and the test comes before any of them is
        // read. The extra one lets an empty text carry a set.
        if (list.size() > text.size() + 1)
            return refuse(u, QStringLiteral("more attribute sets than characters"));
        for (const QVariant &d : list) {
            TextAttributes a;
            if (d.userType() != QMetaType::QVariantMap)
                return refuse(u, QStringLiteral("an attribute set is not a dictionary"));
            if (!readAttributes(d.toMap(), &a, &reason))
                return refuse(u, reason);
            dictionaries.append(a);
        }
    } else if (attrs.isValid()) {
        // Reached by a value of any other type; a missing NSAttributes is invalid, passes and
        // leaves the list empty.
        return refuse(u, QStringLiteral("NSAttributes of the wrong kind"));
    }

    AttributedString out(text);
    if (!u.containsValueForKey(QStringLiteral("NSAttributeInfo"))) {
        // Without a run table one set covers the whole text, and with none the text stays plain;
        // with two or more nothing says where each applies.
        if (dictionaries.size() > 1)
            return refuse(u, QStringLiteral("the attribute runs are missing"));
        if (!dictionaries.isEmpty())
            out.setAttributes(dictionaries.first(), {0, text.size()});
        return QVariant::fromValue(out);
    }
    const QByteArray info = u.decodeBytes(QStringLiteral("NSAttributeInfo"));
    if (u.failed())
        return {};
    qsizetype pos = 0, at = 0;
    while (pos < info.size()) {
        quint64 length = 0, index = 0;
        // The order of these tests matters: the length is read before the index, and both reads
        // must succeed before the values are used. The length is compared with what is left of the
        // text, so a huge one cannot wrap: at 3 of 9 characters, 7 is refused because 7 > 6.
        if (!readVarint(info, &pos, &length) || !readVarint(info, &pos, &index) || index >= quint64(dictionaries.size())
            || length > quint64(text.size() - at))
            return refuse(u, QStringLiteral("malformed NSAttributeInfo"));
        out.setAttributes(dictionaries.at(qsizetype(index)), {at, qsizetype(length)});
        at += qsizetype(length);
    }
    // Runs that go too far were refused in the loop, so this catches a table that ends early,
    // including an empty one for a text that is not empty.
    if (at != text.size())
        return refuse(u, QStringLiteral("the runs do not cover the text"));
    return QVariant::fromValue(out);
}

// Rich text in the older non-keyed archive form: the string as a "@" group,
// then one "iI" group per run (the number of its attribute set, counted from
// 1, and its length in UTF-16 units); a run that starts a new set is followed
// by that set as a "@" dictionary, later runs name it by number. Public
// descriptions agree on this shape; the "iI" types are an assumption. Fonts
// and paragraph styles have no reader in this form yet.
QVariant readLegacyText(LegacyUnarchiver &u)
{
    auto refuseLegacy = [&u](const QString &reason) {
        u.failWithReason(QStringLiteral("NSAttributedString: ") + reason);
        return QVariant();
    };
    const QVariant str = u.decodeObject();
    if (u.failed())
        return {};
    if (str.userType() != QMetaType::QString)
        return refuseLegacy(QStringLiteral("the string is not a string"));
    const QString text = str.toString();
    if (text.size() > kMaxTextLength)
        return refuseLegacy(QStringLiteral("the text is too long"));
    AttributedString out(text);
    QList<TextAttributes> sets;
    qsizetype at = 0;
    // This form has no count of runs; the loop ends when they cover the text, and an empty text
    // reads no run at all.
    while (at < text.size()) {
        const QVariantList run = u.decodeValues("iI");
        if (u.failed())
            return {};
        const qint64 number = run.value(0).toLongLong();
        const qint64 length = run.value(1).toLongLong();
        // A length of 0 is refused because it would not move the loop on. The keyed form can
        // accept one, since its loop advances through the bytes of the table.
        if (length <= 0 || length > text.size() - at)
            return refuseLegacy(QStringLiteral("a run does not fit the text"));
        // Sets must be introduced in order: after two sets, 3 brings a new dictionary, 1 and 2
        // reuse an earlier one, and 4 or 0 is refused.
        if (number == sets.size() + 1) {
            const QVariant dict = u.decodeObject();
            if (u.failed())
                return {};
            TextAttributes a;
            QString reason;
            // An invalid value is let through as an empty set, because toMap gives an empty map
            // for it.
            if (dict.isValid() && dict.userType() != QMetaType::QVariantMap)
                return refuseLegacy(QStringLiteral("an attribute set is not a dictionary"));
            if (!readAttributes(dict.toMap(), &a, &reason))
                return refuseLegacy(reason);
            sets.append(a);
        } else if (number < 1 || number > sets.size()) {
            return refuseLegacy(QStringLiteral("a run names an attribute set not read"));
        }
        // Numbers count from 1 and the list from 0. The checks above leave number between 1 and
        // the size of sets, a set just read included.
        out.setAttributes(sets.at(qsizetype(number - 1)), {at, qsizetype(length)});
        at += qsizetype(length);
    }
    return QVariant::fromValue(out);
}

bool encodeFont(const QVariant &value, KeyedArchiver &a)
{
    const Font f = value.value<Font>();
    a.encodeObject(f.postScriptName(), QStringLiteral("NSName"));
    a.encodeDouble(f.pointSize(), QStringLiteral("NSSize"));
    a.encodeInt64(16, QStringLiteral("NSfFlags"));
    return true;
}

// A font keeps its stored name even when no installed face answers to it:
// designs made where that font was installed name it, and saving them again
// must not lose it. Whether such a font is usable is the caller's question.
QVariant decodeFont(KeyedUnarchiver &u)
{
    const QString name = u.decodeString(QStringLiteral("NSName"));
    const double size = u.decodeDouble(QStringLiteral("NSSize"));
    // One check covers both reads before either value is used.
    if (u.failed())
        return {};
    if (name.size() > kMaxFontNameLength) {
        u.failWithReason(QStringLiteral("NSFont: the name is too long"));
        return {};
    }
    // The finite test is what stops a NaN, for which both comparisons are false. A size of 0
    // passes here and is replaced below.
    if (!std::isfinite(size) || size < 0 || size > kMaxFontSize) {
        u.failWithReason(QStringLiteral("NSFont: the size is out of range"));
        return {};
    }
    return QVariant::fromValue(Font::named(name, size > 0 ? size : kDefaultFontSize));
}

// Writes only what differs from the defaults; decodeParagraph fills in the rest, so the two must
// agree on what a missing key means.
bool encodeParagraph(const QVariant &value, KeyedArchiver &a)
{
    const ParagraphStyle p = value.value<ParagraphStyle>();
    if (p.alignment != TextAlignment::Natural)
        a.encodeInt64(int(p.alignment), QStringLiteral("NSAlignment"));
    if (p.lineSpacing != 0)
        a.encodeDouble(p.lineSpacing, QStringLiteral("NSLineSpacing"));
    return true;
}

// A missing alignment is the natural one, a missing line spacing 0.
QVariant decodeParagraph(KeyedUnarchiver &u)
{
    ParagraphStyle p;
    // 0 is itself an accepted alignment, so the presence of the key, not the number, tells a
    // stored value from a missing one.
    if (u.containsValueForKey(QStringLiteral("NSAlignment"))) {
        const qint64 a = u.decodeInt64(QStringLiteral("NSAlignment"));
        // Checked before the cast, which would turn any number into an enum value without
        // complaint.
        if (a < 0 || a > 4) {
            u.failWithReason(QStringLiteral("NSParagraphStyle: the alignment is out of range"));
            return {};
        }
        p.alignment = TextAlignment(a);
    }
    const double spacing = u.decodeDouble(QStringLiteral("NSLineSpacing"));
    if (u.failed())
        return {};
    if (!std::isfinite(spacing) || std::fabs(spacing) > kMaxLineSpacing) {
        u.failWithReason(QStringLiteral("NSParagraphStyle: the line spacing is out of range"));
        return {};
    }
    p.lineSpacing = spacing;
    return QVariant::fromValue(p);
}

// Registers the coders during static initialisation, without a call from elsewhere. Objects in one
// source file are initialised in the order they are defined, so the key strings above exist by
// then.
const bool registeredAtLoad = [] {
    AttributedString::registerArchiveCoders();
    return true;
}();

} // namespace

// Writes only the attributes that are set, so that a missing key and a stored 0 stay different.
// encodeText archives these maps, and readAttributes takes the same keys back.
QVariantMap AttributedString::attributeDictionary(const TextAttributes &a)
{
    QVariantMap m;
    if (a.font)
        m.insert(kFont, QVariant::fromValue(*a.font));
    if (a.foregroundColor)
        m.insert(kColor, QVariant::fromValue(*a.foregroundColor));
    if (a.strokeColor)
        m.insert(kStrokeColor, QVariant::fromValue(*a.strokeColor));
    // Asks whether a kern is set, not whether it is other than 0: a kern of 0 is written.
    if (a.kern)
        m.insert(kKern, *a.kern);
    if (a.paragraphStyle)
        m.insert(kParagraph, QVariant::fromValue(*a.paragraphStyle));
    if (a.verticalGlyphForm)
        m.insert(kVertical, qint64(*a.verticalGlyphForm));
    if (a.underlineStyle)
        m.insert(kUnderline, qint64(*a.underlineStyle));
    if (a.strokeWidth)
        m.insert(kStrokeWidth, *a.strokeWidth);
    return m;
}

// The lenient counterpart of readAttributes: a font, colour, paragraph style or number that does
// not fit is left unset, and no reason is given.
TextAttributes AttributedString::attributesFromDictionary(const QVariantMap &m)
{
    TextAttributes a;
    const QVariant font = m.value(kFont);
    if (font.userType() == qMetaTypeId<Font>())
        a.font = font.value<Font>();
    const QVariant color = m.value(kColor);
    if (color.userType() == qMetaTypeId<Color>())
        a.foregroundColor = color.value<Color>();
    const QVariant stroke = m.value(kStrokeColor);
    if (stroke.userType() == qMetaTypeId<Color>())
        a.strokeColor = stroke.value<Color>();
    bool ok = false;
    // ok is shared by the number conversions below; each sets it anew before it is tested.
    const double kern = m.value(kKern).toDouble(&ok);
    if (m.contains(kKern) && ok && std::isfinite(kern))
        a.kern = kern;
    const QVariant paragraph = m.value(kParagraph);
    if (paragraph.userType() == qMetaTypeId<ParagraphStyle>())
        a.paragraphStyle = paragraph.value<ParagraphStyle>();
    // Any number other than 0 counts as 1, so a 5 gives 1 here, where readAttributes would refuse
    // it. A value that is not a number gives 0.
    if (m.contains(kVertical))
        a.verticalGlyphForm = m.value(kVertical).toInt() != 0 ? 1 : 0;
    const qint64 underline = m.value(kUnderline).toLongLong(&ok);
    // The range is tested in 64 bits before narrowing: 65536 is dropped instead of being cut down.
    if (m.contains(kUnderline) && ok && underline >= 0 && underline <= qint64(kMaxUnderlineStyle))
        a.underlineStyle = int(underline);
    const double outline = m.value(kStrokeWidth).toDouble(&ok);
    if (m.contains(kStrokeWidth) && ok && std::isfinite(outline) && std::fabs(outline) <= kMaxStrokeWidth)
        a.strokeWidth = outline;
    return a;
}

// Runs at load and again on each direct call.
void AttributedString::registerArchiveCoders()
{
    (void)registeredAtLoad;
    // Attribute dictionaries hold colours, so rich text cannot be archived without their coder.
    Color::registerArchiveCoder();
    // The most derived class comes first, so a tail of the list is the chain of a base class:
    // mid(1) starts at NSMutableAttributedString, mid(2) at NSAttributedString.
    const QStringList textChain{QStringLiteral("NSTextStorage"), QStringLiteral("NSMutableAttributedString"),
                                QStringLiteral("NSAttributedString"), QStringLiteral("NSObject")};
    // Type id 0 and no encoder make this entry and the next for reading only. All three names
    // decode to an AttributedString, which is written as NSTextStorage.
    KeyedArchiver::registerClass({QStringLiteral("NSAttributedString"), textChain.mid(2), 0, nullptr, decodeText});
    KeyedArchiver::registerClass({QStringLiteral("NSMutableAttributedString"), textChain.mid(1), 0, nullptr, decodeText});
    KeyedArchiver::registerClass({QStringLiteral("NSTextStorage"), textChain, qMetaTypeId<AttributedString>(), encodeText, decodeText});
    KeyedArchiver::registerClass({QStringLiteral("NSFont"), {QStringLiteral("NSFont"), QStringLiteral("NSObject")},
                                  qMetaTypeId<Font>(), encodeFont, decodeFont});
    // Also for reading only: paragraph styles are written under the mutable name below, and both
    // names share one decoder.
    KeyedArchiver::registerClass({QStringLiteral("NSParagraphStyle"),
                                  {QStringLiteral("NSParagraphStyle"), QStringLiteral("NSObject")}, 0, nullptr, decodeParagraph});
    KeyedArchiver::registerClass({QStringLiteral("NSMutableParagraphStyle"),
                                  {QStringLiteral("NSMutableParagraphStyle"), QStringLiteral("NSParagraphStyle"),
                                   QStringLiteral("NSObject")},
                                  qMetaTypeId<ParagraphStyle>(), encodeParagraph, decodeParagraph});
    // NSMutableAttributedString and NSTextStorage come to this reader through their chain.
    LegacyUnarchiver::registerClass(QStringLiteral("NSAttributedString"), readLegacyText);
}

} // namespace vp
