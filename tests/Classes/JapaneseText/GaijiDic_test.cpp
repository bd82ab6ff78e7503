// Rare-kanji dictionaries, the radical image list and the search-view
// controller, over small dictionaries written by each test.
#include "Classes/JapaneseText/GaijiBusyuParser.h"
#include "Classes/JapaneseText/GaijiDicParser.h"
#include "Classes/JapaneseText/UI/GaijiDicSearchViewController.h"
#include "Classes/JapaneseText/GaijiItaijiParser.h"
#include "Classes/JapaneseText/GaimgDataSource.h"
#include "Classes/JapaneseText/KanaConv.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Qt allows one application object per process, so the first caller makes it and later callers
// share it. QApplication keeps a reference to argc and uses argv for its whole life, so both are
// static rather than locals.
QApplication *app()
{
    static int argc = 1;
    static char arg0[] = "GaijiDic_test";
    static char *argv[] = {arg0, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return a;
}

// Each test gets its own empty folder and points the resource lookup at it, so a test sees just
// the dictionaries it writes. A file has to be written before the loadDic call that is meant to
// read it.
class GaijiDic : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        ASSERT_TRUE(m_dir.isValid());
        qputenv("VARNO_RESOURCES", m_dir.path().toLocal8Bit());
    }
    // The variable must not outlast the folder it names, which goes when m_dir is destroyed.
    void TearDown() override { qunsetenv("VARNO_RESOURCES"); }

    // The bytes go out unchanged: without the Text flag no line ending is translated, and the
    // tests depend on the difference between CR LF and a bare LF. WriteOnly empties an existing
    // file, so a second call with the same name replaces it. A failed ASSERT leaves just this
    // helper, not the calling test.
    void write(const QString &name, const QByteArray &utf8)
    {
        QFile f(QDir(m_dir.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(utf8);
    }
    // Code 021 becomes images/cd_efrad021.png; the suffix makes QImage choose the PNG format.
    // mkpath also succeeds when the folder exists, so several images may be written.
    void writeImage(const QString &code)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("images"));
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::black);
        ASSERT_TRUE(image.save(QDir(m_dir.path()).filePath(QStringLiteral("images/cd_efrad") + code + ".png")));
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(GaijiDic, DictionaryNamesAndNumbers)
{
    EXPECT_EQ(GaijiDicParser::staticDicName(2),
              (QStringList {QStringLiteral("BushuNoTaiou"), QStringLiteral("BushuKakusuuNoTaiou")}));
    EXPECT_TRUE(GaijiDicParser::staticDicName(5).isEmpty());
    GaijiDicParser p;
    // A number with no dictionary answers -1, while a known number that this reader does not read
    // answers 0 below. Neither leaves the reader loaded.
    EXPECT_EQ(p.loadDic(5), -1);
    EXPECT_EQ(p.loadDic(-1), -1);
    EXPECT_FALSE(p.isLoaded());
    // Only the radical reader reads dictionary 2.
    EXPECT_EQ(p.loadDic(2), 0);
    EXPECT_FALSE(p.isLoaded());
    EXPECT_EQ(p.count(), 0);
    // A name that would climb out of the resource folder gives an empty path.
    EXPECT_EQ(GaijiDicParser::makeDicPathResource(QStringLiteral("../etc/passwd")), QString());
}

TEST_F(GaijiDic, AllNameCharacters)
{
    write("JinmeiGaijiIchiran.txt", "丑丞乃\r\n之乎");
    GaijiDicParser p;
    // Dictionary 0 is a single entry under the key $ALL$, so the count is 1 however many lines the
    // file has, and the line break stays in the text.
    EXPECT_EQ(p.loadDic(0), 1);
    EXPECT_EQ(p.findData(QStringLiteral("$ALL$")), QStringLiteral("丑丞乃\r\n之乎"));

    GaijiDicParser missing;
    QFile::remove(QDir(m_dir.path()).filePath("JinmeiGaijiIchiran.txt"));
    // The count is still 1 without the file. Only the empty text tells that nothing was read.
    EXPECT_EQ(missing.loadDic(0), 1);
    EXPECT_EQ(missing.findData(QStringLiteral("$ALL$")), QStringLiteral(""));
}

TEST_F(GaijiDic, ReadingsKeepEverythingAfterTheFirstEquals)
{
    write("YomiNoTaiou.txt", "あい=愛藍\r\nline without equals\r\n\r\nあお=青=蒼\r\nあい=哀\r\n");
    GaijiDicParser p;
    // Three lines have an equals sign, but あい occurs twice, so two entries remain. The line
    // without the sign and the blank line add nothing.
    EXPECT_EQ(p.loadDic(1), 2);
    EXPECT_EQ(p.findData(QStringLiteral("あい")), QStringLiteral("哀")); // the later line wins
    // The split is at the first equals sign, so a second one belongs to the value.
    EXPECT_EQ(p.findData(QStringLiteral("あお")), QStringLiteral("青=蒼"));
    EXPECT_EQ(p.findData(QStringLiteral("line without equals")), QStringLiteral(""));
    // The key list stays empty for readings; the stroke-count dictionary below fills it.
    EXPECT_TRUE(p.keyArray().isEmpty());
    // A reading typed in katakana is looked up in hiragana.
    EXPECT_EQ(p.findData(KanaConv::convert(QStringLiteral("アオ"))), QStringLiteral("青=蒼"));
    p.closeDic();
    EXPECT_FALSE(p.isLoaded());
    EXPECT_EQ(p.findData(QStringLiteral("あお")), QStringLiteral(""));
}

