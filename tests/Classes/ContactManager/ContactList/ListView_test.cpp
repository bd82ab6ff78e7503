// The contact list window part under the offscreen platform: the fixed
// figures, sections and the index strip, header sorts by reading,
// in-place edits with undo returning to the cell, copy and paste between
// two lists, drag out and back in through vCard, delete with reselection.
#include "TestHost.h"
#include "KTCMContactListColumnLayout.h"
#include "KTCMContactListRowCommands.h"
#include "KTCMContactListPostalLookUp.h"

#include "KTCMContactListColumns.h"
#include "KTCMContactListSectionManager.h"
#include "KTCMContactPayload.h"
#include "KTCMIndexStrip.h"
#include "KTCMListCellDelegate.h"
#include "KTCMListMetrics.h"
#include "KTCMListTableView.h"
#include "KTCMTableView.h"

#include "KTCMAutoRubyTextView.h"

#include "Classes/JapaneseText/KTKeyScriptChanger.h"
#include "KTFakeInputSourceService.h"
#include "ContactXML.h"
#include "GroupInfItem.h"
#include "KTCMFetch.h"
#include "Platform/UI/Pasteboard.h"
#include "ExchangeWaits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

// The member order matters: host and sections are built from the book and so come after it, and
// the list, which uses both, is declared last and therefore destroyed first.
struct ListFixture {
    ListTestBook book;
    TestHost host {book};
    KTCMContactListSectionManager sections {book.context.get()};
    std::unique_ptr<KTCMListTableView> list;

    explicit ListFixture(int contacts, quint32 seed = 1) : book(contacts, seed)
    {
        // The list is made in the constructor's body, not as a plain member, because a widget
        // needs the application to exist first.
        ensureApplication();
        // Recording starts after the book has been filled, so undo in a test cannot take back the
        // generated contacts.
        book.recordUndo();
        sections.setSectionMode(0);
        list = std::make_unique<KTCMListTableView>(&host, &sections);
        list->view()->resize(900, 600);
        list->enableRebuildDataTree();
        list->reload();
    }
    // Gives -1 for a column that is not in the model; the fax test relies on this to tell hidden
    // columns from shown ones.
    int column(const QString &id) const { return int(list->model()->columns().indexOf(id)); }
};

// Opens and closes the editor of a column of the first contact, as a click into the cell does.
struct KTListCellDelegateOpen {
    ListFixture &f;
    explicit KTListCellDelegateOpen(ListFixture &fixture) : f(fixture)
    {
        f.list->cellDelegate()->setAutoControlIME(true);
        // Without a delay the switch of the input source is due on the next pass of the event
        // loop, which enter() runs before it returns.
        f.list->cellDelegate()->setKeyScriptDelay(0);
        // memoLine1 is added at the end, so the other columns keep their positions; enter() needs
        // a valid index for it.
        f.list->model()->setColumns(QStringList(f.list->model()->columns()) << u"memoLine1"_qs);
    }
    // Calls the delegate directly, without the view's own editing. The editor lives until the end
    // of this method, so the events run while it is open and it is closed before the next call. A
    // failed ASSERT here leaves only this method, not the calling test.
    void enter(const QString &id)
    {
        ContactXMLItem *c = f.list->displayedContacts().at(0);
        const QModelIndex i = f.list->model()->indexForContact(c, f.column(id));
        ASSERT_TRUE(i.isValid()) << id.toStdString();
        QStyleOptionViewItem option;
        std::unique_ptr<QWidget> editor(f.list->cellDelegate()->createEditor(f.list->outlineView()->viewport(), option, i));
        QTest::qWait(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.list->cellDelegate()->lastEditedColumnIdentifier(), id);
    }
};

