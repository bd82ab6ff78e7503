// list-render on generated books: the PDF has the pages the layout made,
// every page its number, the running number goes on across page breaks and
// a section cut by a break shows its heading again on the next page.
#include "BookTestSupport.h"

#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/ListPrint/KTCMListPrintSetup.h"
#include "Platform/Graphics/Font.h"
#include "TestSupport/SmallFileSystem.h"

#include <QApplication>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <functional>

#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// The first call builds the one QApplication of the process and later calls return the same
// pointer, so each test may call it freely. The lambda runs once: fonts, then the application,
// then the contact list pane. The object is never deleted.
QApplication *app()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
    // be static and not locals of the first call.
    static int argc = 1;
    static char name[] = "list_render_test";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        vp::initializeFonts();
        auto *application = new QApplication(argc, argv);
        registerContactListPane();
        return application;
    }();
    return a;
}

struct ToolRun {
    // Stays -1 when the program did not start or finish in time; run() sets -2 when it crashed.
    // The tests expect 0, 1 or 2, so neither passes for a refusal.
    int exitCode = -1;
    QString out, err;
};

// extra: variables set for the program only.
ToolRun run(const QString &program, const QStringList &args, const QMap<QString, QString> &extra = {})
{
    // If run() returns early, the destructor of QProcess kills a program that is still running, so
    // a hanging tool does not outlive its test.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    // Goes after the removals and after the copy of this process's environment, so an entry of
    // extra replaces an inherited value and could even bring back a variable removed above.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    p.start(program, args);
    ToolRun r;
    // False for a program that cannot be started as well as for one still running after 300000 ms
    // (five minutes). Both return with empty output.
    if (!p.waitForFinished(300000))
        return r;
    // An exit code means something only after a normal exit, hence the separate value for a crash.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Reads the count from pdfinfo's output: a line "Pages:   7" gives 7. Without such a line, as when
// pdfinfo is not installed or cannot read the file, the result is -1, which equals no page count
// of a layout.
int pdfPages(const QString &pdf)
{
    const ToolRun r = run(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(r.out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Takes pages counted from 1; -f and -l name the same page and "-" sends the text to the standard
// output. With -layout the columns of a row stay on one line, which the row pattern below relies
// on. A failing pdftotext shows up only as missing text.
QString pageText(const QString &pdf, int page)
{
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                QString::number(page), pdf, QStringLiteral("-")})
        .out;
}

// The preset "氏名と電話番号" of the factory presets: few columns, one page wide.
constexpr int kNarrowPreset = 2;

// The layout the tool makes, computed here from the same book and settings.
std::shared_ptr<KTCMPrintDocument> expectedLayout(KTCMAddressBook &book, int preset)
{
    // Must choose what the tool chooses by itself for the arguments the tests pass: only --preset
    // is given there, so the group is all contacts and the paper is portrait. A change of the
    // tool's defaults has to be made here too.
    KTCMContactListPrintSetting setting = KTCMListPrintSetup::printSettingForBook(&book);
    KTCMListPrintSetup::selectPreset(setting, preset);
    const vp::PrintInfo info = KTCMListPrintSetup::printInfoForOrientation(QPageLayout::Portrait);
    KTCMPrintOption option;
    // Read from this process's standard defaults, so options a test has saved there shape the
    // expected layout as well as the tool's own.
    option.load(vp::UserDefaults::standard());
    option.updatePaperInfo(info);
    vp::Error error;
    return KTCMListPrintSetup::prepareDocument(
        &book, option, setting,
        KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, book.managedObjectContext()), info,
        &error);
}

class ListRenderTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { app(); }
    // gtest makes a new fixture object for each parameter, so each book size works in an
    // environment of its own. As a member it is built before SetUp() calls app().
    BookEnvironment env;
};

} // namespace

