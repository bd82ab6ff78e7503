#include "Classes/Network/KTContainerPassword.h"
#include "Classes/Network/KTCryptor.h"

#include "Platform/Foundation/FileIO.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int blockSize = 16;

QString hex(const QByteArray &data) { return QString::fromLatin1(data.toHex()); }

bool fail(vp::Error *error, const QString &message)
{
    return vp::setError(error, KTCryptor::errorForErrorCode(KTCryptor::ParamError, message));
}

bool readWhole(const QString &path, QByteArray *out, vp::Error *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadUnknownError,
                                             f.errorString(), {{QStringLiteral("NSFilePath"), path}}));
    *out = f.readAll();
    return true;
}

bool writeWhole(const QString &path, const QByteArray &data, vp::Error *error)
{
    QString problem;
    if (!vp::FileIO::writeAtomically(path, data, &problem))
        return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteUnknownError,
                                             problem, {{QStringLiteral("NSFilePath"), path}}));
    return true;
}

} // namespace

QByteArray KTCryptor::magicData() { return QByteArrayLiteral("KTMG"); }

QByteArray KTCryptor::md5digest(const QByteArray &data) { return QCryptographicHash::hash(data, QCryptographicHash::Md5); }

QByteArray KTCryptor::sha1digest(const QByteArray &data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha1); }

QString KTCryptor::hexadecimalStringFromData(const QByteArray &data) { return hex(data); }

QByteArray KTCryptor::keyData(const QString &password, int keyLength)
{
    QString text = password.left(32);
    while (text.size() < 32)
        text.append(QChar(PasswordPadding));
    const QByteArray digest = md5digest(text.toUtf8());
    return (digest + digest).left(keyLength);
}

std::optional<QByteArray> KTCryptor::cryptData(const QByteArray &data, int operation, const QString &password,
                                               vp::Error *error)
{
    const bool decipher = operation == 1;
    if (decipher && data.size() % blockSize != 0) {
        fail(error, QStringLiteral("+[KTCryptor cryptData:operation:key:error:] inputData must be multiple of %1 : %2")
                        .arg(blockSize)
                        .arg(data.size()));
        return std::nullopt;
    }
    const QByteArray key = keyData(password, 32);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray out(data.size() + blockSize, Qt::Uninitialized);
    int written = 0, last = 0;
    const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
    bool ok = ctx && EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, keyBytes, nullptr, decipher ? 0 : 1) == 1
        && EVP_CIPHER_CTX_set_padding(ctx.get(), 1) == 1
        && EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &written,
                            reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()))
            == 1;
    ok = ok && EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + written, &last) == 1;
    if (!ok) {
        fail(error, QStringLiteral("%1 was failed").arg(decipher ? QStringLiteral("Decryption") : QStringLiteral("Encryption")));
        return std::nullopt;
    }
    out.truncate(written + last);
    return out;
}

std::optional<QByteArray> KTCryptor::encryptData(const QByteArray &plain, const QString &password, vp::Error *error)
{
    const std::optional<QByteArray> cipher = cryptData(plain, 0, password, error);
    if (!cipher)
        return std::nullopt;
    return magicData() + md5digest(plain) + md5digest(*cipher) + *cipher;
}

std::optional<QByteArray> KTCryptor::decryptData(const QByteArray &container, const QString &password, vp::Error *error)
{
    const QByteArray magic = container.left(4);
    if (container.size() < HeaderLength || magic != magicData()) {
        fail(error, QStringLiteral("+[KTCryptor decryptData:key:error:] magic record is not matched. expected: %1 data: %2")
                        .arg(hex(magicData()), hex(magic)));
        return std::nullopt;
    }
    const QByteArray plainDigest = container.mid(4, 16);
    const QByteArray cipherDigest = container.mid(20, 16);
    const QByteArray cipher = container.mid(HeaderLength);
    if (md5digest(cipher) != cipherDigest) {
        fail(error, QStringLiteral("+[KTCryptor decryptData:key:error:] md5 is not match. encrypted: %1 data: %2")
                        .arg(hex(cipherDigest), hex(md5digest(cipher))));
        return std::nullopt;
    }
    const std::optional<QByteArray> plain = cryptData(cipher, 1, password, error);
    if (!plain)
        return std::nullopt;
    if (md5digest(*plain) != plainDigest) {
        fail(error, QStringLiteral("+[KTCryptor decryptData:key:error:] md5 is not match. original: %1 decoded: %2")
                        .arg(hex(plainDigest), hex(md5digest(*plain))));
        return std::nullopt;
    }
    return plain;
}

