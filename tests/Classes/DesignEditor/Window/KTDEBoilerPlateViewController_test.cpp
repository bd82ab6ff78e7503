// The boilerplate picker over a collection on disk: category titles through
// the file-name table, hidden and untitled folders left out, text files in
// any letter case of "txt", UTF-16 in either byte order, the category kept
// for the next picker, and the chosen text landing in a new text area.
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Classes/DesignEditor/Window/KTDEBoilerPlateViewController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBoilerPlate.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Platform/Foundation/PropertyList.h"

#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

void writeUtf16(const QString &path, const QString &text, bool littleEndian)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        bytes.append(littleEndian ? lo : hi);
        bytes.append(littleEndian ? hi : lo);
    }
    f.write(bytes);
}

// Resources of this test: the file-name table and the collection, ahead of
// the program's own resources. Made before anything reads a bundle.
struct Resources {
    QTemporaryDir dir;
    QString sentences;
    Resources()
    {
        const QString root = dir.path();
        QDir(root).mkpath(QStringLiteral("KTCommon"));
        sentences = root + QStringLiteral("/SharedSupport/VARNO29/Sentences");
        for (const char *folder : {"01greet", "02season", ".hidden", "03untitled", "04short"})
            QDir(sentences).mkpath(QString::fromLatin1(folder));
        const QString greet = sentences + QStringLiteral("/01greet/");
        writeUtf16(greet + QStringLiteral("a.txt"), QStringLiteral("明けましておめでとうございます"), true);
        writeUtf16(greet + QStringLiteral("b.TXT"), QStringLiteral("謹賀新年"), false);
        writeUtf16(greet + QStringLiteral("c.rtf"), QStringLiteral("{\\rtf1}"), true);
        writeUtf16(sentences + QStringLiteral("/02season/s.txt"), QStringLiteral("暑中お見舞い申し上げます"), true);
        writeUtf16(sentences + QStringLiteral("/.hidden/h.txt"), QStringLiteral("隠し"), true);
        const QVariantMap table{{"01greet", "001年賀"}, {"02season", "002季節"}, {"04short", "004"},
                                {".hidden", "009隠し"},  {"年賀", "greet"},       {"季節", "season"},
                                {"a.txt", "新年の挨拶.txt"}};
        EXPECT_TRUE(vp::PropertyList::writeFile(root + QStringLiteral("/KTCommon/KTFileNameConversionTable.plist"),
                                                QVariantMap{{"conversionTable", table}}));
        qputenv("VARNO_RESOURCES",
                (root + QLatin1Char(':') + QStringLiteral(VP_BINARY_DIR "/resources:" VP_SOURCE_DIR "/resources"))
                    .toLocal8Bit());
    }
};
Resources &resources()
{
    static Resources r;
    return r;
}
const bool resourcesFirst = (resources(), true);

struct Recorder : KTDEBoilerPlateDelegate {
    QStringList submitted;
    int cancelled = 0;
    void didSubmitString(const QString &text) override { submitted.append(text); }
    void didCancel() override { ++cancelled; }
};

} // namespace

