// Files interrupted saves left beside a book, met at the open as a user meets
// them: one alert whose Return keeps everything, a restore that keeps the
// replaced book among the backups, and leftovers that are links, second
// names, swapped while the alert shows or of another password never taking
// the book's place.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"

#include "ContactXML.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowRegistration.h"

#include "Classes/ContactManager/Document/KTCMBackup.h"
#include "Classes/ContactManager/Document/KTCMPasswordHash.h"
#include "Classes/SettingWindow/KTCMPasswordWindowController.h"
#include "Platform/UI/DocumentController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under a folder with its bytes (links as their target text).
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> out;
    const QDir dir(folder);
    for (const QFileInfo &e : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        out.insert(e.fileName(), e.isSymLink() ? e.symLinkTarget().toUtf8() : bytesOf(e.filePath()));
    return out;
}

QStringList backupsIn(const BookEnvironment &env)
{
    QStringList out;
    QDir root(env.backupFolder());
    for (const QString &book : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &f : QDir(root.filePath(book)).entryList(QDir::Files | QDir::Hidden))
            out << book + QLatin1Char('/') + f;
    return out;
}

// Stores a password on the book's root record.
void protect(const QString &path, const QString &password)
{
    vp::ManagedObjectContext ctx(KTCMContactListMigrationManager::latestManagedObjectModel());
    vp::Error e;
    ASSERT_TRUE(ctx.addStore(vp::StoreType::SQLite, path, {}, &e)) << e.localizedDescription().toStdString();
    for (vp::ManagedObject *o : ctx.fetch(ContactXML::entityName()))
        o->setValueForKey(KTCMPasswordHash::hash(password, KTCMPasswordHash::MinIterations), QStringLiteral("password"));
    ASSERT_TRUE(ctx.save(&e)) << e.localizedDescription().toStdString();
}

bool isPlainFile(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}

// The modal windows an open shows, answered in turn as a user does: each
// step gets the window (an alert or the password dialog) and presses keys or
// clicks on it. A window that does not come within 2 s fails the test and
// is closed, so nothing hangs.
class ModalScript : public QObject {
public:
    using Step = std::function<void(QWidget *modal)>;
    explicit ModalScript(QList<Step> steps) : m_steps(std::move(steps))
    {
        m_clock.start();
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
    }
    ~ModalScript() override { EXPECT_EQ(m_next, m_steps.size()) << "fewer windows came than expected"; }
    int shown() const { return m_next; }

private:
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last) {
            if (modal && m_clock.elapsed() > 2000) {
                ADD_FAILURE() << "a window stayed unanswered";
                modal->close();
            }
            return;
        }
        m_last = modal;
        m_clock.restart();
        if (m_next >= m_steps.size()) {
            ADD_FAILURE() << "an unexpected window: " << modal->windowTitle().toStdString();
            modal->close();
            return;
        }
        m_steps[m_next++](modal);
    }

    QList<Step> m_steps;
    qsizetype m_next = 0;
    QPointer<QWidget> m_last;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

QAbstractButton *buttonTitled(QMessageBox *box, const QString &title)
{
    for (QAbstractButton *b : box->buttons())
        if (b->text() == title)
            return b;
    return nullptr;
}

const QString kRestore = QStringLiteral("戻す"), kDiscard = QStringLiteral("破棄"), kLater = QStringLiteral("あとで");

// What the alert offered.
struct Offer {
    QStringList buttons;
    QString defaultButton;
    QString informative;
};

// A step that records the alert and answers it with Return or a click.
ModalScript::Step answerAlert(Offer *offer, const QString &click = {}, std::function<void()> before = {})
{
    return [=](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_TRUE(box) << "not an alert";
        for (QAbstractButton *b : box->buttons())
            offer->buttons << b->text();
        offer->defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        offer->informative = box->informativeText();
        if (before)
            before();
        if (click.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            QAbstractButton *b = buttonTitled(box, click);
            ASSERT_TRUE(b) << click.toStdString();
            QTest::mouseClick(b, Qt::LeftButton);
        }
    };
}

ModalScript::Step typePassword(const QString &password)
{
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<KTCMPasswordWindowController *>(modal);
        ASSERT_TRUE(dialog) << "not the password dialog";
        QTest::keyClicks(dialog->passwordField(), password);
        QTest::keyClick(dialog->passwordField(), Qt::Key_Return);
    };
}

