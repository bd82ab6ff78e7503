// The display-item editor in the address-book window's display-item sheet
// (the list's display options, with the card hidden): items come over by
// double click, the add button and drops from an available list at the row
// they are dropped at, are reordered by dragging within the list, leave by
// the delete key, and are renamed in place; OK saves the columns in one undo
// step and the list shows them.
#include "PreviewTestSupport.h"

#include "Classes/ContactManager/ContactList/KTCMContactListPane.h"
#include "Classes/ContactManager/ContactList/KTCMTableView.h"
#include "Classes/ContactManager/ListPrint/KTCMContactListPrintSettingPanelController.h"
#include "Classes/ContactManager/ListPrint/KTCMDispItemCellDelegate.h"
#include "Classes/ContactManager/ListPrint/KTCMDispItemPresetBar.h"
#include "Classes/ContactManager/ListPrint/KTCMDispItemSettingPanelController.h"
#include "Classes/ContactManager/ListPrint/KTCMDispItemTableModels.h"
#include "Classes/ContactManager/ListPrint/KTCMDispItemTableView.h"
#include "Classes/ContactManager/ListPrint/PrintFilter/KTCMPrintFilterViewController.h"
#include "Classes/Util/KTBeep.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/SegmentedControl.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// What a drag of the source rows carries, dropped on the target list so
// that it lands before the target row (after the last row for rowCount).
bool dragRows(QAbstractItemView *source, const QList<int> &rows, QAbstractItemView *target, int before)
{
    QModelIndexList indexes;
    for (int r : rows)
        indexes << source->model()->index(r, 0);
    std::unique_ptr<QMimeData> mime(source->model()->mimeData(indexes));
    if (!mime)
        return false;
    const int count = target->model()->rowCount();
    target->scrollTo(target->model()->index(std::min(before, count - 1), 0));
    const QPoint at = before < count
                          ? target->visualRect(target->model()->index(before, 0)).topLeft() + QPoint(4, 2)
                          : target->visualRect(target->model()->index(count - 1, 0)).bottomLeft() + QPoint(4, 4);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &move);
    QDropEvent drop(QPointF(at), actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &drop);
    return drop.isAccepted();
}

QPoint pointOfRow(QAbstractItemView *view, int row)
{
    view->scrollTo(view->model()->index(row, 0));
    return view->visualRect(view->model()->index(row, 0)).center();
}

void clickRow(QAbstractItemView *view, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, pointOfRow(view, row));
}

