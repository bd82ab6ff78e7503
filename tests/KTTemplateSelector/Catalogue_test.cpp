// The template catalogue: reading it (hostile files refused or their bad
// rows skipped, with a log line), one category in subcategory sections,
// the filters and the photo counts.
#include "KTCommon/KTCommonConfig.h"
#include "KTTemplateSelector/KTTemplateSelectorFilter.h"
#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

KTTemplateDataList load(const QByteArray &csv)
{
    return KTTemplateSelectorTemlpateCSVServiceImpl::itemsFromCatalogue(csv, {});
}

// Keeps the list's order, so comparing the result checks the order of the templates as well as
// which ones there are.
QStringList ids(const KTTemplateDataList &items)
{
    QStringList out;
    for (const auto &i : items)
        out.append(i->uniqueId());
    return out;
}

QStringList names(const KTTemplateDataList &items)
{
    QStringList out;
    for (const auto &i : items)
        out.append(i->displayName());
    return out;
}

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        KTCommonConfig::sharedKTCommonConfig()->setCommonDirectoryPath(QStringLiteral("TESSARO/VARNO29"));
        // Set anew before each test of this fixture, since the filter test empties it.
        vp::UserDefaults::standard().setString(QStringLiteral("https://cs.example"), QStringLiteral("KTContentServerURL"));
    }
};

} // namespace

TEST_F(Catalogue, HostileRowsAreSkippedAndBadFilesRefused)
{
    // The columns used here are the id first, the name third, the category and subcategory fourth
    // and fifth, and the keywords eighth.
    const QByteArray csv = "100001,1,good,01_挨拶状,01_A,t.png,d.vrd29,k\r\n"
                           "../../../../etc,1,traversal,01_挨拶状,01_A,t.png,d.vrd29,k\r\n"
                           "100002,1,short,01_挨拶状\r\n"
                           "\r\n"
                           "100001,2,duplicate,01_挨拶状,01_A,t.png,d.vrd29,k\r\n"
                           "100003,1,crlf,01_挨拶状,01_A,t.png,d.vrd29,last\r\n";
    const KTTemplateDataList items = load(csv);
    // Six lines give two templates. The id with a path in it, the row of four columns, the blank
    // line and the second 100001 are dropped, and the rows after them are still read.
    EXPECT_EQ(ids(items), (QStringList{"100001", "100003"}));
    // Of two rows with the same id the first one stays.
    EXPECT_EQ(items.first()->displayName(), QStringLiteral("good"));
    // The CR of a CRLF file is not part of the last keyword.
    EXPECT_EQ(items.last()->keywords(), QStringList{"last"});

    // Starts as true, so the false checked below must have been written by the call.
    bool readable = true;
    EXPECT_TRUE(KTTemplateSelectorTemlpateCSVServiceImpl::itemsFromCatalogue("100001,1,\xff\xfe,c,s,t.png,d,k\n", {}, &readable)
                    .isEmpty());
    EXPECT_FALSE(readable) << "a file that is not UTF-8 is refused whole";
    EXPECT_TRUE(load("\n\n").isEmpty());
    // A web page sent in place of the catalogue reads as an empty list, not as a template with odd
    // fields.
    EXPECT_TRUE(load("<html><body>maintenance</body></html>").isEmpty());
}

TEST_F(Catalogue, ADownloadedCopyThatReadsAsNothingGivesWayToTheApplicationsCopy)
{
    QTemporaryDir d;
    const QString downloaded = d.filePath(QStringLiteral("template.csv"));
    const QString shipped = d.filePath(QStringLiteral("app.csv"));
    QFile a(shipped);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write("200001,1,shipped,c,s,t.png,d.vrd29,k\n");
    a.close();
    KTTemplateSelectorTemlpateCSVServiceImpl service(shipped);
    // The downloaded file does not exist yet, so the first load tests a missing copy; the second
    // tests one that is there but holds no usable row.
    EXPECT_EQ(names(service.loadTemplateDataListWithFilePath(downloaded)), QStringList{"shipped"});
    QFile b(downloaded);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("garbage\n");
    b.close();
    EXPECT_EQ(names(service.loadTemplateDataListWithFilePath(downloaded)), QStringList{"shipped"});
}

