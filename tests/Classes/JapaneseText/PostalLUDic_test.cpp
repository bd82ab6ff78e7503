// The postal-code look-up service and its candidate panels: silent look-ups
// over the shipped dictionaries, the statuses of reverse look-ups over small
// dictionaries laid out here, and the modal panels driven as a user would.
#include "Classes/JapaneseText/PostalLUDic.h"
#include "Classes/JapaneseText/PostalSupport.h"
#include "Classes/JapaneseText/UI/PostalLUReverse.h"
#include "Classes/JapaneseText/UI/PostalLUZipdic.h"
#include "Classes/JapaneseText/PostalShiftJIS.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One QApplication serves the whole test run and is left undeleted. argc and argv are static
// because QApplication keeps a reference to argc and needs both for as long as it lives.
QApplication *app()
{
    static int argc = 1;
    static char name[] = "PostalLUDic_test";
    static char *argv[] = {name, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return a;
}

// The given folder is put in front of the source tree's resources, so other resources stay
// reachable while a test supplies its own dictionaries. The main bundle is reset after the
// variable is set, so that it is set up again from the new folders. The variable outlives a test
// in the same process, which is why the tests below choose their resources themselves.
void useResources(const QString &first)
{
    qputenv("VARNO_RESOURCES", (first + QStringLiteral(":") + QStringLiteral(VP_SOURCE_DIR "/resources")).toUtf8());
    vp::Bundle::resetMainBundle();
}

// Runs action on the next modal window that accept() picks, from the event
// loop that the modal run spins.
void onNextModal(std::function<void(QWidget *)> action, std::function<bool(QWidget *)> accept = {})
{
    // Call this before the look-up that opens the window: that call blocks in its modal loop, and
    // this timer is what gets to run there. A window that accept() turns down leaves the timer
    // polling every 5 ms.
    auto *timer = new QTimer();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action, accept] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || (accept && !accept(w)))
            return;
        // The timer stops before the action runs. An action may open another modal window, whose
        // loop would otherwise fire this timer again and start the same action a second time.
        // deleteLater() keeps the timer alive until this handler has returned.
        timer->stop();
        timer->deleteLater();
        action(w);
    });
    timer->start();
}

bool isAlert(QWidget *w) { return qobject_cast<QMessageBox *>(w) != nullptr; }
// Anything modal that is not a message box counts as a panel. The two predicates keep a handler
// meant for an alert from taking the panel underneath it, and the other way round.
bool isPanel(QWidget *w) { return !isAlert(w); }
void click(QWidget *window, const char *name)
{
    // A missing button ends this helper only, not the calling test, since the assertion returns
    // from the function it stands in.
    auto *b = window->findChild<QAbstractButton *>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
}
QTableView *tableOf(QWidget *w) { return w->findChild<QTableView *>(QStringLiteral("table")); }