// A click, then the second press of the double click.
void doubleClickRow(QAbstractItemView *view, int row)
{
    const QPoint at = pointOfRow(view, row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

std::string joined(const QStringList &ids)
{
    return ids.join(u',').toStdString();
}

int rowOf(QAbstractItemView *view, const QString &identifier)
{
    for (int r = 0; r < view->model()->rowCount(); ++r)
        if (view->model()->index(r, 0).data(Qt::UserRole).toString() == identifier)
            return r;
    return -1;
}

// Adds the hobby item of the other-items category to the shown items; its
// row there.
int addHobby(KTCMDispItemSettingViewController *editor)
{
    QTest::mouseClick(editor->categorySegmentedControl()->segmentButton(3), Qt::LeftButton);
    QAbstractItemView *info = editor->currentCategoryTableView();
    clickRow(info, rowOf(info, QStringLiteral("hobby")));
    QTest::mouseClick(editor->addButton(), Qt::LeftButton);
    return rowOf(editor->displayItemsTableView(), QStringLiteral("hobby"));
}

// Types a name into a shown row's name field and presses Return; false when
// no field opened.
bool renameRow(QAbstractItemView *shown, int row, const QString &name)
{
    doubleClickRow(shown, row);
    QLineEdit *field = nullptr;
    for (QLineEdit *e : shown->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            field = e;
    if (!field)
        return false;
    // Japanese text comes from the input method, not from key clicks.
    field->selectAll();
    field->insert(name);
    QTest::keyClick(field, Qt::Key_Return);
    return true;
}

class DisplayItemEditorTest : public PreviewWindowTest {
protected:
    // Opens the sheet of the contacts view from the window's command and
    // runs `body` in it; false when no sheet came.
    bool inSheet(KTCMMainWindowController *c, const std::function<void(KTCMDispItemSettingPanelController &)> &body)
    {
        // Commands go to the active window, which it is again once a sheet has gone.
        c->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(c->window()));
        if (c->isCardPanelActive())
            vp::CommandRouter::shared().perform(QStringLiteral("showCardViewAction:"));
        QAction *options = vp::CommandRouter::shared().action(QStringLiteral("atesakiListViewOption:"));
        EXPECT_EQ(vp::CommandRouter::shared().validate(QStringLiteral("atesakiListViewOption:"), options),
                  vp::CommandResponse::Enabled);
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto *sheet = qobject_cast<KTCMDispItemSettingPanelController *>(QApplication::activeModalWidget());
            if (!sheet) {
                ADD_FAILURE() << "no display-item sheet";
                return;
            }
            ran = true;
            body(*sheet);
            if (sheet->isVisible())
                sheet->reject();
        });
        options->trigger();
        return ran;
    }
    static QStringList shownIds(KTCMDispItemSettingPanelController &sheet)
    {
        return sheet.setting().displayItemIdentifiers();
    }
    QStringList listHeaders(KTCMMainWindowController *c) const
    {
        QStringList out;
        QAbstractItemModel *m = listPaneOf(c)->listController()->outlineView()->model();
        for (int i = 0; i < m->columnCount(); ++i)
            out << m->headerData(i, Qt::Horizontal).toString();
        return out;
    }
};

} // namespace