TEST(ListView, FixedFigures)
{
    EXPECT_EQ(KTCMListMetrics::rowHeight(13), 18);
    EXPECT_EQ(KTCMListMetrics::pageScroll(13), 260);
    EXPECT_EQ(KTCMListMetrics::indexCellWidth, 24);
    EXPECT_EQ(KTCMListMetrics::indexCellHeight, 25);
    ListFixture f(50);
    f.list->settingUpdate(13);
    EXPECT_EQ(f.list->outlineView()->header()->height(), 32);
    EXPECT_EQ(f.list->outlineView()->verticalScrollBar()->pageStep(), 260);
    // The inner index is the first section and the outer one its first child, so a contact row is
    // measured and not a section row.
    const QModelIndex first = f.list->model()->index(0, 0, f.list->model()->index(0, 0));
    // The row on screen is compared with the pitch, a different function from the rowHeight()
    // checked above.
    EXPECT_EQ(f.list->outlineView()->visualRect(first).height(), KTCMListMetrics::rowPitch(13));
    EXPECT_EQ(f.list->indexViewController()->width(), 24);
}

TEST(ListView, SectionsIndexStripAndNumbers)
{
    ListFixture f(300, 3);
    KTCMContactListModel *m = f.list->model();
    QStringList letters;
    int contacts = 0;
    // The top level must hold nothing but sections, and the contacts are counted as their direct
    // children. A contact lost in the grouping would make the sum differ from 300.
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex s = m->index(r, 0);
        ASSERT_EQ(m->nodeForIndex(s)->kind, KTCMListNode::Section);
        EXPECT_FALSE(m->flags(s) & Qt::ItemIsSelectable) << "section rows are never selectable";
        letters << m->nodeForIndex(s)->index;
        contacts += m->rowCount(s);
    }
    EXPECT_EQ(contacts, 300);
    // Record numbers and the "index" column count the rows in display order.
    const QList<ContactXMLItem *> shown = f.list->displayedContacts();
    // The numbers start at 1 and run on across section borders: the contact at position 0 has
    // number 1, the last one 300.
    for (int i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i]->recordNumber(), i + 1);
        EXPECT_EQ(m->indexForContact(shown[i], f.column(u"index"_qs)).data().toString(), QString::number(i + 1));
    }
    // The strip lists each letter once, in strip order; a click scrolls to the section.
    const QStringList titles = f.list->indexViewController()->titles();
    // Sections may share a letter, so the letters are made a set before they are counted against
    // the strip's titles.
    EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), titles.size());
    f.list->view()->show();
    // The strip's buttons are found by object name, which is their title. The last title is taken
    // because its section lies far enough down for the click to move the scroll bar from 0.
    auto *button = f.list->indexViewController()->findChild<QToolButton *>(titles.last());
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_GT(f.list->outlineView()->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(f.list->outlineView()->floatingTitle().isEmpty());
}

TEST(ListView, HeaderSortByReadingIsStoredCanonically)
{
    ListFixture f(120, 5);
    // This mode shows one undivided list, so the whole display can be compared with a single sort.
    f.sections.setSectionMode(6);
    f.list->reload();
    const QList<ContactXMLItem *> three = f.list->displayedContacts().mid(4, 3);
    f.list->selectContacts(three);
    f.list->columnLayout()->sortByColumn(u"firstNamePronunciation"_qs, false);
    QList<vp::ManagedObject *> want;
    for (ContactXMLItem *c : f.list->displayedContacts())
        want << c;
    // The expected order comes from sorting a copy of the display itself: if the list is already
    // in order, the sort changes nothing.
    QList<vp::ManagedObject *> sorted = want;
    vp::sortObjects(sorted, {vp::SortDescriptor(u"firstNamePronunciation"_qs, false, vp::SortComparison::LocalizedCompare)});
    EXPECT_EQ(want, sorted);
    // Compared as sets, because the sort may change the order of the three contacts but not which
    // ones are selected.
    EXPECT_EQ(QSet<ContactXMLItem *>(f.host.selection.begin(), f.host.selection.end()),
              QSet<ContactXMLItem *>(three.begin(), three.end()));
    // Only the reading was asked for, yet the stored form starts with the section priority; the
    // requested key and its descending direction come second.
    const QList<vp::SortDescriptor> stored = f.list->columnLayout()->listSortDescriptors();
    ASSERT_GE(stored.size(), 2);
    EXPECT_EQ(stored[0].key(), u"sectionPriority"_qs);
    EXPECT_EQ(stored[1].key(), u"firstNamePronunciation"_qs);
    EXPECT_FALSE(stored[1].ascending());
}

