// The postal dictionary engine on small dictionary files laid out byte by byte
// here: record decoding, both kinds of file, forward and reverse searches, and
// damaged files that must end a search cleanly.
#include "Classes/JapaneseText/PostalCLookDic98.h"
#include "Classes/JapaneseText/PostalDictionaryFile.h"
#include "Classes/JapaneseText/PostalShiftJIS.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>

namespace {

QByteArray sj(const QString &s)
{
    const QByteArray b = postal::toShiftJIS(s);
    EXPECT_FALSE(b.isNull()) << qPrintable(s);
    return b;
}

// The chain an address key or search goes to: its first character's two bytes.
int hashOf(const QString &firstCharacter)
{
    const QByteArray b = sj(firstCharacter);
    // For 北, 0x96 + 0x6B is 257, which wraps to chain 1. The character must be a two-byte one,
    // because the second byte is read unconditionally.
    return (uchar(b.at(0)) + uchar(b.at(1))) % 256;
}

// A dictionary file written byte by byte.
class DicFile {
public:
    // Lays out a 256-byte header and a table of four-byte entries, all zero, and a zero entry
    // means an empty chain. Entries 0 to 99 are chosen by the first two digits of a code, the next
    // 256 by the hash of an address; 612 entries add 256 more for office names. With 356 entries
    // the first block starts at 256 + 4 x 356 = 1680.
    explicit DicFile(const char *magic = "MorvekZTDic", int entries = 612) : data(256 + 4 * entries, '\0')
    {
        // Eleven bytes replace eleven, so nothing behind the magic moves. The argument must have
        // at least that many characters.
        data.replace(0, 11, QByteArray(magic, 11));
    }
    // A block header; returns its offset.
    quint32 block(int prefecture)
    {
        // The offset is taken before the 13 header bytes are added: three links of four bytes,
        // then the prefecture, counted from 0 for Hokkaido (12 is Tokyo, 22 Aichi). Records
        // appended next belong to this block, so a block has to be completed before the next one
        // is started.
        const auto at = quint32(data.size());
        data.append(QByteArray(12, '\0'));
        data.append(char(prefecture));
        return at;
    }
    // Slot 0 continues a chain of postal codes and slot 1 a chain of addresses. A link left at
    // zero by block() ends its chain.
    void link(quint32 block, int slot, quint32 target) { put32(block + 4 * slot, target); }
    void index(int entry, quint32 target) { put32(256 + 4 * entry, target); }
    // No length or terminator is written after a key. The code bytes follow directly, and in these
    // fixtures their first byte is below 0x80, so it cannot be taken for the lead byte of another
    // kanji.
    void text(const QString &s) { data.append(sj(s)); }
    void bytes(std::initializer_list<int> b)
    {
        for (int v : b)
            data.append(char(v));
    }
    // The file is closed when f goes out of scope, so it is complete once the caller has the path.
    // Writing to a name already in use truncates and refills that file, which some tests rely on.
    QByteArray path(QTemporaryDir &dir, const char *name) const
    {
        const QString p = dir.filePath(QString::fromLatin1(name));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return p.toUtf8();
    }
    QByteArray data;

private:
    // Stores the value little-endian: 1680 is 0x0690 and becomes 90 06 00 00. The four bytes must
    // already exist, as they do in the index and in block headers.
    void put32(quint32 at, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            data[at + i] = char((v >> (8 * i)) & 0xFF);
    }
};

// Collects the lines of one code search. A failed open leaves a marker in the list, so a test
// expecting no lines cannot pass because the file did not open. NextZip is still called after such
// a failure and has to deliver an empty line.
QStringList forward(const QByteArray &path, const char *digits, bool office = false)
{
    CLookDic98 e(office);
    QStringList lines;
    if (!e.OpenZip(path.constData(), digits))
        lines << QStringLiteral("<no open>");
    char line[CLookDic98::kLineSize];
    // An empty line is the end signal. The limit of 50 turns a search that never ends into a wrong
    // list instead of a hanging test.
    for (e.NextZip(line); line[0] && lines.size() < 50; e.NextZip(line))
        lines << postal::fromShiftJIS(line);
    e.Close();
    return lines;
}

QStringList reverse(const QByteArray &path, const QString &text, bool office = false, QString *partial = nullptr)
{
    CLookDic98 e(office);
    QStringList lines;
    // The converted text is a temporary that dies at the end of this condition, so the engine
    // cannot go on using the caller's pointer during NextAddr.
    if (!e.OpenAddr(path.constData(), sj(text).constData()))
        lines << QStringLiteral("<no open>");
    char line[CLookDic98::kLineSize];
    for (e.NextAddr(line); line[0] && lines.size() < 50; e.NextAddr(line))
        lines << postal::fromShiftJIS(line);
    // The town-level match is read after the search has run to its end and before Close.
    if (partial)
        *partial = postal::fromShiftJIS(e.partialLine());
    e.Close();
    return lines;
}

// Code chain 06, Hokkaido: four records in one block.
//   札幌市中央区大通西  0600042  old length 3      share 3 ->
//   札幌市北区         0601234 56 (nine digits)   share 0 (ends the block)
// second block, same chains:
//   旭川市永山         0640941  old 06400 -> 064  share 3 ->
//   旭川市場           0644040  old 06440         share 0
DicFile codesFixture(const char *magic)
{
    DicFile f(magic, 356);
    // Character 7 of the magic is the one that differs, T or J. In kind J each record carries two
    // more bytes between its codes and its share byte.
    const bool j = magic[7] == 'J';
    const quint32 b1 = f.block(0);
    f.text(QStringLiteral("札幌市中央区大通西"));
    // The high half of the first byte is the length of the old code, here 3; the remaining halves
    // are the digits 0, 60, 00, 42. That gives 0600042 and, from its first three digits, 060.
    f.bytes({0x30, 0x60, 0x00, 0x42, 0x00, 0x00});
    if (j)
        f.bytes({0x39, 0x30});   // 12345
    // The share byte counts characters, not bytes: the next key keeps 札幌市 and adds 北区. It belongs
    // to the record before the key it shortens, and 0 ends the block.
    f.bytes({3});
    f.text(QStringLiteral("北区"));
    f.bytes({0x00, 0x60, 0x12, 0x34, 0x56, 0xA0, 0x00, 0x60, 0x23});   // 060123456, end mark; old 06023
    if (j)
        f.bytes({0x01, 0x00});
    f.bytes({0});
    const quint32 b2 = f.block(0);
    f.text(QStringLiteral("旭川市永山"));
    // A length of 0 means that the old code is stored separately in the last three bytes. The
    // stored 06400 is shown as 064, without its closing zeros.
    f.bytes({0x00, 0x64, 0x09, 0x41, 0x00, 0x00, 0x00, 0x64, 0x00});
    if (j)
        f.bytes({0x00, 0x00});
    f.bytes({3});
    f.text(QStringLiteral("場"));
    f.bytes({0x00, 0x64, 0x40, 0x40, 0x00, 0x00, 0x00, 0x64, 0x40});
    if (j)
        f.bytes({0x02, 0x00});
    f.bytes({0});
    // Chain 06 enters at the first block and reaches the second only through the link in slot 0.
    // The address chains of 札 and 旭 each enter their own block directly, so both directions read
    // the same records by different routes.
    f.index(6, b1);
    f.link(b1, 0, b2);
    f.index(100 + hashOf(QStringLiteral("札")), b1);
    f.index(100 + hashOf(QStringLiteral("旭")), b2);
    return f;
}

// googletest builds a new fixture object for each test, so every test gets an empty directory that
// is removed afterwards, and file names may repeat between tests.
class PostalEngine : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

} // namespace