TEST_F(DisplayItemEditorTest, DragsAddMoveAndRemoveItems)
{
    KTCMMainWindow *doc = open(3);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(inSheet(doc->mainWindowController(), [](KTCMDispItemSettingPanelController &sheet) {
        KTCMDispItemSettingViewController *editor = sheet.dispItemSettingViewController();
        KTCMDispItemTableView *shown = editor->displayItemsTableView();
        // The shown items' rows report each change, never a reset.
        QAbstractItemModelTester tester(shown->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        int resets = 0, inserted = 0, removed = 0;
        QObject::connect(shown->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
        QObject::connect(shown->model(), &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
        QObject::connect(shown->model(), &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
        QTest::mouseClick(editor->categorySegmentedControl()->segmentButton(3), Qt::LeftButton); // その他
        QAbstractItemView *info = editor->currentCategoryTableView();
        ASSERT_EQ(info, editor->availableTableView(3));
        const int hobby = rowOf(info, QStringLiteral("hobby"));
        const int blood = rowOf(info, QStringLiteral("bloodType"));
        ASSERT_GE(hobby, 0);
        ASSERT_GE(blood, 0);
        const QStringList before = shownIds(sheet);
        ASSERT_GE(before.size(), 2);

        // A drop from the available list inserts at the row dropped on.
        ASSERT_TRUE(dragRows(info, {hobby}, shown, 1));
        QStringList want = before;
        want.insert(1, QStringLiteral("hobby"));
        EXPECT_EQ(joined(shownIds(sheet)), joined(want));
        EXPECT_EQ(shown->selectedRows(), QList<int>{1});
        // Shown items are gray and are not dragged again.
        EXPECT_TRUE(editor->availableModel(3)->isDisplayed(hobby));
        EXPECT_FALSE(info->model()->flags(info->model()->index(hobby, 0)) & Qt::ItemIsDragEnabled);
        EXPECT_FALSE(dragRows(info, {hobby}, shown, 0)) << "nothing left to drag";
        EXPECT_TRUE(dragRows(info, {hobby, blood}, shown, 0)) << "only the item not shown yet";
        want.insert(0, QStringLiteral("bloodType"));
        EXPECT_EQ(joined(shownIds(sheet)), joined(want));
        // A double click on a shown item adds nothing; on another it appends.
        doubleClickRow(info, hobby);
        EXPECT_EQ(joined(shownIds(sheet)), joined(want));
        const int personality = rowOf(info, QStringLiteral("personality"));
        doubleClickRow(info, personality);
        want << QStringLiteral("personality");
        EXPECT_EQ(joined(shownIds(sheet)), joined(want));

        // A drag within the list moves: the first two rows go to the end.
        ASSERT_TRUE(dragRows(shown, {0, 1}, shown, int(want.size())));
        want = want.mid(2) + want.mid(0, 2);
        EXPECT_EQ(joined(shownIds(sheet)), joined(want));
        EXPECT_EQ(shown->selectedRows(), (QList<int>{int(want.size()) - 2, int(want.size()) - 1}));

        // The delete key removes the selected rows; the row above stays selected.
        shown->setFocus();
        QTest::keyClick(shown, Qt::Key_Delete);
        EXPECT_EQ(joined(shownIds(sheet)), joined(want.mid(0, want.size() - 2)));
        EXPECT_EQ(shown->selectedRows(), QList<int>{int(want.size()) - 3});
        // Removing the first row selects the new first row.
        clickRow(shown, 0);
        QTest::keyClick(shown, Qt::Key_Delete);
        EXPECT_EQ(joined(shownIds(sheet)), joined(want.mid(1, want.size() - 3)));
        EXPECT_EQ(shown->selectedRows(), QList<int>{0});
        // With nothing selected the key removes nothing.
        shown->clearSelection();
        const QStringList kept = shownIds(sheet);
        QTest::keyClick(shown, Qt::Key_Delete);
        EXPECT_EQ(joined(shownIds(sheet)), joined(kept));
        EXPECT_TRUE(shown->selectedRows().isEmpty());
        EXPECT_EQ(resets, 0);
        EXPECT_EQ(inserted, 3);
        EXPECT_EQ(removed, 2);
    }));
}

// The round button a row shows under the mouse adds an available item (not
// one already shown) or removes a shown one.
TEST_F(DisplayItemEditorTest, TheRowButtonsAddAndRemove)
{
    KTCMMainWindow *doc = open(2);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(inSheet(doc->mainWindowController(), [](KTCMDispItemSettingPanelController &sheet) {
        KTCMDispItemSettingViewController *editor = sheet.dispItemSettingViewController();
        const auto clickButton = [](QAbstractItemView *view, int row) {
            const QPoint over = pointOfRow(view, row);
            QTest::mouseMove(view->viewport(), over);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              KTCMDispItemCellDelegate::buttonRect(view->visualRect(view->model()->index(row, 0))).center());
        };
        QTest::mouseClick(editor->categorySegmentedControl()->segmentButton(3), Qt::LeftButton);
        QAbstractItemView *info = editor->currentCategoryTableView();
        const QStringList before = shownIds(sheet);
        clickButton(info, rowOf(info, QStringLiteral("hobby")));
        EXPECT_EQ(joined(shownIds(sheet)), joined(before + QStringList{QStringLiteral("hobby")}));
        clickButton(info, rowOf(info, QStringLiteral("hobby")));
        EXPECT_EQ(joined(shownIds(sheet)), joined(before + QStringList{QStringLiteral("hobby")})) << "shown once";
        KTCMDispItemTableView *shown = editor->displayItemsTableView();
        clickButton(shown, 0);
        EXPECT_EQ(joined(shownIds(sheet)), joined(before.mid(1) + QStringList{QStringLiteral("hobby")}));
    }));
}

TEST_F(DisplayItemEditorTest, RenamedAndAddedColumnsAreSavedInOneUndoStep)
{
    KTCMMainWindow *doc = open(4);
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = c->addressBook();
    book->undoManager()->removeAllActions();
    ASSERT_TRUE(inSheet(c, [](KTCMDispItemSettingPanelController &sheet) {
        KTCMDispItemSettingViewController *editor = sheet.dispItemSettingViewController();
        const int row = addHobby(editor);
        KTCMDispItemTableView *shown = editor->displayItemsTableView();
        ASSERT_EQ(row, shown->model()->rowCount() - 1);
        // Renamed in place.
        ASSERT_TRUE(renameRow(shown, row, QStringLiteral("好きなこと")));
        // The delegate commits the edit from the event loop.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return shown->model()->index(row, 0).data().toString() == QStringLiteral("好きなこと"); }, 5000));
        QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
    }));
    const QStringList stored = book->root()->displayItemsForKey(QStringLiteral("varno")).value_or(QStringList());
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(stored.last(), QStringLiteral("hobby"));
    EXPECT_EQ(book->itemNameFromIdentifier(QStringLiteral("hobby")), QStringLiteral("好きなこと"));
    EXPECT_TRUE(listHeaders(c).contains(QStringLiteral("好きなこと"))) << listHeaders(c).join(u',').toStdString();
    // One undo step brings the old columns back, in the list too.
    book->undoManager()->undo();
    EXPECT_FALSE(book->undoManager()->canUndo());
    EXPECT_NE(book->root()->displayItemsForKey(QStringLiteral("varno")).value_or(QStringList()).value(stored.size() - 1),
              QStringLiteral("hobby"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !listHeaders(c).contains(QStringLiteral("好きなこと")); }, 5000))
        << listHeaders(c).join(u',').toStdString();
}

// The name field of a shown item gives the default name back for an empty
// entry and keeps the first 20 characters of a longer one, with one beep.
TEST_F(DisplayItemEditorTest, RenamingToNothingOrTooLongShowsWhatIsStored)
{
    KTCMMainWindow *doc = open(2);
    ASSERT_TRUE(doc);
    int beeps = 0;
    KTSetBeepHandler([&] { ++beeps; });
    const QString longName = QString(25, QChar(u'趣'));
    ASSERT_TRUE(inSheet(doc->mainWindowController(), [&](KTCMDispItemSettingPanelController &sheet) {
        KTCMDispItemSettingViewController *editor = sheet.dispItemSettingViewController();
        const int row = addHobby(editor);
        ASSERT_GE(row, 0);
        KTCMDispItemTableView *shown = editor->displayItemsTableView();
        const QString original = shown->model()->index(row, 0).data().toString();
        ASSERT_FALSE(original.isEmpty());
        const struct {
            QString typed;
            QString stored;
            int beeps;
        } cases[] = {
            {longName, longName.left(20), 1},
            {QString(), original, 0},
            {QStringLiteral("   "), original, 0},
        };
        for (const auto &c : cases) {
            beeps = 0;
            ASSERT_TRUE(renameRow(shown, row, c.typed));
            EXPECT_TRUE(QTest::qWaitFor([&] { return shown->model()->index(row, 0).data().toString() == c.stored; }, 5000))
                << shown->model()->index(row, 0).data().toString().toStdString();
            EXPECT_EQ(beeps, c.beeps) << c.typed.toStdString();
        }
    }));
    KTSetBeepHandler({});
}

TEST_F(DisplayItemEditorTest, OkIsOffWithoutItemsAndCancelSavesNothing)
{
    KTCMMainWindow *doc = open(2);
    ASSERT_TRUE(doc);
    KTCMAddressBook *book = doc->mainWindowController()->addressBook();
    book->undoManager()->removeAllActions();
    const QStringList stored = book->root()->displayItemsForKey(QStringLiteral("varno")).value_or(QStringList());
    ASSERT_TRUE(inSheet(doc->mainWindowController(), [](KTCMDispItemSettingPanelController &sheet) {
        KTCMDispItemTableView *shown = sheet.dispItemSettingViewController()->displayItemsTableView();
        shown->selectAll();
        QTest::keyClick(shown, Qt::Key_Delete);
        EXPECT_EQ(shown->model()->rowCount(), 0);
        EXPECT_FALSE(sheet.okButton()->isEnabled());
        QTest::keyClick(&sheet, Qt::Key_Escape);
        EXPECT_FALSE(sheet.isVisible());
    }));
    EXPECT_EQ(book->root()->displayItemsForKey(QStringLiteral("varno")).value_or(QStringList()), stored);
    EXPECT_FALSE(book->undoManager()->canUndo());
}

namespace {

void chooseTitle(QComboBox *box, const QString &title)
{
    const int i = box->findText(title);
    ASSERT_GE(i, 0) << title.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
}

class PrintSettingPanelTest : public DisplayItemEditorTest {
protected:
    void TearDown() override
    {
        KTCMDispItemPresetBar::setNameRunner({});
        DisplayItemEditorTest::TearDown();
    }
    // Chooses "プリセットをカスタマイズ…" in the preview's preset pop-up.
    KTCMContactListPrintSettingPanelController *customize()
    {
        QComboBox *presets = preview->findChild<QComboBox *>(QStringLiteral("presetPopup"));
        const QString before = presets->currentText();
        chooseTitle(presets, QStringLiteral("プリセットをカスタマイズ…"));
        EXPECT_EQ(presets->currentText(), before) << "the pop-up stays on its preset";
        KTCMContactListPrintSettingPanelController *panel = preview->printSettingPanelController();
        EXPECT_TRUE(panel->isVisible());
        return panel;
    }
    QComboBox *previewPresets() const { return preview->findChild<QComboBox *>(QStringLiteral("presetPopup")); }
};

} // namespace

// The shown columns become a preset of the user's in the print-setting
// panel, kept in the book for the next preview; a name already taken or
// empty is refused, a long one cut to 10 characters; removing the last
// user preset takes its separator along.
TEST_F(PrintSettingPanelTest, UserPresetsAreSavedNamedAndRemoved)
{
    KTCMMainWindow *doc = open(3);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(choosePrintContactList(doc));
    ASSERT_TRUE(waitForRenders());
    chooseTitle(previewPresets(), QStringLiteral("氏名と電話番号"));
    ASSERT_TRUE(waitForRenders());
    KTCMContactListPrintSettingPanelController *panel = customize();
    KTCMDispItemSettingViewController *editor = panel->dispItemSettingViewController();
    QComboBox *presets = editor->presetBar().popUp();
    EXPECT_EQ(presets->currentText(), QStringLiteral("氏名と電話番号"));
    EXPECT_FALSE(editor->presetBar().removeButton()->isEnabled()) << "a factory preset stays";
    const qsizetype factory = preview->printSetting().presets().size();
    for (const QString &refused : {QString(), QStringLiteral("氏名と電話番号")}) {
        KTCMDispItemPresetBar::setNameRunner([refused](const QStringList &) { return refused; });
        chooseTitle(presets, QStringLiteral("プリセットとして保存…"));
        EXPECT_EQ(preview->printSetting().presets().size(), factory) << refused.toStdString();
        EXPECT_EQ(presets->currentText(), QStringLiteral("氏名と電話番号"));
    }
    // Cancelling the name sheet changes nothing either.
    KTCMDispItemPresetBar::setNameRunner([](const QStringList &) { return std::nullopt; });
    chooseTitle(presets, QStringLiteral("プリセットとして保存…"));
    EXPECT_EQ(preview->printSetting().presets().size(), factory);
    KTCMDispItemPresetBar::setNameRunner(
        [](const QStringList &) { return QStringLiteral("年末の連絡先リストです"); });
    chooseTitle(presets, QStringLiteral("プリセットとして保存…"));
    ASSERT_EQ(preview->printSetting().presets().size(), factory + 2) << "a separator and the preset";
    EXPECT_EQ(preview->printSetting().selectedPreset()->settingName(), QStringLiteral("年末の連絡先リストで"));
    EXPECT_TRUE(preview->printSetting().selectedPreset()->isUserPresetType());
    EXPECT_EQ(presets->currentText(), QStringLiteral("年末の連絡先リストで"));
    EXPECT_EQ(previewPresets()->currentText(), QStringLiteral("年末の連絡先リストで"));
    EXPECT_TRUE(editor->presetBar().removeButton()->isEnabled());

    // Kept with the book once the panel is closed: the next preview offers it.
    panel->close();
    QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
    ASSERT_TRUE(choosePrintContactList(doc));
    ASSERT_TRUE(waitForRenders());
    ASSERT_GE(previewPresets()->findText(QStringLiteral("年末の連絡先リストで")), 0);
    EXPECT_EQ(preview->printSetting().selectedPreset()->settingName(), QStringLiteral("年末の連絡先リストで"));
    panel = customize();
    editor = panel->dispItemSettingViewController();
    QTest::mouseClick(editor->presetBar().removeButton(), Qt::LeftButton);
    EXPECT_EQ(preview->printSetting().presets().size(), factory);
    EXPECT_EQ(previewPresets()->findText(QStringLiteral("年末の連絡先リストで")), -1);
    EXPECT_EQ(editor->presetBar().popUp()->findText(QStringLiteral("年末の連絡先リストで")), -1);
    EXPECT_FALSE(editor->presetBar().removeButton()->isEnabled());
}

// A preset saved from the gift preset prints the gifts: it gets a new
// filter of its own type, not the source preset's narrowing.
TEST_F(PrintSettingPanelTest, APresetSavedFromAHistoryPresetPrintsItsEntries)
{
    KTCMMainWindow *doc = open(3);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(choosePrintContactList(doc));
    ASSERT_TRUE(waitForRenders());
    chooseTitle(previewPresets(), QStringLiteral("贈答の履歴"));
    ASSERT_TRUE(waitForRenders());
    const QString eventName = firstGiftEventName(doc);
    ASSERT_FALSE(eventName.isEmpty()) << "the fixture has gifts";
    ASSERT_TRUE(pageText().contains(eventName));
    // The gift preset narrowed to an event no gift has prints none.
    QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("filterButton")), Qt::LeftButton);
    KTCMPrintFilterViewController *popover = preview->filterPopover();
    ASSERT_TRUE(popover->isVisible());
    popover->findChild<QCheckBox *>(QStringLiteral("filterEventNameCheckbox"))->setChecked(true);
    popover->findChild<QComboBox *>(QStringLiteral("eventNameCombobox"))->setCurrentText(QStringLiteral("ありえない行事"));
    popover->close();
    ASSERT_TRUE(waitForRenders());
    ASSERT_FALSE(pageText().contains(eventName));

    KTCMContactListPrintSettingPanelController *panel = customize();
    KTCMDispItemSettingViewController *editor = panel->dispItemSettingViewController();
    KTCMDispItemPresetBar::setNameRunner([](const QStringList &) { return QStringLiteral("マイ贈答"); });
    chooseTitle(editor->presetBar().popUp(), QStringLiteral("プリセットとして保存…"));
    const KTCMContactListPrintSettingPreset *mine = preview->printSetting().selectedPreset();
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->settingName(), QStringLiteral("マイ贈答"));
    EXPECT_EQ(mine->filter().presetType(), mine->presetType());
    panel->close();
    ASSERT_TRUE(waitForRenders());
    EXPECT_TRUE(pageText().contains(eventName)) << pageText().toStdString();
}

