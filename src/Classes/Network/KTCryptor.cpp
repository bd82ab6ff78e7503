/*
 * Packs data into a password-enciphered container and unpacks it again, in memory or from file to
 * file, and offers the same as a command-line tool. Packing enciphers first, then puts the
 * signature and two MD5 digests in front. Unpacking goes the other way and checks in a fixed
 * order: signature, digest of the enciphered bytes, whole blocks, padding, digest of the plain
 * data. The in-memory and the streaming path share the Cipher class and the checking helpers, so
 * both refuse a container with the same messages; a change to the order in one must be made in the
 * other.
 */
#include "Classes/Network/KTContainerPassword.h"
#include "Classes/Network/KTCryptor.h"

#include "Platform/Foundation/FileIO.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace {

// The AES block size in bytes. It is also the most that padding adds and the spare room each
// output buffer needs.
constexpr int blockSize = 16;

QString hex(const QByteArray &data) { return QString::fromLatin1(data.toHex()); }

// Sets the error and hands on setError's answer, so that a check can refuse in one return
// statement.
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
    // Counts UTF-16 units, not bytes: "abc" becomes "abc" and 29 padding characters, and units
    // past the 32nd are not used. The digest is taken over the UTF-8 form, which is longer than 32
    // bytes when the text is not plain ASCII.
    QString text = password.left(32);
    while (text.size() < 32)
        text.append(QChar(PasswordPadding));
    const QByteArray digest = md5digest(text.toUtf8());
    // The 16-byte digest written twice gives the 32 bytes that AES-256 needs; a keyLength above 32
    // still gets only 32. Existing containers can be opened only while this derivation stays as it
    // is.
    return (digest + digest).left(keyLength);
}

namespace {

// AES-256 in ECB mode with PKCS#7 padding over the key made from a password,
// fed in pieces.
class Cipher {
public:
    Cipher(bool decipher, const QString &password)
        : m_decipher(decipher), m_ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free)
    {
        const QByteArray key = KTCryptor::keyData(password, 32);
        // A context that can't be made or set up leaves m_ok false. The constructor reports
        // nothing; update then adds no output and finish gives the error.
        m_ok = m_ctx
            && EVP_CipherInit_ex(m_ctx.get(), EVP_aes_256_ecb(), nullptr,
                                 reinterpret_cast<const unsigned char *>(key.constData()), nullptr, decipher ? 0 : 1)
                == 1
            && EVP_CIPHER_CTX_set_padding(m_ctx.get(), 1) == 1;
    }

    // Appends what the piece gives to out.
    bool update(const char *data, qsizetype length, QByteArray *out)
    {
        const qsizetype at = out->size();
        // OpenSSL may write up to a block more than it was given, since bytes kept from the
        // previous piece come out with this one. When deciphering, the last block is held back
        // because it may be padding: a first piece of 65536 bytes gives 65520, the next gives
        // 65536.
        out->resize(at + length + blockSize);
        int written = 0;
        m_ok = m_ok
            && EVP_CipherUpdate(m_ctx.get(), reinterpret_cast<unsigned char *>(out->data()) + at, &written,
                                reinterpret_cast<const unsigned char *>(data), int(length))
                == 1;
        // Cuts the buffer to what was really written. After a failure this is the old size, so out
        // never gains half-made bytes, and m_ok stays false for the calls that follow.
        out->truncate(at + (m_ok ? written : 0));
        return m_ok;
    }

    // Appends the last block to out; on failure error says so.
    bool finish(QByteArray *out, vp::Error *error)
    {
        const qsizetype at = out->size();
        out->resize(at + blockSize);
        int last = 0;
        // Enciphering adds 1 to 16 padding bytes here, a full block when the data already ends on
        // one. Deciphering checks and removes them, so this is where a wrong password usually
        // shows. One that passes by chance is caught by the digest of the plain data.
        m_ok = m_ok && EVP_CipherFinal_ex(m_ctx.get(), reinterpret_cast<unsigned char *>(out->data()) + at, &last) == 1;
        out->truncate(at + (m_ok ? last : 0));
        if (!m_ok)
            fail(error, QStringLiteral("%1 was failed").arg(m_decipher ? QStringLiteral("Decryption") : QStringLiteral("Encryption")));
        return m_ok;
    }

private:
    bool m_decipher;
    bool m_ok = false;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> m_ctx;
};