TEST(ListView, InPlaceEditAndUndoReturnToTheCell)
{
    ListFixture f(30, 2);
    f.list->view()->show();
    ContactXMLItem *c = f.list->displayedContacts().at(7);
    const QModelIndex cell = f.list->model()->indexForContact(c, f.column(u"lastName"_qs));
    ASSERT_TRUE(cell.isValid());
    // Kept for the undo below, which must bring back exactly this generated name.
    const QString before = c->lastName();
    ASSERT_TRUE(f.list->model()->setData(cell, u"編集後"_qs));
    EXPECT_EQ(c->lastName(), u"編集後"_qs);
    EXPECT_EQ(cell.data().toString(), u"編集後"_qs);
    EXPECT_GT(f.host.synchronized, 0);
    // Somewhere else, then undo: the value comes back and the cell is current again.
    f.list->selectContacts({f.list->displayedContacts().at(0)});
    f.list->undo();
    EXPECT_EQ(c->lastName(), before);
    // The selection was moved to the first contact before the undo, so the current index can be
    // back on this cell only because the undo put it there.
    const QModelIndex current = f.list->outlineView()->currentIndex();
    EXPECT_EQ(f.list->model()->nodeForIndex(current)->contact, c);
    EXPECT_EQ(current.column(), f.column(u"lastName"_qs));
    f.list->redo();
    EXPECT_EQ(c->lastName(), u"編集後"_qs);

    // An unreadable date is refused with a message.
    f.host.errors.clear();
    const QDateTime stored = c->dateOfBirth();
    f.list->model()->setColumns(QStringList(f.list->model()->columns()) << u"dateOfBirth"_qs);
    // The index is looked up after setColumns(), since the column does not exist in the model
    // before that.
    const QModelIndex date = f.list->model()->indexForContact(c, f.column(u"dateOfBirth"_qs));
    EXPECT_FALSE(f.list->model()->setData(date, u"いつか"_qs));
    EXPECT_EQ(c->dateOfBirth(), stored);
    EXPECT_EQ(f.host.errors.size(), 1);
}

TEST(ListView, RomanInputForPostalCodesAndBackForNames)
{
    ListFixture f(5);
    auto svc = std::make_shared<KTFakeInputSourceService>();
    auto props = [](const char *bundle, const char *mode, bool ascii, QStringList languages) {
        return QVariantMap {{KTInputSourcePropertyBundleID, QString::fromLatin1(bundle)},
                            {KTInputSourcePropertyInputMode, QString::fromLatin1(mode)},
                            {KTInputSourcePropertyIsASCIICapable, ascii},
                            {KTInputSourcePropertyIsSelectCapable, true},
                            {KTInputSourcePropertyIsEnabled, true},
                            {KTInputSourcePropertyLanguages, languages}};
    };
    // Two sources are enough: a roman one that can type ASCII and a Japanese one that cannot. The
    // test starts on the Japanese one, so a switch to roman and back is visible in
    // currentIdentifier().
    svc->addInputSource(u"xkb:us"_qs, props("xkb", "", true, {u"en"_qs}));
    svc->addInputSource(u"im:hiragana"_qs, props("im.japanese", "hiragana", false, {u"ja"_qs}));
    svc->setCurrent(u"im:hiragana"_qs);
    KTKeyScriptChanger::setInputSourceService(svc);
    // The remembered source is shared by the whole process; resetting it keeps an earlier test
    // from deciding which source comes back here.
    KTKeyScriptChanger::resetRememberedKeyScript();
    KTKeyScriptChanger::setJapaneseInputModeIdentifier(u"hiragana"_qs);
    KTListCellDelegateOpen open(f);
    open.enter(u"lastName"_qs);
    EXPECT_EQ(svc->currentIdentifier(), u"im:hiragana"_qs);
    open.enter(u"postCode"_qs);
    EXPECT_EQ(svc->currentIdentifier(), u"xkb:us"_qs) << "postal codes take roman input";
    // A second roman column follows directly. It must not replace the remembered source with the
    // roman one, or the memo column below would not get hiragana back.
    open.enter(u"phoneItems"_qs);
    EXPECT_EQ(svc->currentIdentifier(), u"xkb:us"_qs);
    open.enter(u"memoLine1"_qs);
    EXPECT_EQ(svc->currentIdentifier(), u"im:hiragana"_qs) << "the remembered source comes back";
    // The service is shared state too, so the fake one is taken out before the next test.
    KTKeyScriptChanger::setInputSourceService(nullptr);
}