// Items edited in the panel are printed at once; a history preset shows the
// event items of its kind in place of the categories.
TEST_F(PrintSettingPanelTest, EditsInThePanelReachThePreview)
{
    KTCMMainWindow *doc = open(3);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(choosePrintContactList(doc));
    ASSERT_TRUE(waitForRenders());
    KTCMContactListPrintSettingPanelController *panel = customize();
    KTCMDispItemSettingViewController *editor = panel->dispItemSettingViewController();
    const int layouts = preview->renderer().layoutCount();
    KTCMDispItemTableView *shown = editor->displayItemsTableView();
    const qsizetype items = preview->printSetting().displayItems().size();
    ASSERT_GE(items, 2);
    clickRow(shown, 1);
    QTest::keyClick(shown, Qt::Key_Delete);
    EXPECT_EQ(preview->printSetting().displayItems().size(), items - 1);
    ASSERT_TRUE(waitForRenders());
    EXPECT_GT(preview->renderer().layoutCount(), layouts);

    // The print switches.
    ASSERT_TRUE(preview->printSetting().isPrintJointNameHonorificName());
    QTest::mouseClick(panel->honorificCheckBox(), Qt::LeftButton, {}, QPoint(8, panel->honorificCheckBox()->height() / 2));
    EXPECT_FALSE(preview->printSetting().isPrintJointNameHonorificName());
    QTest::mouseClick(panel->contactCategoryCheckBox(), Qt::LeftButton, {},
                      QPoint(8, panel->contactCategoryCheckBox()->height() / 2));
    EXPECT_FALSE(preview->printSetting().isPrintContactCategory());

    chooseTitle(editor->presetBar().popUp(), QStringLiteral("贈答の履歴"));
    EXPECT_EQ(previewPresets()->currentText(), QStringLiteral("贈答の履歴"));
    EXPECT_FALSE(editor->categorySegmentedControl()->isEnabled());
    EXPECT_EQ(editor->currentCategoryTableView(), editor->availableTableView(5));
    EXPECT_GE(rowOf(editor->availableTableView(5), QStringLiteral("giftEventName")), 0);
    EXPECT_FALSE(preview->findChild<QComboBox *>(QStringLiteral("printLinesPopup"))->isEnabled());
    chooseTitle(previewPresets(), QStringLiteral("住所録"));
    EXPECT_TRUE(editor->categorySegmentedControl()->isEnabled());
    EXPECT_EQ(editor->presetBar().popUp()->currentText(), QStringLiteral("住所録"));

    // Printing closes the panel.
    KTCMPrintPreviewViewController::setPrintDialogRunner([](QPrinter &) { return false; });
    ASSERT_TRUE(waitForRenders());
    QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("printButton")), Qt::LeftButton);
    KTCMPrintPreviewViewController::setPrintDialogRunner({});
    EXPECT_FALSE(panel->isVisible());
}

