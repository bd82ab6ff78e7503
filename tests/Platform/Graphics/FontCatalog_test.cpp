// Which characters a face draws, on the machine's fonts and on a renamed copy
// registered while the process runs.
#include "FontFixtures.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/FontCatalog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

vp::FontFace faceOf(const QString &file)
{
    return vp::FontCatalog::facesInFile(file).value(0);
}

} // namespace

TEST(FontCatalog, FacesCoverTheTextTheirCharactersSpell)
{
    vp::initializeFonts();
    const vp::FontFace gothic = faceOf(fontfixtures::ipaGothic);
    const vp::FontFace dejaVu = faceOf(fontfixtures::dejaVuSans);
    ASSERT_TRUE(gothic.isValid());
    ASSERT_TRUE(dejaVu.isValid());
    const struct {
        vp::FontFace face;
        QString text;
        bool covered;
    } cases[] = {
        {gothic, fontfixtures::japaneseSample(), true},
        {gothic, QStringLiteral("ABC"), true},
        {gothic, QString(), true},
        {dejaVu, QStringLiteral("ABC"), true},
        {dejaVu, QStringLiteral("あ"), false},
        {gothic, QString::fromUcs4(U"\U0001F600"), false}, // beyond the plane IPA draws
        {vp::FontFace(), QStringLiteral("A"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vp::FontCatalog::faceCoversText(c.face, c.text), c.covered)
            << qPrintable(c.face.filePath + QLatin1Char(' ') + c.text);

    // A face registered later is known as soon as the set moved on.
    QTemporaryDir folder;
    const QString added = folder.filePath(QStringLiteral("VarnoCoverage.ttf"));
    QString why;
    ASSERT_TRUE(fontfixtures::makeRenamedFont(fontfixtures::ipaGothic, added, QStringLiteral("VarnoCoverage"),
                                              QStringLiteral("VarnoCoverage-Regular"), {}, &why))
        << qPrintable(why);
    const vp::FontFace subset = faceOf(added);
    EXPECT_FALSE(vp::FontCatalog::faceCoversText(subset, QStringLiteral("あ"))); // not listed yet
    ASSERT_TRUE(vp::FontCatalog::registerFontFile(added));
    EXPECT_TRUE(vp::FontCatalog::faceCoversText(subset, fontfixtures::japaneseSample()));
    EXPECT_FALSE(vp::FontCatalog::faceCoversText(subset, QStringLiteral("鬱"))); // left out of the copy
}