TEST_F(PostalEngine, ForwardSearchDecodesCodesOldCodesAndSharedKeys)
{
    const QByteArray path = codesFixture("MorvekZTDic").path(dir, "t.dic");
    struct Case {
        const char *digits;
        QStringList lines;
    };
    // The number of digits decides which field is compared. 060 finds 札幌市北区 through its old code
    // 06023, and 064 leaves out both records of the first block although they lie on the same
    // chain. 0699999 walks that chain and finds nothing.
    const Case cases[] = {
        // seven digits: the records whose postal code begins with them
        {"0600042", {QStringLiteral("0600042\t060\t北海道\t札幌市中央区大通西")}},
        {"0601234", {QStringLiteral("060123456\t06023\t北海道\t札幌市北区")}},
        // three to five digits: the records whose old code begins with them
        {"060", {QStringLiteral("0600042\t060\t北海道\t札幌市中央区大通西"),
                 QStringLiteral("060123456\t06023\t北海道\t札幌市北区")}},
        {"064", {QStringLiteral("0640941\t064\t北海道\t旭川市永山"), QStringLiteral("0644040\t06440\t北海道\t旭川市場")}},
        {"06440", {QStringLiteral("0644040\t06440\t北海道\t旭川市場")}},
        {"06023", {QStringLiteral("060123456\t06023\t北海道\t札幌市北区")}},
        {"0699999", {}},
        {"123", {}},   // an empty chain
    };
    for (const Case &c : cases)
        EXPECT_EQ(forward(path, c.digits), c.lines) << c.digits;
}

