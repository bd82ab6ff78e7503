// vCard and XML files read into the open book through the address-book
// window's 読み込む…: beside the window under the sheet, with the same
// contacts as the same file read on the calling thread, one undo step, a
// cancel that leaves the book as before, and a broken file refused with its
// reason.
#include "BookTestSupport.h"
#include "ExchangeWaits.h"
#include "FixtureBookWindow.h"
#include "ModalSteps.h"
#include "OpenImportedBook.h"
#include "ProgressPanelSteps.h"
#include "WindowTestSupport.h"

#include "Classes/ContactManager/ContactList/KTCMContactListModel.h"
#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/ContactList/KTCMDetailListViewController.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowRegistration.h"
#include "Classes/Exchange/UI/KTCMDocumentReader.h"
#include "Classes/Exchange/KTContactXML.h"
#include "Classes/Exchange/KTVCardConverter.h"
#include "Classes/Exchange/KTVCardImport.h"
#include "Classes/Exchange/UI/KTCMBackgroundImport.h"
#include "ContactXMLItem.h"
#include "KTCMUndoManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QPointer>
#include <QTimeZone>

#include <algorithm>
#include <memory>

namespace {

enum class Format { VCard, XML };

// The item of the address-book menu as the user finds it when opening the menu.
QAction *bookMenuItem(KTCMMainWindowController *c, const QString &title)
{
    QMenu *menu = c->window()->menuBar()->findChild<QMenu *>(QStringLiteral("KTCMAddressBookMenu"));
    if (!menu)
        return nullptr;
    emit menu->aboutToShow();
    for (QAction *a : menu->actions())
        if (a->text() == title)
            return a;
    return nullptr;
}

// The contacts after the first `from` in record order.
QList<const ContactXMLItem *> contactsFrom(KTCMAddressBook *book, qsizetype from)
{
    QList<ContactXMLItem *> all = book->contacts();
    std::sort(all.begin(), all.end(), [](const ContactXMLItem *a, const ContactXMLItem *b) {
        return a->valueForKey(u"recordNumber"_qs).toInt() < b->valueForKey(u"recordNumber"_qs).toInt();
    });
    QList<const ContactXMLItem *> out;
    for (qsizetype i = from; i < all.size(); ++i)
        out << all.at(i);
    return out;
}

// The book's contacts by name.
QList<const ContactXMLItem *> byName(KTCMAddressBook *book)
{
    QList<const ContactXMLItem *> out = contactsFrom(book, 0);
    std::sort(out.begin(), out.end(), [](const ContactXMLItem *a, const ContactXMLItem *b) {
        return a->lastName() + a->firstName() < b->lastName() + b->firstName();
    });
    return out;
}

// Everything the XML address format keeps of contacts (names, addresses,
// phones, slots, greeting history), as a text to compare.
QString dump(vp::ManagedObjectContext *context, const QList<const ContactXMLItem *> &contacts)
{
    KTContactXML xml;
    xml.setManagedObjectContext(context);
    xml.setRecordArray(&contacts);
    return xml.exportToContactXML();
}

QString fileName(Format format)
{
    return format == Format::VCard ? QStringLiteral("in.vcf") : QStringLiteral("in.xml");
}

// The text of every contact of the book in the format.
QByteArray fileOfBook(KTCMAddressBook *book, Format format)
{
    QList<const ContactXMLItem *> contacts = contactsFrom(book, 0);
    if (format == Format::VCard)
        return KTVCardConverter::textFromContacts(contacts).toUtf8();
    return dump(book->managedObjectContext(), contacts).toUtf8();
}

// n contacts of a name each, in the format.
QByteArray manyContacts(Format format, int n)
{
    QByteArray out = format == Format::VCard
        ? QByteArray()
        : QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<ContactXML xmlns=\"http://www.xmlns.org/2002/ContactXML\" version=\"1.1\">\n");
    for (int i = 0; i < n; ++i) {
        const QByteArray name = "新井" + QByteArray::number(i);
        out += format == Format::VCard
            ? "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + name + ";一郎;;;\r\nEND:VCARD\r\n"
            : "<ContactXMLItem><PersonName><PersonNameItem><LastName>" + name +
                  "</LastName><FirstName>一郎</FirstName></PersonNameItem></PersonName></ContactXMLItem>\n";
    }
    if (format == Format::XML)
        out += "</ContactXML>\n";
    return out;
}

