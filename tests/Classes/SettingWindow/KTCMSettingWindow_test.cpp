// The settings window as the user reaches it, from the "環境設定…" command
// of the application: the sender list and form, the tool bar's tabs, the
// roots filled when missing, Return as Tab, and what is stored when the
// window closes.
#include "SettingWindowTestSupport.h"

#include "Classes/SettingWindow/KTCMSettingDefaults.h"
#include "Classes/SettingWindow/KTCMSettingSenderTab.h"
#include "Classes/SettingWindow/KTCMSettingWindowController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QContextMenuEvent>
#include <QTimer>
#include <QPushButton>
#include <QAbstractItemModelTester>
#include <QTableView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Adds two user gestures to the shared fixture. Both work through delivered events, not through
// setters such as setText, so the window's own handlers run as they do for a user.
class SettingWindow : public settingtest::Fixture {
protected:
    // Column 1 holds the label and column 0 the default mark, so the click lands on the label.
    static void clickRow(QTableView *list, int row) { settingtest::clickCell(list, row, 1); }

    // Selecting the old text first makes the committed string replace it. An empty text would
    // change nothing here, because QLineEdit ignores a commit without content.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        settingtest::typeInto(field, text);
    }
};

// The sender is taken by value, so the caller's map is untouched. Keys in values overwrite those
// of the sender and the others stay, which lets a test state just the differences from the factory
// record.
QVariantMap withValues(QVariantMap sender, const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        sender.insert(it.key(), it.value());
    return sender;
}

} // namespace