TEST_F(PostalEngine, KindJAddsTheExtraNumberToReverseLinesOnly)
{
    const QByteArray j = codesFixture("MorvekZJDic").path(dir, "j.dic");
    const QByteArray t = codesFixture("MorvekZTDic").path(dir, "t.dic");
    // The forward line leaves the extra number out, but the reader still has to step over its two
    // bytes, or the share byte and the following keys would be read from the wrong place.
    EXPECT_EQ(forward(j, "0600042"), QStringList {QStringLiteral("0600042\t060\t北海道\t札幌市中央区大通西")});
    EXPECT_EQ(reverse(j, QStringLiteral("北海道札幌市中央区大通西")),
              QStringList {QStringLiteral("0600042\t060\t北海道\t札幌市中央区大通西\t12345")});
    EXPECT_EQ(reverse(t, QStringLiteral("北海道札幌市中央区大通西")),
              QStringList {QStringLiteral("0600042\t060\t北海道\t札幌市中央区大通西")});
}

TEST_F(PostalEngine, ReverseSearchStopsAtEmptyOrWildcardStarts)
{
    const QByteArray t = codesFixture("MorvekZTDic").path(dir, "t.dic");
    // These texts leave no first character to hash: nothing remains after the prefecture, or a
    // wildcard stands there. An empty list also shows that OpenAddr accepted the text, since a
    // refusal would have added the marker line.
    for (const QString &text : {QStringLiteral("北海道"), QStringLiteral("北海道？幌市"), QStringLiteral("＊"),
                                QStringLiteral("")})
        EXPECT_TRUE(reverse(t, text).isEmpty()) << qPrintable(text);
    // A search that ends inside a key lists it.
    EXPECT_EQ(reverse(t, QStringLiteral("旭川市")).size(), 2);
}

TEST_F(PostalEngine, ReverseSearchKeepsToTheNamedPrefectureAndStoresTownLevelMatches)
{
    // Two blocks on the chain of 中: one in Tokyo (12), one in Aichi (22).
    DicFile f("MorvekZTDic", 356);
    const quint32 tokyo = f.block(12);
    f.text(QStringLiteral("中央区銀座"));
    f.bytes({0x51, 0x04, 0x00, 0x61, 0x00, 0x00, 0});
    const quint32 aichi = f.block(22);
    f.text(QStringLiteral("中央区銀座"));   // same key, other prefecture (made up)
    f.bytes({0x54, 0x60, 0x00, 0x08, 0x00, 0x00, 3});
    f.text(QStringLiteral("町"));          // 中央区町: town-level entry
    f.bytes({0x54, 0x60, 0x00, 0x09, 0x00, 0x00, 0});
    f.index(100 + hashOf(QStringLiteral("中")), tokyo);
    // Only the Tokyo block is in the index; the Aichi block is reached through slot 1. The search
    // must therefore walk past a block of the wrong prefecture instead of stopping at it.
    f.link(tokyo, 1, aichi);
    const QByteArray path = f.path(dir, "p.dic");

    EXPECT_EQ(reverse(path, QStringLiteral("東京都中央区銀座４－６")),
              QStringList {QStringLiteral("1040061\t10400\t東京都\t中央区銀座")});
    // Without a prefecture both blocks count, giving one line each for 銀座.
    EXPECT_EQ(reverse(path, QStringLiteral("中央区銀座")).size(), 2);
    QString partial;
    // 中央区１２ agrees with 中央区町 up to the town suffix, the case MatchKey reports as 256. Such a
    // record is not listed but kept for partialLine(), for a caller that finds nothing better.
    EXPECT_TRUE(reverse(path, QStringLiteral("愛知県中央区１２"), false, &partial).isEmpty());
    EXPECT_EQ(partial, QStringLiteral("4600009\t46000\t愛知県\t中央区町"));
}

