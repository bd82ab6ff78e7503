// A linear pass over XML text before a reader takes it. Qt's stream reader
// checks each attribute name of an element against all the others, so one
// element with a hundred thousand attributes (a 1 MB file) costs a minute
// of CPU before any reader of ours sees it. Every XML reader of outside data
// calls tooManyAttributes first and refuses the text when it is true.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vp::xml {

// More attributes than any element of the program's XML formats (label
// layouts, address files, property lists, service messages, server answers)
// carries, which take a handful at most.
inline constexpr int MaxAttributesPerElement = 64;

// True when some start tag of the text has more than maxAttributes
// attributes. Comments, CDATA sections, processing instructions and
// declarations are stepped over, quoted values may hold any character; the
// pass looks at each character once and makes no copies. Bytes are taken as
// UTF-8 unless they start with a UTF-16 byte-order mark.
bool tooManyAttributes(QStringView text, int maxAttributes = MaxAttributesPerElement);
bool tooManyAttributes(const QByteArray &data, int maxAttributes = MaxAttributesPerElement);

// The same pass over text given in pieces cut anywhere, for readers that
// never hold a document whole: feed each piece before the reader gets it.
class AttributeScan {
public:
    // maxLength, when not negative, bounds each piece of the text: a run of
    // text between markup, or one tag, comment, section or declaration.
    explicit AttributeScan(int maxAttributes = MaxAttributesPerElement, qsizetype maxLength = -1)
        : m_max(maxAttributes), m_maxLength(maxLength)
    {
    }
    // True once some start tag seen so far has more than maxAttributes
    // attributes, or some piece is longer than maxLength.
    bool feed(QStringView text);
    bool feed(QByteArrayView bytes); // UTF-8 or any encoding that keeps ASCII as it is
    bool tooMany() const { return m_tooMany; }
    bool tooLong() const { return m_tooLong; }
    // The line (from 1) the piece read last starts on: the long one once tooLong.
    qsizetype pieceLine() const { return m_pieceLine; }

private:
    template <typename Char>
    bool scan(const Char *s, qsizetype n);
    void step(char16_t c);

    enum class Mode { Text, Opening, Tag, Declaration, Comment, CData, Instruction };
    int m_max;
    Mode m_mode = Mode::Text;
    // The characters after '<' until the kind of markup is known ("![CDATA[" at most).
    char16_t m_opening[8] = {};
    int m_openingLength = 0;
    char16_t m_quote = 0;
    char16_t m_last[2] = {0, 0}; // the two characters before, for the ends of comments and sections
    int m_brackets = 0;
    int m_attributes = 0;
    bool m_tooMany = false;
    qsizetype m_maxLength;
    qsizetype m_length = 0; // of the piece being read
    qsizetype m_lineEnds = 0;
    qsizetype m_pieceLine = 1;
    bool m_tooLong = false;
};

// The reason a reader gives for such a text (English, for logs and error details).
QString tooManyAttributesReason(int maxAttributes = MaxAttributesPerElement);

} // namespace vp::xml
