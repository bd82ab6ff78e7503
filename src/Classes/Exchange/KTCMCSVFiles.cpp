#include "KTCMCSVFiles.h"

#include "KTCMImportEncoding.h"
#include "KTExchangeEncodings.h"

#include "Platform/Foundation/FileIO.h"

#include <QFile>
#include <QFileInfo>

bool KTCMCSVFiles::readText(const QString &path, vp::Encoding encoding, QString *text, vp::Encoding *used,
                            QString *message)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *message = QStringLiteral("「%1」を開けません: %2").arg(name, file.errorString());
        return false;
    }
    if (file.size() > MaxImportBytes) {
        *message = QStringLiteral("「%1」は大きすぎて読み込めません。").arg(name);
        return false;
    }
    const QByteArray bytes = file.read(MaxImportBytes + 1);
    if (bytes.size() > MaxImportBytes) {
        *message = QStringLiteral("「%1」は大きすぎて読み込めません。").arg(name);
        return false;
    }
    const vp::Encoding chosen = KTCMImportEncoding::resolve(encoding, bytes);
    if (used)
        *used = chosen;
    return KTCMImportEncoding::decode(bytes, chosen, text, message);
}

bool KTCMCSVFiles::writeText(const QString &path, const QString &text, vp::Encoding encoding, QString *message)
{
    const qsizetype bad = KTExchangeEncodings::firstUnconvertible(text, encoding);
    if (bad >= 0) {
        *message = QStringLiteral("「%1」は %2 で書き出せない文字です。別のテキストエンコーディングを選んでください。")
                       .arg(text.mid(bad, text.at(bad).isHighSurrogate() ? 2 : 1),
                            KTExchangeEncodings::localizedName(encoding));
        return false;
    }
    const QByteArray bytes = KTExchangeEncodings::encode(text, encoding);
    if (bytes.isNull() && !text.isEmpty()) {
        *message = QStringLiteral("%1 で書き出せません。").arg(KTExchangeEncodings::localizedName(encoding));
        return false;
    }
    QString problem;
    if (!vp::FileIO::writeAtomically(path, bytes, &problem)) {
        *message = QStringLiteral("「%1」に書き出せません: %2").arg(QFileInfo(path).fileName(), problem);
        return false;
    }
    return true;
}
