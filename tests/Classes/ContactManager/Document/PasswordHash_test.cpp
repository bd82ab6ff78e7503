// The stored password form: hashing, checking either form, damaged values.
#include "KTCMPasswordHash.h"

#include <gtest/gtest.h>

// Puts both forms of a stored password, plain text and salted hash, through KTCMPasswordHash
// alone. The first test makes hashes and checks entries against them. The second runs fixed stored
// strings, most of them damaged hashes, through a table and ends by turning a plain value into a
// hash that must still accept the same entry.
TEST(PasswordHash, HashedValuesCheckAndDiffer)
{
    const QString a = KTCMPasswordHash::hash(QStringLiteral("pass"), 1000);
    const QString b = KTCMPasswordHash::hash(QStringLiteral("pass"), 1000);
    EXPECT_TRUE(KTCMPasswordHash::isHashed(a));
    EXPECT_NE(a, b); // a new salt every time
    EXPECT_TRUE(KTCMPasswordHash::verify(QStringLiteral("pass"), a));
    EXPECT_FALSE(KTCMPasswordHash::verify(QStringLiteral("Pass"), a));
    EXPECT_FALSE(KTCMPasswordHash::verify(QString(), a));
    // An empty password gives an empty string, not a hash of nothing.
    EXPECT_EQ(KTCMPasswordHash::hash(QString()), QString());
    // A value already hashed comes back unchanged; hashing it again would make "pass" fail against
    // it.
    EXPECT_EQ(KTCMPasswordHash::upgraded(a), a);
}

TEST(PasswordHash, PlainAndDamagedValues)
{
    struct Case {
        const char *entry, *stored;
        bool ok;
    } cases[] = {
        {"abc", "abc", true},
        {"ab", "abc", false},
        {"", "", false},
        {"x", "$pbkdf2-sha256$", false},
        {"x", "$pbkdf2-sha256$1000$$", false},
        {"x", "$pbkdf2-sha256$99999999999$c2FsdA==$AAAA", false},
        {"x", "$pbkdf2-sha256$0$c2FsdA==$AAAA", false},
        {"x", "$pbkdf2-sha256$5000000$c2FsdA==$ZGRkZGRkZGRkZGRkZGRkZGRkZGRkZGRkZGRkZGRkZGQ=", false},
    };
    for (const Case &c : cases) {
        // The stored string is printed on failure, as one loop serves all rows.
        EXPECT_EQ(KTCMPasswordHash::verify(QString::fromUtf8(c.entry), QString::fromUtf8(c.stored)), c.ok) << c.stored;
        // Plain values are sound; hashed ones here are all damaged.
        EXPECT_EQ(KTCMPasswordHash::isWellFormed(QString::fromUtf8(c.stored)),
                  !KTCMPasswordHash::isHashed(QString::fromUtf8(c.stored)))
            << c.stored;
    }
    const QString up = KTCMPasswordHash::upgraded(QStringLiteral("abc"));
    EXPECT_TRUE(KTCMPasswordHash::isHashed(up));
    EXPECT_TRUE(KTCMPasswordHash::verify(QStringLiteral("abc"), up));
}
