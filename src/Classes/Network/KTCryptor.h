// The "KTMG" data container: the signature, the MD5 digest of the plain
// data, the MD5 digest of the enciphered bytes, then the data enciphered
// with AES-256 (ECB, PKCS#7) under a key made from a password. It is read
// for compatibility with the program's existing files; it protects nothing
// against anyone who has the password, and the digests only tell a damaged
// file or a wrong password apart.
//
// Failures are errors of "KTCryptorErrorDomain", code -4300, whose failure
// reason names the check that failed.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QString>

#include <optional>

class KTCryptor {
public:
    KTCryptor() = delete;

    static constexpr const char *ErrorDomain = "KTCryptorErrorDomain";
    static constexpr long ParamError = -4300;
    static constexpr int HeaderLength = 36;
    // The character that fills a short password to 32 UTF-16 code units.
    static constexpr char16_t PasswordPadding = u'0';

    static QByteArray magicData();
    static std::optional<QByteArray> encryptData(const QByteArray &plain, const QString &password, vp::Error *error);
    static std::optional<QByteArray> decryptData(const QByteArray &container, const QString &password, vp::Error *error);
    // MD5 of the password brought to 32 code units, twice (keyLength 32).
    static QByteArray keyData(const QString &password, int keyLength = 32);
    // operation 0 enciphers, 1 deciphers.
    static std::optional<QByteArray> cryptData(const QByteArray &data, int operation, const QString &password,
                                               vp::Error *error);
    static QByteArray md5digest(const QByteArray &data);
    static QByteArray sha1digest(const QByteArray &data);
    static QString hexadecimalStringFromData(const QByteArray &data);

    // Whole files, the result written atomically; nothing is written on failure.
    static bool encryptFilePath(const QString &source, const QString &destination, const QString &password,
                                vp::Error *error);
    static bool decryptFilePath(const QString &source, const QString &destination, const QString &password,
                                vp::Error *error);

    static vp::Error errorForErrorCode(long code, const QString &reason);
    // An error of the domain whose failure reason (and description) is
    // "name: message", or the name alone without a message; the containers'
    // errors are all of this form.
    static vp::Error namedError(const char *domain, long code, const QString &name, const QString &message);
    static QString errorCodeToString(long code);

    // "-encrypt|-decrypt password infile outfile"; the password argument
    // names its source (KTContainerPassword), never the password itself.
    // Answers the exit status.
    static int runCrypterWithArgc(int argc, const char *const *argv);
};