// A small dictionary file, block by block.
class DicWriter {
public:
    // The file starts with 256 bytes of header, followed by an index of 4-byte chain heads. 356
    // entries are 100 code chains and 256 address hash chains; 612 add another 256 for office
    // names. A zero head is an empty chain, which no block can be confused with because blocks
    // start after the index.
    explicit DicWriter(int entries) : data(256 + 4 * entries, '\0') { data.replace(0, 11, "MorvekZTDic"); }
    struct Rec {
        QString key;   // whole key
        const char *code;
    };
    // One block of records on the chains of its code and of its key's (or,
    // for offices, its name's) first character.
    void block(int prefecture, const QList<Rec> &records, int hashChainBase, const QString &hashCharacter)
    {
        // The offset is taken before anything is appended, as it is what the chains will point to.
        // A block begins with three 4-byte links to following blocks: slot 0 for the code chain, 1
        // for the address hash chain and 2 for the office hash chain. They start as zero, so a new
        // block ends its chains until link() extends them.
        const auto at = quint32(data.size());
        data.append(QByteArray(12, '\0'));
        data.append(char(prefecture));
        QByteArray previous;
        for (int i = 0; i < records.size(); ++i) {
            const QByteArray key = postal::toShiftJIS(records[i].key);
            // Keys are stored without the leading characters they share with the key before,
            // counted in two-byte Shift_JIS characters. After 千代田区, the key 千代田区丸の内 has a share of
            // 4 and only 丸の内 is written. The first record of a block has no predecessor and is
            // written whole, so a block can be read on its own.
            int share = 0;
            if (i > 0)
                while (2 * share + 1 < key.size() && 2 * share + 1 < previous.size()
                       && key.mid(2 * share, 2) == previous.mid(2 * share, 2))
                    ++share;
            data.append(key.mid(2 * share));
            const QByteArray c(records[i].code);
            // The seven digits take four bytes, the first digit alone and the rest in pairs:
            // "1040061" becomes 51 04 00 61 in hexadecimal. The first byte lies between 0x50 and
            // 0x59, below the lead bytes of two-byte Shift_JIS characters, so it cannot be taken
            // for one more character of the key.
            data.append(char(0x50 | (c[0] - '0')));
            for (int k = 1; k < 7; k += 2)
                data.append(char(((c[k] - '0') << 4) | (k + 1 < 7 ? c[k + 1] - '0' : 0)));
            data.append(QByteArray(2, '\0'));
            // The share of the following key is written at the end of this record, ahead of the
            // suffix it belongs to; the last record writes 0. This loop has to count exactly as
            // the one above does, or a reader would join the next suffix to the wrong number of
            // characters.
            int next = 0;
            if (i + 1 < records.size()) {
                const QByteArray nk = postal::toShiftJIS(records[i + 1].key);
                while (2 * next + 1 < nk.size() && 2 * next + 1 < key.size() && nk.mid(2 * next, 2) == key.mid(2 * next, 2))
                    ++next;
            }
            data.append(char(next));
            previous = key;
        }
        // The first record's two leading digits pick the code chain for the whole block, so the
        // records of one block must agree in them. "1000000" gives chain 10, whose head is at byte
        // 256 + 4 * 10 = 296.
        const int chain = (records.first().code[0] - '0') * 10 + (records.first().code[1] - '0');
        link(256 + 4 * chain, 0, at);
        const QByteArray h = postal::toShiftJIS(hashCharacter);
        // The hash is the sum of the character's two bytes modulo 256. 中 is 92 86 in Shift_JIS,
        // 0x92 + 0x86 = 0x118, which leaves 24: with base 100 the head is entry 124, at byte 752.
        // The base also picks the link slot, 1 for addresses at base 100 and 2 for office names at
        // base 356.
        link(256 + 4 * (hashChainBase + (uchar(h[0]) + uchar(h[1])) % 256), hashChainBase == 100 ? 1 : 2, at);
    }
    void write(const QString &path) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

private:
    // Appends block `at` to the chain whose head is at indexAt.
    void link(qsizetype indexAt, int slot, quint32 at)
    {
        // `where` is the position of the link to be overwritten: the index entry itself while the
        // chain is empty, otherwise the link in its last block. Adding at the tail keeps the
        // blocks of a chain in the order in which block() was called.
        qsizetype where = indexAt;
        for (quint32 b = get32(indexAt); b; b = get32(b + 4 * slot))
            where = b + 4 * slot;
        // Offsets are stored lowest byte first, the order in which get32() puts them together
        // again.
        for (int i = 0; i < 4; ++i)
            data[where + i] = char((at >> (8 * i)) & 0xFF);
    }
    quint32 get32(qsizetype at) const
    {
        quint32 v = 0;
        // The cast to uchar matters where char is signed. The first address block lies at 1680,
        // stored as 90 06 00 00; without the cast 0x90 would widen to 0xFFFFFF90 and spoil the
        // upper bytes.
        for (int i = 0; i < 4; ++i)
            v |= quint32(uchar(data[at + i])) << (8 * i);
        return v;
    }
    QByteArray data;
};