// Follows pending edits from the form to the store. Edits must survive a change of row, stay out
// of the store while the window is open, and be written with a single announcement on closing.
TEST_F(SettingWindow, EditedSendersAndTheDefaultAreStoredOnceWhenTheWindowCloses)
{
    int announced = 0;
    vp::ScopedObserver observer(QStringLiteral("KTCMSettingDidChange"), nullptr, [&](const vp::Notification &n) {
        ++announced;
        // Everything is stored before the announcement.
        EXPECT_EQ(vp::UserDefaults::standard().integerForKey(QStringLiteral("KTDefaultSender")), 4);
        // The sender of the notification has to be compared while it is being posted. After the
        // close the delegate hands out a controller without a window.
        EXPECT_EQ(n.object, static_cast<const void *>(delegate.settingWindows().settingWindowController()));
    });
    KTCMSettingWindowController *settings = open();
    KTCMSettingSenderTab *tab = settings->senderTab();
    QTableView *list = tab->senderList();
    // A new default and a new label are reported as changed cells.
    QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A reset would satisfy the model tester but make the view lose its selection, so resets are
    // counted separately.
    int resets = 0;
    QObject::connect(list->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    using settingtest::cellText;
    ASSERT_EQ(list->model()->rowCount(), 10);
    EXPECT_EQ(cellText(list, 0, 1), QStringLiteral("差出人1"));
    // Rows count from 0 and labels from 1, so row 9 is the tenth sender.
    EXPECT_EQ(cellText(list, 9, 1), QStringLiteral("差出人10"));
    EXPECT_FALSE(cellText(list, 0, 0).isEmpty()); // the default mark
    EXPECT_EQ(settings->field(QStringLiteral("ContactTitle2"))->text(), QStringLiteral("ファクス"));

    // Sender 3: typed, left for sender 5, shown again on return.
    clickRow(list, 2);
    type(settings->field(QStringLiteral("LastName")), QStringLiteral("山田"));
    type(settings->field(QStringLiteral("PostCode")), QStringLiteral("100-0001"));
    type(settings->field(QStringLiteral("Address1")), QStringLiteral("東京都千代田区千代田1-1"));
    clickRow(list, 4);
    // The empty field shows that the form now displays sender 5, and that the name typed for
    // sender 3 did not leak into it.
    EXPECT_EQ(settings->field(QStringLiteral("LastName"))->text(), QString());
    // The button acts on the selected row, here 4, so the mark moves from row 0 to row 4.
    tab->defaultButton()->click();
    EXPECT_TRUE(cellText(list, 0, 0).isEmpty());
    EXPECT_FALSE(cellText(list, 4, 0).isEmpty());
    EXPECT_TRUE(list->selectionModel()->isRowSelected(4)); // the marked row stays selected
    clickRow(list, 2);
    // This name comes from the window's pending edits, since the store still holds the factory
    // senders at this point.
    EXPECT_EQ(settings->field(QStringLiteral("LastName"))->text(), QStringLiteral("山田"));

    // A seven-character label keeps six; an empty one keeps the old label.
    settingtest::editCell(list, 1, QStringLiteral("いつもの差出人だ"), 1);
    settingtest::editCell(list, 3, QString(), 1);
    // Eight characters were typed and the first six remain.
    EXPECT_EQ(cellText(list, 1, 1), QStringLiteral("いつもの差出"));
    EXPECT_EQ(cellText(list, 3, 1), QStringLiteral("差出人4"));
    // Checked after the default change and both label edits, the steps that could have rebuilt the
    // list.
    EXPECT_EQ(resets, 0);
    // Back to sender 3, so that the first name typed next joins the other fields of that record.
    clickRow(list, 2);
    // The field being edited when the window closes is stored too.
    type(settings->field(QStringLiteral("FirstName")), QStringLiteral("太郎"));
    // Proves that changing rows, marking a default and editing labels keep their results in the
    // window until it closes.
    EXPECT_EQ(vp::UserDefaults::standard().arrayForKey(QStringLiteral("KTSenders")),
              KTCMSettingDefaults::factorySenders()); // nothing before the close
    closeWindow(settings);

    EXPECT_EQ(announced, 1);
    // Starts from the factory list and changes rows 1 and 2. Row 3 needs no change because its
    // emptied label was refused.
    QVariantList expected = KTCMSettingDefaults::factorySenders();
    expected[1] = withValues(expected[1].toMap(), {{"name", QStringLiteral("いつもの差出")}});
    expected[2] = withValues(expected[2].toMap(), {{"LastName", QStringLiteral("山田")},
                                                   {"FirstName", QStringLiteral("太郎")},
                                                   {"PostCode", QStringLiteral("100-0001")},
                                                   {"Address1", QStringLiteral("東京都千代田区千代田1-1")}});
    const vp::UserDefaults &d = vp::UserDefaults::standard();
    EXPECT_EQ(d.arrayForKey(QStringLiteral("KTSenders")), expected);
    // The default is stored as a row index from 0, so 4 means sender 5.
    EXPECT_EQ(d.integerForKey(QStringLiteral("KTDefaultSender")), 4);
    EXPECT_EQ(d.stringForKey(QStringLiteral("KTInitialSettingTab")), QStringLiteral("sender"));
    // The delegate dropped its controller: the next opening starts afresh.
    EXPECT_FALSE(delegate.settingWindows().settingWindowController()->isWindowLoaded());
}

// Row 6 is never left-clicked, so the stored 6 can come only from the position of the context-menu
// event, not from an earlier selection.
TEST_F(SettingWindow, TheListsContextMenuMarksTheClickedRowAsDefault)
{
    KTCMSettingWindowController *settings = open();
    QTableView *list = settings->senderTab()->senderList();
    const QRect r = list->visualRect(list->model()->index(6, 1));
    // The timer is armed before the event is sent, so it can run while the menu is up. A menu that
    // waits in its own event loop would otherwise hold the test at sendEvent.
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // A failed ASSERT leaves only this lambda. The test goes on, and the stored default is
        // checked at the end all the same.
        ASSERT_TRUE(menu);
        // The action is found by its object name, so the test does not depend on the menu's
        // visible text.
        QAction *make = menu->findChild<QAction *>(QStringLiteral("clickDefaultSender:"));
        ASSERT_TRUE(make);
        make->trigger();
        menu->close();
    });
    // visualRect answers in viewport coordinates, so the event goes to the viewport and not to the
    // table around it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, r.center(), list->viewport()->mapToGlobal(r.center()));
    QCoreApplication::sendEvent(list->viewport(), &event);
    closeWindow(settings);
    EXPECT_EQ(vp::UserDefaults::standard().integerForKey(QStringLiteral("KTDefaultSender")), 6);
}

