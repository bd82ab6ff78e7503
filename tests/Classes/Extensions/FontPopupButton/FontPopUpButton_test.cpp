// The family and face pop-ups on the machine's fonts.
#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"
#include "Classes/Extensions/FontPopupButton/FontStylePopUpButton.h"
#include "Classes/Extensions/FontPopupButton/FontTitleElision.h"
#include "Classes/Util/KTContentsPathManager.h"
#include "Classes/Util/KTFontUtil.h"
#include "FontFixtures.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/FontCatalog.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The per-user property list where the pop-up keeps the title sizes it measured. Tests delete,
// rewrite or backdate it through this path.
QString sizeFile()
{
    return KTContentsPathManager::sharedContentsPathManager()->pathForKey(QStringLiteral("defFontMenuItemInfo"),
                                                                           KTContentsPathManager::UserLocation);
}

// Reads the file afresh on each call. The map under "20" has one entry per PostScript name, and
// each entry is itself a map holding DisplayFontName and DisplayFontSize.
QVariantMap storedSizes()
{
    return fontfixtures::readDictionary(sizeFile()).value(QStringLiteral("20")).toMap();
}

// Qt marks a combo box separator by the accessible description "separator". Turning those rows
// into "---" keeps list positions equal to item indexes, so a comparison also proves where the
// separator stands.
QStringList titles(const QComboBox &box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << (box.itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")
                    ? QStringLiteral("---")
                    : box.itemText(i));
    return out;
}

// A title that is not in the box gives index -1 and so a default QFont. A missing family therefore
// fails the caller's comparison instead of crashing.
QFont drawnFont(const QComboBox &box, const QString &title)
{
    return box.itemData(box.findText(title), Qt::FontRole).value<QFont>();
}

// Replaces the whole KTInputSettings dictionary, not just this key, so any other input setting
// stored there is gone afterwards. SetUp clears it again for the next test.
void setOnlyJapanese(bool on)
{
    vp::UserDefaults::standard().setObject(QVariantMap{{"OnlyJpFont", on}}, QStringLiteral("KTInputSettings"));
}

class FontPopUps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the setting absent the pop-up lists Japanese families only, which the tests that
        // never call setOnlyJapanese rely on.
        vp::UserDefaults::standard().removeObjectForKey(QStringLiteral("KTInputSettings"));
        vp::UserDefaults::standard().removeObjectForKey(QStringLiteral("RecentlyUsedFontList"));
        // The built menu is shared between pop-ups, so without this a test would be handed the
        // list, recent section and fonts of the one before it. The size file is not reset here;
        // tests that depend on its content prepare it themselves.
        FontPopUpButton::resetMenuCaches();
    }
};

} // namespace

TEST_F(FontPopUps, TheFamilyMenuListsJapaneseFamiliesDrawnInTheirOwnFonts)
{
    // With no stored sizes the button has to measure, so what storedSizes() returns further down
    // was written by this button.
    QFile::remove(sizeFile());
    FontPopUpButton button;
    const QStringList shown = titles(button);
    for (const char *title : {"IPAゴシック", "IPA明朝", "IPAexゴシック", "IPAex明朝", "Noto Sans CJK JP"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(title))) << title;
    // The font is installed, as the test with the setting off shows, so its absence here comes
    // from the Japanese filter.
    EXPECT_FALSE(shown.contains(QStringLiteral("DejaVu Sans")));
    EXPECT_FALSE(shown.contains(QStringLiteral("---"))); // no recent families, no separator
    EXPECT_EQ(drawnFont(button, QStringLiteral("IPA明朝")).family(), QStringLiteral("IPAMincho"));
    EXPECT_GT(drawnFont(button, QStringLiteral("IPA明朝")).pointSizeF(), 12);
    // The measured sizes are kept, by PostScript name.
    const QVariantMap sizes = storedSizes();
    EXPECT_EQ(sizes.value(QStringLiteral("IPAMincho")).toMap().value(QStringLiteral("DisplayFontName")),
              QVariant(QStringLiteral("IPAMincho")));
    // One of the two sizes has been through the property list, hence a tolerance instead of
    // equality.
    EXPECT_NEAR(sizes.value(QStringLiteral("IPAMincho")).toMap().value(QStringLiteral("DisplayFontSize")).toDouble(),
                drawnFont(button, QStringLiteral("IPA明朝")).pointSizeF(), 0.01);
    // The closed button shows its title in its own font.
    button.setCurrentIndex(button.findText(QStringLiteral("IPA明朝")));
    EXPECT_EQ(button.selectedFontName(), QStringLiteral("IPAMincho"));
    // The family's font travels in the item's FontRole; the widget's own font() stays as it was
    // when the selection changes.
    EXPECT_NE(button.font().family(), QStringLiteral("IPAMincho"));

    // A second pop-up copies the first one's menu: nothing is measured or written.
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1000000000);
    {
        // setFileTime needs an open file, and ReadWrite opens it without truncating the stored
        // sizes. The block closes it before the second pop-up is built.
        QFile f(sizeFile());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The time lies far in the past, so even a rewrite with identical content would show up as
        // a changed modification time.
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    FontPopUpButton second;
    EXPECT_EQ(titles(second), shown);
    EXPECT_EQ(QFileInfo(sizeFile()).lastModified(), old);
    EXPECT_EQ(drawnFont(second, QStringLiteral("IPA明朝")), drawnFont(button, QStringLiteral("IPA明朝")));
}

