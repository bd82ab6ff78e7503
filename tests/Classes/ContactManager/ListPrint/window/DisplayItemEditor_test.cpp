// The display-item editor in the address-book window's display-item sheet
// (the list's display options, with the card hidden): items come over by
// double click, the add button and drops from an available list at the row
// they are dropped at, are reordered by dragging within the list, leave by
// the delete key, and are renamed in place; OK saves the columns in one undo
// step and the list shows them.
#include "PreviewTestSupport.h"

#include "Classes/ContactManager/ContactList/KTCMContactListPane.h"
#include "Classes/ContactManager/ContactList/KTCMTableView.h"
#include "Classes/ContactManager/ListPrint/KTCMDispItemSettingPanelController.h"
#include "Classes/ContactManager/ListPrint/KTCMDispItemTableModels.h"
#include "Classes/ContactManager/ListPrint/KTCMDispItemTableView.h"
#include "ContactXML.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/SegmentedControl.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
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

class DisplayItemEditorTest : public PreviewWindowTest {
protected:
    // Opens the sheet of the contacts view from the window's command and
    // runs `body` in it; false when no sheet came.
    bool inSheet(KTCMMainWindowController *c, const std::function<void(KTCMDispItemSettingPanelController &)> &body)
    {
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
        QTest::mouseClick(editor->categorySegmentedControl()->segmentButton(3), Qt::LeftButton);
        QAbstractItemView *info = editor->currentCategoryTableView();
        clickRow(info, rowOf(info, QStringLiteral("hobby")));
        QTest::mouseClick(editor->addButton(), Qt::LeftButton);
        KTCMDispItemTableView *shown = editor->displayItemsTableView();
        const int row = rowOf(shown, QStringLiteral("hobby"));
        ASSERT_EQ(row, shown->model()->rowCount() - 1);
        // Renamed in place.
        doubleClickRow(shown, row);
        QLineEdit *field = nullptr;
        for (QLineEdit *e : shown->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                field = e;
        ASSERT_TRUE(field);
        // Japanese text comes from the input method, not from key clicks.
        field->selectAll();
        field->insert(QStringLiteral("好きなこと"));
        QTest::keyClick(field, Qt::Key_Return);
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