class Leftovers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerKTCMDocumentClass([] { return false; }); }
    void TearDown() override { closeAllDocumentsDiscardingChanges(); }

    // Opens the book through the document controller, as ファイル ▸ 開く… does.
    KTCMMainWindow *open(const QString &path)
    {
        vp::Error e;
        vp::Document *doc = vp::DocumentController::shared().openDocument(path, true, &e);
        auto *window = qobject_cast<KTCMMainWindow *>(doc);
        if (window)
            waitForContactsIn(window->addressBook());
        return window;
    }
    qsizetype contactsOf(KTCMMainWindow *doc) { return doc ? doc->addressBook()->contacts().size() : -1; }

    BookEnvironment env;
    QTemporaryDir outside; // a folder beside the book's, for files a link may lead to
};

// Return on the alert keeps the book and every leftover as they are; 戻す is
// a click, and it keeps the book it replaces among the book's backups, which
// the book's list of earlier versions offers.
TEST_F(Leftovers, ReturnKeepsEverythingAndARestoreKeepsTheReplacedBook)
{
    for (const char *leftoverName : {".Book.vrb29.replaced", ".Book.vrb29.saving-x7Kq2Z"}) {
        SCOPED_TRACE(leftoverName);
        BookEnvironment local;
        const QString path = writeFixtureBook(local.path(QStringLiteral("Book.vrb29")), 18, 5);
        const QString leftover = writeFixtureBook(local.path(QString::fromLatin1(leftoverName)), 18, 12, 7);
        const QByteArray book = bytesOf(path), left = bytesOf(leftover);
        Offer offer;
        QStringList whileAsked;
        const auto entries = [&] {
            return QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        };
        {
            // Nothing new lies in the folder while the user is asked (a kill then leaves nothing).
            ModalScript script({answerAlert(&offer, {}, [&] { whileAsked = entries(); })});
            KTCMMainWindow *doc = open(path);
            ASSERT_TRUE(doc);
            EXPECT_EQ(contactsOf(doc), 5);
            doc->close();
        }
        offer.buttons.sort();
        EXPECT_EQ(offer.buttons, (QStringList{kLater, kRestore, kDiscard})); // in code-point order
        EXPECT_EQ(offer.defaultButton, kLater);
        EXPECT_EQ(whileAsked, (QStringList{QString::fromLatin1(leftoverName), QStringLiteral("Book.vrb29")}));
        EXPECT_EQ(bytesOf(path), book);
        EXPECT_EQ(bytesOf(leftover), left);
        EXPECT_TRUE(backupsIn(local).isEmpty());

        Offer restored;
        {
            ModalScript script({answerAlert(&restored, kRestore)});
            KTCMMainWindow *doc = open(path);
            ASSERT_TRUE(doc);
            EXPECT_EQ(contactsOf(doc), 12);
            const QStringList versions = doc->documentVersions();
            ASSERT_EQ(versions.size(), 1);
            EXPECT_EQ(bytesOf(versions.first()), book); // the replaced book, kept
            doc->close();
        }
        EXPECT_EQ(bytesOf(path), left);
        EXPECT_TRUE(isPlainFile(path));
        EXPECT_FALSE(QFileInfo::exists(leftover));
        closeAllDocumentsDiscardingChanges();
    }
}