TEST(ListView, CopyAndPasteBetweenTwoLists)
{
    ListFixture a(200, 8), b(10, 9);
    // The second list gets a file name of its own, so that the two hosts stand for different
    // books.
    b.host.file = u"Other,file:///other.vrb29"_qs;
    const QList<ContactXMLItem *> copied = a.list->displayedContacts();
    a.list->selectContacts(copied);
    a.list->copy();
    ASSERT_TRUE(b.list->paste());
    // 10 contacts of its own and 200 pasted ones; the pasted ones also become the selection.
    EXPECT_EQ(b.book.contacts().size(), 210u);
    EXPECT_EQ(b.host.selection.size(), 200);
    QSet<QString> ids;
    for (ContactXMLItem *c : b.book.contacts())
        ids.insert(c->uniqueID());
    // Pasted contacts get new identifiers: none of the source's may turn up in the target, and 210
    // different ones show that there are no duplicates either.
    for (ContactXMLItem *c : copied)
        EXPECT_FALSE(ids.contains(c->uniqueID()));
    EXPECT_EQ(ids.size(), 210);
    // One undo takes back the whole paste, from 210 contacts to 10, not one contact at a time.
    b.list->undo();
    EXPECT_EQ(b.book.contacts().size(), 10u);
}

TEST(ListView, DragOutAndBackInThroughVCard)
{
    // With 0 contacts the second book holds just its root object, so what is counted there later
    // came from the drop.
    ListFixture a(25, 4), b(0);
    const QList<ContactXMLItem *> dragged = a.list->displayedContacts().mid(0, 5);
    std::unique_ptr<QMimeData> mime(a.list->rowCommands()->mimeDataForContacts(dragged));
    const QStringList files = vp::Pasteboard::filePaths(mime.get());
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().endsWith(u".vcf"_qs));
    QFile file(files.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // vCard lines end in CRLF, so a file with bare line feeds would be wrong even if it read back
    // well.
    EXPECT_TRUE(text.contains("\r\n"));
    EXPECT_EQ(text.count("BEGIN:VCARD"), 5);
    // Dropped back as a file only (another program's drag): new contacts from the cards.
    QMimeData fileDrop;
    vp::Pasteboard::setFilePaths(&fileDrop, files);
    ASSERT_TRUE(b.list->acceptDrop(&fileDrop));
    // The file is read after acceptDrop() has returned, so the contacts may be counted only once
    // the exchange has finished.
    waitForExchanges();
    ASSERT_EQ(b.book.contacts().size(), 5u);
    QStringList names, back;
    for (ContactXMLItem *c : dragged)
        names << c->lastName() + c->firstName() + c->lastNamePronunciation() + c->homeAddressLine1();
    for (ContactXMLItem *c : b.book.contacts())
        back << c->lastName() + c->firstName() + c->lastNamePronunciation() + c->homeAddressLine1();
    // Both sides are sorted because the book's fetch promises no display order; the four fields
    // joined into one string must agree for each contact.
    names.sort();
    back.sort();
    EXPECT_EQ(names, back);
    // A broken file is refused with a message and changes nothing.
    QTemporaryDir dir;
    const QString bad = dir.filePath(u"bad.vcf"_qs);
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("BEGIN:VCARD\r\nN:a\r\n");
    out.close();
    QMimeData badDrop;
    vp::Pasteboard::setFilePaths(&badDrop, {bad});
    // Taken, then refused once the read finds the card unended.
    EXPECT_TRUE(b.list->acceptDrop(&badDrop));
    waitForExchanges();
    EXPECT_EQ(b.book.contacts().size(), 5u);
    EXPECT_FALSE(b.host.errors.isEmpty());
    // A name that cannot be opened is told with its cause, in Japanese.
    const QString folder = dir.filePath(u"folder.vcf"_qs);
    // A folder with the .vcf ending gets past a check of the name and fails only at opening.
    ASSERT_TRUE(QDir().mkpath(folder));
    b.host.errors.clear();
    QMimeData folderDrop;
    vp::Pasteboard::setFilePaths(&folderDrop, {folder});
    // Unlike the broken card this is refused at once, so there is no exchange to wait for. The
    // message names the file without its path.
    EXPECT_FALSE(b.list->acceptDrop(&folderDrop));
    ASSERT_EQ(b.host.errors.size(), 1);
    EXPECT_EQ(b.host.errors.first(), u"folder.vcf を開けません: ファイルではなくフォルダです。"_qs);
}