TEST_F(Catalogue, ACategoryIsSortedIntoSubcategorySections)
{
    // Number prefixes such as "01_" order the catalogue and are not part of the names: the
    // category is asked for as "挨拶状", and section "01_B" comes back as "B".
    const QByteArray csv = "300001,1,b1,01_挨拶状,01_B,t.png,d.vrd29,x|桜\n"
                           "300002,1,a1,01_挨拶状,02_A,t.png,d.vrd29,桜|梅\n"
                           "300003,1,b2,01_挨拶状,01_B,t.png,d.vrd29,除外\n"
                           "300004,1,other,02_ラベル,01_L,t.png,d.vrd29,y\n"
                           "300005,1,fav,01_挨拶状,00_お気に入り,t.png,d.vrd29,z\n";
    KTTemplateSelectorCategoryDataServiceImpl service(load(csv), QStringList{"除外"});
    const KTTemplateSelectorCategoryModel model = service.categoryModelWithCategoryName(QStringLiteral("挨拶状"));
    // The subcategory "00_お気に入り" gets no section of its own, but its template still counts in the
    // keywords, the candidates and the downloads below.
    EXPECT_EQ(model.subCategoryList, (QStringList{"B", "A"}));
    ASSERT_EQ(model.categoryTemplates.size(), 2);
    // b1 and b2 share a section although a1 stands between them in the catalogue.
    EXPECT_EQ(names(model.categoryTemplates.at(0)), (QStringList{"b1", "b2"}));
    EXPECT_EQ(names(model.categoryTemplates.at(1)), QStringList{"a1"});
    // Keywords are split at "|" and listed once each in the order they first appear, so 桜, found
    // in two rows, shows once. The excluded word stays here and is missing only from the filter
    // list.
    EXPECT_EQ(model.searchKeywordList, (QStringList{"x", "桜", "梅", "除外", "z"}));
    EXPECT_FALSE(model.filterKeywordList.contains(QStringLiteral("除外")));
    EXPECT_EQ(model.completeCandidateList, (QStringList{"b1", "a1", "b2", "fav"}));
    // Five rows less the one of the other category.
    EXPECT_EQ(model.downloadList.size(), 4);
    EXPECT_TRUE(service.categoryModelWithCategoryName(QStringLiteral("名刺")).categoryTemplates.isEmpty());
    // No category named: the catalogue's first.
    EXPECT_EQ(service.categoryModelWithCategoryName(QString()).subCategoryList, (QStringList{"B", "A"}));
}

