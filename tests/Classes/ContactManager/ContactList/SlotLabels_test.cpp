// The label menu of the list's slot cells: the book's current labels with the
// first slot's label checked, choosing a label (undoable), and the custom-label
// sheet, whose confirmed label joins the menu and whose cancel changes nothing.
#include "TestHost.h"
#include "KTCMContactListCellEditing.h"

#include "KTCMContactListCellValues.h"
#include "KTCMContactListSectionManager.h"
#include "KTCMListTableView.h"
#include "KTCMTableView.h"

#include "Classes/ContactManager/Common/KTCMContactCustomLabelWindowController.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace {

struct SlotLabelFixture {
    ListTestBook book;
    TestHost host {book};
    KTCMContactListSectionManager sections {book.context.get()};
    std::unique_ptr<KTCMListTableView> list;
    ContactXMLItem *contact = nullptr;
    vp::ManagedObject *phone = nullptr;

    SlotLabelFixture()
    {
        ensureApplication();
        contact = book.add({{u"lastName"_qs, u"青木"_qs}, {u"lastNamePronunciation"_qs, u"アオキ"_qs}});
        phone = book.context->insertNewObject(u"PhoneItem"_qs);
        phone->setValueForKey(u"03-1111-2222"_qs, u"id1"_qs);
        contact->setToOne(u"homePhoneItems"_qs, phone);
        // Another contact uses a custom label; the menu offers it too.
        ContactXMLItem *other = book.add({{u"lastName"_qs, u"井上"_qs}, {u"lastNamePronunciation"_qs, u"イノウエ"_qs}});
        vp::ManagedObject *otherPhone = book.context->insertNewObject(u"PhoneItem"_qs);
        otherPhone->setValueForKey(u"090"_qs, u"id1"_qs);
        otherPhone->setValueForKey(u"実家"_qs, u"phoneDevice2"_qs);
        other->setToOne(u"officePhoneItems"_qs, otherPhone);
        book.context->processPendingChanges();
        book.recordUndo();
        sections.setSectionMode(6);
        list = std::make_unique<KTCMListTableView>(&host, &sections);
        list->view()->resize(900, 600);
        list->model()->setColumns({u"index"_qs, u"lastName"_qs, u"homePhoneItems"_qs});
        list->enableRebuildDataTree();
        list->reload();
    }
    QModelIndex cell() const { return list->model()->indexForContact(contact, 2); }
    QAction *item(QMenu &menu, const QString &title) const
    {
        for (QAction *a : menu.actions())
            if (!a->isSeparator() && a->text() == title)
                return a;
        return nullptr;
    }
    QStringList checked(QMenu &menu) const
    {
        QStringList out;
        for (QAction *a : menu.actions())
            if (a->isChecked())
                out << a->text();
        return out;
    }
};

TEST(SlotLabels, MenuOffersBuiltInAndBookLabelsWithTheCurrentOneChecked)
{
    SlotLabelFixture f;
    QMenu menu;
    ASSERT_TRUE(f.list->cellEditing()->setupLabelMenu(&menu, f.cell()));
    QStringList titles;
    for (QAction *a : menu.actions())
        titles << (a->isSeparator() ? u"-"_qs : a->text());
    EXPECT_EQ(titles, (QStringList{u"電話"_qs, u"携帯"_qs, u"FAX"_qs, u"ポケットベル"_qs, u"その他"_qs, u"実家"_qs,
                                   u"-"_qs, u"選択なし"_qs, u"-"_qs, u"カスタム..."_qs}));
    // The first slot has no label: "選択なし" is on.
    EXPECT_EQ(f.checked(menu), QStringList{u"選択なし"_qs});

    // A cell that is no slot cell has no label menu.
    EXPECT_FALSE(f.list->cellEditing()->setupLabelMenu(&menu, f.list->model()->indexForContact(f.contact, 1)));
}

TEST(SlotLabels, ChoosingALabelSetsTheFirstSlotAndUndoRestoresIt)
{
    SlotLabelFixture f;
    QMenu menu;
    ASSERT_TRUE(f.list->cellEditing()->setupLabelMenu(&menu, f.cell()));
    f.item(menu, u"携帯"_qs)->trigger();
    EXPECT_EQ(f.phone->valueForKey(u"phoneDevice1"_qs).toString(), u"携帯"_qs);
    EXPECT_EQ(f.host.selection, QList<ContactXMLItem *>{f.contact});
    EXPECT_GT(f.host.synchronized, 0);

    // The same label again is no change and no undo step.
    EXPECT_FALSE(f.list->cellEditing()->setFirstSlotLabel(f.cell(), u"携帯"_qs));
    ASSERT_TRUE(f.list->cellEditing()->setupLabelMenu(&menu, f.cell()));
    EXPECT_EQ(f.checked(menu), QStringList{u"携帯"_qs});

    f.list->undo();
    EXPECT_TRUE(f.phone->valueForKey(u"phoneDevice1"_qs).toString().isEmpty());
    EXPECT_EQ(f.list->outlineView()->currentIndex().column(), 2);
}

TEST(SlotLabels, CustomLabelSheetConfirmedOrCancelled)
{
    SlotLabelFixture f;
    QMenu menu;
    ASSERT_TRUE(f.list->cellEditing()->setupLabelMenu(&menu, f.cell()));
    auto *sheet = KTCMContactCustomLabelWindowController::sheetForWindow(f.list->outlineView());

    // Cancelled: nothing changes.
    f.item(menu, u"カスタム..."_qs)->trigger();
    ASSERT_TRUE(sheet->isSheetOpen());
    sheet->labelName()->setText(u"別荘"_qs);
    sheet->cancelButtonClicked();
    EXPECT_TRUE(f.phone->valueForKey(u"phoneDevice1"_qs).toString().isEmpty());

    // Reopened: the label starts empty; a confirmed label is stored and offered.
    ASSERT_TRUE(f.list->cellEditing()->setupLabelMenu(&menu, f.cell()));
    f.item(menu, u"カスタム..."_qs)->trigger();
    ASSERT_TRUE(sheet->isSheetOpen());
    EXPECT_TRUE(sheet->label().isEmpty());
    sheet->setLabel(u"別荘"_qs);
    sheet->okButtonClicked();
    EXPECT_FALSE(sheet->isSheetOpen());
    EXPECT_EQ(f.phone->valueForKey(u"phoneDevice1"_qs).toString(), u"別荘"_qs);
    ASSERT_TRUE(f.list->cellEditing()->setupLabelMenu(&menu, f.cell()));
    ASSERT_NE(f.item(menu, u"別荘"_qs), nullptr);
    EXPECT_EQ(f.checked(menu), QStringList{u"別荘"_qs});
}

} // namespace
