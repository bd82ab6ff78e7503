// Paper sizes of printers and of the fixed paper list, and printable page sizes.
#include "Classes/Util/KTPaperExtra.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

std::optional<QList<KTPrinterPapers>> twoPrinters()
{
    KTPrinterPapers office{QStringLiteral("Office_Laser"),
                           QList<KTPaperDescription>{
                               KTPaperDescription::make(QStringLiteral("A4"), QStringLiteral("A4 用紙"),
                                                        QSizeF(595, 842), QMarginsF(12, 10, 13, 11)),
                               KTPaperDescription::make(QStringLiteral("Postcard"), QStringLiteral("はがき"),
                                                        QSizeF(283, 420), QMarginsF(0, 0, 0, 0)),
                           }};
    KTPrinterPapers empty{QStringLiteral("Empty"), QList<KTPaperDescription>{}};
    KTPrinterPapers broken{QStringLiteral("Broken"), std::nullopt};
    return QList<KTPrinterPapers>{office, empty, broken};
}

} // namespace

TEST(KTPaperExtra, FixedPaperList)
{
    const QStringList names = KTPaperExtra::papersForAnyPrinter();
    ASSERT_EQ(names.size(), 14);
    EXPECT_EQ(names.first(), QStringLiteral("レター"));
    EXPECT_EQ(names.at(9), QStringLiteral("長形 3 封筒"));
    const QSizeF a3 = KTPaperExtra::paperSizeForAnyPrinterWithName(QStringLiteral("A3"));
    EXPECT_NEAR(a3.width(), 848.5714285714, 1e-6);
    EXPECT_NEAR(a3.height(), 1200.0, 1e-9);
    const QSizeF a4 = KTPaperExtra::paperSizeForAnyPrinterWithName(QStringLiteral("A4"));
    EXPECT_NEAR(a4.width(), 600.0, 1e-9);
    EXPECT_NEAR(a4.height(), 848.5714285714, 1e-6);
    EXPECT_EQ(KTPaperExtra::paperSizeForAnyPrinterWithName(QStringLiteral("a4")), QSizeF(0, 0));
    EXPECT_EQ(KTPaperExtra::paperSizeForAnyPrinterWithName(QStringLiteral("はがき")), QSizeF(0, 0));
}

TEST(KTPaperExtra, PrinterPapers)
{
    KTPaperExtra::setPrinterSource(twoPrinters);
    const auto papers = KTPaperExtra::paperSizesAndNamesForPrinter(QStringLiteral("office_LASER"));
    ASSERT_TRUE(papers.has_value());
    ASSERT_EQ(papers->size(), 2);
    const QVariantMap a4 = papers->first().toVariantMap();
    EXPECT_EQ(a4.value(QStringLiteral("PaperName")).toString(), QStringLiteral("A4"));
    EXPECT_EQ(a4.value(QStringLiteral("PaperID")).toString(), QStringLiteral("A4"));
    EXPECT_EQ(a4.value(QStringLiteral("LocalizedPaperNameKey")).toString(), QStringLiteral("A4 用紙"));
    EXPECT_EQ(a4.value(QStringLiteral("PaperSizeKey")).toSizeF(), QSizeF(595, 842));
    EXPECT_EQ(a4.value(QStringLiteral("ImageableMarginsKey")).toRectF(), QRectF(12, 10, 570, 821));
    EXPECT_FALSE(KTPaperExtra::paperSizesAndNamesForPrinter(QStringLiteral("Nobody")).has_value());

    EXPECT_EQ(KTPaperExtra::paperNameFromLocalizedPaperNamePrinterName(QStringLiteral("はがき"), QStringLiteral("Office_Laser")),
              QStringLiteral("Postcard"));
    EXPECT_EQ(KTPaperExtra::paperNameFromLocalizedPaperNamePrinterName(QStringLiteral("封筒"), QStringLiteral("Office_Laser")),
              QStringLiteral("封筒"));
    EXPECT_EQ(KTPaperExtra::paperNameFromLocalizedPaperNamePrinterName(QStringLiteral("はがき"), QStringLiteral("Empty")),
              QStringLiteral("はがき"));
    EXPECT_FALSE(KTPaperExtra::paperNameFromLocalizedPaperNamePrinterName(QStringLiteral("はがき"), QStringLiteral("Broken")).has_value());
    KTPaperExtra::setPrinterSource({});
}

TEST(KTPaperExtra, SystemPrintersAnswerWithoutCrashing)
{
    int argc = 1;
    char arg0[] = "test";
    char *argv[] = {arg0, nullptr};
    QGuiApplication app(argc, argv);
    const auto printers = KTPaperExtra::systemPrinters();
    ASSERT_TRUE(printers.has_value());
    for (const KTPrinterPapers &p : *printers) {
        EXPECT_FALSE(p.printerName.isEmpty());
        if (p.papers) {
            for (const KTPaperDescription &d : *p.papers)
                EXPECT_GT(d.paperSize.width(), 0);
        }
    }
    // Without a printer of that name there is nothing, not a fixed list.
    EXPECT_FALSE(KTPaperExtra::paperSizesAndNamesForPrinter(QStringLiteral("no printer of this name")).has_value());
}

TEST(KTPrintInfoPageSize, MarginsAndScaling)
{
    const QSizeF paper(600, 800);
    EXPECT_EQ(KTPrintInfoPageSize(paper, QMarginsF(10, 20, 30, 40)), QSizeF(560, 740));
    EXPECT_EQ(KTPrintInfoPageSize(paper, QMarginsF(400, 500, 400, 500)), QSizeF(0, 0));
    EXPECT_EQ(KTPrintInfoPageSize(paper, QMarginsF(10, 20, 30, 40), 0.5), QSizeF(1120, 1480));
    EXPECT_EQ(KTPrintInfoPageSize(paper, QMarginsF(10, 20, 30, 40), 0.0), QSizeF(560, 740));
}
