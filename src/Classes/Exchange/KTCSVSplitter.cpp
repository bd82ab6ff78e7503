/*
 * A state machine reads delimited text one character at a time and hands each finished record to a
 * receiver. Its whole state lives in members, so text may be fed in pieces cut anywhere, even
 * between a CR and its LF or between two doubled quotes. After the last piece finish() must be
 * called, or a final record without a line break is lost. A limit exceeded or a receiver answering
 * false stops the splitter for good.
 */
#include "KTCSVSplitter.h"

namespace KTCSVSplitter {

// When a limit stops the split, the records completed before it stay in the result beside the
// error.
KTCSVSplitResult split(const QString &text, QChar delimiter, qsizetype maxColumns)
{
    KTCSVSplitResult result;
    Incremental splitter(
        delimiter,
        [&result](QStringList &record) {
            result.records << std::move(record);
            return true;
        },
        maxColumns);
    if (splitter.feed(text))
        splitter.finish();
    result.unterminatedRecord = splitter.unterminatedRecord();
    result.error = splitter.error();
    return result;
}

Incremental::Incremental(QChar delimiter, Receiver receiver, qsizetype maxColumns, qsizetype maxValueLength)
    : m_delimiter(delimiter), m_receiver(std::move(receiver)), m_maxColumns(maxColumns),
      m_maxValueLength(maxValueLength)
{
}

bool Incremental::stop(const QString &error)
{
    m_error = error;
    m_stopped = true;
    return false;
}

// The check follows the append, so with a limit of 3 the fourth field stops the split, and its
// record never reaches the receiver.
bool Incremental::endField()
{
    m_record << m_field;
    m_field.clear();
    if (m_record.size() > m_maxColumns)
        return stop(QStringLiteral("%1 行目の列が多すぎます（%2 列まで読み込めます）。").arg(m_records + 1).arg(m_maxColumns));
    return true;
}

// One more character of the field, unless the field is already as long as
// a value may be: then the split stops, naming the line the field starts on.
bool Incremental::add(QChar c)
{
    if (m_field.size() >= m_maxValueLength)
        return stop(QStringLiteral("%1 行目から始まる値が長すぎます（%2 文字まで読み込めます）。")
                        .arg(m_fieldLine)
                        .arg(m_maxValueLength));
    m_field += c;
    return true;
}

bool Incremental::endRecord()
{
    if (!endField())
        return false;
    ++m_records;
    m_fieldStarted = false;
    // The receiver may move the record away; the clear() below makes it empty again either way. A
    // stop asked for here sets no error.
    const bool go = m_receiver(m_record);
    m_record.clear();
    if (!go)
        m_stopped = true;
    return go;
}

bool Incremental::feed(QStringView text)
{
    if (m_stopped)
        return false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // Taken before counting, so a line break belongs to the line it ends. CR LF counts once,
        // inside quotes too, where both characters are kept in the value.
        const qsizetype line = m_lineEnds + 1;
        if (c == u'\r' || (c == u'\n' && !m_lineAfterCR))
            ++m_lineEnds;
        m_lineAfterCR = c == u'\r';
        if (m_afterCR) {
            m_afterCR = false;
            if (c == u'\n')
                continue;
        }
        // Whether a quote closes the field shows only at the next character: in "b""c" the second
        // of the middle pair adds one quote, giving b"c.
        if (m_quoteInQuotes) {
            m_quoteInQuotes = false;
            if (c == u'"') {
                if (!add(u'"'))
                    return false;
                continue;
            }
            m_inQuotes = false; // the quote closed the field; c is read outside it
        }
        if (m_inQuotes) {
            if (c == u'"')
                m_quoteInQuotes = true;
            else if (!add(c))
                return false;
            continue;
        }
        if (c == u'"' && m_field.isEmpty()) {
            m_inQuotes = true;
            m_fieldStarted = true;
            m_quoteOpenedInRecord = m_records + 1;
            m_fieldLine = line;
        } else if (c == m_delimiter) {
            m_fieldStarted = true;
            if (!endField())
                return false;
        } else if (c == u'\r' || c == u'\n') {
            m_afterCR = c == u'\r';
            if (!m_fieldStarted && m_record.isEmpty())
                continue; // a blank line is no record
            if (!endRecord())
                return false;
        } else {
            // A quote inside an unenclosed field is kept as it stands.
            if (m_field.isEmpty())
                m_fieldLine = line;
            if (!add(c))
                return false;
            m_fieldStarted = true;
        }
    }
    return true;
}

bool Incremental::finish()
{
    if (m_stopped)
        return false;
    if (m_quoteInQuotes) {
        m_quoteInQuotes = false;
        m_inQuotes = false;
    }
    if (m_inQuotes)
        m_unterminated = m_quoteOpenedInRecord;
    // Text ending in "a," still yields two fields, the second empty, while a line break at the
    // very end adds no record. A field whose quote never closed is delivered as well.
    if (m_fieldStarted || !m_field.isEmpty() || !m_record.isEmpty())
        return endRecord();
    return true;
}

} // namespace KTCSVSplitter