class VCardXMLWindow : public FixtureBookWindow<::testing::TestWithParam<Format>> {
protected:
    // 読み込む… from the address-book menu with the file chosen in its
    // dialog; the text of a warning shown after, answered with Return.
    QString importFromTheMenu(const QString &path)
    {
        auto warning = std::make_shared<QString>();
        // The step stays idle once the import is over.
        auto live = std::make_shared<bool>(true);
        onModals({chooseFile(path), [warning, live](QWidget *w) {
                      auto *box = qobject_cast<QMessageBox *>(w);
                      if (!box || !*live)
                          return false;
                      *warning = box->text();
                      QTest::keyClick(box, Qt::Key_Return);
                      return true;
                  }});
        QAction *importAction = bookMenuItem(c, QStringLiteral("読み込む…"));
        EXPECT_TRUE(importAction);
        if (importAction)
            importAction->trigger();
        waitForExchanges();
        *live = false;
        return *warning;
    }
    QStringList sortedNames() const
    {
        QStringList names;
        for (ContactXMLItem *x : book->contacts())
            names << x->lastName() + x->firstName();
        names.sort();
        return names;
    }
};

// The book's own contacts written in the format and read back in: the new
// contacts are those the same file gives read on the calling thread into
// another copy of the book, the list shows them, and one undo takes them back.
TEST_P(VCardXMLWindow, AnImportAddsWhatTheFileReadInOneGoAddsAsOneUndoStep)
{
    const Format format = GetParam();
    const QString path = write(fileName(format), fileOfBook(book, format));
    c->groupList()->selectGroupID(0);
    const qsizetype before = book->contacts().size();
    ASSERT_EQ(shownContactCount(c), before);

    KTCMMainWindow *other = openWindow(writeFixtureBook(env.path(QStringLiteral("Other.vrb29")), 18, 6));
    ASSERT_TRUE(other);
    const auto closeOther = qScopeGuard([other] { other->close(); });
    vp::ManagedObjectContext *otherContext = other->addressBook()->managedObjectContext();
    KTCSVImportResult inOneGo;
    if (format == Format::VCard) {
        inOneGo = KTVCardImport::importFile(otherContext, path, vp::Encoding::Automatic);
    } else {
        KTContactXML xml;
        xml.setManagedObjectContext(otherContext);
        inOneGo = xml.importFromContactXMLFile(path);
    }
    ASSERT_TRUE(inOneGo.error.isEmpty()) << inOneGo.error.toStdString();
    otherContext->processPendingChanges();
    QApplication::setActiveWindow(c->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(c->window()));

    EXPECT_EQ(importFromTheMenu(path), QString());
    ASSERT_EQ(book->contacts().size(), 2 * before);
    const QString imported = dump(book->managedObjectContext(), contactsFrom(book, before));
    EXPECT_EQ(imported.toStdString(), dump(otherContext, contactsFrom(other->addressBook(), before)).toStdString());
    // The fixture's contacts carry what the formats keep: phones, and in XML
    // the greeting history the book's side of the read files into its categories.
    EXPECT_TRUE(imported.contains(u"<PhoneItem"_qs));
    if (format == Format::XML) {
        EXPECT_TRUE(imported.contains(u"X-NYCardHistory"_qs));
    }
    EXPECT_EQ(shownContactCount(c), 2 * before);
    EXPECT_TRUE(book->file().isEdited());
    book->undoManager()->undo();
    EXPECT_EQ(book->contacts().size(), before);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownContactCount(c), before);
}