// Google Test makes a new fixture object per test, so `dir` starts empty each time and is removed
// with its files at the end. The application has to exist before a panel is built, hence the
// suite-level set-up.
class PostalLookUp : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app(); }
    void useRealDictionaries() { useResources(QStringLiteral(VP_BINARY_DIR "/resources")); }
    void useFixtures()
    {
        // Both address blocks begin with the digits 10, so they share code chain 10 and the second
        // is linked behind the first. Their first characters differ, so they are on separate hash
        // chains.
        DicWriter address(356);
        address.block(12,
                      {{QStringLiteral("千代田区"), "1000000"},
                       {QStringLiteral("千代田区丸の内"), "1000005"},
                       {QStringLiteral("千代田区大手町"), "1000004"}},
                      100, QStringLiteral("千"));
        address.block(12,
                      {{QStringLiteral("中央区以下に掲載がない場合"), "1040000"},
                       {QStringLiteral("中央区銀座"), "1040061"},
                       {QStringLiteral("中央区新富町"), "1040041"}},
                      100, QStringLiteral("中"));
        address.write(dir.filePath(QStringLiteral("postal-address.dic")));
        DicWriter office(612);
        // The key joins the address and the office name, while the block is hashed under 見, the
        // start of 見本商事. That is what lets the name be searched without the 株式会社 in front of it.
        office.block(12, {{QStringLiteral("千代田区丸の内１－１　株式会社　見本商事"), "1008601"}}, 356,
                     QStringLiteral("見"));
        office.write(dir.filePath(QStringLiteral("postal-office.dic")));
        // The files are written first and the bundle is reset afterwards, so the look-up that
        // follows meets finished dictionaries.
        useResources(dir.path());
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(PostalLookUp, SilentForwardLookUpTakesTheFirstCandidate)
{
    useRealDictionaries();
    LUDic dic;
    struct Case {
        const char *zip;
        int choice;
        int result;
        QString zipOut, addr, office;
    };
    // Full-width digits without hyphens must give the same code as 060-0042. With nine digits the
    // last two do not take part in the search and come back appended to the code found.
    const Case cases[] = {
        {"060-0042", 0, 0, QStringLiteral("060-0042"), QStringLiteral("北海道札幌市中央区大通西"), QString()},
        {"０６０００４２", 1, 0, QStringLiteral("060-0042"), QStringLiteral("北海道札幌市中央区大通西"), QString()},
        {"060-0042-89", 0, 0, QStringLiteral("060-0042-89"), QStringLiteral("北海道札幌市中央区大通西"), QString()},
        {"060-8510", 2, 0, QStringLiteral("060-8510"), QStringLiteral("北海道札幌市中央区大通西１０丁目札幌第２合同庁舎"),
         QStringLiteral("札幌国税局業務センター")},
        {"060-8510", 1, -1, QString(), QString(), QString()},   // offices left out
        // the address is handed out up to its parenthesis
        {"100-6001", 0, 0, QStringLiteral("100-6001"), QStringLiteral("東京都千代田区霞が関霞が関ビル"), QString()},
        {"060-004", 0, -1, QString(), QString(), QString()},    // silent needs seven digits
        {"", 0, -1, QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        // The outputs start as "x" so that a look-up that fails without writing them is noticed:
        // the cases with -1 expect empty strings, not untouched ones.
        QString zip = QStringLiteral("x"), addr = QStringLiteral("x"), office = QStringLiteral("x");
        EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QString::fromUtf8(c.zip), true, c.choice, &zip, &addr, &office),
                  c.result)
            << c.zip;
        EXPECT_EQ(zip, c.zipOut) << c.zip;
        EXPECT_EQ(addr, c.addr) << c.zip;
        EXPECT_EQ(office, c.office) << c.zip;
        EXPECT_TRUE(dic.outMajorOffice());   // silent look-ups always hand the office out
    }
}

TEST_F(PostalLookUp, ReverseLookUpStatusesAndSubAddresses)
{
    useFixtures();
    LUDic dic;
    struct Case {
        const char16_t *addr, *office;
        int status;
        QString zip, sub;
    };
    // In these cases status 1 goes with a match that leaves a sub-address, 2 with one that leaves
    // nothing, 3 with a town found only after shortening, 4 with the municipality's catch-all
    // entry and -1 with no match. For 丸の内１－２ both 千代田区丸の内 and 千代田区 match; the longer key comes
    // first, which gives 100-0005 and the rest １－２. Half-width "1-2" is widened on the way.
    const Case cases[] = {
        // two direct candidates with sub-addresses: the shorter one, the longer key first
        {u"東京都千代田区丸の内１－２", u"", 1, QStringLiteral("100-0005"), QStringLiteral("１－２")},
        {u"東京都千代田区丸の内1-2", u"", 1, QStringLiteral("100-0005"), QStringLiteral("１－２")},
        {u"東京都中央区銀座", u"", 2, QStringLiteral("104-0061"), QString()},
        // only a town-level entry: it comes first and the rest is the sub-address
        {u"東京都中央区新富１－２", u"", 3, QStringLiteral("104-0041"), QStringLiteral("１－２")},
        {u"東京都中央区入船", u"", 4, QStringLiteral("104-0000"), QString()},
        {u"大阪府大阪市北区", u"", -1, QString(), QString()},
        {u"", u"見本商事", 2, QStringLiteral("100-8601"), QString()},
        {u"東京都中央区銀座😀", u"", 2, QStringLiteral("104-0061"), QString()},   // cut before the emoji's neighbour too
    };
    for (const Case &c : cases) {
        QString zip, sub;
        const int rc = dic.lookupAddrOfficeZipSilentSelZipSubAddr(QString::fromUtf16(c.addr), QString::fromUtf16(c.office),
                                                                  QString(), true, &zip, &sub);
        EXPECT_EQ(rc, c.status) << qPrintable(QString::fromUtf16(c.addr));
        EXPECT_EQ(zip, c.zip) << qPrintable(QString::fromUtf16(c.addr));
        EXPECT_EQ(sub, c.sub) << qPrintable(QString::fromUtf16(c.addr));
    }
    // The town-level entry is listed once, before the second-pass entries.
    int status = 0;
    const LUCandidateList list = dic.lookupRevZipOutStatus(QStringLiteral("中央区新富１－２"), &status);
    EXPECT_EQ(status, 3);
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first().value(2), QStringLiteral("中央区新富町"));
    // 中央区新富町 would also fit the broader second pass, so a count of 1 shows that it is not added
    // twice.
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const QStringList &e) { return e.value(0) == QStringLiteral("104-0041"); }), 1);
    // The entry "以下に掲載がない場合" shows as the municipality alone.
    const LUCandidateList rest = dic.lookupRevZipOutStatus(QStringLiteral("中央区入船"), &status);
    ASSERT_FALSE(rest.isEmpty());
    EXPECT_EQ(rest.first(), (QStringList {QStringLiteral("104-0000"), QStringLiteral("東京都"), QStringLiteral("中央区")}));
}