TEST_F(PostalEngine, ReverseSearchRetriesWithTheVariantOfTheFirstCharacter)
{
    DicFile f("MorvekZTDic", 356);
    const quint32 b = f.block(13);
    f.text(QStringLiteral("澤村"));
    f.bytes({0x52, 0x50, 0x00, 0x01, 0x00, 0x00, 0});
    f.index(100 + hashOf(QStringLiteral("澤")), b);
    const QByteArray path = f.path(dir, "v.dic");
    // Guards the test itself: if both forms hashed to the same chain, the block would be found
    // without a retry and the next check would prove nothing.
    ASSERT_NE(hashOf(QStringLiteral("沢")), hashOf(QStringLiteral("澤")));
    EXPECT_EQ(reverse(path, QStringLiteral("沢村")), QStringList {QStringLiteral("2500001\t25000\t神奈川県\t澤村")});
    EXPECT_TRUE(reverse(path, QStringLiteral("北村")).isEmpty());
}

TEST_F(PostalEngine, OfficeSearchComparesTheNameAfterTheSeparatorSpace)
{
    DicFile f("MorvekZTDic", 612);
    const quint32 b = f.block(12);
    // The key holds the address, 株式会社 and the name, separated by full-width spaces.
    f.text(QStringLiteral("千代田区丸の内１－１　株式会社　見本商事"));
    f.bytes({0x51, 0x00, 0x86, 0x01, 0x00, 0x00, 0});
    f.index(10, b);
    // Office names have their own 256 entries from 356 on, hence the larger table. The record is
    // filed under 見, the first character of the bare name, and not under 株. A search for 株式会社見本商事
    // can thus succeed only if the company form is passed over before the chain is chosen.
    f.index(356 + hashOf(QStringLiteral("見")), b);
    const QByteArray path = f.path(dir, "o.dic");
    const QString line = QStringLiteral("1008601\t10086\t東京都\t千代田区丸の内１－１　株式会社　見本商事");
    EXPECT_EQ(reverse(path, QStringLiteral("見本商事"), true), QStringList {line});
    EXPECT_EQ(reverse(path, QStringLiteral("株式会社見本商事"), true), QStringList {line});
    // A space inside the searched name must not count, although spaces separate the parts of the
    // key.
    EXPECT_EQ(reverse(path, QStringLiteral("見本　商事"), true), QStringList {line});
    EXPECT_EQ(forward(path, "1008601", true), QStringList {line});
}

