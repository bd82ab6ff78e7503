#include "KTExportFile.h"

#include "KTExchangeEncodings.h"

#include "Platform/Foundation/FileIO.h"

#include <QFileInfo>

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

KTExportFile::~KTExportFile() = default;

QString KTExportFile::cannotWrite(const QString &problem) const
{
    return QStringLiteral("「%1」に書き出せません: %2").arg(QFileInfo(m_path).fileName(), problem);
}

bool KTExportFile::fail(const QString &message)
{
    m_failed = true;
    m_message = message;
    m_pending.clear();
    if (m_file)
        m_file->cancel();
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
        m_file = std::make_unique<vp::FileIO::OutputFile>(m_path);
        if (!m_file->open())
            return fail(m_file->target().isEmpty() ? m_file->problem() : cannotWrite(m_file->problem()));
    }
    if (!m_file->write(bytes))
        return fail(cannotWrite(m_file->problem()));
    m_wroteAny = true;
    return true;
}

bool KTExportFile::commit()
{
    if (m_failed)
        return false;
    if ((!m_pending.isEmpty() || !m_wroteAny || m_encoder) && !flush(true))
        return false;
    const bool done = m_file->commit();
    const QString problem = m_file->problem();
    m_file.reset();
    if (!done)
        return fail(cannotWrite(problem));
    return true;
}
