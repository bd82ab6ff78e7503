// Splits comma- or tab-separated text into records of fields, the
// common form of spreadsheets: fields may be enclosed in double quotes, a
// doubled quote inside such a field stands for one quote, and an enclosed
// field may hold delimiters and line breaks. Records end at LF, CR LF or a
// lone CR.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct KTCSVSplitResult {
    QList<QStringList> records;
    // A quote that is never closed: its field runs to the end of the text and
    // is kept; this is the 1-based record that holds it (0 when all closed).
    qsizetype unterminatedRecord = 0;
    // Set when the text cannot be read as records (too many columns); the
    // records read before the fault are kept.
    QString error;
};

namespace KTCSVSplitter {

// The most columns a record may have; longer records stop the split.
inline constexpr qsizetype MaxColumns = 64;

KTCSVSplitResult split(const QString &text, QChar delimiter, qsizetype maxColumns = MaxColumns);

} // namespace KTCSVSplitter