bool failNotWholeBlocks(vp::Error *error, qint64 size)
{
    return fail(error, QStringLiteral("+[KTCryptor cryptData:operation:key:error:] inputData must be multiple of %1 : %2")
                           .arg(blockSize)
                           .arg(size));
}

bool failMagic(vp::Error *error, const QByteArray &magic)
{
    return fail(error, QStringLiteral("+[KTCryptor decryptData:key:error:] magic record is not matched. expected: %1 data: %2")
                           .arg(hex(KTCryptor::magicData()), hex(magic)));
}

// The container's digest of its enciphered part, then of its plain text.
bool checkDigest(vp::Error *error, bool ofCipher, const QByteArray &expected, const QByteArray &found)
{
    if (expected == found)
        return true;
    return fail(error, QStringLiteral("+[KTCryptor decryptData:key:error:] md5 is not match. %1: %2 %3: %4")
                           .arg(ofCipher ? QStringLiteral("encrypted") : QStringLiteral("original"), hex(expected),
                                ofCipher ? QStringLiteral("data") : QStringLiteral("decoded"), hex(found)));
}

} // namespace

std::optional<QByteArray> KTCryptor::cryptData(const QByteArray &data, int operation, const QString &password,
                                               vp::Error *error)
{
    // Only 1 deciphers; any other operation value enciphers.
    const bool decipher = operation == 1;
    // Empty input passes this test, as 0 is a multiple of 16, but deciphering it fails in finish,
    // because even empty plain data is enciphered to one block of padding.
    if (decipher && data.size() % blockSize != 0) {
        failNotWholeBlocks(error, data.size());
        return std::nullopt;
    }
    Cipher cipher(decipher, password);
    QByteArray out;
    out.reserve(data.size() + blockSize);
    // A failed update fails the finish, which says so.
    cipher.update(data.constData(), data.size(), &out);
    if (!cipher.finish(&out, error))
        return std::nullopt;
    return out;
}

std::optional<QByteArray> KTCryptor::encryptData(const QByteArray &plain, const QString &password, vp::Error *error)
{
    const std::optional<QByteArray> cipher = cryptData(plain, 0, password, error);
    if (!cipher)
        return std::nullopt;
    // The header is 4 + 16 + 16 = 36 bytes, which is HeaderLength. Ten bytes of plain data give 16
    // enciphered ones and a container of 52.
    return magicData() + md5digest(plain) + md5digest(*cipher) + *cipher;
}

std::optional<QByteArray> KTCryptor::decryptData(const QByteArray &container, const QString &password, vp::Error *error)
{
    const QByteArray magic = container.left(4);
    // Data too short for a header is refused with the signature's message, even if its first four
    // bytes are right.
    if (container.size() < HeaderLength || magic != magicData()) {
        failMagic(error, magic);
        return std::nullopt;
    }
    const QByteArray cipher = container.mid(HeaderLength);
    // Checked before deciphering, so that damaged bytes are reported as such and not as a failed
    // decryption. The digest of the enciphered bytes stands at 20, the one of the plain data at 4.
    if (!checkDigest(error, true, container.mid(20, 16), md5digest(cipher)))
        return std::nullopt;
    const std::optional<QByteArray> plain = cryptData(cipher, 1, password, error);
    if (!plain || !checkDigest(error, false, container.mid(4, 16), md5digest(*plain)))
        return std::nullopt;
    return plain;
}