// The preset that follows the contact list takes the list's own column names.
TEST_F(PrintSettingPanelTest, TheListPresetTakesTheListsColumnNames)
{
    KTCMMainWindow *doc = open(2);
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    ASSERT_TRUE(inSheet(c, [](KTCMDispItemSettingPanelController &sheet) {
        KTCMDispItemTableView *shown = sheet.dispItemSettingViewController()->displayItemsTableView();
        const int row = rowOf(shown, QStringLiteral("lastName"));
        ASSERT_GE(row, 0);
        shown->model()->setData(shown->model()->index(row, 0), QStringLiteral("苗字"), Qt::EditRole);
        QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
    }));
    ASSERT_TRUE(choosePrintContactList(doc));
    ASSERT_TRUE(waitForRenders());
    chooseTitle(previewPresets(), QStringLiteral("住所録"));
    chooseTitle(previewPresets(), QStringLiteral("連絡先リストの表示項目"));
    const QMap<QString, QString> names = preview->printSetting().customName();
    EXPECT_EQ(names.value(QStringLiteral("lastName")), QStringLiteral("苗字"));
    EXPECT_EQ(names.size(), 1) << "only the renamed column";
    bool named = false;
    for (const KTCMDispItem &item : preview->printSetting().displayItems())
        if (item.identifier() == QLatin1String("lastName"))
            named = item.name() == QStringLiteral("苗字");
    EXPECT_TRUE(named);
}