TEST_F(Catalogue, FiltersMatchByPrefixKeywordAndPhotoCount)
{
    // The ninth column is the number of photos; the last row leaves it out, which is not the same
    // as 0.
    const QByteArray csv = "400001,1,ABC,c,s,t.png,d,zz,1\n"
                           "400002,1,other,c,s,t.png,d,abd,2\n"
                           "400003,1,xab,c,s,t.png,d,K,10\n"
                           "400004,1,none,c,s,t.png,d,q,0\n"
                           "400005,1,nophoto,c,s,t.png,d,q\n";
    const KTTemplateDataList items = load(csv);
    ASSERT_EQ(items.size(), 5);
    // Searching "ab" finds ABC by its name in any case and other by its keyword abd, but not xab,
    // where "ab" is not at the start. A search and a keyword together give the union of both.
    // Photo filter 2 takes templates with photos, 1 those with exactly the given number, and 3
    // those with 0, which leaves out the row without a count.
    struct Case {
        const char *search;
        const char *keyword;
        int photoFilter;
        int number;
        QStringList expected;
    } const cases[] = {
        {"", "", 0, 0, {"ABC", "other", "xab", "none", "nophoto"}},
        {"ab", "", 0, 0, {"ABC", "other"}},
        {"", "K", 0, 0, {"xab"}},
        {"ab", "K", 0, 0, {"ABC", "other", "xab"}},
        {"", "", 2, 0, {"ABC", "other", "xab"}},
        {"", "", 1, 2, {"other"}},
        {"", "", 3, 0, {"none"}},
        {"abcd", "", 0, 0, {}},
    };
    for (const Case &c : cases) {
        // A new manager for each case keeps one case's settings from reaching the next.
        KTTemplateSelectorFilterManager filter;
        filter.setSearchString(QString::fromUtf8(c.search));
        filter.setFilterKeyword(QString::fromUtf8(c.keyword));
        filter.setPhotoFilter(c.photoFilter);
        filter.setNumberPhotos(c.number);
        EXPECT_EQ(names(filter.filterTemplateList(items)), c.expected) << c.search << "/" << c.keyword << "/" << c.photoFilter;
    }
    // The counts are text and sorted as text, so "10" comes before "2". Zero and a missing count
    // are not offered.
    EXPECT_EQ(KTPhotoFilterCounts({items}), (QStringList{"1", "10", "2"}));

    // Favourites only: the filters do not apply, empty sections go.
    KTTemplateSelectorDataListManager manager;
    // Two sections, of two and three templates. They share the template objects with items, so
    // marking a favourite through items also shows in the manager.
    manager.dataListModel().selectedCategoryList = {items.mid(0, 2), items.mid(2)};
    manager.filterManager().setSearchString(QStringLiteral("nothing matches"));
    items.at(3)->attributes(); // untouched
    manager.updateDisplayList(false);
    EXPECT_TRUE(manager.dataListModel().displayList.isEmpty());
    vp::UserDefaults::standard().setString(QString(), QStringLiteral("KTContentServerURL"));
    items.at(2)->setIsFavorite(true);
    // The search string that matched nothing is still set, yet xab is listed. The first section
    // has no favourite and is dropped, which leaves one.
    manager.updateDisplayList(true);
    ASSERT_EQ(manager.dataListModel().displayList.size(), 1);
    EXPECT_EQ(names(manager.dataListModel().displayList.first()), QStringList{"xab"});
}

#include "KTThumbnailCollection/CatalogueTestMain.h"

// A catalogue with more rows than the limit (a setting) is refused before
// any row is turned into a template.
TEST(TemplateCatalogue, RowsPastTheLimitAreRefusedBeforeTheyAreRead)
{
    QByteArray rows;
    // The 120 ids all differ and the rows are well formed, so none is lost for another reason and
    // the second read can expect the full 120.
    for (int i = 0; i < 120; ++i)
        rows += QByteArray::number(500000 + i) + ",1,t,01_挨拶状,10_分類,thumb/a.png,design/a.vrd29,桜,0\n";
    KTThumbnailCollectionCommonUtil::setCatalogueRowLimit(100);
    bool tooLong = false;
    const auto refused = KTTemplateSelectorTemlpateCSVServiceImpl::itemsFromCatalogue(rows, {}, nullptr, &tooLong);
    // A limit of 0 brings back the default, 50000, as the last check shows. The limit is shared by
    // the whole process, so it is reset right after the call.
    KTThumbnailCollectionCommonUtil::setCatalogueRowLimit(0);
    // The catalogue is refused as a whole and not cut down to its first 100 rows.
    EXPECT_TRUE(refused.isEmpty());
    EXPECT_TRUE(tooLong);
    // Cleared because it is still true from the refused read, which would hide whether the second
    // call reports anything.
    tooLong = false;
    EXPECT_EQ(KTTemplateSelectorTemlpateCSVServiceImpl::itemsFromCatalogue(rows, {}, nullptr, &tooLong).size(), 120);
    EXPECT_FALSE(tooLong);
    EXPECT_EQ(KTThumbnailCollectionCommonUtil::catalogueRowLimit(), 50000);
}
