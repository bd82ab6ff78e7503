// Dates read from outside: every decoder refuses a number of seconds that is
// not finite or out of range with an error, instead of a date made by an
// undefined conversion. Each stored date is patched in its encoded form.
#include "Person.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Store/Predicate.h"
#include "ValueCodec.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtEndian>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace vp;

namespace {

// Whole seconds in UTC, so the date survives the trip through a double exactly and can be compared
// with ==.
const QDateTime kDate(QDate(2020, 5, 6), QTime(7, 8, 9), Qt::UTC);

// The first three are not finite, the others finite but too large. 2e14 seconds still fits a
// 64-bit count of milliseconds (2e17), so a check for integer overflow alone would let it through.
const double kBadSeconds[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 1e300, -1e300, 2e14,
                              // year 14597: the XML form could not hold it (found by the plist fuzz target)
                              4.3e11};

// The eight bytes of the double, most significant first: 1.0 gives 3F F0 and six zero bytes. This
// is the order searched for in binary property lists and keyed archives.
QByteArray bigEndian(double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    QByteArray out(8, '\0');
    qToBigEndian(bits, out.data());
    return out;
}

// The same bits, least significant byte first, as the store's value codec writes them: 1.0 ends in
// F0 3F.
QByteArray littleEndian(double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    QByteArray out(8, '\0');
    qToLittleEndian(bits, out.data());
    return out;
}

// Replaces the one occurrence of from with to (same length).
QByteArray patched(QByteArray bytes, const QByteArray &from, const QByteArray &to)
{
    const qsizetype at = bytes.indexOf(from);
    EXPECT_GE(at, 0);
    // A second match would leave it open whether the patched bytes are the date. Searching from at
    // + 1 also finds an overlapping one.
    EXPECT_EQ(bytes.indexOf(from, at + 1), -1);
    // The expectations above don't stop the function, so without a match the bytes go back
    // unchanged.
    if (at >= 0)
        bytes.replace(at, from.size(), to);
    return bytes;
}

TEST(DateDecoding, TheCheckedConversionRefusesWhatCannotBeADate)
{
    for (double s : kBadSeconds)
        EXPECT_FALSE(PropertyList::dateFromReferenceTime(s).has_value()) << s;
    EXPECT_FALSE(PropertyList::fromReferenceTime(1e300).isValid());
    EXPECT_EQ(PropertyList::dateFromReferenceTime(PropertyList::toReferenceTime(kDate)), kDate);
    // A negative time is an ordinary date before the reference date; size decides, not sign.
    EXPECT_TRUE(PropertyList::dateFromReferenceTime(-6.3e10).has_value()); // year 4
    // The limit itself is already refused.
    EXPECT_FALSE(PropertyList::dateFromReferenceTime(-PropertyList::MaxReferenceSeconds).has_value());
}

TEST(DateDecoding, BinaryPropertyListsAndKeyedArchives)
{
    const double good = PropertyList::toReferenceTime(kDate);
    const QByteArray plist = *PropertyList::write(QVariantMap{{"d", kDate}}, PropertyList::Format::Binary);
    const QByteArray archive = *KeyedArchiver::archivedData(QVariant(kDate));
    // The unpatched archive decodes, so the failures below come from the patched seconds.
    ASSERT_TRUE(KeyedUnarchiver::unarchivedObject(archive, QStringList{"NSDate"}).ok());
    for (double bad : kBadSeconds) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(PropertyList::read(patched(plist, bigEndian(good), bigEndian(bad))).ok());
        EXPECT_FALSE(KeyedUnarchiver::unarchivedObject(patched(archive, bigEndian(good), bigEndian(bad)),
                                                       QStringList{"NSDate"})
                         .ok());
    }
}

TEST(DateDecoding, StoreValuesAndDefaultsAndPredicates)
{
    const double good = PropertyList::toReferenceTime(kDate);
    const QByteArray value = codec::encode(QVariantList{kDate});
    bool ok = false;
    EXPECT_EQ(codec::decode(value, &ok), QVariant(QVariantList{kDate}));
    ASSERT_TRUE(ok);
    for (double bad : kBadSeconds) {
        SCOPED_TRACE(bad);
        // Set back to true each time, so that a decode that never touches the flag fails the test.
        ok = true;
        codec::decode(patched(value, littleEndian(good), littleEndian(bad)), &ok);
        EXPECT_FALSE(ok);
    }
    for (const char *text : {"birthday < CAST(1e300, \"NSDate\")", "birthday < CAST(-1e300, \"NSDate\")"}) {
        auto p = Predicate::fromFormat(QString::fromLatin1(text));
        EXPECT_FALSE(p.ok()) << text;
    }
    // The same cast with a small fractional number parses, so the refusals above are due to the
    // size and not the syntax.
    EXPECT_TRUE(Predicate::fromFormat(QStringLiteral("birthday < CAST(100.5, \"NSDate\")")).ok());
}

TEST(DateDecoding, AnSQLiteStoreWithADateOutOfRangeIsDamaged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("b.sqlite");
    {
        // This context is gone at the end of the block, before the file is changed through a
        // separate connection.
        auto ctx = newContext();
        ASSERT_TRUE(ctx->addStore(StoreType::SQLite, path));
        Person::insertInManagedObjectContext(ctx.get())->setBirthday(kDate);
        ASSERT_TRUE(ctx->save());
    }
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // Raw SQL puts the number in the column without passing the store's own encoding.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE Person SET birthday = 1e300", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    auto ctx = newContext();
    Error error;
    // The bad date makes the open itself fail, rather than giving a person without a birthday.
    EXPECT_FALSE(ctx->addStore(StoreType::SQLite, path, {}, &error));
    EXPECT_EQ(error.code(), FileReadCorruptFileError) << error.localizedDescription().toStdString();
}

} // namespace