TEST(ListView, PostalLookUpsInTheList)
{
    ListFixture f(3);
    ContactXMLItem *c = f.list->displayedContacts().at(0);
    // The target 会社 (company) makes the general columns postCode and addressLine1 stand for the
    // contact's office fields, which is why the checks below read officePostCode and
    // officeAddressLine1.
    c->setValueForKey(u"会社"_qs, u"defaultPrintTargetLocation"_qs);
    // Typed through the input method: full-width digits and a long-vowel mark.
    ASSERT_TRUE(f.list->model()->setData(f.list->model()->indexForContact(c, f.column(u"postCode"_qs)),
                                         u"０６０ー００４２"_qs));
    // The typed text is stored normalized: full-width ０６０ー００４２ becomes 060-0042, with the
    // long-vowel mark turned into a hyphen.
    EXPECT_EQ(c->valueForKey(u"officePostCode"_qs).toString(), u"060-0042"_qs);
    ASSERT_TRUE(f.list->postalLookUp()->lookUpPostalCode(f.list->model()->indexForContact(c, f.column(u"postCode"_qs)), true));
    EXPECT_EQ(c->valueForKey(u"officeAddressLine1"_qs).toString(), u"北海道札幌市中央区大通西"_qs);
    f.list->undo();
    // Only the inequality is checked, as the generated address from before the look-up was not
    // kept.
    EXPECT_NE(c->valueForKey(u"officeAddressLine1"_qs).toString(), u"北海道札幌市中央区大通西"_qs);
    // The undo reopened the cell for editing: Escape leaves it.
    f.list->outlineView()->abandonEditing();
    // No such code: nothing written.
    c->setValueForKey(u"000-0000"_qs, u"officePostCode"_qs);
    EXPECT_FALSE(f.list->postalLookUp()->lookUpPostalCode(f.list->model()->indexForContact(c, f.column(u"postCode"_qs)), true));
    // Two characters are too few to look up.
    c->setValueForKey(u"06"_qs, u"officePostCode"_qs);
    EXPECT_FALSE(f.list->postalLookUp()->lookUpPostalCode(f.list->model()->indexForContact(c, f.column(u"postCode"_qs)), true));
    // The reverse look-up reads all three address lines.
    c->setValueForKey(QString(), u"officePostCode"_qs);
    c->setValueForKey(u"北海道札幌市"_qs, u"officeAddressLine1"_qs);
    c->setValueForKey(u"中央区大通西"_qs, u"officeAddressLine2"_qs);
    ASSERT_TRUE(f.list->postalLookUp()->lookUpPostalCode(f.list->model()->indexForContact(c, f.column(u"addressLine1"_qs)), true));
    EXPECT_EQ(c->valueForKey(u"officePostCode"_qs).toString(), u"060-0042"_qs);
    // Without the partner column shown there is no look-up (and no button).
    c->setValueForKey(u"060-0042"_qs, u"officePostCode"_qs);
    // Hiding leaves the column in the model, so its position is still found. With a valid code set
    // again, the hidden partner is the one reason left for the look-up to fail.
    f.list->outlineView()->header()->hideSection(f.column(u"addressLine1"_qs));
    EXPECT_FALSE(f.list->postalLookUp()->hasLookUpPartnerColumn(u"postCode"_qs));
    EXPECT_FALSE(f.list->postalLookUp()->lookUpPostalCode(f.list->model()->indexForContact(c, f.column(u"postCode"_qs)), true));
}