TEST_F(PostalLookUp, SilentCandidatesAreTheListTheSilentLookUpChoosesFrom)
{
    useRealDictionaries();
    LUDic dic;
    struct Case {
        const char *zip;
        int choice;
    };
    const Case cases[] = {{"060-0042", 0}, {"060-8510", 2}, {"060-8510", 1}, {"100-6001", 1},
                          {"１００－６００１", 0}, {"060-004", 1}, {"", 0}};
    int found = 0;
    for (const Case &c : cases) {
        const QString zip = QString::fromUtf8(c.zip);
        QString chosen, addr;
        const int result = dic.lookupZipSilentDicSelZipSelAddrSelOffice(zip, true, c.choice, &chosen, &addr, nullptr);
        const LUCandidateList list = dic.silentZipCandidates(zip, c.choice);
        // The list and the silent look-up must agree on failure too: the list is empty exactly
        // when the look-up returns something other than 0.
        EXPECT_EQ(list.isEmpty(), result != 0) << c.zip;
        if (list.isEmpty())
            continue;
        ++found;
        EXPECT_EQ(list.first().value(0), chosen) << c.zip;
        // The entry as the dictionary writes it: the chosen address loses
        // what follows its parenthesis, the entry keeps it.
        EXPECT_TRUE((list.first().value(1) + list.first().value(2)).startsWith(addr)) << c.zip;
    }
    // Empty cases skip the comparisons, so without this count the test would pass even if nothing
    // were found. The four expected hits are 060-0042, 060-8510 with choice 2, and the two
    // spellings of 100-6001.
    EXPECT_GE(found, 4);
    const LUCandidateList floors = dic.silentZipCandidates(QStringLiteral("100-6001"), 1);
    ASSERT_FALSE(floors.isEmpty());
    EXPECT_TRUE(floors.first().value(2).contains(QStringLiteral("（"))) << qPrintable(floors.first().value(2));
}

TEST_F(PostalLookUp, CandidateEntriesFromResultLines)
{
    useFixtures();
    LUDic dic;
    struct Case {
        const char16_t *line;
        QStringList entry;   // empty: nothing is added
    };
    const Case cases[] = {
        {u"1000005\t10000\t東京都\t千代田区丸の内", {QStringLiteral("100-0005"), QStringLiteral("東京都"), QStringLiteral("千代田区丸の内")}},
        {u"1008601\t10086\t東京都\t千代田区丸の内１－１　株式会社　見本商事",
         {QStringLiteral("100-8601"), QStringLiteral("東京都"), QStringLiteral("千代田区丸の内１－１"), QStringLiteral("株式会社　見本商事")}},
        {u"0600000\t060\t北海道\t札幌市中央区以下に掲載がない場合\t7",
         {QStringLiteral("060-0000"), QStringLiteral("北海道"), QStringLiteral("札幌市中央区")}},
        {u"0600000\t060\t\t札幌市", {QStringLiteral("060-0000"), QString(), QStringLiteral("札幌市")}},
        // white space at a field's start is dropped, a fifth field is not read
        {u" 0600000\t060\t　北海道\t 札幌市\t札幌\t7", {QStringLiteral("060-0000"), QStringLiteral("北海道"), QStringLiteral("札幌市")}},
        {u"\t060\t北海道\t札幌市", {}},
        {u"0600000\t060\t北海道", {}},
        {u"", {}},
    };
    for (const Case &c : cases) {
        LUCandidateList list;
        dic.addObjectFromCStringTo(postal::toShiftJIS(QString::fromUtf16(c.line)).constData(), list);
        // value(0) hands back an empty entry when the list is empty, so an unexpected miss fails
        // the comparison instead of reading past the end.
        if (c.entry.isEmpty())
            EXPECT_TRUE(list.isEmpty()) << qPrintable(QString::fromUtf16(c.line));
        else
            EXPECT_EQ(list.value(0), c.entry) << qPrintable(QString::fromUtf16(c.line));
    }
    LUCandidateList list;
    // 0x81 is the first half of a two-byte character and the string ends there, so it cannot be
    // converted and the list must stay as it was.
    dic.addObjectFromCStringTo("\x81", list);   // not Shift_JIS
    EXPECT_TRUE(list.isEmpty());

    // Building floors are left out on request.
    const QByteArray floor = postal::toShiftJIS(QStringLiteral("1006001\t10060\t東京都\t千代田区霞が関霞が関ビル（１階）"));
    EXPECT_TRUE(dic.showBuilding(floor.constData()));
    dic.setShowBuilding(1);
    EXPECT_FALSE(dic.showBuilding(floor.constData()));
    // The hidden lines are those for a numbered floor, such as （１階）. This one contains 階 too, but
    // not right before the closing parenthesis, and it remains as the building's general entry.
    EXPECT_TRUE(dic.showBuilding(postal::toShiftJIS(QStringLiteral("1006090\t10060\t東京都\t千代田区霞が関霞が関ビル（地階・階層不明）")).constData()));
}