// The sheet shows while a big file reads; its cancel takes back every
// contact made: the same contacts, not edited, nothing to redo.
TEST_P(VCardXMLWindow, TheSheetsCancelLeavesTheBookAsItWas)
{
    const QString path = write(fileName(GetParam()), manyContacts(GetParam(), 3500));
    const QStringList namesBefore = sortedNames();
    const qsizetype shownBefore = shownContactCount(c);
    const bool editedBefore = book->file().isEdited();
    const bool canUndoBefore = book->undoManager()->canUndo();
    CancelWhenProgressShows cancel;
    EXPECT_EQ(importFromTheMenu(path), QString());
    ASSERT_TRUE(cancel.clicked) << "no sheet showed";
    QCoreApplication::processEvents();
    EXPECT_EQ(sortedNames(), namesBefore);
    EXPECT_EQ(shownContactCount(c), shownBefore);
    EXPECT_EQ(book->file().isEdited(), editedBefore);
    EXPECT_EQ(book->undoManager()->canUndo(), canUndoBefore);
    EXPECT_FALSE(book->undoManager()->canRedo());
}

// Without a cancel the sheet counts the file's contacts to the end. The
// window under it builds its list once, at the end, over every new contact
// (not after each turn's batch), and shows them selected.
TEST_P(VCardXMLWindow, TheSheetCountsTheImportedContactsAndTheListIsBuiltOnceAtTheEnd)
{
    const QString path = write(fileName(GetParam()), manyContacts(GetParam(), 2100));
    c->groupList()->selectGroupID(0);
    const qsizetype before = book->contacts().size();
    KTCMContactListPane *pane = listPaneOf(c);
    ASSERT_TRUE(pane);
    int builds = 0;
    for (KTCMContactListModel *model : {pane->listController()->model(), pane->detailListController()->model()})
        QObject::connect(model, &KTCMContactListModel::treeReplaced, model, [&builds] { ++builds; });
    ProgressCaptionsAtClose closed;
    importFromTheMenu(path);
    ASSERT_EQ(book->contacts().size(), before + 2100);
    EXPECT_EQ(closed.captions.value(0), QStringLiteral("連絡先を読み込んでいます...[2100/2100]"));
    // The rows of so many come over a few turns (a bounded number).
    for (int turn = 0; turn < 100000 && pane->isFilling(); ++turn)
        QCoreApplication::processEvents();
    EXPECT_FALSE(pane->isFilling());
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(shownContactCount(c), before + 2100);
    EXPECT_EQ(book->selectedContacts().size(), 2100);
    EXPECT_EQ((c->isCardPanelActive() ? pane->detailListController()->selectedContacts()
                                      : pane->listController()->selectedContacts())
                  .size(),
              2100);
}

