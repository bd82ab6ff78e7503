// Delimited text: any input gives records or a clear error; records written
// back with quoting split again into the same records.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    for (QChar delimiter : {QChar(u','), QChar(u'\t')}) {
        const KTCSVSplitResult first = KTCSVSplitter::split(text, delimiter);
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
