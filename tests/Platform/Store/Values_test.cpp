// Stored value forms: the binary value form of the stores under damaged
// input, and keyed-archive attributes with their allowed classes.
#include "Person.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Store/ArchivedValues.h"
#include "ValueCodec.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRandomGenerator>

using namespace vp;

namespace {

TEST(ValueCodec, RoundTripsPropertyListValues)
{
    const QVariantList values{
        QVariant(),
        true,
        false,
        QVariant(qint64(-5)),
        QVariant(quint64(18446744073709551615ull)),
        2.25,
        QStringLiteral("日本語 text"),
        QString(""),
        QByteArray("\0\1", 2),
        QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0, 900), Qt::UTC),
        QVariantList{1, QVariantList{QStringLiteral("deep")}, QVariantMap{{"k", QVariant()}}},
    };
    for (const QVariant &v : values) {
        bool ok = false;
        const QByteArray bytes = codec::encode(v, &ok);
        ASSERT_TRUE(ok) << v.typeName();
        EXPECT_EQ(codec::decode(bytes, &ok), v) << v.typeName();
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    codec::encode(QVariant::fromValue(static_cast<KeyValueCoding *>(nullptr)), &ok);
    EXPECT_FALSE(ok); // objects have no stored form
}

TEST(ValueCodec, DamagedBytesNeverCrashAndAreRefused)
{
    bool ok = false;
    const QByteArray good = codec::encode(QVariantMap{{"list", QVariantList{1, 2, "three", QByteArray(40, 'x')}}}, &ok);
    ASSERT_TRUE(ok);
    // Every truncation is refused.
    for (qsizetype n = 0; n < good.size(); ++n) {
        codec::decode(good.left(n), &ok);
        EXPECT_FALSE(ok) << n;
    }
    // Huge counts and lengths are checked against the bytes that remain.
    codec::decode(QByteArray("\x08\xff\xff\xff\x7f", 5), &ok);
    EXPECT_FALSE(ok);
    codec::decode(QByteArray("\x05\xff\xff\xff\xff", 5), &ok);
    EXPECT_FALSE(ok);
    // Nesting deeper than the limit is refused rather than recursing without end.
    QByteArray nested;
    for (int i = 0; i < 100; ++i)
        nested.append(QByteArray("\x08\x01\x00\x00\x00", 5)); // a list holding one list ...
    nested.append('\x00');
    codec::decode(nested, &ok);
    EXPECT_FALSE(ok);
    codec::decode(nested.right(5 * 10 + 1), &ok); // ... which is fine when shallow
    EXPECT_TRUE(ok);
    // Random damage.
    QRandomGenerator random(7);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = good;
        for (int k = 0; k < 3; ++k)
            bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        codec::decode(bytes, &ok); // must not crash; either answer is fine
    }
}

TEST(ArchivedAttributes, DecodeOnlyTheClassesTheModelAllows)
{
    auto ctx = newContext();
    Person *p = Person::insertInManagedObjectContext(ctx.get());
    ASSERT_TRUE(ArchivedValues::setValueForKey(*p, QVariantList{QStringLiteral("a"), QStringLiteral("b")}, "photo"));
    EXPECT_FALSE(p->photo().isEmpty());
    auto back = ArchivedValues::valueForKey(*p, "photo");
    ASSERT_TRUE(back.ok()) << back.error().localizedDescription().toStdString();
    EXPECT_EQ(back->toList().size(), 2);
    EXPECT_FALSE(ArchivedValues::valueForKey(*p, "name").ok()); // not a binary attribute
    p->setPhoto(QByteArray("not an archive"));
    EXPECT_FALSE(ArchivedValues::valueForKey(*p, "photo").ok());
    p->setPhoto(QByteArray());
    auto none = ArchivedValues::valueForKey(*p, "photo");
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->isValid());
}

} // namespace