bool KTCryptor::encryptFilePath(const QString &source, const QString &destination, const QString &password,
                                vp::Error *error)
{
    QByteArray data;
    if (!readWhole(source, &data, error))
        return false;
    const std::optional<QByteArray> out = encryptData(data, password, error);
    return out && writeWhole(destination, *out, error);
}

bool KTCryptor::decryptFilePath(const QString &source, const QString &destination, const QString &password,
                                vp::Error *error)
{
    QByteArray data;
    if (!readWhole(source, &data, error))
        return false;
    const std::optional<QByteArray> out = decryptData(data, password, error);
    return out && writeWhole(destination, *out, error);
}

QString KTCryptor::errorCodeToString(long code)
{
    switch (code) {
    case -4300: return QStringLiteral("CCParamError");
    case -4301: return QStringLiteral("CCBufferTooSmall");
    case -4302: return QStringLiteral("CCMemoryFailure");
    case -4303: return QStringLiteral("CCAlignmentError");
    case -4304: return QStringLiteral("CCDecodeError");
    case -4305: return QStringLiteral("CCUnimplemented");
    case -10200: return QStringLiteral("KTCryptorErrorInvalidMagic");
    case -10201: return QStringLiteral("KTCryptorErrorFileCorruption");
    case -10202: return QStringLiteral("KTCryptorErrorInvalidDecode");
    default: return QString();
    }
}

vp::Error KTCryptor::namedError(const char *domain, long code, const QString &name, const QString &message)
{
    const QString text = message.isEmpty() ? name : name + QStringLiteral(": ") + message;
    return vp::Error(QString::fromLatin1(domain), code, text, {{QString::fromLatin1(vp::LocalizedFailureReasonKey), text}});
}

vp::Error KTCryptor::errorForErrorCode(long code, const QString &reason)
{
    return namedError(ErrorDomain, code, errorCodeToString(code), reason);
}

int KTCryptor::runCrypterWithArgc(int argc, const char *const *argv)
{
    const QString program = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QStringLiteral("ktcontainer");
    if (argc != 5) {
        std::fprintf(stderr, "\nEncrypt/Decrypt Utility \n\nUsage:\n");
        std::fprintf(stderr, "Encrypt: ./%s -encrypt password infile outfile\n", qPrintable(program));
        std::fprintf(stderr, "Decrypt: ./%s -decrypt password infile outfile\n", qPrintable(program));
        std::fprintf(stderr, "(%s)\n", KTContainerPassword::usage());
        return 1;
    }
    const QByteArray mode = argv[1];
    if (mode != "-encrypt" && mode != "-decrypt") {
        std::fprintf(stderr, "first argment must be -encrypt or -decrypt : %s\n", argv[1]);
        return 1;
    }
    QString password;
    if (!KTContainerPassword::readForTool(argv[2], &password))
        return 1;
    vp::Error error;
    const QString in = QString::fromLocal8Bit(argv[3]), out = QString::fromLocal8Bit(argv[4]);
    const bool encrypt = mode == "-encrypt";
    const bool ok = encrypt ? encryptFilePath(in, out, password, &error) : decryptFilePath(in, out, password, &error);
    const char *word = encrypt ? "Encryption" : "Decryption";
    if (ok) {
        std::fprintf(stderr, "%s was success. \n out : [%s]\n", word, qPrintable(out));
        return 0;
    }
    std::fprintf(stderr, "%s was failed : %s\n", word, qPrintable(error.localizedDescription()));
    return 1;
}
