// Splits comma- or tab-separated text into records of fields, the
// common form of spreadsheets: fields may be enclosed in double quotes, a
// doubled quote inside such a field stands for one quote, and an enclosed
// field may hold delimiters and line breaks. Records end at LF, CR LF or a
// lone CR. The text may come whole or in pieces cut anywhere: a large file
// is split as it is read, one record at a time.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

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
// The longest value (UTF-16 units) a field may have: far more than any item
// of a contact keeps (250 characters at most), so a longer one is a damaged
// or hostile file, and the split stops there instead of holding it.
inline constexpr qsizetype MaxValueLength = 16 * 1024;
// The most bytes one line of a file may take in an encoding read line by
// line: a whole record of the widest values, each character as six bytes
// (an escaped character of non-lossy ASCII; doubled quotes take two). A
// longer line cannot be split, so a reader refuses it before holding more.
inline constexpr qint64 MaxLineBytes = MaxColumns * (MaxValueLength * 6 + 3);

KTCSVSplitResult split(const QString &text, QChar delimiter, qsizetype maxColumns = MaxColumns);

// The same split over text given piece by piece. Each record is handed to
// the receiver as soon as it ends; a receiver answering false stops the
// split (stopped() is then true).
class Incremental {
public:
    using Receiver = std::function<bool(QStringList &record)>;
    Incremental(QChar delimiter, Receiver receiver, qsizetype maxColumns = MaxColumns,
                qsizetype maxValueLength = MaxValueLength);

    // False once the split stopped, by the receiver or by a fault (error()).
    bool feed(QStringView text);
    // The end of the text: the last record, when it has no line end.
    bool finish();

    qsizetype recordCount() const { return m_records; }
    qsizetype unterminatedRecord() const { return m_unterminated; }
    const QString &error() const { return m_error; }
    bool stopped() const { return m_stopped; }

private:
    bool endField();
    bool endRecord();
    bool add(QChar c);
    bool stop(const QString &error);

    QChar m_delimiter;
    Receiver m_receiver;
    qsizetype m_maxColumns;
    qsizetype m_maxValueLength;
    QStringList m_record;
    QString m_field;
    bool m_inQuotes = false;
    bool m_quoteInQuotes = false; // a quote inside quotes: the next character says which
    bool m_afterCR = false;       // a line feed right after a CR belongs to it
    bool m_fieldStarted = false;  // the record has content, so a line end closes it
    bool m_stopped = false;
    qsizetype m_quoteOpenedInRecord = 0;
    qsizetype m_unterminated = 0;
    qsizetype m_records = 0;
    // Line ends seen (LF, CR LF or a lone CR, inside quotes too), and the
    // line the field being read starts on, for the messages.
    qsizetype m_lineEnds = 0;
    bool m_lineAfterCR = false;
    qsizetype m_fieldLine = 1;
    QString m_error;
};

} // namespace KTCSVSplitter
