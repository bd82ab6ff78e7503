// Keyed archives of rich text, fonts and paragraph styles.
#include "Platform/Graphics/AttributedString.h"
#include "Platform/Graphics/TextLayout.h"

#include "Platform/Foundation/KeyedArchiver.h"

#include "GraphicsTestSupport.h"

using namespace vp;

namespace {

Result<QVariant> roundTrip(const QVariant &v)
{
    auto data = KeyedArchiver::archivedData(v);
    if (!data)
        return data.error();
    KeyedUnarchiver::Options o;
    o.requiresSecureCoding = false;
    return KeyedUnarchiver::unarchivedObject(data.value(), o);
}

// An archive of one text object with the given fields, written by hand.
QByteArray handMadeText(const QString &text, const QVariantList &attributeDicts, const QByteArray &info)
{
    // objects: 0 $null, 1 text, 2 string, 3 attribute array, 4 text class, 5 unused,
    // 6 dictionary class, 7 array class, 8... the attribute dictionaries
    QVariantList objects{QStringLiteral("$null")};
    QVariantMap obj{{QStringLiteral("$class"), QVariant::fromValue(PlistUID{4})},
                    {QStringLiteral("NSString"), QVariant::fromValue(PlistUID{2})},
                    {QStringLiteral("NSAttributes"), QVariant::fromValue(PlistUID{3})},
                    {QStringLiteral("NSAttributeInfo"), info}};
    QVariantList dictRefs;
    for (int i = 0; i < attributeDicts.size(); ++i)
        dictRefs << QVariant::fromValue(PlistUID{quint64(8 + i)});
    objects << obj << text
            << QVariantMap{{QStringLiteral("$class"), QVariant::fromValue(PlistUID{7})}, {QStringLiteral("NS.objects"), dictRefs}}
            << QVariantMap{{QStringLiteral("$classname"), QStringLiteral("NSMutableAttributedString")},
                           {QStringLiteral("$classes"), QStringList{QStringLiteral("NSMutableAttributedString"),
                                                                    QStringLiteral("NSAttributedString"), QStringLiteral("NSObject")}}}
            << QStringLiteral("unused") << QVariantMap{{QStringLiteral("$classname"), QStringLiteral("NSDictionary")},
                                         {QStringLiteral("$classes"), QStringList{QStringLiteral("NSDictionary"), QStringLiteral("NSObject")}}}
            << QVariantMap{{QStringLiteral("$classname"), QStringLiteral("NSArray")},
                           {QStringLiteral("$classes"), QStringList{QStringLiteral("NSArray"), QStringLiteral("NSObject")}}};
    for (int i = 0; i < attributeDicts.size(); ++i)
        objects << QVariantMap{{QStringLiteral("$class"), QVariant::fromValue(PlistUID{6})},
                               {QStringLiteral("NS.keys"), QVariantList()},
                               {QStringLiteral("NS.objects"), QVariantList()}};
    QVariantMap top{{QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver")},
                    {QStringLiteral("$version"), 100000},
                    {QStringLiteral("$objects"), objects},
                    {QStringLiteral("$top"), QVariantMap{{QStringLiteral("root"), QVariant::fromValue(PlistUID{1})}}}};
    auto data = PropertyList::write(top, PropertyList::Format::Binary);
    EXPECT_TRUE(data.ok());
    return data.ok() ? data.value() : QByteArray();
}

} // namespace

TEST(TextArchive, RichTextRoundTripKeepsEveryAttributeRun)
{
    TextAttributes base;
    base.font = Font::withName(QStringLiteral("HiraMinProN-W3"), 12);
    base.foregroundColor = Color::black();
    base.paragraphStyle = ParagraphStyle{TextAlignment::Center, 4};
    base.verticalGlyphForm = 1;
    AttributedString s(QStringLiteral("謹賀新年\n令和八年元旦"), base);
    s.setFont(Font::withName(QStringLiteral("IPAGothic"), 24).value(), {0, 4});
    s.setForegroundColor(Color::fromCMYK(0, 1, 1, 0), {2, 3});
    s.setKern(1.5, {5, 2});
    ASSERT_GT(s.runs().size(), 3);

    auto back = roundTrip(QVariant::fromValue(s));
    ASSERT_TRUE(back.ok()) << back.error().localizedDescription().toStdString();
    ASSERT_EQ(back.value().userType(), qMetaTypeId<AttributedString>());
    const AttributedString t = back.value().value<AttributedString>();
    EXPECT_EQ(t, s);
    EXPECT_EQ(t.attributesAt(8).font->postScriptName(), QStringLiteral("HiraMinProN-W3"));

    // One run and an empty text.
    for (const AttributedString &plain : {AttributedString(QStringLiteral("abc"), base), AttributedString()}) {
        auto b = roundTrip(QVariant::fromValue(plain));
        ASSERT_TRUE(b.ok());
        EXPECT_EQ(b.value().value<AttributedString>(), plain);
    }
}

TEST(TextArchive, FontsNotInstalledKeepTheirNameAndSize)
{
    const Font missing = Font::named(QStringLiteral("NoSuchFont-W3"), 18);
    EXPECT_FALSE(missing.isValid());
    auto back = roundTrip(QVariant::fromValue(missing));
    ASSERT_TRUE(back.ok());
    const Font f = back.value().value<Font>();
    EXPECT_EQ(f.postScriptName(), QStringLiteral("NoSuchFont-W3"));
    EXPECT_EQ(f.pointSize(), 18);

    // Text in such a font is still laid out, in the default face at its size.
    TextAttributes a;
    a.font = f;
    TextLayout layout;
    layout.setAttributedString(AttributedString(QStringLiteral("あいう"), a));
    EXPECT_EQ(layout.glyphs().size(), 3);
    EXPECT_NEAR(layout.boundingRectForCharacterRange({1, 1}).x(), 5 + 18, 0.5);
}

TEST(TextArchive, MalformedRunTablesAreRefused)
{
    const QVariantList twoDicts{QVariantMap(), QVariantMap()};
    struct Case {
        QByteArray info;
        bool ok;
    } cases[] = {
        {QByteArray("\x02\x00\x03\x01", 4), true},  // 2 + 3 characters
        {QByteArray("\x02\x00\x02\x01", 4), false}, // runs shorter than the text
        {QByteArray("\x02\x00\x04\x01", 4), false}, // runs past the end
        {QByteArray("\x05\x02", 2), false},         // no such dictionary
        {QByteArray("\x85", 1), false},             // truncated number
    };
    for (const Case &c : cases) {
        KeyedUnarchiver::Options o;
        o.requiresSecureCoding = false;
        auto r = KeyedUnarchiver::unarchivedObject(handMadeText(QStringLiteral("abcde"), twoDicts, c.info), o);
        EXPECT_EQ(r.ok(), c.ok) << c.info.toHex().toStdString();
        if (r.ok())
            EXPECT_EQ(r.value().value<AttributedString>().string(), QStringLiteral("abcde"));
        else
            EXPECT_EQ(r.error().code(), CoderReadCorruptError);
    }
}