TEST_F(PostalEngine, FilesThatAreNotDictionariesDoNotOpen)
{
    const QByteArray good = codesFixture("MorvekZTDic").data;
    QByteArray wrongMagic = good;
    wrongMagic.replace(0, 11, "MorvekZXDic");
    // The temporary QFile is closed at the end of the statement and leaves a file of zero bytes.
    // Mapping such a file is a case of its own, different from a missing one.
    QFile(dir.filePath(QStringLiteral("empty.dic"))).open(QIODevice::WriteOnly);
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {{"magic.dic", wrongMagic}, {"short.dic", good.left(5)}};
    for (const Case &c : cases) {
        QFile out(dir.filePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
    }
    // missing.dic is never created, and the empty name yields the temporary directory itself, a
    // path that exists but is no regular file.
    for (const char *name : {"magic.dic", "short.dic", "empty.dic", "missing.dic", ""}) {
        const QByteArray path = dir.filePath(QString::fromLatin1(name)).toUtf8();
        CLookDic98 e(false);
        EXPECT_FALSE(e.OpenZip(path.constData(), "0600042")) << name;
        // Preset to a non-empty text so that NextZip must write the end signal itself after a
        // failed open; a buffer left untouched would still hold x.
        char line[CLookDic98::kLineSize] = "x";
        e.NextZip(line);
        EXPECT_EQ(line[0], 0) << name;
        EXPECT_FALSE(e.OpenAddr(path.constData(), sj(QStringLiteral("札幌市")).constData())) << name;
        e.NextAddr(line);
        EXPECT_EQ(line[0], 0) << name;
        e.Close();
    }
}

TEST_F(PostalEngine, DamagedFilesEndTheSearchCleanly)
{
    const DicFile base = codesFixture("MorvekZTDic");
    // Returns a damaged copy and leaves base intact. Bytes are overwritten, never inserted, so the
    // offsets worked out below hold in every copy made this way.
    auto withBytes = [&](qsizetype at, std::initializer_list<int> bytes) {
        DicFile f = base;
        qsizetype i = at;
        for (int b : bytes)
            f.data[i++] = char(b);
        return f;
    };
    // The first block follows the index at 1680. The second is found through its first key, which
    // starts 13 header bytes after the block.
    const quint32 b1 = 256 + 4 * 356, b2 = quint32(base.data.indexOf(sj(QStringLiteral("旭川市永山")))) - 13;
    // The byte just before a shortened key is the share byte of the preceding record.
    const qsizetype firstShare = base.data.indexOf(sj(QStringLiteral("北区"))) - 1;

    struct Case {
        const char *what;
        DicFile file;
        QStringList lines;   // of a search for "06"
    };
    DicFile truncated = base;
    // Cutting four bytes removes the share byte and the separately stored old code of the last
    // record, so the three records before it remain readable.
    truncated.data.truncate(base.data.size() - 4);
    DicFile pastEnd = withBytes(256 + 4 * 6, {0xFF, 0xFF, 0x00, 0x00});
    // b1 fits in two bytes, so the upper two are zero. After the second block the chain returns to
    // the first; the expected list has each record once, so a block already visited must end the
    // walk.
    DicFile loop = withBytes(b2, {int(b1 & 0xFF), int(b1 >> 8), 0, 0});                 // b2 -> b1
    // This replaces the link to the second block, which is why only the first two records are
    // expected.
    DicFile self = withBytes(b1, {int(b1 & 0xFF), int(b1 >> 8), 0, 0});                 // b1 -> b1
    DicFile share = withBytes(firstShare, {60});                                        // more than the key has
    // 200 read as a signed char would be -56 and slip past a check for "too long" alone.
    DicFile bigShare = withBytes(firstShare, {200});
    DicFile badTrail = withBytes(b1 + 13, {0x8E, 0x0A});                                // not a trail byte
    DicFile endless = base;                                                             // a key without end
    // Keeps the header of the second block and replaces its records with 400 lead bytes, so no
    // code byte ever ends the key. The first block is unharmed and its two lines still come.
    endless.data.truncate(b2 + 13);
    endless.data.append(QByteArray(400, char(0x88)));

    const QString first = QStringLiteral("0600042\t060\t北海道\t札幌市中央区大通西");
    const QString second = QStringLiteral("060123456\t06023\t北海道\t札幌市北区");
    const QString third = QStringLiteral("0640941\t064\t北海道\t旭川市永山");
    const QString fourth = QStringLiteral("0644040\t06440\t北海道\t旭川市場");
    const Case cases[] = {
        {"truncated in the last record", truncated, {first, second, third}},
        {"index past the end", pastEnd, {}},
        {"chain pointing back", loop, {first, second, third, fourth}},
        {"chain pointing at itself", self, {first, second}},
        {"share longer than the key", share, {first}},
        {"share above 127", bigShare, {first}},
        {"invalid Shift_JIS", badTrail, {}},
        {"over-long key", endless, {first, second}},
    };
    for (const Case &c : cases) {
        const QByteArray path = c.file.path(dir, "bad.dic");
        CLookDic98 e(false);
        // The open must succeed here: the magic is intact, and the damage shows only when the
        // chain is followed or a record is decoded.
        ASSERT_TRUE(e.OpenZip(path.constData(), "06")) << c.what;
        QStringList lines;
        char line[CLookDic98::kLineSize];
        for (e.NextZip(line); line[0] && lines.size() < 20; e.NextZip(line))
            lines << postal::fromShiftJIS(line);
        e.Close();
        EXPECT_EQ(lines, c.lines) << c.what;
        // The reverse direction over the same file must end as well.
        EXPECT_LE(reverse(path, QStringLiteral("旭川市")).size(), 2) << c.what;
    }
}

TEST_F(PostalEngine, LongAndUnusualSearchTextIsBounded)
{
    const QByteArray path = codesFixture("MorvekZTDic").path(dir, "t.dic");
    // Longer than the search buffer, full of wildcards and parentheses.
    QString text = QStringLiteral("北海道旭川市");
    // The pattern alone comes to 1066 bytes in Shift_JIS. Mixing wildcards, numbers and open
    // parentheses exercises the matcher's branches as well as the cut of the text.
    for (int i = 0; i < 400; ++i)
        text += (i % 3 == 0) ? QStringLiteral("＊") : (i % 3 == 1 ? QStringLiteral("？１") : QStringLiteral("（"));
    EXPECT_LE(reverse(path, text).size(), 2);
    // A single lead byte at the end of the text.
    CLookDic98 e(false);
    // The terminator stands where the trail byte should be. Taking two bytes per character without
    // looking would step over it and read beyond the string.
    ASSERT_TRUE(e.OpenAddr(path.constData(), "\x88"));
    char line[CLookDic98::kLineSize];
    e.NextAddr(line);
    e.Close();
    SUCCEED();
}

TEST_F(PostalEngine, ResultLinesNeverExceed255Bytes)
{
    DicFile f("MorvekZJDic", 356);
    const quint32 b = f.block(45);   // 鹿児島県
    QString key;
    // 149 kanji are 298 bytes, so the key alone exceeds a line before codes and prefecture are
    // added.
    for (int i = 0; i < 149; ++i)
        key += QStringLiteral("鹿");
    f.text(key);
    // The extra number is 0xFFFF, shown as 65535, the longest it can be; it adds to the reverse
    // line only.
    f.bytes({0x58, 0x90, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0});
    f.index(89, b);
    f.index(100 + hashOf(QStringLiteral("鹿")), b);
    const QByteArray path = f.path(dir, "long.dic");
    for (const QStringList &lines : {forward(path, "8900001"), reverse(path, key)}) {
        ASSERT_EQ(lines.size(), 1);
        // The limit is in Shift_JIS bytes, so the line is converted back before measuring;
        // QString::size() would count each kanji once.
        EXPECT_LE(postal::toShiftJIS(lines.first()).size(), 255);
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("8900001\t89000\t鹿児島県\t鹿鹿")));
    }
}

