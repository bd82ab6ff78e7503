// A save killed at any moment leaves the old or the new book, never a
// broken one: a child process saves edit after edit and is killed between
// and during saves; the book opens every time with all its contacts and one
// consistent value. The same holds for the saves that write a whole new
// file: Save As onto an existing book, an overwrite of a book another program
// changed, a password change and the save of a restored version.
#include "BookTestSupport.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "KTCMPasswordHash.h"
#include "TestSupport/KillTrials.h"
#include "KTCMBookFile.h"

#include <QDateTime>
#include <QFile>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

TEST(KilledSave, TheBookSurvivesAKillDuringASave)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 300);
    for (int round = 0; round < 6; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            auto book = openBook(path);
            if (!book)
                _exit(2);
            for (int i = 0;; ++i) {
                // Every contact gets the same value, so a half-written save shows.
                for (ContactXMLItem *c : book->contacts())
                    c->setValueForKey(QStringLiteral("round %1").arg(i), QStringLiteral("memoLine3"));
                const char tick = 1;
                if (write(fds[1], &tick, 1) != 1)
                    _exit(3);
                book->save(KTCMAddressBook::SaveOperation::Save, {}, nullptr);
            }
        }
        close(fds[1]);
        // Kill after a number of saves that moves from round to round, so the
        // kill lands at different points of a save.
        char tick;
        for (int n = 0; n < 2 + round; ++n)
            ASSERT_EQ(read(fds[0], &tick, 1), 1);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);

        auto book = openBook(path);
        ASSERT_TRUE(book) << "round " << round;
        const QList<ContactXMLItem *> contacts = book->contacts();
        ASSERT_EQ(contacts.size(), 300) << "round " << round;
        const QString value = contacts.first()->valueForKey(QStringLiteral("memoLine3")).toString();
        for (ContactXMLItem *c : contacts)
            ASSERT_EQ(c->valueForKey(QStringLiteral("memoLine3")).toString(), value) << "round " << round;
    }
}

// ------------------------------------------------- saves that write a whole new file

namespace {

const QString kMemo = QStringLiteral("memoLine3");

// Every contact of the book gets one value, so a mixed or half-written file shows.
void markAll(KTCMAddressBook &book, const QString &value)
{
    for (ContactXMLItem *c : book.contacts())
        c->setValueForKey(value, kMemo);
}

// A book of count contacts all marked with value.
QString writeMarkedBook(const QString &path, int count, const QString &value, quint32 seed)
{
    writeFixtureBook(path, 18, count, seed);
    auto book = openBook(path);
    EXPECT_TRUE(book);
    if (book) {
        markAll(*book, value);
        EXPECT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, nullptr));
    }
    return path;
}

struct BookState {
    bool opened = false;
    qsizetype contacts = 0;
    QString mark; // empty when the contacts disagree
};

BookState stateOf(const QString &path, KTCMAddressBookDelegate *delegate = nullptr)
{
    BookState s;
    auto book = openBook(path, delegate);
    if (!book)
        return s;
    s.opened = true;
    const QList<ContactXMLItem *> contacts = book->contacts();
    s.contacts = contacts.size();
    s.mark = contacts.isEmpty() ? QString() : contacts.first()->valueForKey(kMemo).toString();
    for (ContactXMLItem *c : contacts)
        if (c->valueForKey(kMemo).toString() != s.mark)
            s.mark.clear();
    return s;
}

// The book holds count contacts marked with a value that starts with prefix.
::testing::AssertionResult holds(const BookState &s, qsizetype count, const QString &prefix)
{
    if (s.opened && s.contacts == count && !s.mark.isEmpty() && s.mark.startsWith(prefix))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "opened " << s.opened << ", " << s.contacts << " contacts, mark \""
                                         << s.mark.toStdString() << "\"";
}

} // namespace

TEST(KilledSave, SaveAsOntoAnExistingBookLeavesTheOldOrTheNewBook)
{
    BookEnvironment env;
    const auto target = [](const QString &folder) { return folder + QStringLiteral("/Target.vrb29"); };
    const auto source = [](const QString &folder) { return folder + QStringLiteral("/Source.vrb29"); };
    test_support::runKillTrials(
        {40, 11},
        [&](const QString &folder) {
            writeMarkedBook(target(folder), 30, QStringLiteral("old"), 1);
            writeMarkedBook(source(folder), 80, QStringLiteral("source"), 2);
        },
        [&](const QString &folder, const std::function<void()> &written) {
            for (int i = 0;; ++i) {
                auto book = openBook(source(folder));
                if (!book)
                    _exit(2);
                markAll(*book, QStringLiteral("new %1").arg(i));
                if (!book->save(KTCMAddressBook::SaveOperation::SaveAs, target(folder), nullptr))
                    _exit(5);
                written();
            }
        },
        [&](const QString &folder, int trial) {
            // Two writes finished before the kill: a new book, whole.
            EXPECT_TRUE(holds(stateOf(target(folder)), 80, QStringLiteral("new "))) << "trial " << trial;
        });
}

