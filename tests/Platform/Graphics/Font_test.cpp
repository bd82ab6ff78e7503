// Font look-up by PostScript, family, localised and mapped names.
#include "Platform/Graphics/Font.h"

#include "GraphicsTestSupport.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QRawFont>

using vp::Font;
using vp::FontDatabase;

TEST(Font, NamesTheProgramUsesResolveToInstalledFaces)
{
    // The names are a mix of mapped ones, whose font is replaced by an installed one, and names of
    // installed faces. The check is on the file name because several names lead to the same face.
    struct Case {
        const char *name;
        const char *file; // the face's file name
    } cases[] = {
        {"Osaka", "ipam.ttf"},
        {"Hiragino Mincho ProN", "ipam.ttf"},
        {"HiraMinProN-W3", "ipam.ttf"},
        {"ヒラギノ明朝 ProN W3", "ipam.ttf"},
        {"Hiragino Kaku Gothic ProN", "ipag.ttf"},
        {"HiraKakuProN-W3", "ipag.ttf"},
        {"HiraginoSans-W3", "ipag.ttf"},
        {"HiraginoSans-W6", "NotoSansCJK-Bold.ttc"},
        {"HiraMaruPro-W4", "fonts-japanese-gothic.ttf"}, // IPAex Gothic through its system link
        {"MorvekScriptL1", "ipam.ttf"},
        {"MorvekSansL1-M", "ipag.ttf"},
        // Installed faces by PostScript, family and localised name.
        {"IPAMincho", "ipam.ttf"},
        {"IPA明朝", "ipam.ttf"},
        {"IPAPGothic", "ipagp.ttf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The names include Japanese text, so they are decoded as UTF-8; the plain ASCII file
        // names need no such care.
        auto f = Font::withName(QString::fromUtf8(c.name), 12);
        ASSERT_TRUE(f.has_value());
        const QString file = QFileInfo(f->face().filePath).fileName();
        // The fonts-japanese-gothic.ttf path is a link, so either its own name or that of the file
        // behind it is accepted.
        if (QString::fromLatin1(c.file) == QLatin1String("fonts-japanese-gothic.ttf"))
            EXPECT_TRUE(file == QLatin1String("fonts-japanese-gothic.ttf") || file == QLatin1String("ipaexg.ttf")) << file.toStdString();
        else
            EXPECT_EQ(file.toStdString(), c.file);
        EXPECT_EQ(f->postScriptName(), QString::fromUtf8(c.name)); // the asked-for name is kept
        EXPECT_TRUE(FontDatabase::isAvailable(QString::fromUtf8(c.name)));
    }
}

TEST(Font, UnknownNamesResolveToNothing)
{
    // Empty and blank names must give nothing, not some default font.
    for (const char *n : {"NoSuchFont-W9", "", "   "}) {
        EXPECT_FALSE(Font::withName(QString::fromLatin1(n), 12).has_value()) << n;
        EXPECT_FALSE(FontDatabase::isAvailable(QString::fromLatin1(n))) << n;
    }
    // Osaka resolves through withName, but this look-up considers installed faces alone and does
    // not apply the mapping.
    EXPECT_FALSE(FontDatabase::faceWithPostScriptName(QStringLiteral("Osaka")).has_value()); // mapped, not installed
    EXPECT_TRUE(FontDatabase::isMappedName(QStringLiteral("osaka")));                      // case-insensitive
    EXPECT_FALSE(FontDatabase::isMappedName(QStringLiteral("IPAMincho")));
}

TEST(Font, QtResolvesMappedFamiliesThroughTheConfiguration)
{
    // Widgets and printing use QFont directly; they must see the same mapping.
    EXPECT_EQ(QRawFont::fromFont(QFont(QStringLiteral("Osaka"))).familyName(), QStringLiteral("IPAMincho"));
    EXPECT_EQ(QRawFont::fromFont(QFont(QStringLiteral("Hiragino Kaku Gothic ProN"))).familyName(), QStringLiteral("IPAGothic"));
    auto f = Font::withName(QStringLiteral("HiraMinProN-W3"), 10);
    ASSERT_TRUE(f);
    // The converted font must lead Qt to the face that withName chose, and carry the size in
    // points.
    const QFont q = f->toQFont();
    EXPECT_EQ(QRawFont::fromFont(q).familyName(), QStringLiteral("IPAMincho"));
    EXPECT_DOUBLE_EQ(q.pointSizeF(), 10);
}

TEST(Font, NamesMetricsAndSizes)
{
    auto f = Font::withName(QStringLiteral("IPAMincho"), 20);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->face().family, QStringLiteral("IPAMincho"));
    EXPECT_EQ(f->face().localizedFamily, QStringLiteral("IPA明朝"));
    // Asked for by its PostScript name, an installed font is shown under its localised family
    // name.
    EXPECT_EQ(f->displayName(), QStringLiteral("IPA明朝"));
    EXPECT_GT(f->ascender(), 10);
    EXPECT_GT(f->descender(), 0);
    // The descender is a positive distance, as checked above, so it is added, not subtracted.
    EXPECT_NEAR(f->lineHeight(), f->ascender() + f->descender() + f->leading(), 1e-9);
    const Font big = f->withSize(40);
    // Metrics scale linearly with size, so going from 20 to 40 doubles them. The tight tolerance
    // leaves no room for rounding to whole pixels.
    EXPECT_NEAR(big.ascender(), 2 * f->ascender(), 1e-9);
    EXPECT_NE(big, *f);

    // Mapped and missing fonts show the name they were asked for.
    EXPECT_EQ(Font::withName(QStringLiteral("Osaka"), 12)->displayName(), QStringLiteral("Osaka"));
    EXPECT_EQ(Font::withName(QStringLiteral("IPA明朝"), 12)->displayName(), QStringLiteral("IPA明朝"));
    // Unlike withName, which gives an empty optional for an unknown name, named returns a Font in
    // any case and keeps the missing name for display.
    EXPECT_EQ(Font::named(QStringLiteral("NoSuchFont-W3"), 12).displayName(), QStringLiteral("NoSuchFont-W3"));

    const Font sys = Font::systemFont(12);
    EXPECT_TRUE(sys.isValid());
    EXPECT_EQ(sys.pointSize(), 12);
    EXPECT_TRUE(FontDatabase::availableFamilies().contains(QStringLiteral("IPAGothic")));
    EXPECT_FALSE(FontDatabase::facesOfFamily(QStringLiteral("Noto Sans CJK JP")).isEmpty());
}

TEST(Font, MissingConfigurationIsReported)
{
    vp::Error error;
    // The failure is reported twice, by the false result and through the error argument, whose
    // code the next line checks.
    EXPECT_FALSE(vp::initializeFontsWithConfiguration(QStringLiteral("/nonexistent/fonts.conf"), &error));
    EXPECT_EQ(error.code(), vp::FileNoSuchFileError);
    // The mapping loaded earlier still holds.
    EXPECT_TRUE(Font::withName(QStringLiteral("Osaka"), 12).has_value());
}