// The fax option of the list sheet: shown with the contact details, it
// puts each fax column right after its phone column or takes them all out;
// the last phone column leaving takes the fax columns along. OK keeps the
// option for the window's list in the same undo step; Cancel restores it.
TEST_F(DisplayItemEditorTest, TheFaxOptionFollowsThePhoneColumns)
{
    KTCMMainWindow *doc = open(2);
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = c->addressBook();
    book->undoManager()->removeAllActions();
    const auto hasFaxColumn = [&] { return listHeaders(c).contains(book->itemNameFromIdentifier(QStringLiteral("defaultFax"))); };
    ASSERT_TRUE(hasFaxColumn());
    ASSERT_TRUE(inSheet(c, [](KTCMDispItemSettingPanelController &sheet) {
        KTCMDispItemSettingViewController *editor = sheet.dispItemSettingViewController();
        QCheckBox *fax = sheet.faxCheckBox();
        EXPECT_FALSE(fax->isVisible()) << "only with the contact details";
        QTest::mouseClick(editor->categorySegmentedControl()->segmentButton(2), Qt::LeftButton);
        ASSERT_TRUE(fax->isVisible());
        ASSERT_TRUE(fax->isChecked());
        ASSERT_TRUE(shownIds(sheet).contains(QStringLiteral("defaultFax")));
        QTest::mouseClick(fax, Qt::LeftButton, {}, QPoint(8, fax->height() / 2));
        EXPECT_FALSE(fax->isChecked());
        EXPECT_FALSE(shownIds(sheet).contains(QStringLiteral("defaultFax")));
        // Back on, with the home phone shown as well: each fax after its phone.
        QAbstractItemView *contacts = editor->currentCategoryTableView();
        doubleClickRow(contacts, rowOf(contacts, QStringLiteral("homePhoneItems")));
        QTest::mouseClick(fax, Qt::LeftButton, {}, QPoint(8, fax->height() / 2));
        const QStringList ids = shownIds(sheet);
        EXPECT_EQ(ids.indexOf(QStringLiteral("defaultFax")), ids.indexOf(QStringLiteral("phoneItems")) + 1);
        EXPECT_EQ(ids.indexOf(QStringLiteral("homeFax")), ids.indexOf(QStringLiteral("homePhoneItems")) + 1);
        EXPECT_FALSE(ids.contains(QStringLiteral("officeFax")));
        // One phone leaving changes no fax column; the last one takes them all.
        KTCMDispItemTableView *shown = editor->displayItemsTableView();
        clickRow(shown, rowOf(shown, QStringLiteral("phoneItems")));
        QTest::keyClick(shown, Qt::Key_Delete);
        EXPECT_TRUE(shownIds(sheet).contains(QStringLiteral("defaultFax")));
        EXPECT_TRUE(fax->isEnabled());
        clickRow(shown, rowOf(shown, QStringLiteral("homePhoneItems")));
        QTest::keyClick(shown, Qt::Key_Delete);
        EXPECT_FALSE(shownIds(sheet).contains(QStringLiteral("defaultFax")));
        EXPECT_FALSE(shownIds(sheet).contains(QStringLiteral("homeFax")));
        EXPECT_FALSE(fax->isEnabled());
        // Cancel: nothing changed.
        QTest::mouseClick(fax, Qt::LeftButton, {}, QPoint(8, fax->height() / 2));
        sheet.reject();
    }));
    EXPECT_FALSE(book->undoManager()->canUndo());
    EXPECT_TRUE(hasFaxColumn());

    ASSERT_TRUE(inSheet(c, [](KTCMDispItemSettingPanelController &sheet) {
        KTCMDispItemSettingViewController *editor = sheet.dispItemSettingViewController();
        QTest::mouseClick(editor->categorySegmentedControl()->segmentButton(2), Qt::LeftButton);
        QTest::mouseClick(sheet.faxCheckBox(), Qt::LeftButton, {}, QPoint(8, sheet.faxCheckBox()->height() / 2));
        QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
    }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !hasFaxColumn(); }, 5000));
    EXPECT_EQ(book->undoManager()->undoActionName(), QStringLiteral("表示項目の変更"));
    book->undoManager()->undo();
    EXPECT_FALSE(book->undoManager()->canUndo()) << "one step";
    EXPECT_TRUE(QTest::qWaitFor(hasFaxColumn, 5000));
}