TEST(KilledSave, OverwritingABookAnotherProgramChangedLeavesTheOldOrTheNewBook)
{
    BookEnvironment env;
    const auto target = [](const QString &folder) { return folder + QStringLiteral("/Shared.vrb29"); };
    test_support::runKillTrials(
        {40, 12}, [&](const QString &folder) { writeMarkedBook(target(folder), 40, QStringLiteral("old"), 3); },
        [&](const QString &folder, const std::function<void()> &written) {
            ScriptedDelegate overwrite;
            overwrite.overwrite = true;
            auto book = openBook(target(folder), &overwrite);
            if (!book)
                _exit(2);
            for (int i = 0;; ++i) {
                markAll(*book, QStringLiteral("mine %1").arg(i));
                // Another program touches the file: the save writes it whole.
                QFile file(target(folder));
                if (!file.open(QIODevice::ReadWrite) ||
                    !file.setFileTime(QDateTime::currentDateTime().addSecs(-3600 - i), QFileDevice::FileModificationTime))
                    _exit(6);
                file.close();
                if (!book->save(KTCMAddressBook::SaveOperation::Save, {}, nullptr))
                    _exit(5);
                written();
            }
        },
        [&](const QString &folder, int trial) {
            EXPECT_TRUE(holds(stateOf(target(folder)), 40, QStringLiteral("mine "))) << "trial " << trial;
        });
}

TEST(KilledSave, APasswordChangeLeavesTheBookOpenableWithTheOldOrTheNewPassword)
{
    BookEnvironment env;
    const auto target = [](const QString &folder) { return folder + QStringLiteral("/Locked.vrb29"); };
    const QStringList passwords{QStringLiteral("pwA1"), QStringLiteral("pwB2")};
    test_support::runKillTrials(
        {40, 13}, [&](const QString &folder) { writeMarkedBook(target(folder), 30, QStringLiteral("none"), 4); },
        [&](const QString &folder, const std::function<void()> &written) {
            ScriptedDelegate answers;
            answers.passwords = passwords;
            auto book = openBook(target(folder), &answers);
            if (!book)
                _exit(2);
            // The stored form the password commands write, with the fewest
            // iterations, so that the kills land in the saves, not in hashing.
            const QStringList hashes{KTCMPasswordHash::hash(passwords[0], KTCMPasswordHash::MinIterations),
                                     KTCMPasswordHash::hash(passwords[1], KTCMPasswordHash::MinIterations)};
            for (int i = 0;; ++i) {
                book->root()->setValueForKey(hashes[i % 2], QStringLiteral("password"));
                markAll(*book, passwords[i % 2] + QStringLiteral(" %1").arg(i));
                if (!book->save(KTCMAddressBook::SaveOperation::Save, {}, nullptr))
                    _exit(5);
                written();
            }
        },
        [&](const QString &folder, int trial) {
            ScriptedDelegate answers;
            answers.passwords = passwords;
            const BookState s = stateOf(target(folder), &answers);
            ASSERT_TRUE(s.opened) << "trial " << trial;
            // The password that opened the book is the one saved with its contacts.
            ASSERT_GE(answers.asked, 1) << "trial " << trial;
            EXPECT_TRUE(holds(s, 30, passwords[answers.asked - 1] + QLatin1Char(' '))) << "trial " << trial;
        });
}

TEST(KilledSave, SavingARestoredVersionLeavesTheOldOrTheRestoredBook)
{
    BookEnvironment env;
    const auto target = [](const QString &folder) { return folder + QStringLiteral("/Book.vrb29"); };
    const auto version = [](const QString &folder, int i) {
        return folder + (i % 2 ? QStringLiteral("/VersionB.vrb29") : QStringLiteral("/VersionA.vrb29"));
    };
    test_support::runKillTrials(
        {40, 14},
        [&](const QString &folder) {
            writeMarkedBook(target(folder), 50, QStringLiteral("current"), 5);
            writeMarkedBook(version(folder, 0), 20, QStringLiteral("A"), 6);
            writeMarkedBook(version(folder, 1), 35, QStringLiteral("B"), 7);
        },
        [&](const QString &folder, const std::function<void()> &written) {
            for (int i = 0;; ++i) {
                // What the window's version browser does, then a save.
                auto book = std::make_unique<KTCMAddressBook>();
                if (!book->readFromFile(version(folder, i), QString(), nullptr))
                    _exit(2);
                book->setupAfterLoad();
                book->file().adoptFileAfterRestore(target(folder), false);
                if (!book->save(KTCMAddressBook::SaveOperation::Save, {}, nullptr))
                    _exit(5);
                written();
            }
        },
        [&](const QString &folder, int trial) {
            const BookState s = stateOf(target(folder));
            EXPECT_TRUE((s.mark == QLatin1String("A") && holds(s, 20, s.mark)) ||
                        (s.mark == QLatin1String("B") && holds(s, 35, s.mark)))
                << "trial " << trial << ": " << s.contacts << " contacts, mark \"" << s.mark.toStdString() << "\"";
        });
}