// The limit is six UTF-16 units, and a cut that would fall inside a character moves back before
// it. Five kana and an emoji make 5 + 2 = 7 units, so the emoji goes as a whole and five remain.
// Four kana and an emoji make exactly 6 and fit. In the last case the mark is unit 7 and belongs
// to か, so both go.
TEST_F(SettingWindow, LabelsAreCutWithoutSplittingACharacter)
{
    const struct {
        QString typed, stored;
    } cases[] = {
        {QStringLiteral("あいうえおかき"), QStringLiteral("あいうえおか")},
        {QStringLiteral("自宅"), QStringLiteral("自宅")},
        {QString::fromUtf8("あいうえお😀"), QString::fromUtf8("あいうえお")}, // a surrogate pair at 6
        {QString::fromUtf8("あいうえ😀"), QString::fromUtf8("あいうえ😀")},
        {QString::fromUtf8("あいうえおか\u3099"), QString::fromUtf8("あいうえお")}, // a combining mark at 7
    };
    for (const auto &c : cases)
        EXPECT_EQ(KTCMSettingSenderTab::labelFromEdit(c.typed), c.stored) << c.typed.toStdString();
    // An empty edit gives a null string, which differs from a label and goes with the old label
    // being kept in the list.
    EXPECT_TRUE(KTCMSettingSenderTab::labelFromEdit(QString()).isNull());
}

TEST_F(SettingWindow, ASenderIndexOutsideTheListShowsTheDefaultSender)
{
    QVariantList senders = KTCMSettingDefaults::factorySenders();
    // Gives sender 4 a name of its own, so the form can be told apart from the blank factory
    // senders.
    senders[3] = withValues(senders[3].toMap(), {{"LastName", QStringLiteral("佐藤")}});
    vp::UserDefaults &d = vp::UserDefaults::standard();
    d.setObject(senders, QStringLiteral("KTSenders"));
    d.setInteger(3, QStringLiteral("KTDefaultSender"));
    KTCMSettingWindowController *settings = open("editSenderSetting:");
    // Covers one below the range, the first index past the ten senders (10), and one far beyond.
    for (int index : {-1, 10, 99}) {
        settings->showPreferencesSenderTab(index);
        EXPECT_EQ(settings->selectedSender(), 3) << index;
        EXPECT_EQ(settings->field(QStringLiteral("LastName"))->text(), QStringLiteral("佐藤"));
    }
    closeWindow(settings);

    // A stored default outside the list opens on the first sender, and is kept.
    d.setInteger(42, QStringLiteral("KTDefaultSender"));
    settings = open("editSenderSetting:");
    // With 42 stored there is no valid default to fall back on, so the selection ends at row 0.
    EXPECT_EQ(settings->selectedSender(), 0);
    closeWindow(settings);
    // The fallback concerns the selection alone. Opening and closing without an edit must not
    // replace the stored 42 with 0.
    EXPECT_EQ(d.integerForKey(QStringLiteral("KTDefaultSender")), 42);
    EXPECT_EQ(d.arrayForKey(QStringLiteral("KTSenders")), senders);
}