TEST_F(FontPopUps, AStoredSizeIsUsedAndAnEntryWithoutSizeIsMeasuredAgain)
{
    // Starts from whatever sizes are already stored, so only the two entries replaced below are
    // under test.
    QVariantMap sizes = storedSizes();
    // Measured sizes for this family are above 12, as the first test checks, so a 7.5 on the item
    // can only have come from the file.
    sizes.insert(QStringLiteral("IPAMincho"), QVariantMap{{"DisplayFontName", "IPAMincho"}, {"DisplayFontSize", 7.5}});
    sizes.insert(QStringLiteral("IPAGothic"), QVariantMap{{"DisplayFontName", "IPAGothic"}});
    ASSERT_TRUE(FontPopUpButtonBase::writeFontMenuItemInfoPlist(QVariantMap{{"20", sizes}}));
    FontPopUpButton button;
    EXPECT_EQ(drawnFont(button, QStringLiteral("IPA明朝")).pointSizeF(), 7.5);
    EXPECT_GT(drawnFont(button, QStringLiteral("IPAゴシック")).pointSizeF(), 12);
    // The size that was missing is not only used for the item but also written back to the file.
    EXPECT_GT(storedSizes().value(QStringLiteral("IPAGothic")).toMap().value(QStringLiteral("DisplayFontSize")).toDouble(),
              12);
    // SetUp leaves this file alone, so the invented 7.5 would otherwise be used by every later
    // pop-up.
    QFile::remove(sizeFile());
}

TEST_F(FontPopUps, RecentFamiliesComeFirstNewestOnTopAndTheSelectionStays)
{
    FontPopUpButton button;
    // Selected before the recent list changes, and never saved as recent itself, so the title
    // stays unique and its row must shift down when the section is inserted above it.
    button.setCurrentIndex(button.findText(QStringLiteral("IPAゴシック")));
    KTFontUtil::saveUserDefaultRecentlyUsedFontListWithFontName(QStringLiteral("IPAMincho"));
    KTFontUtil::saveUserDefaultRecentlyUsedFontListWithFontName(QStringLiteral("IPAexGothic"));
    const QStringList shown = titles(button);
    ASSERT_GE(shown.size(), 4);
    // Saved in the order Mincho, Gothic and shown in reverse: two recent rows, then the separator,
    // as rows 0 to 2.
    EXPECT_EQ(shown.mid(0, 3), (QStringList{"IPAexゴシック", "IPA明朝", "---"}));
    EXPECT_EQ(button.currentText(), QStringLiteral("IPAゴシック"));
    // The selection follows the title, not the row number. Rows 0 to 2 belong to the recent
    // section, so the selected family must now sit below them.
    EXPECT_GT(button.currentIndex(), 2);
    // A pop-up made now shows the same section.
    FontPopUpButton later;
    EXPECT_EQ(titles(later), shown);
    EXPECT_EQ(drawnFont(later, QStringLiteral("IPA明朝")).family(), QStringLiteral("IPAMincho"));
}

