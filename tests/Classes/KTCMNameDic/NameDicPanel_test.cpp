// The name-dictionary panel over the shipped dictionaries: candidates of a
// reading from seimei.dic, variants from the variant list (characters outside
// the basic plane included), and insertion into the field being edited.
#include "Classes/KTCMNameDic/KTCMNameDicKanjiSelecter.h"
#include "Classes/KTCMNameDic/KTCMNameDicPanelController.h"

#include "Classes/JapaneseText/NameReadingSearch.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Commands.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QApplication *app()
{
    static int argc = 1;
    static char name[] = "NameDicPanel_test";
    static char *argv[] = {name, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return a;
}

class NameDicPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("VARNO_RESOURCES", QByteArray(VP_BINARY_DIR "/resources:" VP_SOURCE_DIR "/resources"));
        vp::Bundle::resetMainBundle();
        panel = std::make_unique<KTCMNameDicPanelController>();
    }
    QApplication *application = app();
    std::unique_ptr<KTCMNameDicPanelController> panel;
};

} // namespace

TEST_F(NameDicPanel, AReadingListsTheNamesOfTheDictionary)
{
    const int n = panel->searchRupelo(QStringLiteral("たろう"));
    ASSERT_GT(n, 0);
    EXPECT_EQ(panel->nameTable()->rowCount(), n);
    QStringList names;
    for (const RupeloItem &item : panel->candidates())
        names << item.name();
    EXPECT_TRUE(names.contains(QStringLiteral("太郎"))) << names.join(QLatin1Char(' ')).toStdString();
    // The first candidate is chosen and shown large.
    EXPECT_EQ(panel->nameField()->text(), panel->candidates().first().name());
    // Typing follows the reading; an unknown one empties the list.
    panel->inputField()->setText(QStringLiteral("ゞゞゞ"));
    EXPECT_EQ(panel->nameTable()->rowCount(), 0);
    EXPECT_TRUE(panel->nameField()->text().isEmpty());
}

TEST_F(NameDicPanel, VariantsOfAPickedCharacterReplaceIt)
{
    // 吉 and 𠮷 are one group; the group is found from either.
    EXPECT_EQ(panel->searchItaiji(QStringLiteral("吉")), QStringLiteral("吉𠮷"));
    EXPECT_EQ(panel->searchItaiji(QStringLiteral("𠮷")), QStringLiteral("吉𠮷"));
    EXPECT_EQ(panel->searchItaiji(QStringLiteral("あ")), QString());
    panel->nameField()->setText(QStringLiteral("吉田"));
    ASSERT_EQ(panel->nameField()->characters().size(), 2);
    panel->nameField()->setSelectedIndex(0);
    panel->selectKanjiAtNameField(0);
    EXPECT_EQ(panel->sampleTextView()->text(), QStringLiteral("吉𠮷"));
    panel->selectKanjiAtItaiji(1);
    EXPECT_EQ(panel->nameField()->text(), QStringLiteral("𠮷田"));
    EXPECT_EQ(panel->nameField()->selectedIndex(), 0);
}

TEST_F(NameDicPanel, VariantListKeysByWholeCharacters)
{
    const auto groups = KTCMNameDicPanelController::makeDictionary(
        QStringLiteral("高髙\r\n\r\n𠮷吉\r\n高鷹\r\n"));
    EXPECT_EQ(groups.value(QStringLiteral("高")), QStringLiteral("鷹"));   // a later line replaces
    EXPECT_EQ(groups.value(QStringLiteral("𠮷")), QStringLiteral("吉"));
    EXPECT_EQ(groups.size(), 2);
}

TEST_F(NameDicPanel, TheShownNameIsInsertedIntoTheEditedField)
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    field->setText(QStringLiteral("様"));
    window.show();
    field->setFocus();
    field->setCursorPosition(0);
    panel->setTargetWindow(&window);
    panel->nameField()->setText(QStringLiteral("𠮷田"));
    panel->sendText();
    EXPECT_EQ(field->text(), QStringLiteral("𠮷田様"));
    // A double click on a candidate inserts it as listed.
    ASSERT_GT(panel->searchRupelo(QStringLiteral("はなこ")), 0);
    field->clear();
    emit panel->nameTable()->cellDoubleClicked(0, 0);
    EXPECT_EQ(field->text(), panel->candidates().first().name());
}

TEST_F(NameDicPanel, TheCommandShowsTheOnePanelWhileAFieldIsEdited)
{
    KTCMNameDicPanelController::installCommand();
    KTCMNameDicPanelController::installCommand();   // once is enough, twice is harmless
    QWidget window;
    auto *field = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    vp::CommandRouter &router = vp::CommandRouter::shared();
    EXPECT_EQ(router.validate(QStringLiteral("performNameDictionary:")), vp::CommandResponse::Enabled);
    ASSERT_TRUE(router.perform(QStringLiteral("performNameDictionary:")));
    KTCMNameDicPanelController *shared = KTCMNameDicPanelController::nameDicPanelController();
    EXPECT_TRUE(shared->isVisible());
    EXPECT_EQ(shared, KTCMNameDicPanelController::nameDicPanelController());
    shared->hide();
}
