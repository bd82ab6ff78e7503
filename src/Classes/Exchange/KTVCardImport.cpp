#include "KTVCardImport.h"

#include "KTCMContactLimit.h"
#include "KTImportContactMaker.h"
#include "KTVCardConverter.h"
#include "KTVCardParser.h"

#include "ContactXMLItem.h"
#include "Platform/Store/ManagedObjectContext.h"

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

void importInto(KTCSVImportResult &result, vp::ManagedObjectContext *context, const QString &path,
                vp::Encoding encoding, const KTVCardImport::Options &options, vp::Encoding *used, QString *version)
{
    if (!context) {
        result.error = QStringLiteral("読み込み先の住所録がありません。");
        return;
    }
    const auto existing = context->countForFetchRequest(vp::FetchRequest(ContactXMLItem::entityName()));
    const qint64 n0 = existing.ok() ? qint64(*existing) : 0;
    const qint64 room = KTCMContactLimit::room(n0);

    // First pass: the cards are read and counted, then dropped.
    bool overLimit = false;
    qint64 counted = 0;
    QString firstVersion;
    KTVCardParser::Incremental counter([&](KTVCard &card) {
        if (++counted == 1)
            firstVersion = card.version;
        overLimit = counted > room;
        return !overLimit;
    });
    vp::Encoding chosen = encoding;
    QString message;
    if (!readPieces(path, encoding, [&](QStringView piece) { return counter.feed(piece); }, &chosen, &message,
                    options.pieceBytes)) {
        result.error = message;
        return;
    }
    if (!counter.stopped())
        counter.finish();
    if (overLimit) {
        result.error = KTCMContactLimit::refusal(QFileInfo(path).fileName(), n0);
        return;
    }
    if (counter.failed()) {
        result.error = counter.error().localizedDescription();
        return;
    }
    if (used)
        *used = chosen;
    if (version)
        *version = firstVersion;
    const qint64 total = counter.cardCount();

    // Second pass: each card becomes a contact as soon as it is read.
    KTImportContactMaker maker(context, n0, total, options.progress, result);
    KTVCardParser::Incremental reader([&](KTVCard &card) {
        ContactXMLItem *c = maker.make();
        if (!c)
            return false;
        KTVCardConverter::fillContact(c, card);
        return maker.made(c);
    });
    const bool read =
        readPieces(path, chosen, [&](QStringView piece) { return reader.feed(piece); }, nullptr, &message,
                   options.pieceBytes);
    if (read && !maker.stopped())
        reader.finish();
    if (!read && !maker.stopped())
        result.error = message; // the file changed between the passes
    else if (!maker.stopped() && reader.failed())
        result.error = reader.error().localizedDescription();
    else
        maker.finish();
}

} // namespace

KTCSVImportResult KTVCardImport::importFile(vp::ManagedObjectContext *context, const QString &path,
                                            vp::Encoding encoding, const Options &options, vp::Encoding *used,
                                            QString *version)
{
    KTCSVImportResult result;
    KTCMCSVFiles::refuseOutOfMemory(QFileInfo(path).fileName(), &result.error,
                                    [&] { importInto(result, context, path, encoding, options, used, version); });
    return result;
}