TEST(ListView, DragMoveSetsTheManualOrder)
{
    ListFixture f(12, 7);
    f.sections.setSectionMode(6);
    // Moving rows needs both an undivided list and the manual order as its sort; the test sets
    // them before the first drag.
    f.list->columnLayout()->sortByColumn(u"varnoModeCustomIndex"_qs, true); // the manual order shown
    const QList<ContactXMLItem *> before = f.list->displayedContacts();
    // Down: the first two before row 5.
    std::unique_ptr<QMimeData> drag(f.list->rowCommands()->mimeDataForContacts({before[0], before[1]}));
    ASSERT_TRUE(f.list->acceptDrop(drag.get(), 5));
    // The drop row counts in the list as it was before the move: contacts 2, 3 and 4 close up, 0
    // and 1 follow them, and the old row 5 comes next.
    QList<ContactXMLItem *> want = {before[2], before[3], before[4], before[0], before[1]};
    want << before.mid(5);
    EXPECT_EQ(f.list->displayedContacts(), want);
    EXPECT_EQ(f.book.undo.undoActionName(), u"KTCM Drag Move Item"_qs);
    // Position 1, because the stored form has the section priority at 0. value() gives an empty
    // descriptor instead of failing if the list is too short.
    EXPECT_EQ(f.list->columnLayout()->listSortDescriptors().value(1).key(), u"varnoModeCustomIndex"_qs);
    // Up: the last one to the top.
    std::unique_ptr<QMimeData> up(f.list->rowCommands()->mimeDataForContacts({want.last()}));
    ASSERT_TRUE(f.list->acceptDrop(up.get(), 0));
    EXPECT_EQ(f.list->displayedContacts().first(), want.last());
    // Two drags were made and each is one undo step, so two undos restore the first order.
    f.list->undo();
    f.list->undo();
    EXPECT_EQ(f.list->displayedContacts(), before);
    // In a sectioned list rows do not move.
    f.sections.setSectionMode(0);
    f.list->reload();
    std::unique_ptr<QMimeData> again(f.list->rowCommands()->mimeDataForContacts({before[0]}));
    EXPECT_FALSE(f.list->acceptDrop(again.get(), 3));
}

TEST(ListView, TypedNamesBringTheirReadings)
{
    ListFixture f(3);
    f.list->setAutoRubyEnabled(true);
    ContactXMLItem *c = f.list->displayedContacts().at(0);
    // The reading is emptied, so that one found later must come from the edit.
    c->setValueForKey(QString(), u"lastNamePronunciation"_qs);
    const QModelIndex cell = f.list->model()->indexForContact(c, f.column(u"lastName"_qs));
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> editor(f.list->cellDelegate()->createEditor(f.list->outlineView()->viewport(), option, cell));
    // Creating the editor is what ties the reading view to it; without this client the composed
    // text below would belong to no cell.
    ASSERT_EQ(f.list->autoRubyTextView()->client(), editor.get());
    f.list->autoRubyTextView()->setBufferWithString(u"やまだ"_qs); // as the input method composed it
    // The value goes straight to the model, as a commit would send it, and the reading is taken
    // from the buffer filled just before.
    ASSERT_TRUE(f.list->model()->setData(cell, u"山田"_qs));
    EXPECT_EQ(c->lastName(), u"山田"_qs);
    EXPECT_FALSE(c->lastNamePronunciation().isEmpty());
    f.list->undo();
    EXPECT_TRUE(c->lastNamePronunciation().isEmpty()) << "name and reading are one undo step";
    // Brings name and reading back, so that the emptying below has a reading to remove.
    f.list->redo();
    // Emptying the name takes the reading with it.
    ASSERT_TRUE(f.list->model()->setData(cell, u""_qs));
    EXPECT_TRUE(c->lastNamePronunciation().isEmpty());
}

