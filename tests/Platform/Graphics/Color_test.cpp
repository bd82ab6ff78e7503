// Colour values, their conversions and their keyed-archive form.
#include "Platform/Graphics/Color.h"

#include "Platform/Foundation/KeyedArchiver.h"

#include <gtest/gtest.h>

using vp::Color;

namespace {

// Limits decoding to the one class name NSColor. Both tests that unarchive a colour pass these
// options.
vp::KeyedUnarchiver::Options colorOptions()
{
    vp::KeyedUnarchiver::Options o;
    o.allowedClasses = {QStringLiteral("NSColor")};
    return o;
}

// The archived object of a colour, as the property list holds it.
QVariantMap archivedColorObject(const Color &c)
{
    // Archives the colour under the key root, then searches the finished $objects list for its
    // entry.
    vp::KeyedArchiver a;
    a.encodeObject(QVariant::fromValue(c), QStringLiteral("root"));
    auto plist = a.finishedPropertyList();
    EXPECT_TRUE(plist.ok());
    const QVariantList objects = plist.value().toMap().value(QStringLiteral("$objects")).toList();
    for (const QVariant &o : objects) {
        const QVariantMap m = o.toMap();
        // The entry is found by its NSColorSpace key, not by position. Other entries, such as the
        // $null string, which toMap() turns into an empty map, lack the key and are passed over.
        if (m.contains(QStringLiteral("NSColorSpace")))
            return m;
    }
    // With an empty map the callers' look-ups give 0 and empty bytes, so their comparisons fail
    // instead of crashing.
    return {};
}

} // namespace

TEST(Color, ConvertsBetweenSpacesAndQColor)
{
    // The r, g and b fields hold the expected RGB reading of a colour made in any space. For CMYK
    // 0, 1, 1, 0 red is (1 - 0) * (1 - 0) = 1, while green and blue are (1 - 1) * (1 - 0) = 0.
    struct Case {
        Color color;
        double r, g, b;
    } cases[] = {
        {Color::fromRGB(1, 0.5, 0), 1, 0.5, 0},
        {Color::fromGray(0.25), 0.25, 0.25, 0.25},
        {Color::fromCMYK(0, 1, 1, 0), 1, 0, 0},
        {Color::fromCMYK(0, 0, 0, 1), 0, 0, 0},
        {Color::fromRGB255(39, 155, 237), 39 / 255.0, 155 / 255.0, 237 / 255.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.color.toString().toStdString());
        EXPECT_DOUBLE_EQ(c.color.redComponent(), c.r);
        EXPECT_DOUBLE_EQ(c.color.greenComponent(), c.g);
        EXPECT_DOUBLE_EQ(c.color.blueComponent(), c.b);
        const QColor q = c.color.toQColor();
        // QColor keeps its RGB channels as 16-bit integers, so a value such as 0.25 comes back
        // slightly rounded and needs a tolerance.
        EXPECT_NEAR(q.redF(), c.r, 1e-3);
        EXPECT_NEAR(q.greenF(), c.g, 1e-3);
        EXPECT_NEAR(q.blueF(), c.b, 1e-3);
    }
    // A QColor specified in CMYK stays in that space and is not flattened to RGB.
    EXPECT_EQ(Color::fromQColor(QColor::fromCmykF(0.1f, 0.2f, 0.3f, 0.4f)).space(), Color::Space::CMYK);
    EXPECT_EQ(Color::fromQColor(QColor(Qt::red)), Color::fromRGB(1, 0, 0));
    EXPECT_EQ(Color::fromRGB(1, 0, 0).converted(Color::Space::CMYK), Color::fromCMYK(0, 1, 1, 0));
    EXPECT_EQ(Color().alpha(), 0.0);
    EXPECT_EQ(Color::fromRGB(2, -1, 0.5, 3), Color::fromRGB(1, 0, 0.5, 1)); // clamped
}

TEST(Color, ArchiveRoundTripKeepsSpaceComponentsAndAlpha)
{
    const Color colors[] = {Color::fromRGB(0.2, 0.4, 0.6), Color::fromRGB(1, 0, 0, 0.5), Color::fromGray(0.3),
                            Color::fromGray(1, 0), Color::fromCMYK(0.1, 0.2, 0.3, 0.4, 0.9), Color::black()};
    for (const Color &c : colors) {
        SCOPED_TRACE(c.toString().toStdString());
        auto data = vp::KeyedArchiver::archivedData(QVariant::fromValue(c));
        ASSERT_TRUE(data.ok());
        auto back = vp::KeyedUnarchiver::unarchivedObject(data.value(), colorOptions());
        ASSERT_TRUE(back.ok()) << back.error().localizedDescription().toStdString();
        // Checked before value<Color>(), which would quietly give a default colour if the variant
        // held another type.
        ASSERT_EQ(back.value().userType(), qMetaTypeId<Color>());
        EXPECT_EQ(back.value().value<Color>(), c);
    }
}