TEST_F(PostalEngine, AKeptDictionaryIsSharedUntilItChangesOnDisk)
{
    const QByteArray path = codesFixture("MorvekZTDic").path(dir, "kept.dic");
    postal::DictionaryFile::keep(path.toStdString());
    const QStringList first {QStringLiteral("0600042\t060\t北海道\t札幌市中央区大通西")};
    EXPECT_EQ(forward(path, "0600042"), first);
    // Two engines open at once read the same mapping and chain index.
    CLookDic98 a(false), b(false);
    ASSERT_TRUE(a.OpenZip(path.constData(), "064"));
    ASSERT_TRUE(b.OpenZip(path.constData(), "064"));
    char la[CLookDic98::kLineSize], lb[CLookDic98::kLineSize];
    a.NextZip(la);
    b.NextZip(lb);
    EXPECT_STREQ(la, lb);
    a.Close();

    // A new version installed under the same name (another file renamed over
    // it) is read at the next search, while b still reads the old one.
    DicFile other = codesFixture("MorvekZTDic");
    // Both names are five kanji long, so the new file has the same size and offsets as the old.
    // The change has to be noticed by something other than the length.
    other.data.replace(sj(QStringLiteral("旭川市永山")), sj(QStringLiteral("旭川市東光")));
    const QByteArray staged = other.path(dir, "staged.dic");
    // rename puts a different file under the name and leaves the old one intact for whoever has it
    // mapped. Writing into the old file would have changed the bytes b is reading.
    ASSERT_EQ(::rename(staged.constData(), path.constData()), 0);
    EXPECT_EQ(forward(path, "0640941"), QStringList {QStringLiteral("0640941\t064\t北海道\t旭川市東光")});
    b.NextZip(lb);
    EXPECT_EQ(postal::fromShiftJIS(lb), QStringLiteral("0644040\t06440\t北海道\t旭川市場"));
    b.Close();

    // Rewritten in place with another length: read again as well.
    DicFile longer = codesFixture("MorvekZTDic");
    longer.data.append(QByteArray(16, '\0'));
    // Truncates and rewrites the file under the kept name, after both engines have been closed.
    // The 16 zero bytes lie behind the last block, where no chain leads, so the records are the
    // original ones again.
    longer.path(dir, "kept.dic");
    EXPECT_EQ(forward(path, "0640941"), QStringList {QStringLiteral("0640941\t064\t北海道\t旭川市永山")});
    // Gone: the search fails instead of reading the old mapping.
    ASSERT_TRUE(QFile::remove(QString::fromUtf8(path)));
    CLookDic98 gone(false);
    EXPECT_FALSE(gone.OpenZip(path.constData(), "0600042"));
}
