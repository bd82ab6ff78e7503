/*
 * Turns a password into a text value that carries its own salt and iteration count, and checks
 * entries against such values. verify reads those parameters back through parse and derives the
 * digest again, so it needs nothing besides the stored text. isHashed looks at the prefix alone
 * and selects the hashed or plain path; parse decides whether a hashed value is usable.
 */
#include "KTCMPasswordHash.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace KTCMPasswordHash {
namespace {

constexpr const char *Prefix = "$pbkdf2-sha256$";
constexpr int SaltLength = 16;
constexpr int DigestLength = 32;

// The parts of a hashed value when it is well formed.
struct Parts {
    int iterations = 0;
    QByteArray salt, digest;
};

// Cuts the prefix off by length without checking it, so callers test isHashed first. Base64
// contains no '$', so a sound value splits into exactly three parts.
std::optional<Parts> parse(const QString &stored)
{
    const QStringList parts = stored.mid(int(qstrlen(Prefix))).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return std::nullopt;
    bool ok = false;
    Parts p;
    p.iterations = parts[0].toInt(&ok);
    if (!ok || p.iterations < MinIterations || p.iterations > MaxIterations)
        return std::nullopt;
    // fromBase64 skips invalid characters instead of failing, so the decoded sizes are what is
    // checked.
    p.salt = QByteArray::fromBase64(parts[1].toLatin1());
    p.digest = QByteArray::fromBase64(parts[2].toLatin1());
    if (p.salt.isEmpty() || p.digest.size() != DigestLength)
        return std::nullopt;
    return p;
}

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(DigestLength, Qt::Uninitialized);
    // OpenSSL returns 1 on success; a failure gives an empty array.
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), DigestLength,
                          reinterpret_cast<unsigned char *>(out.data())) != 1)
        return {};
    return out;
}

bool equalConstantTime(const QByteArray &a, const QByteArray &b)
{
    // CRYPTO_memcmp needs equal lengths. Refusing empty input also means that a failed derive
    // never matches.
    if (a.size() != b.size() || a.isEmpty())
        return false;
    return CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

bool isHashed(const QString &stored)
{
    return stored.startsWith(QLatin1String(Prefix));
}

QString hash(const QString &password, int iterations)
{
    if (password.isEmpty())
        return QString(QLatin1String(""));
    iterations = qBound(MinIterations, iterations, MaxIterations);
    QByteArray salt(SaltLength, Qt::Uninitialized);
    // Without random bytes the salt would be uninitialised memory, so no value is made and a null
    // string is returned.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), SaltLength) != 1)
        return {};
    const QByteArray digest = derive(password, salt, iterations);
    if (digest.isEmpty())
        return {};
    return QLatin1String(Prefix) + QString::number(iterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(digest.toBase64());
}

bool verify(const QString &entry, const QString &stored)
{
    if (stored.isEmpty())
        return false;
    if (!isHashed(stored))
        return equalConstantTime(entry.toUtf8(), stored.toUtf8());
    const std::optional<Parts> p = parse(stored);
    // A hashed value that parse rejects matches no entry; it is never compared as plain text.
    return p && equalConstantTime(derive(entry, p->salt, p->iterations), p->digest);
}

bool isWellFormed(const QString &stored)
{
    return !isHashed(stored) || parse(stored).has_value();
}

QString upgraded(const QString &stored)
{
    // Testing the prefix keeps a digest from being hashed again, so repeated calls change nothing
    // further.
    if (stored.isEmpty() || isHashed(stored))
        return stored;
    return hash(stored);
}

} // namespace KTCMPasswordHash