TEST_F(PostalLookUp, CodeTextAndSearchTextCleanUp)
{
    // The hyphen is kept if present but not put in if absent: "123 4567 ab" comes out as 1234567.
    // numOnlyZip() drops the hyphen as well.
    EXPECT_EQ(LUDic::fomattedZip(QStringLiteral("〒１２３－４５６７")), QStringLiteral("123-4567"));
    EXPECT_EQ(LUDic::fomattedZip(QStringLiteral("123 4567 ab")), QStringLiteral("1234567"));
    EXPECT_EQ(LUDic::numOnlyZip(QStringLiteral("123-4567")), QStringLiteral("1234567"));

    useFixtures();
    LUReverse panel;
    struct Case {
        const char16_t *in, *filtered;
    };
    // The cut takes the character before the emoji and everything after it: 東京都😀千代田区 loses 都 and
    // 千代田区. An emoji at the start leaves nothing.
    const Case filters[] = {
        {u"東京都千代田区", u"東京都千代田区"},
        {u"東京都😀千代田区", u"東京"},   // cut before the character in front of the emoji
        {u"😀東京", u""},
        {u"", u""},
    };
    for (const Case &c : filters)
        EXPECT_EQ(LUReverse::filterSJIS(QString::fromUtf16(c.in)), QString::fromUtf16(c.filtered));
    EXPECT_EQ(LUReverse::delSpace(QStringLiteral(" 千代田区　丸の内 ")), QStringLiteral("千代田区丸の内"));
    EXPECT_EQ(panel.hanToZen(QStringLiteral("丸の内1-2?B")), QStringLiteral("丸の内１－２？Ｂ"));
    // A very long text with unconvertible characters finds nothing and ends.
    LUDic dic;
    // The text is 5007 characters long, and of the fixture's keys only 千代田区 is a beginning of it
    // without the prefecture, so one entry is expected.
    QString longText = QStringLiteral("東京都千代田区") + QString(5000, QChar(0x4E00));
    int status = 0;
    // The search is cut to what the engine holds; the rest is the sub-address.
    EXPECT_EQ(dic.lookupRevZipOutStatus(longText, &status).size(), 1);
    EXPECT_EQ(status, 1);
    EXPECT_LT(dic.subAddr().size(), 150);
    // A single unconvertible character at the far end is enough for no result, although the same
    // text without it has just given an entry.
    EXPECT_TRUE(dic.lookupRevZipOutStatus(longText + QStringLiteral("😀"), &status).isEmpty());
    EXPECT_EQ(status, -1);
}

TEST_F(PostalLookUp, MissingDictionaryIsReported)
{
    useResources(dir.path());   // no dictionaries there
    EXPECT_TRUE(LUDic::dicError(true));
    LUDic dic;
    QString zip;
    EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("1000005"), true, 0, &zip, nullptr, nullptr), -1);
    bool alerted = false;
    // The same failure is asked for twice, first silently and now aloud. The flag is needed
    // because both calls return -1; only the alert tells them apart. The handler must accept the
    // box, or the look-up would not return.
    onNextModal([&](QWidget *w) {
        alerted = true;
        static_cast<QDialog *>(w)->accept();
    }, isAlert);
    EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("1000005"), false, 0, &zip, nullptr, nullptr), -1);
    EXPECT_TRUE(alerted);
}

