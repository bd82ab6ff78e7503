/*
 * Runs a vCard file through two incremental parsers, one for each pass, both fed by readPieces.
 * The first pass settles the encoding, the version and the number of cards; the second moves each
 * card into a CardRecord for the sink, and fill() later reads it from there. Failures travel as
 * text in Read::error, while a stop asked for by the sink leaves that text empty. importFile
 * drives the same reader through KTImportReader::importInto.
 */
#include "KTVCardImport.h"

#include "KTCMContactLimit.h"
#include "KTVCardConverter.h"
#include "KTVCardParser.h"
#include "Platform/Foundation/ErrorTexts.h"

#include <QFileInfo>

namespace {

// The file's text piece by piece; lines are cut at CR as well, so that a
// file of lone CRs is still read a line at a time. A line takes up to two
// bytes a character (UTF-16).
bool readPieces(const QString &path, vp::Encoding encoding, const KTCMCSVFiles::TextPieceReceiver &receiver,
                vp::Encoding *used, QString *message, qint64 pieceBytes)
{
    return KTCMCSVFiles::readTextPieces(path, encoding, receiver, used, message, pieceBytes, '\r',
                                        2 * KTVCardParser::MaxPhysicalLineLength);
}

struct CardRecord : KTImportReader::Record {
    KTVCard card;
};

} // namespace

KTVCardImport::FileReader::FileReader(const QString &path, vp::Encoding encoding, qint64 pieceBytes)
    : m_path(path), m_encoding(encoding), m_pieceBytes(pieceBytes), m_used(encoding)
{
}

KTImportReader::Read KTVCardImport::FileReader::read(const Sink &sink)
{
    Read out;
    KTCMCSVFiles::refuseOutOfMemory(QFileInfo(m_path).fileName(), &out.error, [&] { readInto(sink, out); });
    return out;
}

void KTVCardImport::FileReader::readInto(const Sink &sink, Read &out)
{
    // First pass: the cards are read and counted, then dropped.
    bool overLimit = false;
    qint64 counted = 0;
    QString firstVersion;
    KTVCardParser::Incremental counter([&](KTVCard &card) {
        if (++counted == 1)
            firstVersion = card.version;
        // With room for 100 cards the 101st sets this and ends the pass, so the rest of the file
        // need not be parsed.
        overLimit = counted > sink.room;
        return !overLimit && !(sink.stop && sink.stop->load());
    });
    vp::Encoding chosen = m_encoding;
    QString message;
    if (!readPieces(m_path, m_encoding, [&](QStringView piece) { return counter.feed(piece); }, &chosen, &message,
                    m_pieceBytes)) {
        out.error = message;
        return;
    }
    // A stop ends the pass early, so it is answered before the count is used: nothing is reported
    // and no error is set.
    if (sink.stop && sink.stop->load())
        return;
    // Finishing may still complete a last card, so the limit and failure tests have to come after
    // it.
    if (!counter.stopped())
        counter.finish();
    if (overLimit) {
        out.error = KTCMContactLimit::refusal(QFileInfo(m_path).fileName(), sink.existing);
        return;
    }
    if (counter.failed()) {
        out.error = vp::presentableDescription(counter.error());
        return;
    }
    // Set only when the first pass ended well. Until then used() is the encoding asked for and
    // version() is empty.
    m_used = chosen;
    m_version = firstVersion;
    sink.counted(counter.cardCount());

    // Second pass: each card goes on as soon as it is read.
    bool stopped = false;
    KTVCardParser::Incremental reader([&](KTVCard &card) {
        auto record = std::make_unique<CardRecord>();
        record->card = std::move(card);
        RecordPtr handed = std::move(record);
        stopped = !sink.record(handed);
        return !stopped;
    });
    // Takes the encoding settled by the first pass, not the one asked for, so that both passes
    // read the file the same way.
    const bool read =
        readPieces(m_path, chosen, [&](QStringView piece) { return reader.feed(piece); }, nullptr, &message, m_pieceBytes);
    if (read && !stopped)
        reader.finish();
    // A stop by the sink is no error, whatever the read returned. An error set here can come after
    // records have already been handed over.
    if (!read && !stopped)
        out.error = message; // the file changed between the passes
    else if (!stopped && reader.failed())
        out.error = vp::presentableDescription(reader.error());
}

void KTVCardImport::FileReader::fill(ContactXMLItem *contact, Record &record)
{
    // The cast holds only for records that this class's own read() made.
    KTVCardConverter::fillContact(contact, static_cast<CardRecord &>(record).card);
}

std::unique_ptr<KTImportReader> KTVCardImport::fileReader(const QString &path, vp::Encoding encoding)
{
    return std::make_unique<FileReader>(path, encoding);
}

KTCSVImportResult KTVCardImport::importFile(vp::ManagedObjectContext *context, const QString &path,
                                            vp::Encoding encoding, const Options &options, vp::Encoding *used,
                                            QString *version)
{
    FileReader reader(path, encoding, options.pieceBytes);
    KTCSVImportResult result = KTImportReader::importInto(context, reader, options.progress, QFileInfo(path).fileName());
    // After an error *used and *version keep the caller's values.
    if (result.error.isEmpty()) {
        if (used)
            *used = reader.used();
        if (version)
            *version = reader.version();
    }
    return result;
}