// Starts from a partly filled store, to show that filling adds what is absent without overwriting
// what the user has.
TEST_F(SettingWindow, MissingRootsAreFilledAndTheInitialTabIsApplied)
{
    vp::UserDefaults &d = vp::UserDefaults::standard();
    // This group exists but holds one key. Filling must therefore work inside a group and not just
    // for absent groups.
    d.setObject(QVariantMap{{"HonorificName", QStringLiteral("殿")}}, QStringLiteral("KTInputSettings"));
    d.setString(QStringLiteral("etc"), QStringLiteral("KTInitialSettingTab"));
    KTCMSettingWindowController *settings = open();
    EXPECT_EQ(settings->currentTab(), QStringLiteral("etc"));
    // A window on the accessibility bus, named by its title.
    QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(settings->window());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->role(), QAccessible::Window);
    EXPECT_FALSE(shown->text(QAccessible::Name).isEmpty());
    // Tool-bar actions carry the tab identifier as object name, and the checked one has to follow
    // the tab applied on opening.
    EXPECT_TRUE(settings->toolbar()->findChild<QAction *>(QStringLiteral("etc"))->isChecked());
    EXPECT_EQ(d.arrayForKey(QStringLiteral("KTSenders")).size(), 10);
    EXPECT_EQ(d.integerForKey(QStringLiteral("KTDefaultSender")), 0);
    const QVariantMap input = d.dictionaryForKey(QStringLiteral("KTInputSettings"));
    // The stored 殿 survives, while the next check finds the sub-group added beside it.
    EXPECT_EQ(input.value(QStringLiteral("HonorificName")).toString(), QStringLiteral("殿"));
    EXPECT_EQ(input.value(QStringLiteral("SettingWindowSettings")).toMap(),
              (QVariantMap{{"AutoPostCode", true}}));
    EXPECT_EQ(d.dictionaryForKey(QStringLiteral("KTDESettings")), (QVariantMap{{"ViewMagnify", qint64(0)}}));
    const QVariantMap lists = d.dictionaryForKey(QStringLiteral("KTInputLists"));
    const QVariantMap factory = KTCMSettingDefaults::factoryInputLists();
    // QVariantMap returns its keys sorted, so the two lists can be compared directly.
    EXPECT_EQ(lists.keys(), factory.keys());
    for (const QString &key : factory.keys())
        EXPECT_EQ(lists.value(key).toStringList(), factory.value(key).toStringList()) << key.toStdString();

    // Each tool-bar item shows its tab; the last one shown is remembered.
    for (const QString &id : KTCMSettingWindowController::tabIdentifiers()) {
        QAction *item = settings->toolbar()->findChild<QAction *>(id);
        // Clicks the button that the tool bar made for the action, so the path from mouse to tab
        // is covered and not just the action's trigger.
        QTest::mouseClick(settings->toolbar()->widgetForAction(item), Qt::LeftButton);
        EXPECT_EQ(settings->currentTab(), id);
    }
    // Ends on a chosen tab other than the initial "etc", so the stored value must come from this
    // session whatever the order of the identifiers.
    QAction *input2 = settings->toolbar()->findChild<QAction *>(QStringLiteral("inputList"));
    QTest::mouseClick(settings->toolbar()->widgetForAction(input2), Qt::LeftButton);
    closeWindow(settings);
    EXPECT_EQ(d.stringForKey(QStringLiteral("KTInitialSettingTab")), QStringLiteral("inputList"));

    // Editing the sender always opens on the sender tab.
    settings = open("editSenderSetting:");
    // The store now says "inputList", so "sender" can come only from the command. The window stays
    // open and TearDown closes it.
    EXPECT_EQ(settings->currentTab(), QStringLiteral("sender"));
}