TEST_F(PostalLookUp, DownloadedDictionaryReplacesTheShippedOneOnceInstalled)
{
    useFixtures();
    QTemporaryDir data;
    // The user's data folder is moved into a temporary one before its paths are asked for, so the
    // test neither reads nor changes a real installation.
    qputenv("VARNO_DATA_HOME", data.path().toUtf8());
    LUDic dic;
    QString zip, addr;
    ASSERT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("1000005"), true, 0, &zip, &addr, nullptr), 0);
    EXPECT_EQ(addr, QStringLiteral("東京都千代田区丸の内"));
    const QString shipped = LUDic::zipDicPath();

    // A newer address dictionary arrives in the user's folder: the look-up
    // keeps its file until told that the downloads changed.
    ASSERT_TRUE(QDir().mkpath(vp::Paths::userDictionariesDirectory()));
    DicWriter newer(356);
    newer.block(12, {{QStringLiteral("千代田区丸の内新町"), "1000005"}}, 100, QStringLiteral("千"));
    const QString downloaded = vp::Paths::userDictionariesDirectory() + QStringLiteral("/postal-address.dic");
    newer.write(downloaded);
    EXPECT_EQ(LUDic::zipDicPath(), shipped);
    // The dictionary path is held until this notification, so a file that has just been written
    // has no effect on its own. The same step is repeated below after each change.
    vp::NotificationCenter::defaultCenter().postNotification(vp::Paths::userDictionariesDidChangeNotification());
    EXPECT_EQ(LUDic::zipDicPath(), downloaded);
    // The two dictionaries are resolved separately: replacing the address file leaves the office
    // file where it was.
    EXPECT_EQ(LUDic::moDicPath(), dir.filePath(QStringLiteral("postal-office.dic")));   // not downloaded
    ASSERT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("1000005"), true, 0, &zip, &addr, nullptr), 0);
    EXPECT_EQ(addr, QStringLiteral("東京都千代田区丸の内新町"));

    // The application's content paths name the user's copy: a copy there
    // wins over the earlier release's folder, which is still read while the
    // content path has none.
    QTemporaryDir contents;
    const QString current = contents.filePath(QStringLiteral("postal-address.dic"));
    // The locator answers for the address dictionary's key and gives an empty string for others.
    // The path is captured by value, as the function is stored beyond this statement.
    postal::setUserCopyLocator([current](const char *key) {
        return qstrcmp(key, "zipcode dic ZipDicName") == 0 ? current : QString();
    });
    vp::NotificationCenter::defaultCenter().postNotification(vp::Paths::userDictionariesDidChangeNotification());
    EXPECT_EQ(LUDic::zipDicPath(), downloaded);
    DicWriter latest(356);
    latest.block(12, {{QStringLiteral("千代田区丸の内最新"), "1000005"}}, 100, QStringLiteral("千"));
    latest.write(current);
    vp::NotificationCenter::defaultCenter().postNotification(vp::Paths::userDictionariesDidChangeNotification());
    EXPECT_EQ(LUDic::zipDicPath(), current);
    EXPECT_EQ(LUDic::moDicPath(), dir.filePath(QStringLiteral("postal-office.dic")));
    ASSERT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("1000005"), true, 0, &zip, &addr, nullptr), 0);
    EXPECT_EQ(addr, QStringLiteral("東京都千代田区丸の内最新"));
    // The locator is shared state and names a file in a temporary folder that goes away with this
    // test, so it is removed before the end.
    postal::setUserCopyLocator({});

    // The variable is cleared before the notification, so that the paths are worked out again
    // without the temporary folder. In the other order the next test could inherit a path to a
    // deleted file.
    qunsetenv("VARNO_DATA_HOME");
    vp::NotificationCenter::defaultCenter().postNotification(vp::Paths::userDictionariesDidChangeNotification());
}