// Links and second names beside the book are never offered, nor followed:
// the book opens without a question and nothing outside its folder changes.
TEST_F(Leftovers, LinksAndSecondNamesAreNotOffered)
{
    const QString outsideBook = writeFixtureBook(outside.filePath(QStringLiteral("Other.vrb29")), 18, 9, 3);
    const QByteArray outsideBytes = bytesOf(outsideBook);
    const struct {
        const char *what;
        std::function<bool(const QString &leftover)> make;
    } cases[] = {
        {"a link to a book elsewhere", [&](const QString &l) { return QFile::link(outsideBook, l); }},
        {"a second name of a book elsewhere",
         [&](const QString &l) { return ::link(QFile::encodeName(outsideBook).constData(), QFile::encodeName(l).constData()) == 0; }},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.what);
        BookEnvironment local;
        const QString path = writeFixtureBook(local.path(QStringLiteral("Book.vrb29")), 18, 5);
        const QString leftover = local.path(QStringLiteral(".Book.vrb29.replaced"));
        ASSERT_TRUE(t.make(leftover));
        const QByteArray book = bytesOf(path);
        const auto before = snapshot(QFileInfo(path).absolutePath());
        {
            ModalScript script({});
            KTCMMainWindow *doc = open(path);
            ASSERT_TRUE(doc);
            EXPECT_EQ(contactsOf(doc), 5);
        }
        closeAllDocumentsDiscardingChanges();
        EXPECT_EQ(bytesOf(path), book);
        EXPECT_TRUE(isPlainFile(path));
        EXPECT_EQ(snapshot(QFileInfo(path).absolutePath()), before);
        EXPECT_EQ(bytesOf(outsideBook), outsideBytes);
        EXPECT_TRUE(backupsIn(local).isEmpty());
    }
}

// A leftover swapped for a link or a second name of a file elsewhere while
// the alert shows is checked again before it would take the book's place:
// 戻す then tells the user and leaves the book, the backups and the file
// elsewhere as they were.
TEST_F(Leftovers, ALeftoverSwappedWhileTheAlertShowsIsNotRestored)
{
    const QString outsideBook = writeFixtureBook(outside.filePath(QStringLiteral("Other.vrb29")), 18, 9, 3);
    const QByteArray outsideBytes = bytesOf(outsideBook);
    const struct {
        const char *what;
        bool symbolic;
    } cases[] = {{"swapped for a link", true}, {"swapped for a second name", false}};
    for (const auto &t : cases) {
        SCOPED_TRACE(t.what);
        BookEnvironment local;
        const QString path = writeFixtureBook(local.path(QStringLiteral("Book.vrb29")), 18, 5);
        const QString leftover = writeFixtureBook(local.path(QStringLiteral(".Book.vrb29.saving-Ab12Cd")), 18, 12, 7);
        const QByteArray book = bytesOf(path);
        Offer offer, failure;
        const auto swap = [&] {
            ASSERT_TRUE(QFile::remove(leftover));
            if (t.symbolic)
                ASSERT_TRUE(QFile::link(outsideBook, leftover));
            else
                ASSERT_EQ(::link(QFile::encodeName(outsideBook).constData(), QFile::encodeName(leftover).constData()), 0);
        };
        {
            ModalScript script({answerAlert(&offer, kRestore, swap), answerAlert(&failure)});
            KTCMMainWindow *doc = open(path);
            ASSERT_TRUE(doc);
            EXPECT_EQ(contactsOf(doc), 5);
        }
        closeAllDocumentsDiscardingChanges();
        EXPECT_TRUE(offer.buttons.contains(kRestore));
        EXPECT_EQ(failure.buttons.size(), 1);
        EXPECT_EQ(bytesOf(path), book);
        EXPECT_TRUE(isPlainFile(path));
        EXPECT_EQ(bytesOf(outsideBook), outsideBytes);
        EXPECT_TRUE(backupsIn(local).isEmpty());
        // Only the book and the swapped-in entry remain: the checked copy is gone.
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  (QStringList{QStringLiteral(".Book.vrb29.saving-Ab12Cd"), QStringLiteral("Book.vrb29")}));
    }
}

