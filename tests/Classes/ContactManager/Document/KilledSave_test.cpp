// A save killed at any moment leaves the old or the new book, never a
// broken one: a child process saves edit after edit and is killed between
// and during saves; the book opens every time with all its contacts and one
// consistent value.
#include "BookTestSupport.h"

#include "ContactXMLItem.h"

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
