// The custom-label sheet: OK only with a label, a fresh empty label on every
// use, the ten-character limit, the return codes; and the label menu's order.
#include "Classes/ContactManager/Common/KTCMContactCustomLabelWindowController.h"
#include "Classes/ContactManager/Common/KTCMContactItemMenuUtil.h"
#include "Classes/Util/KTBeep.h"
#include "Platform/UI/Application.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Types text as key events (QTest::keyClicks takes Latin-1 only); a surrogate
// pair goes in one event.
void typeText(QWidget *w, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Two units go together only when a high surrogate has a unit after it, so a lone one at
        // the end is sent by itself. In "一二三四五六七八九𠮷" the pair starts at index 9 of 11 units,
        // giving n = 2.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        // The loop's own ++i adds the last step: from index 9 with n = 2, i becomes 10 and then
        // 11, which ends the loop.
        i += n - 1;
    }
}

// The code starts at -1, a value neither ending reports: OK gives 1 and cancel gives 0.
struct Result {
    int code = -1;
    QString label;
};

// Shows a window for the sheet to attach to and records what the sheet reports. An empty result
// means that no ending has been reported yet.
class CustomLabelSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        window.show();
        KTSetBeepHandler([this] { ++beeps; });
    }
    // The handler holds this fixture's pointer, so it has to be replaced before the fixture is
    // destroyed.
    void TearDown() override { KTSetBeepHandler({}); }
    // Returns whether the sheet was started; the outcome arrives later, through the callback that
    // fills result.
    bool open()
    {
        return sheet.beginSheetForWindow(&window, [this](int code, const QString &label) {
            result = Result{code, label};
        });
    }
    QWidget window;
    KTCMContactCustomLabelWindowController sheet;
    std::optional<Result> result;
    int beeps = 0;
};

TEST_F(CustomLabelSheet, OkNeedsALabelAndEndsWithOne)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(vp::Application::instance()->attachedSheet(&window), &sheet);
    EXPECT_FALSE(sheet.okButton()->isEnabled());
    // Called directly because a disabled button ignores clicks; this reaches the handler's own
    // check for a label.
    sheet.okButtonClicked(); // refused: no label
    EXPECT_FALSE(result);

    typeText(sheet.labelName(), QStringLiteral("実家"));
    EXPECT_TRUE(sheet.okButton()->isEnabled());
    QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->code, 1);
    EXPECT_EQ(result->label, QStringLiteral("実家"));
    EXPECT_FALSE(sheet.isSheetOpen());
    EXPECT_EQ(vp::Application::instance()->attachedSheet(&window), nullptr);
}

TEST_F(CustomLabelSheet, ReopeningStartsEmptyAndCancelEndsWithZero)
{
    ASSERT_TRUE(open());
    QTest::keyClicks(sheet.labelName(), QStringLiteral("abc"));
    QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->code, 0);
    // The typed "abc" must not be handed over on cancel.
    EXPECT_TRUE(result->label.isEmpty());

    // Without the reset, the check after Escape would pass on the result of the first cancel.
    result.reset();
    ASSERT_TRUE(open());
    EXPECT_TRUE(sheet.label().isEmpty());
    EXPECT_FALSE(sheet.okButton()->isEnabled());
    // Escape cancels too.
    QTest::keyClick(&sheet, Qt::Key_Escape);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->code, 0);
}

TEST_F(CustomLabelSheet, OneSheetAtATime)
{
    ASSERT_TRUE(open());
    EXPECT_FALSE(open());
    KTCMContactCustomLabelWindowController other;
    // A second controller is refused on the same window too, and its callback must not run, not
    // even to report the refusal.
    EXPECT_FALSE(other.beginSheetForWindow(&window, [](int, const QString &) { FAIL(); }));
    sheet.cancelButtonClicked();
    // The refused attempts must leave the first session's callback in place.
    EXPECT_TRUE(result);
}

TEST_F(CustomLabelSheet, OneSheetPerWindow)
{
    QWidget child(&window);
    KTCMContactCustomLabelWindowController *a = KTCMContactCustomLabelWindowController::sheetForWindow(&window);
    ASSERT_NE(a, nullptr);
    // A child widget leads to the sheet of its top-level window.
    EXPECT_EQ(KTCMContactCustomLabelWindowController::sheetForWindow(&child), a);
    QWidget other;
    EXPECT_NE(KTCMContactCustomLabelWindowController::sheetForWindow(&other), a);
    EXPECT_EQ(KTCMContactCustomLabelWindowController::sheetForWindow(nullptr), nullptr);
}

TEST_F(CustomLabelSheet, LongerThanTenCharactersIsCutWithABeep)
{
    ASSERT_TRUE(open());
    // "𠮷" is one character of two UTF-16 units.
    typeText(sheet.labelName(), QStringLiteral("一二三四五六七八九𠮷"));
    // The text is ten characters but eleven UTF-16 units, so a limit counted in units would
    // already have beeped here.
    EXPECT_EQ(beeps, 0);
    QTest::keyClicks(sheet.labelName(), QStringLiteral("X"));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(sheet.label(), QStringLiteral("一二三四五六七八九𠮷"));
    sheet.okButtonClicked();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->label, QStringLiteral("一二三四五六七八九𠮷"));
}

TEST(ContactItemMenu, LabelsThenNoneThenCustom)
{
    QMenu menu;
    menu.addAction(QStringLiteral("stale"));
    QAction *chosen = nullptr;
    KTCMContactItemMenuUtil::setupCustomLabelMenu(&menu, [&](QAction *a) { chosen = a; },
                                                  {QStringLiteral("自宅"), QStringLiteral("実家"),
                                                   QStringLiteral("別荘")});
    const QList<QAction *> items = menu.actions();
    // Three labels, a separator, the none item, a separator and the custom item make 7; "stale"
    // must be gone.
    ASSERT_EQ(items.size(), 7);
    QStringList titles;
    for (QAction *a : items)
        titles << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("自宅"), QStringLiteral("実家"), QStringLiteral("別荘"),
                                   QStringLiteral("-"), QStringLiteral("選択なし"), QStringLiteral("-"),
                                   QStringLiteral("カスタム...")}));
    EXPECT_EQ(menu.title(), QStringLiteral("ContactItemDeviceMenu"));
    EXPECT_EQ(KTCMContactItemMenuUtil::tagOf(items.last()), KTCMContactItemMenuUtil::kCustomLabelTag);
    // Ordinary labels carry no tag of their own and read as -1, which keeps them apart from the
    // custom item.
    EXPECT_EQ(KTCMContactItemMenuUtil::tagOf(items.first()), -1);
    items.at(1)->trigger();
    EXPECT_EQ(chosen, items.at(1));

    QComboBox box;
    KTCMContactItemMenuUtil::setupCustomLabelComboBox(&box, {QStringLiteral("自宅")});
    // Separators take up an index in a combo box: label 0, separator 1, none 2, separator 3,
    // custom 4.
    ASSERT_EQ(box.count(), 5);
    EXPECT_EQ(box.itemText(2), QStringLiteral("選択なし"));
    EXPECT_EQ(box.itemData(4).toInt(), KTCMContactItemMenuUtil::kCustomLabelTag);
}

} // namespace