TEST_F(GaijiDic, StrokeCountsInFileOrder)
{
    write("SoukakusuuNoTaiou.txt", "13=愛園\r\n7=花赤\r\n13=楽\r\n");
    GaijiDicParser p;
    // The count is of distinct keys, here 13 and 7, while keyArray has one element for each line
    // and so lists 13画 twice.
    EXPECT_EQ(p.loadDic(3), 2);
    EXPECT_EQ(p.keyArray(), (QStringList {QStringLiteral("13画"), QStringLiteral("7画"), QStringLiteral("13画")}));
    EXPECT_EQ(p.findData(QStringLiteral("7画")), QStringLiteral("花赤"));
    // The suffix 画 is part of the key, so the bare number from the file finds nothing.
    EXPECT_EQ(p.findData(QStringLiteral("7")), QStringLiteral(""));
}

TEST_F(GaijiDic, BareLineFeedsMakeOneLine)
{
    write("YomiNoTaiou.txt", "あい=愛\nあお=青\n");
    GaijiDicParser p;
    // Only CR LF ends a line. The whole file is therefore one line, split at its first equals
    // sign, and the value takes in the second reading and the last line feed.
    EXPECT_EQ(p.loadDic(1), 1);
    EXPECT_EQ(p.findData(QStringLiteral("あい")), QStringLiteral("愛\nあお=青\n"));
}

TEST_F(GaijiDic, UnreadableResourcesLeaveTheReaderEmpty)
{
    write("YomiNoTaiou.txt", "\xff\xfe\x80=bad");
    GaijiDicParser p;
    // The byte 0xFF cannot occur in UTF-8, so the text is refused as a whole and not even the part
    // after the equals sign becomes an entry.
    EXPECT_EQ(p.loadDic(1), 0);
    EXPECT_EQ(p.count(), 0);
    EXPECT_EQ(p.findData(QStringLiteral("x")), QStringLiteral(""));
    EXPECT_EQ(p.loadDic(3), 0); // missing file
}

TEST_F(GaijiDic, Radicals)
{
    // Two files work together: this one maps a stroke count to radical codes, the next maps each
    // code to its kanji. Code 061 has no line in the second file.
    write("BushuKakusuuNoTaiou.txt", "3=021,022,023\r\n4=061\r\n");
    write("BushuNoTaiou.txt", "021=匚匹\r\n022=匸区\r\n023=十千\r\n");
    writeImage(QStringLiteral("021"));
    GaijiBusyuParser p;
    // The answer counts the three code lines, not the two stroke counts.
    EXPECT_EQ(p.loadDic(2), 3);
    EXPECT_EQ(p.keyArray(), (QStringList {QStringLiteral("3画"), QStringLiteral("4画")}));
    // Selecting a stroke count sets the codes that busyuCode indexes and the rows of the image
    // list, so it comes before both.
    EXPECT_EQ(p.selectKakusu(QStringLiteral("3画")), 3);
    EXPECT_EQ(p.busyuCode(1), QStringLiteral("022"));
    EXPECT_EQ(p.findData(p.busyuCode(1)), QStringLiteral("匸区"));
    // The pointer is fetched once and stays in use: after the selection of 9画 below, the same
    // object reports no rows.
    GaimgDataSource *ds = p.gaijiDataSource();
    EXPECT_EQ(ds->numberOfRowsInTableView(), 3);
    EXPECT_EQ(ds->rowCount(), 3);
    EXPECT_FALSE(ds->tableViewObjectValueForRow(0).isNull());
    EXPECT_TRUE(ds->tableViewObjectValueForRow(1).isNull()); // no image for 022
    // A row past the end gives a null value, just like a row whose image is missing.
    EXPECT_TRUE(ds->tableViewObjectValueForRow(7).isNull());
    EXPECT_TRUE(ds->tableViewShouldSelectRow(2));
    EXPECT_TRUE(ds->flags(ds->index(0, 0)) & Qt::ItemIsSelectable);
    EXPECT_EQ(p.selectKakusu(QStringLiteral("9画")), 0);
    EXPECT_EQ(ds->numberOfRowsInTableView(), 0);
    EXPECT_EQ(p.busyuCode(0), QString());
    EXPECT_EQ(p.loadDicBusyuSubDic(QString(), QString()), 0);
    // Other numbers load as the plain reader does.
    write("YomiNoTaiou.txt", "あ=亜\r\n");
    EXPECT_EQ(p.loadDic(1), 1);
    EXPECT_EQ(p.findData(QStringLiteral("あ")), QStringLiteral("亜"));
}

