// The attribute count of each start tag, found in one pass.
#include "Platform/Foundation/XmlPreScan.h"

#include <QStringDecoder>

#include <type_traits>

namespace vp::xml {

namespace {

// Whether the n characters are the start of the marker (complete: all of it).
bool startOf(const char16_t *opening, int n, const char *marker, bool complete = false)
{
    int k = 0;
    for (; k < n; ++k)
        if (!marker[k] || opening[k] != char16_t(marker[k]))
            return false;
    return !complete || !marker[k];
}

} // namespace

// One character of the markup. Comments, CDATA sections and processing
// instructions run to their ends; a declaration ("<!DOCTYPE ...") or a tag
// steps over quoted values (and a declaration over its [internal subset]),
// and each '=' outside quotes in a tag counts one attribute.
void AttributeScan::step(char16_t c)
{
    switch (m_mode) {
    case Mode::Text:
        if (c == u'<') {
            m_mode = Mode::Opening;
            m_openingLength = 0;
        }
        return;
    case Mode::Opening: {
        m_opening[m_openingLength++] = c;
        const int n = m_openingLength;
        if (startOf(m_opening, n, "!--", true)) {
            m_mode = Mode::Comment;
        } else if (startOf(m_opening, n, "![CDATA[", true)) {
            m_mode = Mode::CData;
        } else if (startOf(m_opening, n, "?", true)) {
            m_mode = Mode::Instruction;
        } else if (!startOf(m_opening, n, "!--") && !startOf(m_opening, n, "![CDATA[")) {
            // A tag or declaration: what was held back is read as part of it.
            m_mode = m_opening[0] == u'!' ? Mode::Declaration : Mode::Tag;
            m_quote = 0;
            m_brackets = m_attributes = 0;
            const char16_t held[8] = {m_opening[0], m_opening[1], m_opening[2], m_opening[3],
                                      m_opening[4], m_opening[5], m_opening[6], m_opening[7]};
            for (int k = 0; k < n; ++k)
                step(held[k]);
            return;
        } else {
            return;
        }
        m_last[0] = m_last[1] = 0;
        return;
    }
    case Mode::Comment:
    case Mode::CData:
    case Mode::Instruction: {
        const bool end = c == u'>' && (m_mode == Mode::Comment       ? m_last[0] == u'-' && m_last[1] == u'-'
                                       : m_mode == Mode::CData       ? m_last[0] == u']' && m_last[1] == u']'
                                                                     : m_last[1] == u'?');
        m_last[0] = m_last[1];
        m_last[1] = c;
        if (end)
            m_mode = Mode::Text;
        return;
    }
    case Mode::Tag:
    case Mode::Declaration:
        if (m_quote) {
            if (c == m_quote)
                m_quote = 0;
        } else if (c == u'"' || c == u'\'') {
            m_quote = c;
        } else if (m_mode == Mode::Declaration && (c == u'[' || c == u']')) {
            m_brackets += c == u'[' ? 1 : -1;
        } else if (m_mode == Mode::Tag && c == u'=' && ++m_attributes > m_max) {
            m_tooMany = true;
        } else if (c == u'>' && m_brackets <= 0) {
            m_mode = Mode::Text;
        }
        return;
    }
}

template <typename Char>
bool AttributeScan::scan(const Char *s, qsizetype n)
{
    const auto grow = [this](qsizetype by) {
        m_length += by;
        if (m_maxLength >= 0 && m_length > m_maxLength)
            m_tooLong = true;
    };
    for (qsizetype i = 0; i < n && !m_tooMany && !m_tooLong; ++i) {
        // Plain text up to the next '<' is stepped over at once.
        if (m_mode == Mode::Text) {
            const qsizetype from = i;
            while (i < n && s[i] != Char('<')) {
                if (s[i] == Char('\n'))
                    ++m_lineEnds;
                ++i;
            }
            grow(i - from);
            if (i == n || m_tooLong)
                break;
        }
        const Mode before = m_mode;
        const char16_t c = char16_t(std::make_unsigned_t<Char>(s[i]));
        step(c);
        if (before == Mode::Text) { // markup starts
            m_length = 0;
            m_pieceLine = m_lineEnds + 1;
        }
        if (c == u'\n')
            ++m_lineEnds;
        grow(1);
        if (m_mode == Mode::Text && before != Mode::Text) { // and ends: text follows
            m_length = 0;
            m_pieceLine = m_lineEnds + 1;
        }
    }
    return m_tooMany || m_tooLong;
}

bool AttributeScan::feed(QStringView text)
{
    return scan(text.utf16(), text.size());
}

bool AttributeScan::feed(QByteArrayView bytes)
{
    return scan(bytes.data(), bytes.size());
}

bool tooManyAttributes(QStringView text, int maxAttributes)
{
    return AttributeScan(maxAttributes).feed(text);
}

bool tooManyAttributes(const QByteArray &data, int maxAttributes)
{
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        auto decode = QStringDecoder(data.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QString text = decode(data);
        return tooManyAttributes(QStringView(text), maxAttributes);
    }
    return AttributeScan(maxAttributes).feed(QByteArrayView(data));
}

QString tooManyAttributesReason(int maxAttributes)
{
    return QStringLiteral("an element of the XML text has more than %1 attributes").arg(maxAttributes);
}

} // namespace vp::xml
