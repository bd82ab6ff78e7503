// Remembered reverse look-ups answer exactly as the dictionary walk does: over
// every record of the shipped address dictionary, for hard cases in a row (so
// that one answer cannot leak into the next), and after the file is replaced.
#include "Classes/JapaneseText/PostalCLookDic98.h"
#include "Classes/JapaneseText/PostalLUDic.h"
#include "Classes/JapaneseText/PostalReverseCache.h"
#include "Classes/JapaneseText/PostalShiftJIS.h"
#include "Platform/Foundation/Bundle.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray addressDic() { return QByteArray(VP_BINARY_DIR "/resources/postal-address.dic"); }

void useResources(const QString &first)
{
    qputenv("VARNO_RESOURCES", (first + QStringLiteral(":") + QStringLiteral(VP_SOURCE_DIR "/resources")).toUtf8());
    vp::Bundle::resetMainBundle();
    LUDic::forgetDictionaries();
}

struct Answer {
    LUCandidateList candidates;
    int status = -2;
    QString subAddr;
    bool operator==(const Answer &) const = default;
};

// A reverse look-up as the barcode and the reverse panel make it.
Answer reverse(LUDic &dic, const QString &addr, bool office = false)
{
    Answer a;
    dic.flushSubAddr();
    a.candidates = office ? dic.lookupMajorOfficeRevZipOutStatus(addr, &a.status)
                          : dic.lookupRevZipOutStatus(addr, &a.status);
    a.subAddr = dic.subAddr();
    return a;
}

// Every address the shipped dictionary holds: prefecture and key of each
// record, once.
QStringList dictionaryAddresses()
{
    QStringList out;
    QSet<QString> seen;
    for (int chain = 0; chain < 100; ++chain) {
        CLookDic98 engine(false);
        const QByteArray digits = QByteArray::number(chain).rightJustified(2, '0');
        if (!engine.OpenZip(addressDic().constData(), digits.constData()))
            continue;
        char line[CLookDic98::kLineSize];
        for (engine.NextZip(line); line[0]; engine.NextZip(line)) {
            const QStringList f = postal::fromShiftJIS(line).split(u'\t');
            const QString address = f.value(2) + f.value(3);
            if (f.size() >= 4 && !seen.contains(address)) {
                seen.insert(address);
                out << address;
            }
        }
        engine.Close();
    }
    return out;
}

class PostalReverseCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(QString::fromUtf8(addressDic())))
            << "the postal dictionaries are built by the target postal_dictionaries";
        useResources(QStringLiteral(VP_BINARY_DIR "/resources"));
        postal::reverseCache().clear();
    }
};

} // namespace

TEST_F(PostalReverseCache, EveryRecordsAddressAnswersAsTheWalkDoes)
{
    LUDic dic;
    const QStringList addresses = dictionaryAddresses();
    ASSERT_GT(addresses.size(), 100000);
    int failures = 0;
    QStringList differing;
    for (const QString &address : addresses) {
        // With a street number after it, so that sub-addresses are compared too.
        const QString text = address + QStringLiteral("１－２－３");
        postal::reverseCache().clear();
        const Answer walked = reverse(dic, text);
        const qsizetype kept = postal::reverseCache().size();
        const Answer remembered = reverse(dic, text);
        ASSERT_EQ(kept, 1) << "the shipped dictionary is kept mapped, so its answers are remembered";
        ASSERT_EQ(postal::reverseCache().size(), kept) << "the second look-up is answered from memory";
        if (!(walked == remembered)) {
            ++failures;
            if (differing.size() < 20)
                differing << text;
        }
    }
    EXPECT_EQ(failures, 0) << qPrintable(differing.join(u'\n'));
}

TEST_F(PostalReverseCache, HardCasesInARowAnswerAsAlone)
{
    const QStringList cases = {
        QStringLiteral("東京都千代田区千代田1-1"),
        QStringLiteral("東京都千代田区千代田１－１グランドメゾン１０６号室"),
        QStringLiteral("東京都千代田区霞が関霞が関ビル１２階"),      // floor of a building
        QStringLiteral("北海道札幌市中央区北三条西6"),                // Hokkaido's numbered streets
        QStringLiteral("京都府京都市下京区東塩小路町721-1"),         // Kyoto's street names
        QStringLiteral("東京都中央区"),                              // town-level and second pass
        QStringLiteral("中央区銀座"),                                // no prefecture
        QStringLiteral("東京都存在しない町"),                        // nothing found
        QStringLiteral("？"),                                        // a wildcard that starts nothing
        QStringLiteral("大阪府大阪市北区中之島1-3-20"),
        QString(),
    };
    LUDic dic;
    // Each case alone, with nothing remembered.
    QList<Answer> alone;
    for (const QString &c : cases) {
        postal::reverseCache().clear();
        alone << reverse(dic, c);
    }
    // All in a row twice, the second round from memory, and as office names.
    postal::reverseCache().clear();
    for (int round = 0; round < 2; ++round)
        for (qsizetype i = 0; i < cases.size(); ++i)
            EXPECT_EQ(reverse(dic, cases[i]), alone[i]) << qPrintable(cases[i]) << " round " << round;
    for (const QString &c : cases) {
        postal::reverseCache().clear();
        const Answer office = reverse(dic, c, true);
        EXPECT_EQ(reverse(dic, c, true), office) << qPrintable(c);
        EXPECT_EQ(reverse(dic, c), alone[cases.indexOf(c)]) << "address and office answers kept apart";
    }
    // The barcode's look-up: a sub-address remembered comes back with the code.
    for (int round = 0; round < 2; ++round) {
        QString zip, sub;
        EXPECT_EQ(dic.lookupAddrOfficeZipSilentSelZipSubAddr(cases[1], QString(), QStringLiteral("100-0001"), true, &zip,
                                                             &sub),
                  alone[1].status);
        EXPECT_EQ(zip, QStringLiteral("100-0001"));
        EXPECT_EQ(sub, alone[1].subAddr);
        EXPECT_FALSE(sub.isEmpty());
    }
}

TEST_F(PostalReverseCache, AReplacedDictionaryIsSearchedAgain)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("postal-address.dic"));
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(addressDic()), copy));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VP_BINARY_DIR "/resources/postal-office.dic"),
                            dir.filePath(QStringLiteral("postal-office.dic"))));
    useResources(dir.path());
    LUDic dic;
    const QString text = QStringLiteral("東京都千代田区千代田1-1");
    const Answer before = reverse(dic, text);
    ASSERT_EQ(before.status, 1);
    // Another file in its place (here one that is not a dictionary): the
    // answer is the new file's, not the one remembered.
    ASSERT_TRUE(QFile::remove(copy));
    QFile broken(copy);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    EXPECT_EQ(reverse(dic, text).status, -1);
    EXPECT_TRUE(reverse(dic, text).candidates.isEmpty());
    // A missing file answers nothing and forgets what it remembered.
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_TRUE(reverse(dic, text).candidates.isEmpty());
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(addressDic()), copy));
    EXPECT_EQ(reverse(dic, text), before);
}
