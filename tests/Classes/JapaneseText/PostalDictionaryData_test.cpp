// The shipped postal dictionaries against the postal-code rows they were built
// from: every address row is found by its seven digits and by its prefecture,
// municipality and town; every office row by its code and by its name. The
// rows are read here on their own, not through the dictionary builder.
#include "Classes/JapaneseText/PostalCLookDic98.h"
#include "Classes/JapaneseText/PostalShiftJIS.h"
#include "../../TestSupport/PostalSourceRows.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using SourceRow = test_support::PostalSourceRow;

QString rowsFolder() { return test_support::postalSourceFolder(); }
QByteArray addressDic() { return QByteArray(VP_BINARY_DIR "/resources/postal-address.dic"); }
QByteArray officeDic() { return QByteArray(VP_BINARY_DIR "/resources/postal-office.dic"); }

const QList<SourceRow> &sourceRows() { return test_support::postalSourceRows(); }

QStringList fields(const char *line) { return postal::fromShiftJIS(line).split(u'\t'); }

class PostalDictionaryData : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(QString::fromUtf8(addressDic())))
            << "the postal dictionaries are built by the target postal_dictionaries";
        ASSERT_TRUE(QFile::exists(QString::fromUtf8(officeDic())));
        ASSERT_GT(sourceRows().size(), 100000) << "postal-code rows missing under " << qPrintable(rowsFolder());
    }
};

} // namespace

TEST_F(PostalDictionaryData, EveryAddressIsFoundByItsSevenDigits)
{
    int checked = 0;
    QStringList missing;
    for (const SourceRow &row : sourceRows()) {
        if (!row.office.isEmpty())
            continue;
        CLookDic98 engine(false);
        ASSERT_TRUE(engine.OpenZip(addressDic().constData(), row.code.toLatin1().constData()));
        bool found = false;
        char line[CLookDic98::kLineSize];
        for (engine.NextZip(line); line[0]; engine.NextZip(line)) {
            const QStringList f = fields(line);
            if (f.size() == 4 && f[0] == row.code && f[1] == row.code.left(5) && f[2] == row.prefecture
                && f[3].startsWith(row.city))
                found = true;
        }
        engine.Close();
        ++checked;
        if (!found && missing.size() < 20)
            missing << row.code + u' ' + row.city + row.town;
    }
    EXPECT_GT(checked, 100000);
    EXPECT_TRUE(missing.isEmpty()) << qPrintable(missing.join(u'\n'));
}

TEST_F(PostalDictionaryData, EveryAddressGivesItsCodeByPrefectureCityAndTown)
{
    int checked = 0, failures = 0;
    QStringList missing;
    for (const SourceRow &row : sourceRows()) {
        if (!row.office.isEmpty())
            continue;
        const QByteArray search = postal::toShiftJIS(row.prefecture + row.city + row.town);
        ASSERT_FALSE(search.isNull()) << qPrintable(row.code);
        CLookDic98 engine(false);
        ASSERT_TRUE(engine.OpenAddr(addressDic().constData(), search.constData()));
        bool found = false;
        char line[CLookDic98::kLineSize];
        for (engine.NextAddr(line); line[0] && !found; engine.NextAddr(line))
            found = fields(line).value(0) == row.code;
        engine.Close();
        ++checked;
        if (!found) {
            ++failures;
            if (missing.size() < 30)
                missing << row.code + u' ' + row.prefecture + row.city + row.town;
        }
    }
    EXPECT_GT(checked, 100000);
    EXPECT_EQ(failures, 0) << qPrintable(missing.join(u'\n'));
}

TEST_F(PostalDictionaryData, EveryOfficeIsFoundByCodeAndByName)
{
    int checked = 0, failures = 0;
    QStringList missing;
    for (const SourceRow &row : sourceRows()) {
        // "！" marks a part of a key that result lines show without marks, so
        // a name that itself holds one is not looked up by that name.
        if (row.office.isEmpty() || row.office.contains(u'！'))
            continue;
        ++checked;
        bool byCode = false, byName = false;
        {
            CLookDic98 engine(true);
            ASSERT_TRUE(engine.OpenZip(officeDic().constData(), row.code.toLatin1().constData()));
            char line[CLookDic98::kLineSize];
            for (engine.NextZip(line); line[0]; engine.NextZip(line)) {
                const QStringList f = fields(line);
                byCode = byCode || (f.value(0) == row.code && f.value(2) == row.prefecture);
            }
            engine.Close();
        }
        {
            CLookDic98 engine(true);
            const QByteArray name = postal::toShiftJIS(row.office);
            ASSERT_TRUE(engine.OpenAddr(officeDic().constData(), name.constData()));
            char line[CLookDic98::kLineSize];
            for (engine.NextAddr(line); line[0] && !byName; engine.NextAddr(line))
                byName = fields(line).value(0) == row.code;
            engine.Close();
        }
        if (!byCode || !byName) {
            ++failures;
            if (missing.size() < 30)
                missing << row.code + (byCode ? QStringLiteral(" name ") : QStringLiteral(" code ")) + row.office;
        }
    }
    EXPECT_GT(checked, 10000);
    EXPECT_EQ(failures, 0) << qPrintable(missing.join(u'\n'));
}

namespace {

// The lines of a forward search, as code and old code.
QList<QStringList> forwardLines(const QByteArray &dic, const QByteArray &digits)
{
    QList<QStringList> out;
    CLookDic98 engine(false);
    if (engine.OpenZip(dic.constData(), digits.constData())) {
        char line[CLookDic98::kLineSize];
        for (engine.NextZip(line); line[0]; engine.NextZip(line))
            out.append(fields(line).mid(0, 2));
    }
    engine.Close();
    return out;
}

} // namespace

// A search by more digits hands out exactly the lines of the two-digit search
// of its chain whose code (seven digits) or old code (three to five) begins
// with them, in the same order.
TEST_F(PostalDictionaryData, LongerSearchesKeepTheLinesAndOrderOfTheChain)
{
    int searches = 0;
    for (int chain = 0; chain < 100; ++chain) {
        const QByteArray two = QByteArray::number(chain).rightJustified(2, '0');
        const QList<QStringList> all = forwardLines(addressDic(), two);
        QSet<QString> prefixes;
        for (qsizetype i = 0; i < all.size(); ++i) {
            prefixes.insert(all.at(i).at(1).left(3));
            prefixes.insert(all.at(i).at(1).left(5));
            if (i % 7 == 0)
                prefixes.insert(all.at(i).at(0).left(7));
        }
        for (const QString &p : prefixes) {
            if (p.size() < 3)
                continue;
            const int field = p.size() > 5 ? 0 : 1;
            QList<QStringList> expected;
            for (const QStringList &l : all)
                if (l.at(field).startsWith(p))
                    expected.append(l);
            EXPECT_EQ(forwardLines(addressDic(), p.toLatin1()), expected) << qPrintable(p);
            ++searches;
        }
    }
    EXPECT_GT(searches, 10000);
}
