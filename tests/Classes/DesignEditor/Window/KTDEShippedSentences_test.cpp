// The greeting sentences the program ships: the boilerplate picker offers
// their categories by title, each with readable texts.
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Window/KTDEBoilerPlateViewController.h"

#include <QPlainTextEdit>
#include <QTableWidget>

TEST(ShippedSentences, EveryCategoryOffersItsGreetings)
{
    printtest::application();
    KTDEBoilerPlateViewController picker;
    const QString root = KTDEBoilerPlateViewController::contentsCollectionOfSentences();
    ASSERT_FALSE(root.isEmpty());
    picker.setupWithContentsDirectoryURL(root);
    const QStringList titles = picker.categories();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("新年のあいさつ"), QStringLiteral("寒中見舞い"),
                                   QStringLiteral("暑中見舞い"), QStringLiteral("お礼")}));
    for (int i = 0; i < titles.size(); ++i) {
        picker.setSelectedCategory(i);
        QTableWidget *table = picker.fileNameTableView();
        ASSERT_GT(table->rowCount(), 0) << titles.at(i).toStdString();
        for (int row = 0; row < table->rowCount(); ++row) {
            EXPECT_FALSE(picker.fileNameFromConversionTable(row).isEmpty()) << titles.at(i).toStdString() << row;
            table->selectRow(row);
            // The texts are UTF-16 with a byte-order mark: read back as Japanese.
            const QString text = picker.fileContentsTextField()->toPlainText();
            EXPECT_GT(text.size(), 10) << titles.at(i).toStdString() << row;
            EXPECT_TRUE(text.contains(QChar(0x3059)) || text.contains(QChar(0x3057))) << text.toStdString();
        }
    }
}