TEST(BoilerPlate, CategoriesAndTextsComeFromTheFoldersThroughTheTable)
{
    printtest::application();
    KTDEBoilerPlateViewController picker;
    picker.setupWithContentsDirectoryURL(resources().sentences);
    // Hidden folders, folders without a title and titles of three characters or fewer are left out.
    EXPECT_EQ(picker.categories(), (QStringList{QStringLiteral("年賀"), QStringLiteral("季節")}));
    EXPECT_EQ(picker.categoryPopUpButton()->count(), 2);
    EXPECT_EQ(picker.selectedCategory(), QStringLiteral("年賀"));
    // Upper- and lower-case "txt" both count; the rich-text file does not.
    EXPECT_EQ(picker.fileNamesWithCategory(QStringLiteral("greet")), (QStringList{"a.txt", "b.TXT"}));
    EXPECT_TRUE(picker.fileNamesWithCategory(QStringLiteral("nothing")).isEmpty());
    ASSERT_EQ(picker.fileNameTableView()->rowCount(), 2);
    EXPECT_EQ(picker.fileNameTableView()->item(0, 0)->text(), QStringLiteral("新年の挨拶"));
    EXPECT_EQ(picker.fileNameTableView()->item(1, 0)->text(), QString()); // no table entry: an empty row
    // The first row is chosen and previewed; both byte orders read.
    EXPECT_EQ(picker.fileContentsTextField()->toPlainText(), QStringLiteral("明けましておめでとうございます"));
    picker.fileNameTableView()->selectRow(1);
    EXPECT_EQ(picker.fileContentsTextField()->toPlainText(), QStringLiteral("謹賀新年"));
    // Names that leave the folder are not read.
    EXPECT_TRUE(picker.contentsOfFileName(QStringLiteral("../02season/s.txt"), QStringLiteral("greet")).isEmpty());

    Recorder delegate;
    picker.setDelegate(&delegate);
    picker.setSelectedCategory(1);
    EXPECT_EQ(picker.fileContentsTextField()->toPlainText(), QStringLiteral("暑中お見舞い申し上げます"));
    picker.clickInputButton();
    picker.clickCancelButton();
    EXPECT_EQ(delegate.submitted, QStringList{QStringLiteral("暑中お見舞い申し上げます")});
    EXPECT_EQ(delegate.cancelled, 1);
}

TEST(BoilerPlate, AMissingCollectionOffersOneEmptyCategory)
{
    printtest::application();
    KTDEBoilerPlateViewController picker;
    picker.setupWithContentsDirectoryURL(resources().dir.filePath(QStringLiteral("none")));
    EXPECT_EQ(picker.categories(), QStringList{QStringLiteral("0")});
    EXPECT_EQ(picker.fileNameTableView()->rowCount(), 0);
    EXPECT_TRUE(picker.fileContentsTextField()->toPlainText().isEmpty());
}

TEST(BoilerPlate, TheWindowsPickerKeepsTheCategoryAndTheTextGoesIntoANewTextArea)
{
    printtest::application();
    QTemporaryDir config;
    qputenv("VARNO_CONFIG_HOME", config.path().toLocal8Bit());
    auto design = printtest::makePostcard();
    auto window = std::make_unique<KTDEDesignWindowController>(design.get());
    ASSERT_EQ(KTDEBoilerPlateViewController::contentsCollectionOfSentences(), resources().sentences);

    window->boilerPlate().templateButtonClicked(nullptr);
    QPointer<QWidget> popover = window->boilerPlate().boilerPlateViewPopover();
    ASSERT_TRUE(popover);
    auto *picker = popover->findChild<KTDEBoilerPlateViewController *>();
    ASSERT_TRUE(picker);
    picker->setSelectedCategory(1);
    window->boilerPlate().didCancel();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(popover);
    const qsizetype items = design->graphics().size();
    EXPECT_EQ(items, 1); // nothing made by cancelling

    // The second picker opens at the category chosen in the first.
    window->boilerPlate().templateButtonClicked(nullptr);
    picker = window->boilerPlate().boilerPlateViewPopover()->findChild<KTDEBoilerPlateViewController *>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->selectedCategory(), QStringLiteral("季節"));
    picker->clickInputButton();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window->boilerPlate().boilerPlateViewPopover());
    ASSERT_EQ(design->graphics().size(), items + 1);
    KTDETextArea *area = nullptr;
    for (const KTDEObjectRef &g : design->graphics())
        if (g->className() == QLatin1String("KTDETextArea"))
            area = static_cast<KTDETextArea *>(g.get());
    ASSERT_TRUE(area);
    EXPECT_EQ(area->contents()->string(), QStringLiteral("暑中お見舞い申し上げます"));
    window.reset();
}