// Return and keypad Enter go forward, Shift+Return goes back, and Alt+Return leaves the focus
// alone. While the input method holds unconverted text, Return must not move the focus.
TEST_F(SettingWindow, ReturnMovesTheFocusLikeTab)
{
    KTCMSettingWindowController *settings = open("editSenderSetting:");
    QWidget *window = settings->window();
    QApplication::setActiveWindow(window);
    QLineEdit *last = settings->field(QStringLiteral("LastName"));
    QLineEdit *first = settings->field(QStringLiteral("FirstName"));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QLineEdit *from, *to;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, last, first},
        {Qt::Key_Enter, Qt::KeypadModifier, last, first},
        {Qt::Key_Return, Qt::ShiftModifier, first, last},
        {Qt::Key_Return, Qt::AltModifier, last, last},
    };
    for (const auto &c : cases) {
        // Sets the starting field again for each case, so no case depends on where the previous
        // one left the focus.
        c.from->setFocus();
        QTest::keyClick(c.from, c.key, c.mods);
        QCoreApplication::processEvents();
        // Asks the window for its own focus child, not the application for its focus widget.
        EXPECT_EQ(window->focusWidget(), c.to) << int(c.key) << " " << int(c.mods);
    }

    // With unconverted input-method text the key goes to the input method.
    last->setFocus();
    // An event with preedit text and no commit string opens a composition; the text is displayed
    // but is not yet part of text().
    QInputMethodEvent preedit(QStringLiteral("やまだ"), {});
    QCoreApplication::sendEvent(last, &preedit);
    QTest::keyClick(last, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->focusWidget(), last);
    // This event has no preedit text, so it ends the composition as it commits. The same Return
    // then moves on to the first name.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("山田"));
    QCoreApplication::sendEvent(last, &commit);
    QTest::keyClick(last, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->focusWidget(), first);
    // Only the committed 山田 is in the field; the reading やまだ left nothing behind.
    EXPECT_EQ(last->text(), QStringLiteral("山田"));
}

// Scrolls the form to its end before each change, so that a kept scroll position would show up in
// the check that follows.
TEST_F(SettingWindow, TheSenderFormShowsItsTopWhenItOpensAndForAnotherSender)
{
    // Looks the form up on each call, because the window opened later may have a different scroll
    // area.
    const auto form = [](KTCMSettingWindowController *settings) {
        return settings->window()->findChild<QScrollArea *>(QStringLiteral("SenderView"));
    };
    // Where the form shows and where its scroll thumb stands, as drawn.
    const auto expectAtTop = [](QScrollArea *area, const char *when) {
        QScrollBar *bar = area->verticalScrollBar();
        // Without room to scroll, the checks below would pass trivially at 0.
        ASSERT_GT(bar->maximum(), 0) << when << ": the form is taller than its view";
        EXPECT_EQ(bar->value(), 0) << when;
        // A scroll area moves its widget to a negative y when scrolled, so 0 confirms that the
        // content itself moved along with the bar's value.
        EXPECT_EQ(area->widget()->y(), 0) << when;
        // The option is filled by hand because QScrollBar's initStyleOption is protected.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
        // Compared with the groove and not with 0, since a style may put an arrow button above it.
        EXPECT_EQ(thumb.top(), groove.top()) << when;
    };
    const auto scrollToBottom = [](QScrollArea *area) {
        const QPointF at = area->viewport()->rect().center();
        for (int i = 0; i < 20; ++i) {
            // An angle of -120 is one wheel notch towards the end; twenty are sent to cover the
            // form's height.
            QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(area->viewport(), &wheel);
        }
        // Makes sure the end was reached. A form too tall for twenty notches would fail here.
        ASSERT_EQ(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());
    };

    KTCMSettingWindowController *settings = open("editSenderSetting:");
    QCoreApplication::processEvents();
    expectAtTop(form(settings), "opened");
    scrollToBottom(form(settings));
    // Row 3 differs from the sender shown at opening, which is row 0 in a fresh store.
    clickRow(settings->window()->findChild<QTableView *>(QStringLiteral("SenderListView")), 3);
    QCoreApplication::processEvents();
    expectAtTop(form(settings), "another sender chosen");
    scrollToBottom(form(settings));
    closeWindow(settings);
    // The sender tab was the last one shown, so the general command comes back to it and the form
    // is visible.
    settings = open("showSettingWindow:");
    QCoreApplication::processEvents();
    expectAtTop(form(settings), "opened again");
}
