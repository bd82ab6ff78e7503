// Opening an address book of the earlier binary releases with the program's
// Open command: the file, without an extension, is known by its signature and
// opens as a new unsaved book in the address-book window with its real
// contact list; a protected version is refused with a message.
#include "BookTestSupport.h"
#include "ModalSteps.h"
#include "OpenImportedBook.h"
#include "OldBinaryFixture.h"
#include "ProgressPanelSteps.h"
#include "WindowTestSupport.h"

#include "Classes/Common/KTDocumentController.h"
#include "Classes/Common/KTOpenPanel.h"
#include "Classes/Common/KTOpenPanelAccessoryView.h"
#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/Document/KTCMGroupLimit.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/MainWindow/KTCMGroupSidebar.h"
#include "Classes/ContactManager/MainWindow/KTCMGroupSidebarModel.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowLayout.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowRegistration.h"
#include "Classes/Exchange/KTCMContactLimit.h"
#include "Classes/Exchange/UI/KTCMDocumentReader.h"
#include "Classes/Exchange/UI/KTImportErrorWindowController.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMUndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QEvent>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QSet>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class OldBookWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        vp::DocumentController::resetShared();
        controller = new KTDocumentController;
        registerContactListPane();
        registerKTCMDocumentClass();
        KTCMImportDocumentReader::registerImportReaders();
    }
    void TearDown() override
    {
        closeAllDocumentsDiscardingChanges();
        vp::DocumentController::resetShared();
    }
    QString write(const QString &name, const OldBinaryFixture::File &file)
    {
        QFile f(env.path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(OldBinaryFixture::write(file));
        return f.fileName();
    }
    BookEnvironment env;
    KTDocumentController *controller = nullptr;
};

OldBinaryFixture::Record person(const QString &last, const QString &first, const QString &group)
{
    OldBinaryFixture::Record r;
    r.lastName = last, r.firstName = first, r.groupName = group;
    r.home.postCode = QStringLiteral("100-0001"), r.home.line1 = QStringLiteral("東京都千代田区");
    return r;
}

// When the import-error window comes up: keeps its text, copies it with the
// Copy button, and closes it with OK.
void answerImportErrorWindow(QString *shown, QString *copied, bool *closed)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto *window = dynamic_cast<KTImportErrorWindowController *>(QApplication::activeModalWidget());
        if (!window)
            return;
        timer->stop();
        *shown = window->resTextView()->toPlainText();
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("CopyButton")), Qt::LeftButton);
        *copied = QApplication::clipboard()->text();
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("OKButton")), Qt::LeftButton);
        *closed = !window->isVisible();
        timer->deleteLater();
    });
    timer->start();
}

TEST_F(OldBookWindow, AnOldBookOpensAsANewUnsavedBookWithItsContactsAndTags)
{
    OldBinaryFixture::File file;
    file.version = 'C';
    file.historyYear = 2020;
    file.records = {person(QStringLiteral("山田"), QStringLiteral("太郎"), QStringLiteral("友人")),
                    person(QStringLiteral("佐藤"), QStringLiteral("花子"), QString())};
    file.sets = {{QStringLiteral("年賀"), {2}}};
    const QString path = write(QStringLiteral("住所録"), file);
    EXPECT_EQ(controller->typeForPath(path), QStringLiteral("VarnoPellik Classic Address Book"));
    vp::Error error;
    auto *doc = dynamic_cast<KTCMMainWindow *>(controller->openDocument(path, true, &error));
    ASSERT_TRUE(doc) << error.localizedDescription().toStdString();
    KTCMAddressBook *book = doc->addressBook();
    ASSERT_EQ(book->arrangedContacts().size(), 2);
    EXPECT_EQ(shownContactCount(doc->mainWindowController()), 2);
    QStringList names;
    for (ContactXMLItem *c : book->arrangedContacts())
        names << c->lastName();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("佐藤"), QStringLiteral("山田")}));
    QStringList tags;
    for (GroupInfItem *g : KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, book->managedObjectContext()))
        tags << g->groupName();
    tags.sort();
    EXPECT_EQ(tags, (QStringList{QStringLiteral("友人"), QStringLiteral("年賀")}));
    EXPECT_FALSE(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::System, book->managedObjectContext()).isEmpty());
    EXPECT_TRUE(book->file().path().isEmpty()) << "the old file is never written";
    EXPECT_EQ(doc->displayName(), QStringLiteral("住所録"));
    EXPECT_TRUE(doc->isDocumentEdited());
    ASSERT_TRUE(book->undoManager());
    EXPECT_FALSE(book->undoManager()->canUndo());
}

