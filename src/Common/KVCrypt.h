// The kit's byte scrambler for its configuration file: each byte XOR one byte
// of a 10-byte key, the key restarting at the first byte of every buffer, so
// scrambling twice gives back the input. The key is a setting of the kit
// ("KVCryptKey" of the kit's suite), the same in every program.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QString>

class KVCrypt {
public:
    KVCrypt() = delete;

    static constexpr int KeyLength = 10;
    // The key in force: the suite's "KVCryptKey" when it holds 10 bytes, else
    // the value the kit ships with.
    static QByteArray key();
    // The suite the key setting lives in.
    static QString settingsSuiteName();

    // Scrambles (or unscrambles) length bytes of src into dest; always true.
    static bool crypt(const char *src, char *dest, qsizetype length);
    static QByteArray crypt(const QByteArray &data);

    static vp::Error cryptAndSaveFileWithData(const QString &path, const QByteArray &data);
    static vp::Error cryptAndSaveFileWithString(const QString &path, const QString &text);
    // An existing but unreadable or empty file gives empty data and no error.
    static vp::Error loadCryptedFileToData(const QString &path, QByteArray *data);
    static vp::Error loadCryptedFileToString(const QString &path, QString *text);
};