// The file opened as a new book (ファイル ▸ 開く…): its window shows the empty
// book at once and the contacts come in beside it, under the sheet; the book
// is the one the same file read whole on the calling thread makes (the same
// contacts and fields, unsaved, no undo history, named after the file).
TEST_P(VCardXMLWindow, AFileOpenedAsANewBookShowsItsWindowThenReadsBesideIt)
{
    const Format format = GetParam();
    registerKTCMDocumentClass();
    KTCMImportDocumentReader::registerImportReaders();
    // The contacts' dates are the moment they were made.
    vp::Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone("Asia/Tokyo")));
    const auto clockBack = qScopeGuard([] { vp::Clock::reset(); });
    const QString path = write(format == Format::VCard ? QStringLiteral("新しい.vcf") : QStringLiteral("新しい.xml"),
                               fileOfBook(book, format));
    const QString typeName = format == Format::VCard ? QStringLiteral("vCard") : QStringLiteral("XML Address Data");

    KTCMAddressBook whole;
    whole.setLoadsContactsLater(false);
    vp::Error error;
    ASSERT_TRUE(whole.readFromFile(path, typeName, &error)) << error.localizedDescription().toStdString();
    whole.setupAfterLoad();
    ASSERT_EQ(whole.contacts().size(), book->contacts().size());

    vp::DocumentController &controller = vp::DocumentController::shared();
    auto *opened = dynamic_cast<KTCMMainWindow *>(controller.openDocument(path, true, &error));
    ASSERT_TRUE(opened) << error.localizedDescription().toStdString();
    const auto closeOpened = qScopeGuard([opened = QPointer<KTCMMainWindow>(opened)] {
        if (opened)
            opened->close();
    });
    // The window is up before a contact is in, the sheet on it.
    QMainWindow *window = opened->mainWindowController()->window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(opened->addressBook()->contacts().isEmpty());
    EXPECT_GT(KTCMBackgroundImport::running(), 0);
    auto *sheet = window->findChild<QWidget *>(QStringLiteral("ProgressPanelController"));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    waitForExchanges();

    KTCMAddressBook *in = opened->addressBook();
    ASSERT_EQ(in->contacts().size(), whole.contacts().size());
    // The list numbers the contacts in the order it shows them, once they
    // are in (as after any open); the contacts are compared one by one, by name.
    const QList<const ContactXMLItem *> got = byName(in), wanted = byName(&whole);
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_EQ(dump(in->managedObjectContext(), {got[i]}).toStdString(),
                  dump(whole.managedObjectContext(), {wanted[i]}).toStdString())
            << i;
    EXPECT_EQ(shownContactCount(opened->mainWindowController()), whole.contacts().size());
    EXPECT_TRUE(in->file().path().isEmpty()) << "the file is never written";
    EXPECT_EQ(opened->displayName(), QStringLiteral("新しい"));
    EXPECT_TRUE(opened->isDocumentEdited());
    EXPECT_FALSE(in->undoManager()->canUndo());
    // The user's changes are steps again.
    QApplication::setActiveWindow(window);
    in->undoManager()->processEndOfEvent();
    in->contacts().first()->setValueForKey(QStringLiteral("変更"), QStringLiteral("lastName"));
    in->managedObjectContext()->processPendingChanges();
    in->undoManager()->processEndOfEvent();
    EXPECT_TRUE(in->undoManager()->canUndo());
}

INSTANTIATE_TEST_SUITE_P(Formats, VCardXMLWindow, ::testing::Values(Format::VCard, Format::XML),
                         [](const ::testing::TestParamInfo<Format> &info) {
                             return info.param == Format::VCard ? std::string("VCard") : std::string("XML");
                         });

// A file that cannot be read is refused with its reason and the book stays
// as it was.
TEST_F(VCardXMLWindow, ABrokenFileIsRefusedWithItsReasonAndChangesNothing)
{
    const struct {
        const char *name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"open.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:新井;一郎;;;\r\n", QStringLiteral("END:VCARD")},
        {"nocolon.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN新井\r\nEND:VCARD\r\n", QStringLiteral("「:」のない行があります")},
        {"cut.xml", manyContacts(Format::XML, 3).chopped(8), QStringLiteral("途中で終わっています")},
        {"other.xml", "<?xml version=\"1.0\"?>\n<DesignXML><Design/></DesignXML>\n",
         QStringLiteral("住所録の XML ファイルではありません。")},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.name);
        const QStringList namesBefore = sortedNames();
        const bool editedBefore = book->file().isEdited();
        const bool canUndoBefore = book->undoManager()->canUndo();
        const QString warning = importFromTheMenu(write(QString::fromLatin1(t.name), t.bytes));
        EXPECT_TRUE(warning.contains(t.reason)) << warning.toStdString();
        EXPECT_EQ(sortedNames(), namesBefore);
        EXPECT_EQ(book->file().isEdited(), editedBefore);
        EXPECT_EQ(book->undoManager()->canUndo(), canUndoBefore);
        QApplication::setActiveWindow(c->window());
    }
}

} // namespace