TEST(Color, ArchivedFormUsesThePlatformKeys)
{
    QVariantMap rgb = archivedColorObject(Color::fromRGB(1, 0, 0));
    EXPECT_EQ(rgb.value(QStringLiteral("NSColorSpace")).toInt(), 1);
    // The explicit length 6 counts the five characters and the closing NUL, which is part of the
    // archived bytes. Alpha 1 is left out of the text.
    EXPECT_EQ(rgb.value(QStringLiteral("NSRGB")).toByteArray(), QByteArray("1 0 0\0", 6));
    QVariantMap gray = archivedColorObject(Color::fromGray(0.5, 0.25));
    EXPECT_EQ(gray.value(QStringLiteral("NSColorSpace")).toInt(), 3);
    // An alpha other than 1 follows the components, here 0.25 after the white value 0.5.
    EXPECT_EQ(gray.value(QStringLiteral("NSWhite")).toByteArray(), QByteArray("0.5 0.25\0", 9));
    QVariantMap cmyk = archivedColorObject(Color::fromCMYK(0, 0, 0, 1));
    EXPECT_EQ(cmyk.value(QStringLiteral("NSColorSpace")).toInt(), 5);
    EXPECT_EQ(cmyk.value(QStringLiteral("NSCMYK")).toByteArray(), QByteArray("0 0 0 1\0", 8));
}

namespace {

// An archive of one NSColor object written by hand, as another program would.
QByteArray handMadeColorArchive(const QVariantMap &fields)
{
    QVariantMap obj = fields;
    // The UIDs are indexes into $objects below: 0 is $null, 1 this object and 2 its class.
    // Reordering that list means changing the UIDs too.
    obj.insert(QStringLiteral("$class"), QVariant::fromValue(vp::PlistUID{2}));
    QVariantMap cls{{QStringLiteral("$classname"), QStringLiteral("NSColor")},
                    {QStringLiteral("$classes"), QStringList{QStringLiteral("NSColor"), QStringLiteral("NSObject")}}};
    QVariantMap top{{QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver")},
                    {QStringLiteral("$version"), 100000},
                    {QStringLiteral("$objects"), QVariantList{QStringLiteral("$null"), obj, cls}},
                    {QStringLiteral("$top"), QVariantMap{{QStringLiteral("root"), QVariant::fromValue(vp::PlistUID{1})}}}};
    auto data = vp::PropertyList::write(top, vp::PropertyList::Format::Binary);
    EXPECT_TRUE(data.ok());
    return data.ok() ? data.value() : QByteArray();
}

} // namespace

TEST(Color, DecodesDeviceSpacesAndRejectsMalformedComponents)
{
    // Spaces 2 and 4 decode to the same colours as fromRGB and fromGray, and the 0.75 row shows
    // that the closing NUL may be absent. A component that is no number, too few components and
    // the space number 7 must all fail.
    struct Case {
        QVariantMap fields;
        bool ok;
        Color expected;
    } cases[] = {
        {{{QStringLiteral("NSColorSpace"), 2}, {QStringLiteral("NSRGB"), QByteArray("0 1 0 0.5\0", 10)}}, true,
         Color::fromRGB(0, 1, 0, 0.5)},
        {{{QStringLiteral("NSColorSpace"), 4}, {QStringLiteral("NSWhite"), QByteArray("0.75")}}, true, Color::fromGray(0.75)},
        {{{QStringLiteral("NSColorSpace"), 1}, {QStringLiteral("NSRGB"), QByteArray("1 x 0\0", 6)}}, false, {}},
        {{{QStringLiteral("NSColorSpace"), 1}, {QStringLiteral("NSRGB"), QByteArray("1 0\0", 4)}}, false, {}},
        {{{QStringLiteral("NSColorSpace"), 7}}, false, {}},
    };
    for (const Case &c : cases) {
        auto back = vp::KeyedUnarchiver::unarchivedObject(handMadeColorArchive(c.fields), colorOptions());
        // Fatal on a mismatch, since the lines below take either the value or the error according
        // to c.ok.
        ASSERT_EQ(back.ok(), c.ok);
        if (c.ok)
            EXPECT_EQ(back.value().value<Color>(), c.expected);
        else
            EXPECT_EQ(back.error().code(), vp::CoderReadCorruptError);
    }
}
