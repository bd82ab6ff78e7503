// The compact attribute values: every kind of value reads back with its type
// and contents whether it sits in its cell or in the list, through changes
// that move values between the two, copies and moves.
#include "Platform/Store/AttributeValues.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <vector>

using vp::AttributeValues;

namespace {

// Exact equality: same type and same contents (an invalid value only equals
// an invalid one).
bool same(const QVariant &a, const QVariant &b)
{
    return a.metaType() == b.metaType() && (!a.isValid() || a == b);
}

void expectMatches(const AttributeValues &values, const std::vector<QVariant> &model)
{
    ASSERT_EQ(values.size(), qsizetype(model.size()));
    for (size_t i = 0; i < model.size(); ++i) {
        EXPECT_TRUE(same(values.at(qsizetype(i)), model[i]))
            << "attribute " << i << ": " << values.at(qsizetype(i)).typeName() << " vs " << model[i].typeName();
        EXPECT_EQ(values.isValid(qsizetype(i)), model[i].isValid()) << "attribute " << i;
    }
}

const std::vector<QVariant> &samples()
{
    static const std::vector<QVariant> s = {
        QVariant(),
        QVariant(false),
        QVariant(true),
        QVariant(qlonglong(0)),
        QVariant(qlonglong(0x3FFF)),       // the largest number kept in its cell
        QVariant(qlonglong(0x4000)),       // the first one kept in the list
        QVariant(qlonglong(-1)),
        QVariant(std::numeric_limits<qlonglong>::min()),
        QVariant(int(7)),                  // a plain int stays an int
        QVariant(2.5),
        QVariant(QString()),               // a null text is not an empty cell
        QVariant(QStringLiteral("")),
        QVariant(QStringLiteral("東京都千代田区")),
        QVariant(QByteArray("\0\1\2", 3)),
        QVariant(QDateTime(QDate(2001, 1, 1), QTime(9, 0), QTimeZone::utc())),
        QVariant(QVariantList{1, QStringLiteral("a")}),
    };
    return s;
}

} // namespace

TEST(AttributeValues, EveryKindOfValueReadsBackExactly)
{
    const std::vector<QVariant> &s = samples();
    AttributeValues assigned;
    assigned.assign(s.data(), qsizetype(s.size()));
    expectMatches(assigned, s);

    AttributeValues setOneByOne;
    setOneByOne.reset(qsizetype(s.size()));
    expectMatches(setOneByOne, std::vector<QVariant>(s.size()));
    for (size_t i = 0; i < s.size(); ++i)
        setOneByOne.set(qsizetype(i), s[i]);
    expectMatches(setOneByOne, s);
}

TEST(AttributeValues, ChangesMoveValuesBetweenCellsAndListInAnyOrder)
{
    const std::vector<QVariant> &s = samples();
    const qsizetype n = 24;
    std::vector<QVariant> model(static_cast<size_t>(n));
    AttributeValues values;
    values.reset(n);
    // A fixed walk over attributes and samples that puts, replaces and clears
    // listed and inline values at every position.
    quint32 state = 12345;
    for (int step = 0; step < 3000; ++step) {
        state = state * 1103515245u + 12345u;
        const qsizetype i = qsizetype((state >> 8) % quint32(n));
        const QVariant &v = s[(state >> 20) % s.size()];
        values.set(i, v);
        model[size_t(i)] = v;
        if (step % 250 == 0)
            expectMatches(values, model);
    }
    expectMatches(values, model);

    // Setting a value read from the same object.
    values.set(0, values.at(n - 1));
    model[0] = model[size_t(n - 1)];
    expectMatches(values, model);
}

