// Entries beside a book where SQLite keeps its journal, write-ahead log and
// shared memory: anything but a regular file there (a FIFO, a folder, a link)
// refuses the open at once with a message naming that entry, and the book
// itself is left as it was.
#include "BookTestSupport.h"

#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

enum class Kind { Fifo, Folder, Link };

struct SideCase {
    const char *suffix;
    Kind kind;
    const char *kindText;
};

void PrintTo(const SideCase &c, std::ostream *os)
{
    *os << c.suffix << "/" << c.kindText;
}

void makeEntry(const QString &at, Kind kind, const QString &elsewhere)
{
    const QByteArray name = QFile::encodeName(at);
    switch (kind) {
    case Kind::Fifo:
        ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
        break;
    case Kind::Folder:
        ASSERT_TRUE(QDir().mkdir(at));
        break;
    case Kind::Link:
        ASSERT_TRUE(QFile::link(elsewhere, at));
        break;
    }
}

class BookSideFilesTest : public ::testing::TestWithParam<SideCase> {
protected:
    BookEnvironment env;
};

} // namespace

TEST_P(BookSideFilesTest, AnEntryThatIsNoFileRefusesTheOpenNamingIt)
{
    const SideCase c = GetParam();
    const QString bookPath = writeFixtureBook(env.path(QStringLiteral("book.vrb29")), 18, 3);
    const QString elsewhere = env.path(QStringLiteral("elsewhere"));
    {
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a journal");
    }
    const QString side = bookPath + QLatin1String(c.suffix);
    makeEntry(side, c.kind, elsewhere);
    QFile book(bookPath);
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    const QByteArray before = book.readAll();
    book.close();

    vp::Error error;
    EXPECT_FALSE(openBook(bookPath, nullptr, &error));
    const QString message = error.localizedDescription();
    EXPECT_TRUE(message.contains(QStringLiteral("book.vrb29") + QLatin1String(c.suffix))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.kindText))) << message.toStdString();
    EXPECT_EQ(error.userInfo().value(QString::fromLatin1(vp::FilePathErrorKey)).toString(), side);

    // Nothing was written through the entry or to the book.
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    EXPECT_EQ(book.readAll(), before);
    book.close();
    QFile other(elsewhere);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("not a journal"));

    // Once the entry is gone the book opens as before.
    if (c.kind == Kind::Folder)
        ASSERT_TRUE(QDir(side).removeRecursively());
    else
        ASSERT_TRUE(QFile::remove(side));
    auto opened = openBook(bookPath, nullptr, &error);
    ASSERT_TRUE(opened) << error.localizedDescription().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Entries, BookSideFilesTest,
                         ::testing::Values(SideCase{"-journal", Kind::Fifo, "名前付きパイプ"},
                                           SideCase{"-journal", Kind::Folder, "フォルダ"},
                                           SideCase{"-journal", Kind::Link, "リンク"},
                                           SideCase{"-wal", Kind::Fifo, "名前付きパイプ"},
                                           SideCase{"-wal", Kind::Folder, "フォルダ"},
                                           SideCase{"-wal", Kind::Link, "リンク"},
                                           SideCase{"-shm", Kind::Fifo, "名前付きパイプ"},
                                           SideCase{"-shm", Kind::Folder, "フォルダ"},
                                           SideCase{"-shm", Kind::Link, "リンク"}));

TEST(BookSideFiles, RegularSideFilesAreLeftToTheStore)
{
    // An empty journal left beside a book is SQLite's to judge; it opens.
    BookEnvironment env;
    const QString bookPath = writeFixtureBook(env.path(QStringLiteral("book.vrb29")), 18, 2);
    QFile journal(bookPath + QStringLiteral("-journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.close();
    vp::Error error;
    EXPECT_TRUE(openBook(bookPath, nullptr, &error)) << error.localizedDescription().toStdString();
}