TEST(ListView, PrintStatusPopUpOpensWithOneClick)
{
    ListFixture f(4);
    f.sections.setSectionMode(6);
    f.list->reload();
    f.list->view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.list->view()));
    ContactXMLItem *c = f.list->displayedContacts().at(1);
    const QModelIndex cell = f.list->model()->indexForContact(c, f.column(u"printStatus"_qs));
    KTCMTableView *view = f.list->outlineView();
    // visualRect() gives a usable click position only for a cell inside the viewport, so the
    // column is scrolled into view first.
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    auto *box = view->viewport()->findChild<QComboBox *>();
    ASSERT_NE(box, nullptr) << "the pop-up is open";
    EXPECT_EQ(box->count(), 3);
    box->setCurrentIndex(2);
    // The choice is committed by hand through the delegate. The third entry, at index 2, is stored
    // as the value 3, so index and stored status are not the same number.
    f.list->cellDelegate()->setModelData(box, f.list->model(), cell);
    EXPECT_EQ(c->valueForKey(u"printStatus"_qs).toInt(), 3);
    EXPECT_EQ(cell.data().toString(), u"印刷済"_qs);
}

TEST(ListView, DeleteReselectsTheNextContact)
{
    ListFixture f(20, 6);
    f.sections.setSectionMode(6);
    f.list->reload();
    const QList<ContactXMLItem *> before = f.list->displayedContacts();
    // Positions 3 and 4 go, so the contact that stood at 5 takes their place and must be the one
    // selected.
    f.list->selectContacts({before[3], before[4]});
    f.list->rowCommands()->deleteSelected(1);
    EXPECT_EQ(f.book.contacts().size(), 18u);
    ASSERT_EQ(f.host.selection.size(), 1);
    EXPECT_EQ(f.host.selection.first(), before[5]);
    f.list->selectContacts({f.list->displayedContacts().last()});
    // 18 contacts are left, so position 17 is the last and 16 the one before it. With no contact
    // after the deleted one, the selection falls back to that one.
    ContactXMLItem *secondLast = f.list->displayedContacts().at(16);
    f.list->rowCommands()->deleteSelected(1);
    ASSERT_EQ(f.host.selection.size(), 1);
    EXPECT_EQ(f.host.selection.first(), secondLast);
}

} // namespace

namespace {

TEST(ListView, FaxColumnsFollowTheOptionAndTheirPhoneColumn)
{
    ListFixture f(3);
    auto *root = dynamic_cast<ContactXML *>(KTCMFetch::fetchFirstWithMoc(f.book.context.get(), u"ContactXML"_qs));
    ASSERT_TRUE(root);
    // The home fax is listed without its phone column, the office fax together with it. So homeFax
    // stays hidden in both cases below, and officeFax depends on the option alone.
    root->setDisplayItemsForKey({u"lastName"_qs, u"homeFax"_qs, u"officePhoneItems"_qs, u"officeFax"_qs},
                                u"varno"_qs);
    const struct {
        bool option;
        QStringList shown, hidden;
    } cases[] = {
        {true, {u"officePhoneItems"_qs, u"officeFax"_qs}, {u"homeFax"_qs}},
        {false, {u"officePhoneItems"_qs}, {u"homeFax"_qs, u"officeFax"_qs}},
    };
    for (const auto &c : cases) {
        // The option is set before addAllTypeColumn(), which builds the columns from the option
        // and the display items.
        f.host.faxWithPhone = c.option;
        f.list->addAllTypeColumn();
        for (const QString &id : c.shown)
            EXPECT_GE(f.column(id), 0) << id.toStdString() << " option " << c.option;
        for (const QString &id : c.hidden)
            EXPECT_LT(f.column(id), 0) << id.toStdString() << " option " << c.option;
    }
    // The phone and fax columns have no sort order: a header click keeps the list.
    const QList<ContactXMLItem *> before = f.list->displayedContacts();
    // officePhoneItems is shown under both options, so the header click concerns a column that is
    // really there.
    f.list->columnLayout()->sortByColumn(u"officePhoneItems"_qs, false);
    EXPECT_EQ(f.list->displayedContacts(), before);
}

TEST(ListView, PasteIsOfferedOnlyForContactsOrEntriesOfTheView)
{
    ListFixture f(2);
    // The clipboard is shared by the whole process: plain text replaces whatever an earlier copy
    // left, which could otherwise make pasting possible here.
    QApplication::clipboard()->setText(u"ただの文字"_qs);
    EXPECT_FALSE(f.list->canPaste());
    f.list->selectContacts({f.list->displayedContacts().first()});
    f.list->copy();
    EXPECT_TRUE(f.list->canPaste());
}

} // namespace
