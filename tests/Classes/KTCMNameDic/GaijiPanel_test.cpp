// The gaiji panel over the shipped dictionaries: its five search modes and
// inserting the picked character into the field being edited.
#include "Classes/KTCMNameDic/KTCMGaijiPanelController.h"
#include "Classes/KTCMNameDic/KTCMNameDicKanjiSelecter.h"

#include "Platform/Foundation/Bundle.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QApplication *app()
{
    static int argc = 1;
    static char name[] = "GaijiPanel_test";
    static char *argv[] = {name, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return a;
}

class GaijiPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("VARNO_RESOURCES", QByteArray(VP_BINARY_DIR "/resources:" VP_SOURCE_DIR "/resources"));
        vp::Bundle::resetMainBundle();
        panel = std::make_unique<KTCMGaijiPanelController>();
    }
    QString result() const { return panel->sampleView()->text(); }
    QApplication *application = app();
    std::unique_ptr<KTCMGaijiPanelController> panel;
};

} // namespace

TEST_F(GaijiPanel, TheFiveSearchModes)
{
    // All: the whole list, shown on opening.
    EXPECT_EQ(panel->currentMode(), KTCMGaijiPanelController::All);
    EXPECT_GT(result().size(), 100);

    // Reading, typed in katakana or hiragana.
    panel->selectSearchType(KTCMGaijiPanelController::Yomi);
    EXPECT_TRUE(result().isEmpty());
    panel->yomiField()->setText(QStringLiteral("アア"));
    panel->searchYomi();
    EXPECT_EQ(result(), QStringLiteral("唉嘻嚄嚱誒譆"));

    // Total strokes: the pop-up lists the counts; one stroke gives its characters.
    panel->selectSearchType(KTCMGaijiPanelController::Kakusu);
    ASSERT_GT(panel->kakusuSelect()->count(), 1);
    panel->kakusuSelect()->setCurrentIndex(0);
    panel->selectKakusu();
    EXPECT_EQ(result(), QStringLiteral("一丨丶丿乀乁乙乚亅"));

    // Radicals: the radicals of the chosen stroke count, the first one searched.
    panel->selectSearchType(KTCMGaijiPanelController::Busyu);
    ASSERT_GT(panel->busyuKakusuSelect()->count(), 1);
    panel->busyuKakusuSelect()->setCurrentIndex(0);
    panel->selectBusyuKakusu();
    EXPECT_EQ(panel->busyuList()->model()->rowCount(), 6);
    EXPECT_TRUE(result().startsWith(QStringLiteral("一丁丂七丄丅万丈三上下丌")));
    ASSERT_TRUE(panel->searchBusyuList(1));
    EXPECT_TRUE(result().startsWith(QStringLiteral("丨丩个丫中丮丯丰丱串丵")));
    EXPECT_FALSE(panel->searchBusyuList(99));

    // Variants: the whole group of a character, one outside the basic plane included.
    panel->selectSearchType(KTCMGaijiPanelController::Itaiji);
    panel->itaijiYomiField()->setText(QStringLiteral("𠮷"));
    panel->searchItaiji();
    EXPECT_EQ(result(), QStringLiteral("吉𠮷"));
    EXPECT_EQ(panel->sampleView()->characters().size(), 2);
}

TEST_F(GaijiPanel, ThePickedCharacterGoesIntoTheEditedField)
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    field->setText(QStringLiteral("田"));
    window.show();
    field->setFocus();
    field->setCursorPosition(0);
    panel->setTargetWindow(&window);
    panel->selectSearchType(KTCMGaijiPanelController::Itaiji);
    panel->itaijiYomiField()->setText(QStringLiteral("吉"));
    panel->searchItaiji();
    panel->sampleView()->setSelectedIndex(1);
    panel->sendText();
    EXPECT_EQ(field->text(), QStringLiteral("𠮷田"));
}

TEST_F(GaijiPanel, ArrowKeysMoveThePickInTheSampleGrid)
{
    // Twelve characters in eight columns: a line of eight and one of four.
    KTCMNameDicKanjiSelecter *grid = panel->sampleView();
    ASSERT_TRUE(grid->selectedInsertion());
    grid->setText(QStringLiteral("一二三四五六七八九十百千"));
    int picked = 0;
    QObject::connect(grid, &KTCMNameDicKanjiSelecter::characterSelected, [&picked] { ++picked; });
    grid->setSelectedIndex(2);
    const struct {
        Qt::Key key;
        int from, to;
    } moves[] = {
        {Qt::Key_Down, 2, 10},   // the same column one line down
        {Qt::Key_Down, 10, 11},  // past the end: the last character
        {Qt::Key_Up, 3, 3},      // above the first line: stays
        {Qt::Key_Right, 7, 8},   // across the line end
        {Qt::Key_Right, 11, 11}, // the very last stays
        {Qt::Key_Left, 8, 7},
        {Qt::Key_Left, 0, 0},
    };
    for (const auto &m : moves) {
        grid->setSelectedIndex(m.from);
        QTest::keyClick(grid, m.key);
        EXPECT_EQ(grid->selectedIndex(), m.to) << m.from;
    }
    EXPECT_EQ(picked, 0) << "moving with the keys picks nothing";
    // A grid without the setting leaves the keys alone.
    KTCMNameDicKanjiSelecter plain(6);
    plain.setText(QStringLiteral("一二三四五六七"));
    plain.setSelectedIndex(1);
    QTest::keyClick(&plain, Qt::Key_Right);
    EXPECT_EQ(plain.selectedIndex(), 1);
}
