// Delimited text: any input gives records or a clear error; records written
// back with quoting split again into the same records; the text fed in
// pieces (cut where the input says) splits as the whole text does.
#include "FuzzSupport.h"

#include "Classes/Exchange/KTCSVSplitter.h"

namespace {

QString written(const QList<QStringList> &records, QChar delimiter)
{
    QString out;
    for (const QStringList &record : records) {
        QStringList fields;
        for (QString f : record)
            fields << u'"' + f.replace(u"\""_qs, u"\"\""_qs) + u'"';
        out += fields.join(delimiter) + u"\r\n"_qs;
    }
    return out;
}

// The text fed piece by piece, the pieces as long as the input's first bytes say.
KTCSVSplitResult splitInPieces(const QString &text, QChar delimiter, const uint8_t *data, size_t size)
{
    KTCSVSplitResult out;
    KTCSVSplitter::Incremental splitter(delimiter, [&out](QStringList &record) {
        out.records << record;
        return true;
    });
    qsizetype at = 0;
    for (size_t i = 0; at < text.size(); ++i) {
        const qsizetype length = 1 + (size > 0 ? data[i % size] % 7 : 0);
        if (!splitter.feed(QStringView(text).mid(at, length)))
            break;
        at += length;
    }
    if (!splitter.stopped())
        splitter.finish();
    out.unterminatedRecord = splitter.unterminatedRecord();
    out.error = splitter.error();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    for (QChar delimiter : {QChar(u','), QChar(u'\t')}) {
        const KTCSVSplitResult first = KTCSVSplitter::split(text, delimiter);
        const KTCSVSplitResult pieces = splitInPieces(text, delimiter, data, size);
        if (pieces.records != first.records || pieces.unterminatedRecord != first.unterminatedRecord ||
            pieces.error != first.error)
            fuzz::failed(QStringLiteral("the text split in pieces differs from the whole"));
        for (const QStringList &record : first.records)
            if (record.size() > KTCSVSplitter::MaxColumns)
                fuzz::failed(QStringLiteral("a record has more columns than allowed"));
        if (!first.error.isEmpty())
            continue;
        const KTCSVSplitResult again = KTCSVSplitter::split(written(first.records, delimiter), delimiter);
        if (again.records != first.records || again.unterminatedRecord != 0)
            fuzz::failed(QStringLiteral("written records do not split back the same"));
    }
    return 0;
}