// Unlike decryptFilePath, this holds the whole source and the whole result in memory. The
// destination is touched only after enciphering has succeeded.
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
    // Read, deciphered and written a piece at a time, so that a large
    // container (the font package) is never held in memory whole; the file
    // appears at destination only when both digests matched.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadUnknownError,
                                             in.errorString(), {{QStringLiteral("NSFilePath"), source}}));
    const QByteArray header = in.read(HeaderLength);
    if (header.size() < HeaderLength || header.left(4) != magicData())
        return failMagic(error, header.left(4));
    const qint64 cipherSize = in.size() - HeaderLength;
    // Refused after the digest is checked, as a container in memory is.
    const bool wholeBlocks = cipherSize % blockSize == 0;
    vp::FileIO::OutputFile out(destination);
    const auto writeFailed = [&] {
        // A full disk and an exhausted quota get an error code of their own, apart from other
        // write failures.
        const bool full = out.errorNumber() == ENOSPC || out.errorNumber() == EDQUOT;
        return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain),
                                             full ? vp::FileWriteOutOfSpaceError : vp::FileWriteUnknownError,
                                             out.problem(), {{QStringLiteral("NSFilePath"), destination}}));
    };
    if (!out.open())
        return writeFailed();
    constexpr qint64 pieceSize = 64 * 1024;
    QCryptographicHash cipherDigest(QCryptographicHash::Md5), plainDigest(QCryptographicHash::Md5);
    Cipher cipher(true, password);
    QByteArray plain;
    bool written = true;
    // Digests and writes what has been deciphered, then empties the buffer so that it stays about
    // one piece long. After a failed write nothing more is written, but reading goes on, so a
    // damaged container is still reported ahead of the write failure.
    const auto writePlain = [&] {
        plainDigest.addData(plain);
        written = written && out.write(plain);
        plain.clear();
    };
    while (!in.atEnd()) {
        const QByteArray piece = in.read(pieceSize);
        // An empty piece before the end of the file means that reading failed; without this return
        // the loop would not end.
        if (piece.isEmpty())
            return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadUnknownError,
                                                 in.errorString(), {{QStringLiteral("NSFilePath"), source}}));
        cipherDigest.addData(piece);
        // A container that isn't made of whole blocks is only digested, not deciphered, since it
        // is refused below in any case.
        if (wholeBlocks && cipher.update(piece.constData(), piece.size(), &plain))
            writePlain();
    }
    if (!checkDigest(error, true, header.mid(20, 16), cipherDigest.result()))
        return false;
    if (!wholeBlocks)
        return failNotWholeBlocks(error, cipherSize);
    // A failed update fails the finish, which says so.
    if (!cipher.finish(&plain, error))
        return false;
    // The last block comes out only in finish, so it has to be digested and written before the
    // plain digest is compared.
    writePlain();
    if (!written)
        return writeFailed();
    if (!checkDigest(error, false, header.mid(4, 16), plainDigest.result()))
        return false;
    // Comes last on purpose: every return above leaves without a commit, so the deciphered data
    // does not become the destination file.
    if (!out.commit())
        return writeFailed();
    return true;
}

// An unknown code gives an empty string. The checks in this code raise only the first of these,
// through fail.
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

// With code -4300 and the reason "x" the text becomes "CCParamError: x".
vp::Error KTCryptor::errorForErrorCode(long code, const QString &reason)
{
    return namedError(ErrorDomain, code, errorCodeToString(code), reason);
}

int KTCryptor::runCrypterWithArgc(int argc, const char *const *argv)
{
    const QString program = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QStringLiteral("ktcontainer");
    // Five counts the program name, the mode, the password source and the two paths. argv[1] and
    // later entries are used only after this test.
    if (argc != 5) {
        std::fprintf(stderr, "\nEncrypt/Decrypt Utility \n\nUsage:\n");
        std::fprintf(stderr, "Encrypt: ./%s -encrypt password infile outfile\n", qPrintable(program));
        std::fprintf(stderr, "Decrypt: ./%s -decrypt password infile outfile\n", qPrintable(program));
        std::fprintf(stderr, "(%s)\n", KTContainerPassword::usage());
        return 1;
    }
    // Held as a QByteArray so that == compares the characters and not the pointers.
    const QByteArray mode = argv[1];
    if (mode != "-encrypt" && mode != "-decrypt") {
        std::fprintf(stderr, "first argument must be -encrypt or -decrypt : %s\n", argv[1]);
        return 1;
    }
    QString password;
    // readForTool has already printed why it refused, so only the exit status is left to give.
    // Neither file has been opened yet.
    if (!KTContainerPassword::readForTool(argv[2], &password))
        return 1;
    vp::Error error;
    const QString in = QString::fromLocal8Bit(argv[3]), out = QString::fromLocal8Bit(argv[4]);
    const bool encrypt = mode == "-encrypt";
    const bool ok = encrypt ? encryptFilePath(in, out, password, &error) : decryptFilePath(in, out, password, &error);
    const char *word = encrypt ? "Encryption" : "Decryption";
    if (ok) {
        // Success is told on standard error as well, so the tool writes nothing to standard
        // output.
        std::fprintf(stderr, "%s was success. \n out : [%s]\n", word, qPrintable(out));
        return 0;
    }
    std::fprintf(stderr, "%s was failed : %s\n", word, qPrintable(error.localizedDescription()));
    return 1;
}
