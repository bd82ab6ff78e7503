#include "KTCSVSplitter.h"

KTCSVSplitResult KTCSVSplitter::split(const QString &text, QChar delimiter, qsizetype maxColumns)
{
    KTCSVSplitResult result;
    QStringList record;
    QString field;
    bool inQuotes = false;
    bool fieldStarted = false; // the record has content, so a line end closes it
    qsizetype quoteOpenedInRecord = 0;
    const qsizetype n = text.size();

    auto endField = [&]() -> bool {
        record << field;
        field.clear();
        if (record.size() > maxColumns) {
            result.error = QStringLiteral("%1 行目の列が多すぎます（%2 列まで読み込めます）。")
                               .arg(result.records.size() + 1)
                               .arg(maxColumns);
            return false;
        }
        return true;
    };
    auto endRecord = [&]() -> bool {
        if (!endField())
            return false;
        result.records << record;
        record.clear();
        fieldStarted = false;
        return true;
    };

    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"' && field.isEmpty()) {
            inQuotes = true;
            fieldStarted = true;
            quoteOpenedInRecord = result.records.size() + 1;
        } else if (c == delimiter) {
            fieldStarted = true;
            if (!endField())
                return result;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            if (!fieldStarted && record.isEmpty())
                continue; // a blank line is no record
            if (!endRecord())
                return result;
        } else {
            // A quote inside an unenclosed field is kept as it stands.
            field += c;
            fieldStarted = true;
        }
    }
    if (inQuotes)
        result.unterminatedRecord = quoteOpenedInRecord;
    if (fieldStarted || !field.isEmpty() || !record.isEmpty())
        endRecord();
    return result;
}
