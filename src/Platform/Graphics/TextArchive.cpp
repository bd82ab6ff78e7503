// Keyed-archive coders of rich text, fonts and paragraph styles. The run
// table "NSAttributeInfo" is a sequence of (run length, attribute index)
// pairs, each number written in base 128, low bits first, with the high bit
// of a byte set when more bytes follow.
#include "Platform/Graphics/AttributedString.h"

#include "Platform/Foundation/KeyedArchiver.h"

#include <cmath>

namespace vp {
namespace {

const QString kFont = QStringLiteral("NSFont");
const QString kColor = QStringLiteral("NSColor");
const QString kStrokeColor = QStringLiteral("NSStrokeColor");
const QString kKern = QStringLiteral("NSKern");
const QString kParagraph = QStringLiteral("NSParagraphStyle");
const QString kVertical = QStringLiteral("NSVerticalGlyphForm");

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

bool readVarint(const QByteArray &in, qsizetype *pos, quint64 *v)
{
    quint64 result = 0;
    int shift = 0;
    while (*pos < in.size() && shift < 64) {
        const quint8 byte = quint8(in.at(*pos));
        ++*pos;
        result |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80)) {
            *v = result;
            return true;
        }
        shift += 7;
    }
    return false;
}

bool encodeText(const QVariant &value, KeyedArchiver &a)
{
    const AttributedString s = value.value<AttributedString>();
    a.encodeObject(s.string(), QStringLiteral("NSString"));
    const QList<AttributedString::Run> runs = s.runs();
    if (runs.size() <= 1) {
        a.encodeObject(AttributedString::attributeDictionary(runs.isEmpty() ? TextAttributes() : runs.first().attributes),
                       QStringLiteral("NSAttributes"));
        return true;
    }
    QList<TextAttributes> unique;
    QVariantList dictionaries;
    QByteArray info;
    for (const AttributedString::Run &r : runs) {
        qsizetype index = unique.indexOf(r.attributes);
        if (index < 0) {
            index = unique.size();
            unique.append(r.attributes);
            dictionaries.append(AttributedString::attributeDictionary(r.attributes));
        }
        appendVarint(&info, quint64(r.range.length));
        appendVarint(&info, quint64(index));
    }
    a.encodeObject(dictionaries, QStringLiteral("NSAttributes"));
    a.encodeBytes(info, QStringLiteral("NSAttributeInfo"));
    return true;
}