// The old books had no extension: the open panel's filters of address books
// and of every document list them by their signature, beside the files
// known by their extensions, and leave out other files without one.

// The old book reads under the progress panel; its cancel opens no book.
TEST_F(OldBookWindow, AnOldBookCancelledAtTheProgressPanelOpensNothing)
{
    OldBinaryFixture::File file;
    file.version = 'C';
    file.historyYear = 2020;
    file.records = {person(QStringLiteral("山田"), QStringLiteral("太郎"), QStringLiteral("友人"))};
    const QString path = write(QStringLiteral("住所録"), file);
    const qsizetype before = controller->documents().size();
    CancelWhenProgressShows cancel;
    vp::Error error;
    EXPECT_FALSE(controller->openDocument(path, true, &error));
    EXPECT_TRUE(cancel.clicked) << "no progress panel showed";
    EXPECT_EQ(controller->documents().size(), before);
}
// A vCard or XML address file opened as a new book reads beside its window
// under the import sheet: its cancel closes the window again; a file over
// the contact limit closes it too, after the window says why.
TEST_F(OldBookWindow, VCardAndXMLFilesReadUnderTheSheetAndTheLimit)
{
    const struct {
        const char *name;
        QByteArray one, head, tail;
    } formats[] = {
        {"人.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;太郎;;;\r\nEND:VCARD\r\n", {}, {}},
        {"人.xml",
         "<ContactXMLItem><PersonName><PersonNameItem><LastName>山田</LastName></PersonNameItem></PersonName>"
         "</ContactXMLItem>\n",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ContactXML>\n", "</ContactXML>\n"},
    };
    for (const auto &format : formats) {
        QFile f(env.path(QString::fromUtf8(format.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(format.head + format.one + format.one + format.one + format.tail);
        f.close();
        const qsizetype before = controller->documents().size();
        {
            CancelWhenProgressShows cancel;
            vp::Error error;
            EXPECT_FALSE(openImportedBook(*controller, f.fileName(), &error)) << format.name;
            EXPECT_TRUE(cancel.clicked) << format.name << ": no sheet showed";
            EXPECT_EQ(controller->documents().size(), before) << format.name;
        }
        vp::UserDefaults::standard().setInteger(2, QString::fromLatin1(KTCMContactLimit::MaxContactCountKey));
        vp::Error error;
        QString alert;
        EXPECT_FALSE(openImportedBook(*controller, f.fileName(), &error, &alert)) << format.name;
        EXPECT_TRUE(alert.contains(KTCMContactLimit::refusal(QString::fromUtf8(format.name), 0))) << alert.toStdString();
        EXPECT_EQ(controller->documents().size(), before) << format.name;
        vp::UserDefaults::standard().removeObjectForKey(QString::fromLatin1(KTCMContactLimit::MaxContactCountKey));
        auto *doc = dynamic_cast<KTCMMainWindow *>(openImportedBook(*controller, f.fileName(), &error));
        ASSERT_TRUE(doc) << error.localizedDescription().toStdString();
        EXPECT_EQ(doc->addressBook()->arrangedContacts().size(), 3) << format.name;
        EXPECT_EQ(shownContactCount(doc->mainWindowController()), 3) << format.name;
    }
}

TEST_F(OldBookWindow, TheOpenPanelListsOldBooksByTheirSignature)
{
    OldBinaryFixture::File file;
    file.version = 'A';
    file.records = {person(QStringLiteral("山田"), QStringLiteral("太郎"), QString())};
    const QString path = write(QStringLiteral("住所録"), file);
    for (const char *name : {"メモ", "list.csv", "card.vrd29"}) {
        QFile f(env.path(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("vArnoTD?"); // no version: no book either
    }
    KTOpenPanelAccessoryView *accessory = controller->openPanelOptionView();
    accessory->setup();
    controller->setMethodOpenDialog(0);
    vp::UserDefaults::standard().setString(env.path(QString()), QStringLiteral("OPENPANEL_CURDIR"));

    // What each choice of the accessory's type pop-up lists; the folder and
    // each new filter are applied in the background, so each phase waits
    // until its list has settled.
    QStringList all, designs, books;
    int phase = 0, ticks = 0;
    auto chooseType = [](QFileDialog *open, int tag) {
        auto *types = open->findChild<QComboBox *>(QStringLiteral("docTypeList"));
        types->setCurrentIndex(types->findData(tag));
    };
    onModals({[&](QWidget *w) {
        auto *open = qobject_cast<QFileDialog *>(w);
        if (!open)
            return false;
        const QStringList listed = listedFiles(open);
        const bool timedOut = ++ticks > 4000;
        if (phase == 0 && (listed.contains(QStringLiteral("list.csv")) || timedOut)) {
            all = listed;
            chooseType(open, 1);
            phase = 1;
        } else if (phase == 1 && ((listed.contains(QStringLiteral("card.vrd29")) &&
                                    !listed.contains(QStringLiteral("list.csv"))) ||
                                   timedOut)) {
            designs = listed;
            chooseType(open, 0);
            phase = 2;
        } else if (phase == 2 && ((listed.contains(QStringLiteral("list.csv")) &&
                                    !listed.contains(QStringLiteral("card.vrd29"))) ||
                                   timedOut)) {
            books = listed;
            return chooseFile(path)(w);
        }
        return false;
    }});
    const QString chosen = KTOpenPanel::runModalOpenPanel();
    EXPECT_EQ(all, (QStringList{QStringLiteral("card.vrd29"), QStringLiteral("list.csv"), QStringLiteral("住所録")}));
    EXPECT_EQ(designs, QStringList{QStringLiteral("card.vrd29")});
    EXPECT_EQ(books, (QStringList{QStringLiteral("list.csv"), QStringLiteral("住所録")}));
    ASSERT_EQ(chosen, path);
    vp::Error error;
    auto *doc = dynamic_cast<KTCMMainWindow *>(controller->openDocument(chosen, true, &error));
    ASSERT_TRUE(doc) << error.localizedDescription().toStdString();
    EXPECT_EQ(doc->addressBook()->arrangedContacts().size(), 1);
}

TEST_F(OldBookWindow, AProtectedVersionIsRefusedWithAMessage)
{
    OldBinaryFixture::File file;
    file.version = 'E';
    file.records = {person(QStringLiteral("山田"), QStringLiteral("太郎"), QString())};
    const QString path = write(QStringLiteral("保護された住所録"), file);
    const qsizetype before = controller->documents().size();
    vp::Error error;
    EXPECT_FALSE(controller->openDocument(path, true, &error));
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("パスワード"))) << error.localizedDescription().toStdString();
    EXPECT_EQ(controller->documents().size(), before);
}

TEST_F(OldBookWindow, FieldsCutToTheirLengthsAreListedInTheImportErrorWindow)
{
    OldBinaryFixture::File file;
    file.version = 'C';
    OldBinaryFixture::Record r = person(QString(20, u'長'), QStringLiteral("太郎"), QString());
    r.honorific = QStringLiteral("様様様様"); // 8 bytes: cut to 7 by the field, 3 characters
    file.records = {person(QStringLiteral("山田"), QStringLiteral("花子"), QString()), r};
    const QString path = write(QStringLiteral("長い名前"), file);
    QString shown, copied;
    bool closed = false;
    answerImportErrorWindow(&shown, &copied, &closed);
    vp::Error error;
    auto *doc = dynamic_cast<KTCMMainWindow *>(controller->openDocument(path, true, &error));
    ASSERT_TRUE(doc) << error.localizedDescription().toStdString();
    const QString report = QStringLiteral("1：") + QString(15, u'長') + QStringLiteral(" 太郎：姓；");
    EXPECT_TRUE(shown.endsWith(report)) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("「長い名前」を読み込みました。"))) << shown.toStdString();
    EXPECT_EQ(copied, shown);
    EXPECT_TRUE(closed);
    EXPECT_EQ(doc->addressBook()->arrangedContacts().size(), 2);
    // The honorific's field holds seven bytes: three whole characters.
    bool found = false;
    for (ContactXMLItem *c : doc->addressBook()->arrangedContacts())
        if (c->firstName() == QStringLiteral("太郎")) {
            found = true;
            EXPECT_EQ(c->valueForKey(QStringLiteral("honorificName")).toString(), QStringLiteral("様様様"));
        }
    EXPECT_TRUE(found);
}

TEST_F(OldBookWindow, AVCardWithOverLongFieldsListsThemAfterOpening)
{
    QFile f(env.path(QStringLiteral("長い.vcf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:") + QString(16, u'姓') +
             QStringLiteral(";花子;;;\r\nORG:") + QString(61, u'社') + QStringLiteral("\r\nEND:VCARD\r\n"))
                .toUtf8());
    f.close();
    QString shown, copied;
    bool closed = false;
    answerImportErrorWindow(&shown, &copied, &closed);
    vp::Error error;
    auto *doc = dynamic_cast<KTCMMainWindow *>(openImportedBook(*controller, f.fileName(), &error));
    ASSERT_TRUE(doc) << error.localizedDescription().toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("1：") + QString(15, u'姓') + QStringLiteral(" 花子 ") + QString(60, u'社') +
                               QStringLiteral("：姓,会社名；")))
        << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("「長い.vcf」を読み込みました。")));
    EXPECT_TRUE(closed);
}

} // namespace