TEST(AttributeValues, CopiesAreIndependentAndMovesLeaveNothingBehind)
{
    const std::vector<QVariant> &s = samples();
    AttributeValues a;
    a.assign(s.data(), qsizetype(s.size()));
    AttributeValues b = a;
    b.set(12, QStringLiteral("changed"));
    b.set(2, QVariant());
    expectMatches(a, s);
    EXPECT_EQ(b.at(12).toString(), QStringLiteral("changed"));
    EXPECT_FALSE(b.isValid(2));

    a = b;
    EXPECT_EQ(a.at(12).toString(), QStringLiteral("changed"));
    AttributeValues c = std::move(a);
    EXPECT_EQ(c.at(12).toString(), QStringLiteral("changed"));
    EXPECT_EQ(a.size(), 0);

    AttributeValues empty;
    empty.reset(0);
    EXPECT_EQ(empty.size(), 0);
    AttributeValues copyOfEmpty = empty;
    EXPECT_EQ(copyOfEmpty.size(), 0);
}

TEST(AttributeValues, AFullBlockOfTheLargestEntriesReadsBackAtEveryOffset)
{
    // Every attribute holds a value of the widest kind, then each end and the
    // middle change kind, which moves every later entry.
    const qsizetype n = AttributeValues::MaxCount;
    std::vector<QVariant> model(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        model[size_t(i)] = QVariant(QVariantList{qlonglong(i)});
    AttributeValues values;
    values.assign(model.data(), n);
    expectMatches(values, model);
    for (qsizetype i : {qsizetype(0), n / 2, n - 1}) {
        model[size_t(i)] = QVariant(qlonglong(1) << 40);
        values.set(i, model[size_t(i)]);
        expectMatches(values, model);
        // A text that could take one word, past the offsets a text word can name.
        QString text = QStringLiteral("text %1").arg(i);
        text.squeeze();
        model[size_t(i)] = QVariant(text);
        values.set(i, model[size_t(i)]);
        expectMatches(values, model);
    }
    AttributeValues grown;
    grown.reset(n);
    for (qsizetype i = n - 1; i >= 0; --i)
        grown.set(i, model[size_t(i)]);
    expectMatches(grown, model);
}

TEST(AttributeValues, TextsShareTheirCharactersAndStayUnchangedWhenACopyChanges)
{
    // Texts in their several forms: filling their data exactly (as a store
    // reads them: kept in one word), with room to spare, a literal (no data
    // of its own), characters that no longer start their data (after a
    // removal at the front), a long one, an empty one.
    QString heap = QString::fromUtf8("山田太郎");
    heap.squeeze();
    const QString spare = QString::fromUtf8("鈴木");
    QString shifted = QString::fromUtf8("x北海道");
    shifted.remove(0, 1);
    const QString longText(0x10000, QChar(u'い'));
    const std::vector<QVariant> model = {QVariant(heap), QVariant(QStringLiteral("リテラル")), QVariant(shifted),
                                         QVariant(spare), QVariant(longText), QVariant(QString::fromUtf8(""))};
    AttributeValues values;
    values.assign(model.data(), qsizetype(model.size()));
    expectMatches(values, model);
    EXPECT_EQ(values.textView(0), heap);
    EXPECT_EQ(values.textView(4), longText);
    EXPECT_EQ(values.textView(1).data(), nullptr); // a literal stays a QVariant

    // A text read back shares its characters; changing either side leaves
    // the other as it was.
    QString read = values.at(0).toString();
    EXPECT_EQ(read.constData(), heap.constData());
    read[0] = u'川';
    heap[1] = u'本';
    EXPECT_EQ(values.at(0).toString(), QString::fromUtf8("山田太郎"));

    // Copies and replacements keep every text's references right: the
    // characters outlive the values that held them only as long as needed.
    AttributeValues copy = values;
    values.set(0, QString::fromUtf8("佐藤"));
    values.set(4, QVariant(qlonglong(1) << 40));
    values.set(5, QVariant());
    EXPECT_EQ(copy.at(0).toString(), QString::fromUtf8("山田太郎"));
    EXPECT_EQ(copy.at(4).toString(), longText);
    EXPECT_EQ(values.at(0).toString(), QString::fromUtf8("佐藤"));
    expectMatches(copy, model);
}