// A protected book asks its password before any leftover is offered; a
// leftover without a password or with another one is not offered and stays.
// One with the book's own password can be restored, and the book opens
// without asking a second time.
TEST_F(Leftovers, AProtectedBooksLeftoversNeedItsPassword)
{
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 5);
    protect(path, QStringLiteral("pw"));
    const QString open1 = writeFixtureBook(env.path(QStringLiteral(".Book.vrb29.replaced")), 18, 12, 7);
    const QString foreign = writeFixtureBook(env.path(QStringLiteral(".Book.vrb29.saving-Fo1234")), 18, 8, 8);
    protect(foreign, QStringLiteral("other"));
    const QByteArray book = bytesOf(path);
    {
        // Only the password: neither leftover is offered.
        ModalScript script({typePassword(QStringLiteral("pw"))});
        KTCMMainWindow *doc = open(path);
        ASSERT_TRUE(doc);
        EXPECT_EQ(contactsOf(doc), 5);
    }
    closeAllDocumentsDiscardingChanges();
    EXPECT_EQ(bytesOf(path), book);
    EXPECT_TRUE(QFileInfo::exists(open1) && QFileInfo::exists(foreign));

    // A copy of the protected book left by a save: offered once the password is given.
    QFile::remove(open1);
    QFile::remove(foreign);
    const QString own = env.path(QStringLiteral(".Book.vrb29.saving-Ow1234"));
    ASSERT_TRUE(QFile::copy(path, own));
    Offer offer;
    {
        ModalScript script({typePassword(QStringLiteral("pw")), answerAlert(&offer, kRestore)});
        KTCMMainWindow *doc = open(path);
        ASSERT_TRUE(doc);
        EXPECT_EQ(script.shown(), 2); // the password was not asked again
    }
    closeAllDocumentsDiscardingChanges();
    EXPECT_TRUE(offer.buttons.contains(kRestore));
    EXPECT_EQ(bytesOf(path), book);
    EXPECT_EQ(backupsIn(env).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(own));

    // A wrong password first, then cancel: nothing is offered and the book does not open.
    ASSERT_TRUE(QFile::copy(path, own));
    {
        ModalScript script({typePassword(QStringLiteral("nope")), [](QWidget *modal) {
                                QTest::keyClick(modal, Qt::Key_Escape);
                            }});
        EXPECT_FALSE(open(path));
    }
    EXPECT_TRUE(QFileInfo::exists(own));
    EXPECT_EQ(bytesOf(path), book);
}

// Fifty interrupted saves ask one question; Return keeps all of them, and
// 戻す puts the newest whole one in place and keeps the others. 破棄 removes
// only what was offered.
TEST_F(Leftovers, ManyLeftoversAskOnce)
{
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 5);
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    QStringList names;
    for (int i = 0; i < 50; ++i) {
        const QString name = QStringLiteral(".Book.vrb29.saving-%1").arg(i, 6, 10, QLatin1Char('0'));
        const QString leftover = env.path(name);
        if (i == 49) { // the newest: cut off while written
            QFile cut(leftover);
            ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
            cut.write(QByteArray("SQLite format 3") + QByteArray(100, '\0'));
        } else {
            writeFixtureBook(leftover, 18, 1 + i % 5 + (i == 48 ? 20 : 0), quint32(i + 2));
        }
        QFile f(leftover);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(base.addSecs(i), QFileDevice::FileModificationTime));
        names << name;
    }
    const auto before = snapshot(QFileInfo(path).absolutePath());
    Offer offer;
    {
        ModalScript script({answerAlert(&offer)});
        ASSERT_TRUE(open(path));
    }
    closeAllDocumentsDiscardingChanges();
    EXPECT_EQ(offer.defaultButton, kLater);
    EXPECT_TRUE(offer.informative.contains(QStringLiteral("50"))) << offer.informative.toStdString();
    EXPECT_EQ(snapshot(QFileInfo(path).absolutePath()), before);

    Offer restored;
    {
        ModalScript script({answerAlert(&restored, kRestore)});
        KTCMMainWindow *doc = open(path);
        ASSERT_TRUE(doc);
        EXPECT_EQ(contactsOf(doc), 1 + 48 % 5 + 20); // the newest whole one
    }
    closeAllDocumentsDiscardingChanges();
    EXPECT_EQ(backupsIn(env).size(), 1);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(QFileInfo::exists(env.path(names[i])), i != 48) << i;
    }

    // 破棄, clicked: every offered leftover goes; a link among them stays.
    const QString link = env.path(QStringLiteral(".Book.vrb29.replaced"));
    ASSERT_TRUE(QFile::link(path, link));
    Offer discarded;
    {
        ModalScript script({answerAlert(&discarded, kDiscard)});
        ASSERT_TRUE(open(path));
    }
    closeAllDocumentsDiscardingChanges();
    EXPECT_TRUE(discarded.informative.contains(QStringLiteral("49"))) << discarded.informative.toStdString();
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral(".Book.vrb29.replaced"), QStringLiteral("Book.vrb29")}));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

} // namespace
