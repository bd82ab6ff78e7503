#include "KTExportFile.h"

#include "KTExchangeEncodings.h"

#include "Platform/Foundation/FileIO.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace {

// Text gathered before it is encoded and written (characters).
constexpr qsizetype kFlushCharacters = 256 * 1024;

// Encodings of the platform layer go through its piece-by-piece encoder,
// which carries a stateful encoding's shift (ISO-2022-JP) and puts the
// byte-order mark before the first piece only; the two others are
// stateless between the pieces (which end after whole contacts, never inside
// a character) and are encoded piece by piece here.
bool hasOwnEncoder(vp::Encoding encoding)
{
    return encoding == KTExchangeEncodings::MacJapanese || encoding == KTExchangeEncodings::ShiftJISX0213;
}

} // namespace

KTExportFile::KTExportFile(const QString &path, vp::Encoding encoding) : m_path(path), m_encoding(encoding)
{
    if (!hasOwnEncoder(encoding))
        m_encoder = std::make_unique<vp::TextEncoder>(encoding);
}

KTExportFile::~KTExportFile()
{
    if (m_file)
        m_file->cancelWriting();
}

QString KTExportFile::cannotWrite(const QString &fileError) const
{
    // The system's error (a full disk) says more than the file's own text.
    const int error = errno;
    return QStringLiteral("「%1」に書き出せません: %2")
        .arg(QFileInfo(m_path).fileName(), error ? vp::FileIO::writeProblem(error) : fileError);
}

bool KTExportFile::fail(const QString &message)
{
    m_failed = true;
    m_message = message;
    m_pending.clear();
    if (m_file)
        m_file->cancelWriting();
    return false;
}

bool KTExportFile::write(const QString &piece)
{
    if (m_failed)
        return false;
    m_pending += piece;
    if (m_pending.size() >= kFlushCharacters)
        return flush(false);
    return true;
}

KTExportTextWriter KTExportFile::writer()
{
    return [this](const QString &piece) { return write(piece); };
}

bool KTExportFile::flush(bool last)
{
    const qsizetype bad = KTExchangeEncodings::firstUnconvertible(m_pending, m_encoding);
    if (bad >= 0)
        return fail(QStringLiteral("「%1」は %2 で書き出せない文字です。別のテキストエンコーディングを選んでください。")
                        .arg(m_pending.mid(bad, m_pending.at(bad).isHighSurrogate() ? 2 : 1),
                             KTExchangeEncodings::localizedName(m_encoding)));
    const QByteArray bytes =
        m_encoder ? m_encoder->encode(m_pending, last) : KTExchangeEncodings::encode(m_pending, m_encoding);
    if (bytes.isNull() && (m_encoder || !m_pending.isEmpty()))
        return fail(QStringLiteral("%1 で書き出せません。").arg(KTExchangeEncodings::localizedName(m_encoding)));
    m_pending.clear();
    if (!m_file) {
        QString refused;
        const QString target = vp::FileIO::outputTarget(m_path, &refused);
        if (target.isEmpty())
            return fail(refused);
        m_file = std::make_unique<QSaveFile>(target);
        errno = 0;
        if (!m_file->open(QIODevice::WriteOnly))
            return fail(cannotWrite(m_file->errorString()));
    }
    errno = 0;
    if (m_file->write(bytes) != bytes.size())
        return fail(cannotWrite(m_file->errorString()));
    m_wroteAny = true;
    return true;
}

bool KTExportFile::commit()
{
    if (m_failed)
        return false;
    if ((!m_pending.isEmpty() || !m_wroteAny || m_encoder) && !flush(true))
        return false;
    QString problem;
    const bool done = vp::FileIO::commitAtomically(*m_file, &problem);
    m_file.reset();
    if (!done)
        return fail(QStringLiteral("「%1」に書き出せません: %2").arg(QFileInfo(m_path).fileName(), problem));
    return true;
}