TEST_F(PostalLookUp, CodePanelLetsTheUserChoose)
{
    useRealDictionaries();
    LUDic dic;
    // Choose the second candidate of the three-digit old code 060.
    QString chosenInTable;
    onNextModal([&](QWidget *w) {
        QTableView *t = tableOf(w);
        ASSERT_NE(t, nullptr);
        ASSERT_GT(t->model()->rowCount(), 10);
        // The second row is chosen, not the first, since a panel that ignored the selection and
        // took the first candidate would otherwise pass. Its code is read before OK closes the
        // panel.
        t->selectRow(1);
        chosenInTable = t->model()->index(1, 0).data().toString();
        click(w, "okButton");
    }, isPanel);
    QString zip, addr, office;
    // Four digits are enough here because the user picks from the list; the silent look-up refuses
    // fewer than seven.
    EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("0600"), false, 0, &zip, &addr, &office), 0);
    EXPECT_EQ(zip, chosenInTable);
    EXPECT_TRUE(zip.startsWith(QStringLiteral("060-")));
    EXPECT_TRUE(addr.startsWith(QStringLiteral("北海道")));

    // Cancel hands out nothing.
    onNextModal([&](QWidget *w) { click(w, "cancelButton"); }, isPanel);
    EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("060-0042"), false, 0, &zip, &addr, &office), -1);
    // zip still held the code from the look-up before, so an empty string shows that cancelling
    // clears the output.
    EXPECT_TRUE(zip.isEmpty());

    // Return closes the panel as with OK.
    onNextModal([&](QWidget *w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent() delivers the event before it returns, so an event on the stack is fine here.
        QApplication::sendEvent(w, &press);
    }, isPanel);
    EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("060-0042"), false, 0, &zip, &addr, &office), 0);
    EXPECT_EQ(zip, QStringLiteral("060-0042"));

    // Nine digits: the candidates of the first seven, the extra digits appended.
    onNextModal([&](QWidget *w) { click(w, "okButton"); }, isPanel);
    EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("060-0042-89"), false, 0, &zip, &addr, &office), 0);
    EXPECT_EQ(zip, QStringLiteral("060-0042-89"));
}

TEST_F(PostalLookUp, CodePanelChoicesChangeTheList)
{
    useRealDictionaries();
    LUDic dic;
    // Leaving the offices out, then showing addresses without the prefecture in
    // designated cities.
    int rowsWithOffices = 0, rowsWithout = 0;
    QString shown;
    onNextModal([&](QWidget *w) {
        QTableView *t = tableOf(w);
        rowsWithOffices = t->model()->rowCount();
        // The choice buttons refill the table at once, so the row count can be read right after
        // the click while the panel is still open.
        click(w, "majorOffice1");
        rowsWithout = t->model()->rowCount();
        click(w, "fuken2");
        // The row is selected after the last change to the list, since the choices above rebuild
        // what the table shows.
        t->selectRow(0);
        shown = t->model()->index(0, 1).data().toString();
        click(w, "okButton");
    }, isPanel);
    QString zip, addr, office;
    EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("060"), false, 0, &zip, &addr, &office), 0);
    EXPECT_GT(rowsWithOffices, rowsWithout);
    EXPECT_GT(rowsWithout, 0);
    // The choices are kept in the LUDic, not in the panel, so they are still there after the panel
    // has closed and apply to the next look-up with the same object.
    EXPECT_EQ(dic.showMajorOffice(), 1);
    EXPECT_EQ(dic.showFuken(), 2);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("札幌市"))) << qPrintable(shown);
    EXPECT_TRUE(addr.startsWith(QStringLiteral("札幌市"))) << qPrintable(addr);

    // Outside a designated city the prefecture stays.
    onNextModal([&](QWidget *w) { click(w, "okButton"); }, isPanel);
    // The setting that drops the prefecture is still 2 here. 青森市 is not treated as a designated
    // city, so 青森県 must stay in front.
    EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("030-0801"), false, 0, &zip, &addr, &office), 0);
    EXPECT_EQ(addr, QStringLiteral("青森県青森市新町"));
}