TEST_F(GaijiDic, VariantGroups)
{
    write("ItaijiIchiran.txt", "斎齋斉\r\n高髙\r\n𠮷吉\r\n");
    GaijiItaijiParser p;
    EXPECT_EQ(p.loadDic(4), 3);
    // Any member of a group finds the whole line, itself included.
    EXPECT_EQ(p.findData(QStringLiteral("斎")), QStringLiteral("斎齋斉"));
    EXPECT_EQ(p.findData(QStringLiteral("齋")), QStringLiteral("斎齋斉"));
    // This kanji lies outside the basic plane and takes two UTF-16 units, so a line has to be
    // divided by characters and not by single QChars.
    EXPECT_EQ(p.findData(QStringLiteral("𠮷")), QStringLiteral("𠮷吉"));
    EXPECT_EQ(p.findData(QStringLiteral("吉")), QStringLiteral("𠮷吉"));
    EXPECT_EQ(p.findData(QStringLiteral("山")), QStringLiteral(""));
    EXPECT_EQ(p.findData(QStringLiteral("")), QStringLiteral(""));
}

TEST_F(GaijiDic, SearchViewControllerLoadsOnceAndFillsItsPopUp)
{
    write("SoukakusuuNoTaiou.txt", "13=愛\r\n7=花\r\n");
    // The widgets are declared before the controller, which gets plain pointers to them, so they
    // are destroyed after it. The parser is handed over by unique_ptr.
    QWidget view;
    QTextEdit result;
    QComboBox popUp;
    // The old item must be gone after loading, which the count of 2 proves.
    popUp.addItem(QStringLiteral("old"));
    GaijiDicSearchViewController c(&view, std::make_unique<GaijiDicParser>(), &result, &popUp);
    EXPECT_EQ(c.loadDic(3), 2);
    ASSERT_EQ(popUp.count(), 2);
    EXPECT_EQ(popUp.itemText(0), QStringLiteral("13画"));
    // The pop-up text serves directly as the lookup key.
    EXPECT_EQ(c.findData(popUp.itemText(1)), QStringLiteral("花"));
    // Later calls answer what is loaded.
    write("SoukakusuuNoTaiou.txt", "1=一\r\n");
    // The rewritten file has one line, so an answer of 2 shows that it was not read again.
    EXPECT_EQ(c.loadDic(3), 2);
    EXPECT_EQ(popUp.count(), 2);
    c.setHidden(true);
    EXPECT_TRUE(view.isHidden());
    EXPECT_TRUE(c.search());
    EXPECT_EQ(c.view(), &view);

    // Without a pop-up nothing is filled.
    write("YomiNoTaiou.txt", "あ=亜\r\n");
    GaijiDicSearchViewController plain(&view, std::make_unique<GaijiDicParser>(), &result);
    EXPECT_EQ(plain.loadDic(1), 1);
    EXPECT_EQ(plain.subSelect(), nullptr);
}

// This runs on the real resource folder and so does without the fixture. Most checks are lower
// bounds, which leave room for the data to grow; the six radicals of one stroke are an exact
// count.
TEST(GaijiShippedData, EveryDictionaryLoads)
{
    app();
    qputenv("VARNO_RESOURCES", QByteArray(VP_SOURCE_DIR "/resources"));
    GaijiDicParser all;
    all.loadDic(0);
    EXPECT_GT(all.findData(QStringLiteral("$ALL$")).size(), 800);
    GaijiDicParser yomi;
    EXPECT_GT(yomi.loadDic(1), 1000);
    EXPECT_TRUE(yomi.findData(QStringLiteral("やま")).contains(QStringLiteral("山")));
    EXPECT_TRUE(yomi.findData(QStringLiteral("あい")).contains(QStringLiteral("愛")));
    GaijiBusyuParser busyu;
    EXPECT_GT(busyu.loadDic(2), 200);
    EXPECT_EQ(busyu.selectKakusu(QStringLiteral("1画")), 6);
    EXPECT_TRUE(busyu.findData(busyu.busyuCode(0)).contains(QStringLiteral("一")));
    EXPECT_FALSE(busyu.gaijiDataSource()->tableViewObjectValueForRow(0).isNull());
    GaijiDicParser strokes;
    EXPECT_GT(strokes.loadDic(3), 20);
    EXPECT_TRUE(strokes.findData(QStringLiteral("1画")).contains(QStringLiteral("一")));
    GaijiItaijiParser itaiji;
    EXPECT_GT(itaiji.loadDic(4), 100);
    EXPECT_TRUE(itaiji.findData(QStringLiteral("齋")).contains(QStringLiteral("斎")));
    EXPECT_TRUE(itaiji.findData(QStringLiteral("髙")).contains(QStringLiteral("高")));
    // EXPECT failures do not end the test, so this line is reached and the variable is cleared
    // even then.
    qunsetenv("VARNO_RESOURCES");
}