TEST_P(ListRenderTest, PagesNumbersAndAContinuousIndex)
{
    const int contacts = GetParam();
    const QString bookPath = writeFixtureBook(env.path(QStringLiteral("book.vrb29")), 18, contacts);
    const QString pdf = env.path(QStringLiteral("out.pdf"));
    const ToolRun r = run(QStringLiteral(VP_LIST_RENDER), {bookPath, pdf, QStringLiteral("--preset"),
                                                       QString::number(kNarrowPreset)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    auto book = openBook(bookPath);
    ASSERT_TRUE(book);
    auto layout = expectedLayout(*book, kNarrowPreset);
    ASSERT_TRUE(layout);
    const int pages = pdfPages(pdf);
    EXPECT_EQ(pages, int(layout->pageCount()));
    // Stops here on -1 or 0, as the loop below would then look at no page at all.
    ASSERT_GT(pages, 0);

    // Every page has its number in the footer; the first column counts 1..n
    // over all pages without a gap or a repeat.
    int expected = 1;
    // A row is digits, a space and then more text: "  12  name" gives 12. A line that starts with
    // "03-1234" does not match, because the digits are not followed by a space.
    const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+\\S"));
    for (int p = 1; p <= pages; ++p) {
        const QString text = pageText(pdf, p);
        EXPECT_TRUE(text.contains(QStringLiteral("- %1 -").arg(p))) << "page " << p;
        for (const QString &line : text.split(u'\n')) {
            // The footer's page number must not be taken for a running number.
            if (line.contains(QStringLiteral("- %1 -").arg(p)))
                continue;
            const auto m = row.match(line);
            if (m.hasMatch()) {
                EXPECT_EQ(m.captured(1).toInt(), expected) << "page " << p << ": " << line.toStdString();
                // Goes on from the number found, not from the one expected, so a single gap fails
                // once: 1, 2, 4, 5 fails at 4 and passes again at 5.
                expected = m.captured(1).toInt() + 1;
            }
        }
    }
    // The last number read must be the number of contacts, which also catches rows missing at the
    // end. If no row matched, expected is still 1 and 0 is compared.
    EXPECT_EQ(expected - 1, contacts);
}

// Each value becomes a test of its own, read through GetParam(). Every page starts a pdftotext
// process, so larger books cost noticeably more time.
INSTANTIATE_TEST_SUITE_P(Books, ListRenderTest, ::testing::Values(1, 99, 250, 2000));

// Sections by reading with three lines a contact: sections run over page
// breaks, and each page shows the heading of every section on it.
TEST(ListRender, SectionHeadsRepeatOnTheNextPage)
{
    app();
    BookEnvironment env;
    const QString bookPath = writeFixtureBook(env.path(QStringLiteral("book.vrb29")), 18, 250);
    KTCMPrintOption stored;
    stored.setPrintStyleTypeValue(1);
    stored.setNumOfPrintLinesValue(3);
    stored.save(vp::UserDefaults::standard());
    // The tool is another process and sees only what has reached the stored settings, so the
    // options must be written out before it starts. expectedLayout() loads the same ones later.
    ASSERT_TRUE(vp::UserDefaults::standard().synchronize());
    const QString pdf = env.path(QStringLiteral("sections.pdf"));
    const ToolRun r = run(QStringLiteral(VP_LIST_RENDER), {bookPath, pdf, QStringLiteral("--preset"),
                                                       QString::number(kNarrowPreset)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    auto book = openBook(bookPath);
    auto layout = expectedLayout(*book, kNarrowPreset);
    ASSERT_TRUE(layout);
    // The loop pairs page i of the layout with page i + 1 of the PDF, which makes sense only if
    // both have the same number of pages.
    ASSERT_EQ(pdfPages(pdf), int(layout->pageCount()));
    int continued = 0;
    QString lastName;
    for (qsizetype i = 0; i < layout->pageCount(); ++i) {
        const auto page = layout->page(i);
        const auto &items = page->pageItems();
        // front() and back() below need at least one item.
        ASSERT_FALSE(items.empty());
        const QString text = pageText(pdf, int(i) + 1);
        for (const auto &item : items)
            EXPECT_TRUE(text.contains(item->metadata().sectionName))
                << "page " << i + 1 << " lacks " << item->metadata().sectionName.toStdString();
        // A section runs over the break when the page's first item has the section of the previous
        // page's last item. The heading check above then covers its repeated heading.
        if (items.front()->metadata().sectionName == lastName)
            ++continued;
        lastName = items.back()->metadata().sectionName;
    }
    // Without one such section the test would pass without having seen a repeated heading.
    EXPECT_GT(continued, 0) << "no section ran over a page break";
}

TEST(ListRender, WrongArgumentsAndMissingFiles)
{
    app();
    BookEnvironment env;
    // Code 2 stands for arguments the tool does not accept. Code 1 in the cases below is for a
    // book, group or output folder that is not there.
    EXPECT_EQ(run(QStringLiteral(VP_LIST_RENDER), {}).exitCode, 2);
    EXPECT_EQ(run(QStringLiteral(VP_LIST_RENDER), {QStringLiteral("--help")}).exitCode, 0);
    const QString bookPath = writeFixtureBook(env.path(QStringLiteral("book.vrb29")), 18, 3);
    // Each refusal is told in Japanese by its cause.
    struct Case {
        const char *what;
        QStringList args;
        int exitCode;
        // Text that must occur somewhere in the standard error, not the whole message.
        QString told;
    };
    const QString pdf = env.path(u"o.pdf"_qs);
    const QList<Case> cases{
        {"a missing book", {env.path(u"none.vrb29"_qs), pdf}, 1, QStringLiteral("住所録「%1」が見つかりません").arg(env.path(u"none.vrb29"_qs))},
        {"a wrong orientation", {bookPath, pdf, QStringLiteral("--orientation"), QStringLiteral("sideways")}, 2,
         QStringLiteral("portrait か landscape")},
        {"a missing group", {bookPath, pdf, QStringLiteral("--group"), QStringLiteral("ありません")}, 1,
         QStringLiteral("「ありません」という名前のグループはありません")},
        {"a missing preset", {bookPath, pdf, QStringLiteral("--preset"), QStringLiteral("999")}, 2,
         QStringLiteral("プリセット 999 はありません")},
        {"an unknown option", {bookPath, pdf, QStringLiteral("--colour")}, 2, QStringLiteral("不明なオプション --colour")},
        {"an output in a missing folder", {bookPath, env.path(u"none/o.pdf"_qs)}, 1, QStringLiteral("フォルダがありません。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = run(QStringLiteral(VP_LIST_RENDER), c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.told)) << r.err.toStdString();
    }
    // One check after the loop is enough, since no case removes the file and the tool had this
    // output path in all but the last, whose folder does not exist.
    EXPECT_FALSE(QFile::exists(pdf));
    const ToolRun landscape = run(QStringLiteral(VP_LIST_RENDER),
                              {bookPath, env.path(u"l.pdf"_qs), QStringLiteral("--orientation"), QStringLiteral("landscape")});
    ASSERT_EQ(landscape.exitCode, 0) << landscape.err.toStdString();
    const ToolRun info = run(QStringLiteral("pdfinfo"), {env.path(u"l.pdf"_qs)});
    // A4 in points with the long side first: 297 mm / 25.4 * 72 = 841.89 and 210 mm gives 595.28.
    // The rounded form is accepted as well.
    EXPECT_TRUE(info.out.contains(QStringLiteral("841.89 x 595.28")) || info.out.contains(QStringLiteral("842 x 595")))
        << info.out.toStdString();
}

// A FIFO, a folder or a link where SQLite keeps its side files refuses the
// book at once (a FIFO at the journal held every open), naming the entry.
TEST(ListRender, AnEntryBesideTheBookThatIsNoFileRefusesIt)
{
    app();
    BookEnvironment env;
    const QString bookPath = writeFixtureBook(env.path(QStringLiteral("book.vrb29")), 18, 3);
    // An existing regular file as the link's target, so the refusal is for the link itself and not
    // for a target that is missing.
    const QString elsewhere = env.path(QStringLiteral("elsewhere"));
    {
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString pdf = env.path(QStringLiteral("out.pdf"));
    // SQLite forms the names of its side files by appending these to the database's file name, as
    // in "book.vrb29-journal".
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString side = bookPath + QLatin1String(suffix);
        // Pairs the word the message must use for the entry with the function that makes it. The
        // lambdas hold side by reference and run within the same pass of the loop.
        const QList<std::pair<QString, std::function<bool()>>> kinds{
            {QStringLiteral("名前付きパイプ"), [&] { return ::mkfifo(QFile::encodeName(side).constData(), 0600) == 0; }},
            {QStringLiteral("フォルダ"), [&] { return QDir().mkdir(side); }},
            {QStringLiteral("リンク"), [&] { return QFile::link(elsewhere, side); }},
        };
        for (const auto &[kind, make] : kinds) {
            ASSERT_TRUE(make()) << suffix;
            const ToolRun r = run(QStringLiteral(VP_LIST_RENDER), {bookPath, pdf});
            // A tool that blocked on opening the pipe would run into the time limit of run() and
            // give -1 here.
            EXPECT_EQ(r.exitCode, 1) << suffix << " " << kind.toStdString();
            EXPECT_TRUE(r.err.contains(QStringLiteral("“book.vrb29%1”が通常のファイルではなく%2です").arg(
                QLatin1String(suffix), kind)))
                << r.err.toStdString();
            EXPECT_FALSE(QFile::exists(pdf));
            // The next kind is made under the same name, so the entry has to go first. isDir()
            // follows links, hence the extra test for one; QFile::remove() deletes the pipe or the
            // link and leaves the link's target.
            ASSERT_TRUE(QFileInfo(side).isDir() && !QFileInfo(side).isSymLink() ? QDir().rmdir(side) : QFile::remove(side));
        }
    }
    // With the entries gone the same book prints, so it was they that caused the refusals.
    EXPECT_EQ(run(QStringLiteral(VP_LIST_RENDER), {bookPath, pdf}).exitCode, 0);
}

// A PDF onto a full disk says the disk is full, naming the file, and leaves
// nothing there; so does a full disk under the folder the pages are drawn in.
// Needs a small file system of its own (root mounts one).
TEST(ListRender, AFullDiskIsToldAsSuchAndLeavesNothing)
{
    app();
    BookEnvironment env;
    const QString bookPath = writeFixtureBook(env.path(QStringLiteral("book.vrb29")), 18, 250);
    // 16 KB has to stay too small for the PDF of 250 contacts and for the drawing of its pages, or
    // neither run below fails.
    const SmallFileSystem small(env.path(QStringLiteral("small")), "size=16k");
    if (!small.isMounted())
        GTEST_SKIP() << "cannot mount a small file system here";
    const ToolRun onto = run(QStringLiteral(VP_LIST_RENDER), {bookPath, small.path() + QStringLiteral("/out.pdf")});
    EXPECT_EQ(onto.exitCode, 1);
    EXPECT_TRUE(onto.err.contains(QStringLiteral("PDF ファイル“out.pdf”を保存できません: ディスクに空きがありません。")))
        << onto.err.toStdString();
    // Lists the whole file system, so a leftover temporary file under another name fails too.
    EXPECT_EQ(small.entries(), QStringList());

    const QString pdf = env.path(QStringLiteral("out.pdf"));
    const QString runtime = env.path(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkdir(runtime));
    // A runtime folder is expected to be accessible to its owner only (0700). It lies outside the
    // small file system, so that only TMPDIR points to the full one.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const ToolRun drawing = run(QStringLiteral(VP_LIST_RENDER), {bookPath, pdf},
                                {{QStringLiteral("TMPDIR"), small.path()}, {QStringLiteral("XDG_RUNTIME_DIR"), runtime}});
    EXPECT_EQ(drawing.exitCode, 1);
    // The message names the PDF the user asked for, although the space ran out in the temporary
    // folder.
    EXPECT_TRUE(drawing.err.contains(QStringLiteral("PDF ファイル“out.pdf”を保存できません: ディスクに空きがありません。")))
        << drawing.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(small.entries(), QStringList());
}

// A book saved by a newer release is refused with a message that says so,
// in Japanese, and not as a damaged file.
TEST(ListRender, ABookOfANewerReleaseSaysSo)
{
    app();
    BookEnvironment env;
    const QString bookPath = writeFixtureBook(env.path(QStringLiteral("book.vrb29")), 18, 3);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(bookPath).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE _vpstore SET value = 999 WHERE key = 'modelVersion'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the tool starts, so that no connection of this process is open on the book
    // when the tool reads it.
    sqlite3_close(db);
    const ToolRun r = run(QStringLiteral(VP_LIST_RENDER), {bookPath, env.path(QStringLiteral("out.pdf"))});
    EXPECT_EQ(r.exitCode, 1);
    // The 999 in the message comes from the changed row, so this also shows that the UPDATE
    // matched one; SQLite reports OK even when it changes nothing.
    EXPECT_TRUE(r.err.contains(QStringLiteral("ファイル“book.vrb29”は、このアプリケーションより新しいバージョンで保存されているため（データの版 999、")))
        << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("out.pdf"))));
}