QVariant decodeText(KeyedUnarchiver &u)
{
    const QVariant str = u.decodeObject(QStringLiteral("NSString"));
    if (u.failed())
        return {};
    if (str.isValid() && str.userType() != QMetaType::QString) {
        u.failWithReason(QStringLiteral("NSAttributedString: NSString is not a string"));
        return {};
    }
    const QString text = str.toString();
    const QVariant attrs = u.decodeObject(QStringLiteral("NSAttributes"));
    if (u.failed())
        return {};
    AttributedString out(text);
    if (!u.containsValueForKey(QStringLiteral("NSAttributeInfo"))) {
        if (attrs.userType() == QMetaType::QVariantMap)
            out.setAttributes(AttributedString::attributesFromDictionary(attrs.toMap()), {0, text.size()});
        return QVariant::fromValue(out);
    }
    const QVariantList dictionaries = attrs.toList();
    const QByteArray info = u.decodeBytes(QStringLiteral("NSAttributeInfo"));
    qsizetype pos = 0, at = 0;
    while (pos < info.size()) {
        quint64 length = 0, index = 0;
        if (!readVarint(info, &pos, &length) || !readVarint(info, &pos, &index) || index >= quint64(dictionaries.size())
            || length > quint64(text.size() - at)) {
            u.failWithReason(QStringLiteral("NSAttributedString: malformed NSAttributeInfo"));
            return {};
        }
        out.setAttributes(AttributedString::attributesFromDictionary(dictionaries.at(qsizetype(index)).toMap()),
                          {at, qsizetype(length)});
        at += qsizetype(length);
    }
    if (at != text.size()) {
        u.failWithReason(QStringLiteral("NSAttributedString: the runs do not cover the text"));
        return {};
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

QVariant decodeFont(KeyedUnarchiver &u)
{
    const QString name = u.decodeString(QStringLiteral("NSName"));
    if (u.failed())
        return {};
    double size = u.decodeDouble(QStringLiteral("NSSize"));
    if (!std::isfinite(size) || size < 0)
        size = 0;
    return QVariant::fromValue(Font::named(name, size));
}

bool encodeParagraph(const QVariant &value, KeyedArchiver &a)
{
    const ParagraphStyle p = value.value<ParagraphStyle>();
    if (p.alignment != TextAlignment::Natural)
        a.encodeInt64(int(p.alignment), QStringLiteral("NSAlignment"));
    if (p.lineSpacing != 0)
        a.encodeDouble(p.lineSpacing, QStringLiteral("NSLineSpacing"));
    return true;
}

QVariant decodeParagraph(KeyedUnarchiver &u)
{
    ParagraphStyle p;
    if (u.containsValueForKey(QStringLiteral("NSAlignment"))) {
        const qint64 a = u.decodeInt64(QStringLiteral("NSAlignment"));
        p.alignment = a >= 0 && a <= 4 ? TextAlignment(a) : TextAlignment::Natural;
    }
    const double spacing = u.decodeDouble(QStringLiteral("NSLineSpacing"));
    p.lineSpacing = std::isfinite(spacing) ? spacing : 0;
    return QVariant::fromValue(p);
}

const bool registeredAtLoad = [] {
    AttributedString::registerArchiveCoders();
    return true;
}();

} // namespace

QVariantMap AttributedString::attributeDictionary(const TextAttributes &a)
{
    QVariantMap m;
    if (a.font)
        m.insert(kFont, QVariant::fromValue(*a.font));
    if (a.foregroundColor)
        m.insert(kColor, QVariant::fromValue(*a.foregroundColor));
    if (a.strokeColor)
        m.insert(kStrokeColor, QVariant::fromValue(*a.strokeColor));
    if (a.kern)
        m.insert(kKern, *a.kern);
    if (a.paragraphStyle)
        m.insert(kParagraph, QVariant::fromValue(*a.paragraphStyle));
    if (a.verticalGlyphForm)
        m.insert(kVertical, qint64(*a.verticalGlyphForm));
    return m;
}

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
    const double kern = m.value(kKern).toDouble(&ok);
    if (m.contains(kKern) && ok && std::isfinite(kern))
        a.kern = kern;
    const QVariant paragraph = m.value(kParagraph);
    if (paragraph.userType() == qMetaTypeId<ParagraphStyle>())
        a.paragraphStyle = paragraph.value<ParagraphStyle>();
    if (m.contains(kVertical))
        a.verticalGlyphForm = m.value(kVertical).toInt() != 0 ? 1 : 0;
    return a;
}

void AttributedString::registerArchiveCoders()
{
    (void)registeredAtLoad;
    const QStringList textChain{QStringLiteral("NSTextStorage"), QStringLiteral("NSMutableAttributedString"),
                                QStringLiteral("NSAttributedString"), QStringLiteral("NSObject")};
    KeyedArchiver::registerClass({QStringLiteral("NSAttributedString"), textChain.mid(2), 0, nullptr, decodeText});
    KeyedArchiver::registerClass({QStringLiteral("NSMutableAttributedString"), textChain.mid(1), 0, nullptr, decodeText});
    KeyedArchiver::registerClass({QStringLiteral("NSTextStorage"), textChain, qMetaTypeId<AttributedString>(), encodeText, decodeText});
    KeyedArchiver::registerClass({QStringLiteral("NSFont"), {QStringLiteral("NSFont"), QStringLiteral("NSObject")},
                                  qMetaTypeId<Font>(), encodeFont, decodeFont});
    KeyedArchiver::registerClass({QStringLiteral("NSParagraphStyle"),
                                  {QStringLiteral("NSParagraphStyle"), QStringLiteral("NSObject")}, 0, nullptr, decodeParagraph});
    KeyedArchiver::registerClass({QStringLiteral("NSMutableParagraphStyle"),
                                  {QStringLiteral("NSMutableParagraphStyle"), QStringLiteral("NSParagraphStyle"),
                                   QStringLiteral("NSObject")},
                                  qMetaTypeId<ParagraphStyle>(), encodeParagraph, decodeParagraph});
}

} // namespace vp