TEST_F(PostalLookUp, ReversePanelSearchesWhenShownAndOnRequest)
{
    useFixtures();
    LUDic dic;
    onNextModal([&](QWidget *w) {
        QTableView *t = tableOf(w);
        // The panel searches as soon as it is shown: 千代田区丸の内 and 千代田区 both match the address it
        // was opened with.
        EXPECT_EQ(t->model()->rowCount(), 2);
        // Search again for something else, then for nothing, which alerts.
        auto *field = w->findChild<QLineEdit *>(QStringLiteral("addressField"));
        field->setText(QStringLiteral("東京都中央区銀座"));
        click(w, "searchButton");
        EXPECT_EQ(t->model()->index(0, 0).data().toString(), QStringLiteral("104-0061"));
        // The handler for the alert is set up before the click, because a search without a result
        // blocks inside click() until its message box is closed.
        onNextModal([](QWidget *alert) { static_cast<QDialog *>(alert)->accept(); }, isAlert);
        field->setText(QStringLiteral("大阪府大阪市"));
        click(w, "searchButton");
        EXPECT_EQ(t->model()->rowCount(), 0);
        click(w, "resetButton");
        // Reset brings back the address the panel was opened with, not the last one searched for.
        EXPECT_EQ(field->text(), QStringLiteral("東京都千代田区丸の内１－２"));
        // Office names only.
        w->findChild<QLineEdit *>(QStringLiteral("officeField"))->setText(QStringLiteral("見本商事"));
        click(w, "officeOnlyCheck");
        // The check box takes effect in the LUDic when it is clicked, before a search is made. The
        // address field still holds 丸の内１－２, so the single row found next shows that the address is
        // left out.
        EXPECT_TRUE(dic.officeOnlySearch());
        click(w, "searchButton");
        EXPECT_EQ(t->model()->rowCount(), 1);
        EXPECT_EQ(t->model()->index(0, 2).data().toString(), QStringLiteral("株式会社　見本商事"));
        // The check box is cleared and the office field emptied so that the next search goes by
        // address again. Its first row, 100-0005, is the result expected after OK.
        click(w, "officeOnlyCheck");
        w->findChild<QLineEdit *>(QStringLiteral("officeField"))->clear();
        click(w, "searchButton");
        t->selectRow(0);
        click(w, "okButton");
    }, isPanel);
    QString zip, sub;
    EXPECT_EQ(dic.lookupAddrOfficeZipSilentSelZipSubAddr(QStringLiteral("東京都千代田区丸の内１－２"), QString(),
                                                         QStringLiteral("100-0005"), false, &zip, &sub),
              1);
    EXPECT_EQ(zip, QStringLiteral("100-0005"));
    EXPECT_EQ(sub, QStringLiteral("１－２"));

    onNextModal([&](QWidget *w) { click(w, "cancelButton"); }, isPanel);
    EXPECT_EQ(dic.lookupAddrOfficeZipSilentSelZipSubAddr(QStringLiteral("東京都千代田区丸の内"), QString(), QString(), false,
                                                         &zip, &sub),
              -1);
    EXPECT_TRUE(zip.isEmpty());
    EXPECT_TRUE(sub.isEmpty());
}

TEST_F(PostalLookUp, CodePanelHidesBuildingFloorsOnRequest)
{
    useRealDictionaries();
    LUDic dic;
    int before = 0, after = 0;
    QStringList shownAfter;
    onNextModal([&](QWidget *w) {
        QTableView *t = tableOf(w);
        before = t->model()->rowCount();
        click(w, "building1");
        after = t->model()->rowCount();
        for (int r = 0; r < after; ++r)
            shownAfter << t->model()->index(r, 1).data().toString();
        click(w, "cancelButton");
    }, isPanel);
    // The address and office outputs may be null when a caller wants the code alone.
    QString zip;
    EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("100-60"), false, 0, &zip, nullptr, nullptr), -1);
    EXPECT_GT(before, 30);   // the floors of the building of 100-60xx
    EXPECT_LT(after, before);
    // The choice holds even though the panel was cancelled: cancelling drops the candidate, not
    // the display settings.
    EXPECT_EQ(dic.showBuilding(), 1);
    for (const QString &address : shownAfter)
        EXPECT_FALSE(address.contains(QStringLiteral("階）"))) << qPrintable(address);
    EXPECT_TRUE(shownAfter.contains(QStringLiteral("東京都千代田区霞が関霞が関ビル（地階・階層不明）")));
}

TEST_F(PostalLookUp, CodePanelShortensTheDigitsUntilSomethingIsFound)
{
    useRealDictionaries();
    LUDic dic;
    LUZipdic panel;
    // No old code begins with 06099 or 0609: the search ends at 060.
    EXPECT_EQ(panel.setZipDic(QStringLiteral("06099"), &dic), 0);
    ASSERT_FALSE(panel.candidates().isEmpty());
    for (const QStringList &entry : panel.candidates())
        EXPECT_TRUE(entry.value(0).startsWith(QStringLiteral("060-"))) << qPrintable(entry.value(0));
    LUZipdic none;
    // No shorter prefix helps for 99, so the panel stays without candidates and asking it for a
    // result gives -1 as well.
    EXPECT_EQ(none.setZipDic(QStringLiteral("99"), &dic), -1);
    QString zip;
    EXPECT_EQ(none.statusWithZipAddrOffice(&zip, nullptr, nullptr), -1);
}

TEST_F(PostalLookUp, DesignatedCities)
{
    useRealDictionaries();
    LUZipdic panel;
    struct Case {
        const char16_t *address, *prefecture;
        bool designated;
    };
    // City and prefecture must both fit: 札幌市 counts under 北海道 but not under 東京都. A full-width
    // space before the city name is skipped.
    const Case cases[] = {
        {u"札幌市中央区大通西", u"北海道", true},
        {u"　横浜市西区", u"神奈川県", true},
        {u"函館市若松町", u"北海道", false},
        {u"札幌市中央区", u"東京都", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(panel.isSeireiKey(QString::fromUtf16(c.address), QString::fromUtf16(c.prefecture)), c.designated)
            << qPrintable(QString::fromUtf16(c.address));
}