TEST_F(FontPopUps, SelectingByFamilyNameAddsAnInstalledFamilyMissingFromTheList)
{
    FontPopUpButton button;
    // Takes a PostScript name, while the item selected carries the family's localized title.
    button.setSelectedFamilyNameFromFontName(QStringLiteral("IPAMincho"));
    EXPECT_EQ(button.currentText(), QStringLiteral("IPA明朝"));
    const int before = button.count();

    button.selectItemWithTitle(QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(button.currentIndex(), 0);
    EXPECT_EQ(titles(button).mid(0, 2), (QStringList{"DejaVu Sans", "---"}));
    // Two rows more: the added family at the top and the separator under it. There was no recent
    // section before, so no separator existed to share.
    EXPECT_EQ(button.count(), before + 2);
    EXPECT_EQ(button.selectedFontName(), QStringLiteral("DejaVuSans"));
    EXPECT_EQ(button.selectedFont()->face().postScriptName, QStringLiteral("DejaVuSans"));

    // An unknown name clears the selection instead of leaving the previous family selected, and
    // the font name then is a null string.
    button.selectItemWithTitle(QStringLiteral("No Such Family"));
    EXPECT_EQ(button.currentIndex(), -1);
    EXPECT_TRUE(button.selectedFontName().isNull());
    button.setSelectedFamilyNameFromFontName(QStringLiteral("NoSuchFont-Regular"));
    EXPECT_EQ(button.currentIndex(), -1);
}

TEST_F(FontPopUps, WithOnlyJapaneseOffEveryFamilyIsListed)
{
    // The setting is written before the pop-up is built, because the list is filled during
    // construction.
    setOnlyJapanese(false);
    FontPopUpButton button;
    EXPECT_TRUE(titles(button).contains(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(titles(button).contains(QStringLiteral("IPA明朝")));
    setOnlyJapanese(true);
    // No cache reset happens between the two pop-ups, so this also proves that a menu built with
    // the setting off is not reused once it is on.
    FontPopUpButton japanese;
    EXPECT_FALSE(titles(japanese).contains(QStringLiteral("DejaVu Sans")));
}

TEST_F(FontPopUps, AnOpenMenuGivesEveryItemTheSpacerHeight)
{
    FontPopUpButton button;
    button.show();
    button.showPopup();
    EXPECT_TRUE(button.isMenuOpen());
    EXPECT_EQ(button.itemData(0, Qt::SizeHintRole).toSize().height(), FontPopUpButtonBase::adjustMenuItemHeight);
    button.hidePopup();
    EXPECT_FALSE(button.isMenuOpen());
    // The height hint exists only while the menu is open. Closing removes it entirely, leaving an
    // invalid variant and not some smaller size.
    EXPECT_FALSE(button.itemData(0, Qt::SizeHintRole).isValid());
}

TEST(FontStylePopUp, FacesAreOrderedRegularItalicThenByWeight)
{
    auto face = [](const char *style, int weight) {
        vp::FontFace f;
        f.style = QString::fromLatin1(style);
        f.weight = weight;
        f.filePath = f.style;
        return f;
    };
    // The input is deliberately out of order. Regular and Italic lead although Light, at 50,
    // weighs less than their 80; the rest follow by weight as 50, 100, 200, 210, 210.
    const QList<vp::FontFace> sorted = FontStylePopUpButton::sortedAvaliableMembers(
        {face("Bold", 200), face("Regular", 80), face("Light", 50), face("Italic", 80), face("Black", 210),
         face("medium", 100), face("Heavy", 210)});
    QStringList styles;
    for (const vp::FontFace &f : sorted)
        styles << f.style;
    EXPECT_EQ(styles, (QStringList{"Regular", "Italic", "Light", "medium", "Bold", "Black", "Heavy"}));
}

TEST(FontStylePopUp, ListsTheFacesOfAFamilyAndSelectsAFont)
{
    FontStylePopUpButton faces;
    EXPECT_EQ(faces.count(), 0);
    EXPECT_FALSE(faces.isEnabled());
    EXPECT_EQ(faces.selectedFontName(), QStringLiteral(""));
    // Unlike the family pop-up, which returns a null string when nothing is selected, this one
    // returns a non-null string.
    EXPECT_FALSE(faces.selectedFontName().isNull());
    EXPECT_EQ(faces.selectedDisplayFontName(), QStringLiteral(""));

    // A single PostScript name is enough: the pop-up finds the family, fills itself with that
    // family's faces and selects the matching one.
    faces.updatePopUpMenuFromFontName(QStringLiteral("NotoSansCJKjp-Bold"));
    EXPECT_TRUE(faces.isEnabled());
    EXPECT_EQ(faces.fontFamilyName(), QStringLiteral("Noto Sans CJK JP"));
    ASSERT_GE(faces.count(), 2);
    EXPECT_EQ(faces.itemText(0), QStringLiteral("Regular"));
    EXPECT_EQ(faces.selectedFontName(), QStringLiteral("NotoSansCJKjp-Bold"));
    EXPECT_EQ(faces.currentText(), QStringLiteral("Bold"));
    EXPECT_EQ(faces.itemData(faces.currentIndex(), Qt::FontRole).value<QFont>().styleName(), QStringLiteral("Bold"));

    // Switching to an unknown family must drop the faces listed before, otherwise a face of the
    // old family could still be chosen.
    faces.setFontFamilyName(QStringLiteral("No Such Family"));
    EXPECT_EQ(faces.count(), 0);
    EXPECT_FALSE(faces.isEnabled());
    EXPECT_EQ(faces.selectedFontName(), QStringLiteral(""));
}

TEST(FontStylePopUp, FacesThatCannotDrawTheirTitlesUseThePlainMenuFont)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("VarnoHGSujiFace.ttf"));
    QString why;
    ASSERT_TRUE(fontfixtures::makeRenamedFont(fontfixtures::ipaGothic, file, QStringLiteral("VarnoHGSujiFace"),
                                              QStringLiteral("VarnoHGSujiFace-Regular"), {}, &why))
        << qPrintable(why);
    ASSERT_TRUE(vp::FontCatalog::registerFontFile(file));
    EXPECT_TRUE(FontStylePopUpButton::isFixFontsMenuTitleWithFontName(QStringLiteral("VarnoHGSujiFace-Regular")));
    FontStylePopUpButton faces;
    faces.setFontFamilyName(QStringLiteral("VarnoHGSujiFace"));
    ASSERT_EQ(faces.count(), 1);
    // Only the font that draws the row is replaced; the row still stands for the real face, as the
    // selected name shows.
    EXPECT_NE(faces.itemData(0, Qt::FontRole).value<QFont>().family(), QStringLiteral("VarnoHGSujiFace"));
    EXPECT_EQ(faces.selectedFontName(), QStringLiteral("VarnoHGSujiFace-Regular"));
}

TEST_F(FontPopUps, TheReloadedFontListReachesOpenPopUpsKeepingTheirSelection)
{
    // With every family listed, the new font's appearance does not depend on it passing the
    // Japanese filter.
    setOnlyJapanese(false);
    FontPopUpButton button;
    button.setSelectedFamilyNameFromFontName(QStringLiteral("IPAexMincho"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("VarnoTestMincho.ttf"));
    QString why;
    ASSERT_TRUE(fontfixtures::makeRenamedFont(fontfixtures::ipaGothic, file, QStringLiteral("VarnoTestMincho"),
                                              QStringLiteral("VarnoTestMincho-Regular"),
                                              {QStringLiteral("ja:バルノ試験明朝")}, &why))
        << qPrintable(why);
    ASSERT_TRUE(vp::FontCatalog::registerFontFile(file));
    // Registering a font does not touch pop-ups that already exist; they rebuild their lists on
    // the notification sent next.
    EXPECT_FALSE(titles(button).contains(QStringLiteral("バルノ試験明朝")));
    KTFontUtil::notifyRefreshFontList();
    EXPECT_TRUE(titles(button).contains(QStringLiteral("バルノ試験明朝")));
    EXPECT_EQ(button.currentText(), QStringLiteral("IPAex明朝"));
}

TEST(FontTitles, AShortenedTitleReadsApartFromTheOthers)
{
    const QFont font(QStringLiteral("DejaVu Sans"), 9);
    const QFontMetrics metrics(font);
    // The names differ in the middle (Sans, Sans Mono, Serif) and at the end (JP, KR). Cutting
    // only the end would make "Noto Sans CJK…" stand for two families, so the cut has to keep both
    // telling parts.
    const QStringList families{QStringLiteral("Noto Sans CJK JP"),      QStringLiteral("Noto Sans CJK KR"),
                               QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans Mono CJK KR"),
                               QStringLiteral("Noto Serif CJK JP"),     QStringLiteral("Noto Serif CJK KR")};
    const QString ellipsis = QStringLiteral("…");
    for (const int width : {80, 100, 130}) {
        QStringList shown;
        for (const QString &title : families) {
            const QString s = FontTitleElision::distinguishableTitle(title, families, metrics, width);
            shown << s;
            EXPECT_LE(metrics.horizontalAdvance(s), width) << s.toStdString();
            // A cut of its own title: its start, "…", its end.
            const qsizetype cut = s.indexOf(ellipsis);
            // The ellipsis is one UTF-16 unit, so the tail starts at cut + 1. For "Noto Se…CJK JP"
            // cut is 7, the start is "Noto Se" and the tail, from index 8, is "CJK JP".
            if (cut >= 0) {
                EXPECT_TRUE(title.startsWith(s.left(cut))) << s.toStdString();
                EXPECT_TRUE(title.endsWith(s.mid(cut + 1))) << s.toStdString();
            } else {
                EXPECT_EQ(s, title);
            }
        }
        // Duplicates collapse in the set, so equal sizes mean that no two families are shown alike
        // at this width.
        EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), families.size())
            << width << ": " << shown.join(u'|').toStdString();
    }
    // A null shown means that the text depends on the font's metrics; the loop then checks only
    // the width, and the exact text is compared with Qt's own elision afterwards.
    struct Case {
        const char *title;
        QStringList others;
        int width;
        const char *shown;
    };
    const Case cases[] = {
        // Fits: unchanged.
        {"IPA明朝", {}, 200, "IPA明朝"},
        // Alone in its menu: as much of the start as fits.
        {"Noto Sans Mono CJK JP", {}, 80, nullptr},
        // Every cut is also another title's: the middle cut.
        {"AAAAAAAAAAAAAAAAAAAA", {QStringLiteral("AAAAAAAAAAAAAAAAAAAAA")}, 60, nullptr},
    };
    for (const Case &c : cases) {
        const QString title = QString::fromUtf8(c.title);
        const QString s = FontTitleElision::distinguishableTitle(title, c.others, metrics, c.width);
        EXPECT_LE(metrics.horizontalAdvance(s), c.width) << c.title;
        if (c.shown) {
            EXPECT_EQ(s, QString::fromUtf8(c.shown));
        }
    }
    EXPECT_EQ(FontTitleElision::distinguishableTitle(QStringLiteral("Noto Sans Mono CJK JP"), {}, metrics, 80),
              metrics.elidedText(QStringLiteral("Noto Sans Mono CJK JP"), Qt::ElideRight, 80));
    // The other title is a longer run of the same letter, so each start and end taken from this
    // title also fits that one. No cut can tell them apart, and the result falls back to Qt's
    // middle elision.
    EXPECT_EQ(FontTitleElision::distinguishableTitle(QStringLiteral("AAAAAAAAAAAAAAAAAAAA"),
                                                     {QStringLiteral("AAAAAAAAAAAAAAAAAAAAA")}, metrics, 60),
              metrics.elidedText(QStringLiteral("AAAAAAAAAAAAAAAAAAAA"), Qt::ElideMiddle, 60));
}
