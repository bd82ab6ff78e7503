// The stamp list: pages and grid size from the list, the names of a page and
// of a cell, a kind's pictures up to the first gap, broken entries left out,
// and the shipped list, every name of which has its pictures.
#include "KTKorokoroStamp/KTKorokoroStampResourceController.h"

#include "Platform/Foundation/PropertyList.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QGuiApplication *app()
{
    static int argc = 1;
    static char name[] = "stamp_resources_test";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *a = new QGuiApplication(argc, argv);
    return a;
}
QGuiApplication *const kApp = app();

// A folder with a stamp list and small pictures named as listed.
class StampFolder : public ::testing::Test {
protected:
    void picture(const QString &name, QSize size = QSize(8, 8))
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(dir.filePath(name + QStringLiteral(".png"))));
    }
    void list(const QVariantMap &info)
    {
        ASSERT_TRUE(vp::PropertyList::writeFile(dir.filePath(QStringLiteral("StampInfo.plist")), info));
    }
    KTKorokoroStampResourceController read()
    {
        KTKorokoroStampResourceController c(dir.path());
        c.setupResource();
        return c;
    }
    QTemporaryDir dir;
};

QVariantList page(std::initializer_list<const char *> names)
{
    QVariantList p;
    for (const char *n : names)
        p.append(QString::fromLatin1(n));
    return p;
}

} // namespace

TEST_F(StampFolder, PagesCellsAndKinds)
{
    for (const char *n : {"Star_1", "Star_2", "Star_3", "Star_5", "Moon_1", "Sun_1"})
        picture(QString::fromLatin1(n));
    list({{QStringLiteral("StampPreviewNames"), QVariantList{page({"Star_3", "Moon_1"}), page({"Sun_1"})}},
          {QStringLiteral("StampRowsPerOnePage"), 3},
          {QStringLiteral("StampColumnsPerOnePage"), 4}});
    const KTKorokoroStampResourceController c = read();
    EXPECT_EQ(c.stampPage(), 2);
    // Twelve cells a page, even on a page that lists fewer names.
    EXPECT_EQ(c.stampCountPerOnePage(), 12);
    EXPECT_EQ(c.stampPreviewNamesInPage(1), QStringList({QStringLiteral("Star_3"), QStringLiteral("Moon_1")}));
    EXPECT_TRUE(c.stampPreviewNamesInPage(0).isEmpty());
    EXPECT_TRUE(c.stampPreviewNamesInPage(3).isEmpty());
    EXPECT_EQ(c.stampNameAtIndexPath(1, 1), QStringLiteral("Moon_1"));
    for (auto [index, pageNumber] : {std::pair{-1, 1}, {2, 1}, {11, 1}, {0, 0}, {0, 3}})
        EXPECT_TRUE(c.stampNameAtIndexPath(index, pageNumber).isEmpty()) << index << " " << pageNumber;

    // A name numbered 3 gives its kind from 1 to the last one without a gap.
    const QList<QImage> stars = c.sameKindStamps(QStringLiteral("Star_3"));
    ASSERT_EQ(stars.size(), 3);
    // The same picture objects every time, so they compare by identity.
    EXPECT_EQ(stars.at(0).cacheKey(), c.sameKindStamps(QStringLiteral("Star_1")).at(0).cacheKey());
    EXPECT_NE(stars.at(0).cacheKey(), stars.at(1).cacheKey());
    EXPECT_EQ(c.sameKindStamps(QStringLiteral("Moon_1")).size(), 1);
    // No "_": the empty kind, whose pictures would be "_1" ...: none.
    EXPECT_TRUE(c.sameKindStamps(QStringLiteral("Star")).isEmpty());
    EXPECT_TRUE(c.sameKindStamps(QString()).isEmpty());
    EXPECT_EQ(KTKorokoroStampResourceController::kindOfStampName(QStringLiteral("a_b_2")), QStringLiteral("a"));
}

TEST_F(StampFolder, BrokenEntriesAreLeftOut)
{
    picture(QStringLiteral("Leaf_1"));
    // Not a name, a name without a picture, a name leaving the folder, a
    // page that is no list: each is left out, the rest stays.
    list({{QStringLiteral("StampPreviewNames"),
           QVariantList{QVariantList{42, QStringLiteral("Gone_1"), QStringLiteral("../Leaf_1"), QStringLiteral("Leaf_1")},
                        QStringLiteral("not a page")}},
          {QStringLiteral("StampRowsPerOnePage"), 2}});
    const KTKorokoroStampResourceController c = read();
    EXPECT_EQ(c.stampPage(), 2);
    EXPECT_EQ(c.stampPreviewNamesInPage(1), QStringList{QStringLiteral("Leaf_1")});
    EXPECT_TRUE(c.stampPreviewNamesInPage(2).isEmpty());
    // The missing column count gives no cells.
    EXPECT_EQ(c.stampColumnsPerOnePage(), 0);
    EXPECT_EQ(c.stampCountPerOnePage(), 0);
}

TEST_F(StampFolder, MissingOrUnreadableListGivesNoPages)
{
    EXPECT_EQ(read().stampPage(), 0);
    QFile f(dir.filePath(QStringLiteral("StampInfo.plist")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<plist><dict><key>StampPreviewNames</key><array><array>");
    f.close();
    const KTKorokoroStampResourceController c = read();
    EXPECT_EQ(c.stampPage(), 0);
    EXPECT_EQ(c.stampCountPerOnePage(), 0);
    EXPECT_TRUE(c.stampNameAtIndexPath(0, 1).isEmpty());
    EXPECT_TRUE(KTKorokoroStampResourceController(QString()).sameKindStamps(QStringLiteral("Leaf_1")).isEmpty());
}

TEST(ShippedStamps, EveryListedStampHasItsPicturesAndPageOneHoldsTheYearAnimals)
{
    const KTKorokoroStampResourceController *c = KTKorokoroStampResourceController::sharedInstance();
    ASSERT_GE(c->stampPage(), 2);
    EXPECT_EQ(c->stampCountPerOnePage(), 12);
    for (int p = 1; p <= c->stampPage(); ++p) {
        const QStringList names = c->stampPreviewNamesInPage(p);
        EXPECT_LE(names.size(), c->stampCountPerOnePage());
        for (const QString &name : names) {
            const QList<QImage> kind = c->sameKindStamps(name);
            EXPECT_GE(kind.size(), 2) << name.toStdString(); // a rolled stroke varies
            for (const QImage &image : kind)
                EXPECT_FALSE(image.isNull());
        }
    }
    // The year's animal is chosen by its place: rat first, boar last.
    const QStringList animals = c->stampPreviewNamesInPage(1);
    ASSERT_EQ(animals.size(), 12);
    EXPECT_EQ(animals.first(), QStringLiteral("Rat_1"));
    EXPECT_EQ(animals.at(6), QStringLiteral("Horse_1"));
    EXPECT_EQ(animals.last(), QStringLiteral("Boar_1"));
}