namespace {

// An old book of `records` people and `sets` one-member sets, set g holding
// record g % records + 1.
OldBinaryFixture::File bookWithSets(int records, int sets)
{
    OldBinaryFixture::File file;
    file.version = 'C';
    for (int i = 0; i < records; ++i)
        file.records << person(QStringLiteral("組田%1").arg(i), QStringLiteral("一"), QString());
    for (int g = 0; g < sets; ++g)
        file.sets << OldBinaryFixture::Set{QStringLiteral("組%1").arg(g), {quint32(g % records + 1)}};
    return file;
}

} // namespace

// Crafted books opened with ファイル ▸ 開く… are refused before anything is made, with a message
// that says why, and open no window: an index whose many record numbers all
// point at one record, one whose records overlap, and one whose sets would
// give the book more groups than it may hold.
TEST_F(OldBookWindow, CraftedOldBooksAreRefusedAtOnceAndOpenNothing)
{
    OldBinaryFixture::File oneRecord;
    oneRecord.version = 'C';
    oneRecord.records = {person(QStringLiteral("山田"), QStringLiteral("太郎"), QString())};
    const quint32 only = OldBinaryFixture::recordOffsets(oneRecord).first();
    oneRecord.offsetTable = QList<quint32>(50000, only);
    for (quint32 v = 1; v <= 50000; ++v)
        oneRecord.order << v;

    OldBinaryFixture::File overlapping;
    overlapping.version = 'B';
    overlapping.records = {person(QStringLiteral("山田"), QStringLiteral("太郎"), QString()),
                           person(QStringLiteral("佐藤"), QStringLiteral("花子"), QString())};
    const QList<quint32> own = OldBinaryFixture::recordOffsets(overlapping);
    overlapping.offsetTable = QList<quint32>{own[0], own[0] + 20};

    const struct {
        const char *name;
        OldBinaryFixture::File file;
        QString message;
    } cases[] = {
        {"同じ記録", oneRecord, QStringLiteral("索引が壊れています")},
        {"重なる記録", overlapping, QStringLiteral("索引が壊れています")},
        {"組の多い住所録", bookWithSets(12, 20000),
         KTCMGroupLimit::fileRefusal(QStringLiteral("組の多い住所録"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QString::fromUtf8(c.name), c.file);
        const qsizetype before = controller->documents().size();
        vp::Error error;
        EXPECT_FALSE(controller->openDocument(path, true, &error));
        EXPECT_TRUE(error.localizedDescription().contains(c.message)) << error.localizedDescription().toStdString();
        EXPECT_EQ(controller->documents().size(), before);
    }
}

// A book holding as many groups as a book may (10,000 by default: the file's
// 9,988 sets besides the twelve groups of every book) opens, and its window
// answers while the sidebar's rows come in: a key pressed on the sidebar
// right after the open is taken before the last rows have come, and moves
// the selection. Then every group has its row, and
// the book takes no further group.
TEST_F(OldBookWindow, ABookAtTheGroupLimitOpensAWindowThatAnswersWhileItFills)
{
    const int sets = int(KTCMGroupLimit::DefaultMaxGroupCount) - 12;
    const QString path = write(QStringLiteral("組の多い住所録"), bookWithSets(12, sets));
    vp::Error error;
    auto *doc = dynamic_cast<KTCMMainWindow *>(controller->openDocument(path, true, &error));
    ASSERT_TRUE(doc) << error.localizedDescription().toStdString();
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    ASSERT_EQ(KTCMGroupListUtil::groups(moc).size(), KTCMGroupLimit::DefaultMaxGroupCount);
    KTCMGroupSidebar *sidebar = c->groupList();
    auto *model = qobject_cast<KTCMGroupSidebarModel *>(sidebar->model());
    ASSERT_TRUE(model);
    const int allRows = int(KTCMGroupLimit::DefaultMaxGroupCount) + 3;
    ASSERT_TRUE(model->isFilling());
    ASSERT_LT(model->rowCount(), allRows);

    // The key goes in behind what the window has to do, as a user's would.
    sidebar->selectGroupID(0);
    const int startRow = sidebar->currentIndex().row();
    struct KeySeen : QObject {
        int rowsWhenSeen = -1;
        KTCMGroupSidebarModel *model = nullptr;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress && rowsWhenSeen < 0) {
                rowsWhenSeen = model->rowCount();
            }
            return false;
        }
    } seen;
    seen.model = model;
    sidebar->installEventFilter(&seen);
    sidebar->setFocus();
    QCoreApplication::postEvent(sidebar, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    QCoreApplication::postEvent(sidebar, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier));
    while (seen.rowsWhenSeen < 0)
        QCoreApplication::processEvents();
    sidebar->removeEventFilter(&seen);
    EXPECT_LT(seen.rowsWhenSeen, allRows) << "the key waited for every row";
    EXPECT_EQ(sidebar->currentIndex().row(), startRow + 1);
    EXPECT_EQ(book->selectedGroup(), sidebar->groupAtRow(startRow + 1));

    while (model->isFilling())
        QCoreApplication::processEvents();
    EXPECT_EQ(model->rowCount(), allRows);
    QSet<GroupInfItem *> rowGroups;
    for (int row = 0; row < model->rowCount(); ++row)
        if (GroupInfItem *g = sidebar->groupAtRow(row))
            rowGroups.insert(g);
    EXPECT_EQ(rowGroups.size(), KTCMGroupLimit::DefaultMaxGroupCount);
    EXPECT_TRUE(sidebar->groupAtRow(sidebar->smartGroupLabelRowIndex() + 1));
    EXPECT_EQ(book->selectedGroup(), sidebar->groupAtRow(startRow + 1));
    // The group chooser that stands in for a collapsed sidebar lists every
    // group without a menu item each.
    auto *chooser = c->window()->findChild<QComboBox *>(QStringLiteral("groupPopUpButton"));
    ASSERT_TRUE(chooser);
    c->layout().setGroupViewCollapsed(true);
    ASSERT_TRUE(chooser->isVisibleTo(c->window()));
    EXPECT_EQ(chooser->count(), int(KTCMGroupLimit::DefaultMaxGroupCount));
    EXPECT_EQ(chooser->currentText(), book->selectedGroup()->groupNameFilledYear());
    EXPECT_FALSE(KTCMGroupLimit::canAdd(moc));
}
