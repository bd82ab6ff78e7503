// Reading and amending the PDFs that Qt's PDF engine writes.
#include "PdfObjects.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <cstring>

#include <zlib.h>

namespace vp::pdf {
namespace {

// PDF's limit on the number of indirect objects: object numbers beyond it
// are not read (they would size the table of offsets).
constexpr qint64 MaxObjects = 8388607;

// PDF's own white space, which includes the null character and does not depend on the locale.
bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips white space and reads up to 19 digits, leaving p after the last one taken. Answers -1 when
// there is no digit or the value does not fit a qint64, so a missing number differs from 0. A sign
// is not read: "-5" gives -1.
qint64 numberAt(QByteArrayView pdf, qsizetype &p)
{
    while (p < pdf.size() && isSpace(pdf[p]))
        ++p;
    const qsizetype from = p;
    while (p < pdf.size() && p - from < 19 && isDigit(pdf[p]))
        ++p;
    bool ok = false;
    const qint64 n = pdf.sliced(from, p - from).toLongLong(&ok);
    return ok ? n : -1;
}

bool isDelimiter(char c)
{
    return isSpace(c) || c == '/' || c == '<' || c == '>' || c == '[' || c == ']' || c == '(' || c == ')' ||
           c == '{' || c == '}' || c == '%';
}

// The position just past the bracket that closes the one at from, or -1 when it stays open. In "[1
// [2] 3]" the depth runs 1, 2, 1, 0 and the answer is 9.
qsizetype closing(QByteArrayView text, qsizetype from, char open, char close)
{
    int depth = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == open)
            ++depth;
        else if (text[i] == close && --depth == 0)
            return i + 1;
    }
    return -1;
}

// Where needle first occurs in text at or after from; -1 when it does not.
// A plain search: Qt's own sets up a table for each search of a long text,
// and most searches here end within a few hundred bytes.
qsizetype find(QByteArrayView text, std::string_view needle, qsizetype from = 0)
{
    const std::string_view all(text.data(), size_t(text.size()));
    const size_t at = all.find(needle, size_t(std::max<qsizetype>(from, 0)));
    return at == std::string_view::npos ? -1 : qsizetype(at);
}

// Appends n in decimal without a string of its own (thousands a run).
void appendNumber(QByteArray &out, qint64 n)
{
    // Room for any qint64: 19 digits and a sign. to_chars() writes no terminator, hence the
    // explicit length below.
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, r.ptr - digits);
}

} // namespace

// Answers the position just past the ">>" that matches the "<<" at from, or -1 when the text ends
// first. The single brackets of a hex string such as <41> do not change the depth.
qsizetype dictionaryEnd(QByteArrayView text, qsizetype from)
{
    int depth = 0;
    for (qsizetype i = from; i + 1 < text.size(); ++i) {
        if (text[i] == '<' && text[i + 1] == '<') {
            ++depth;
            // Steps over the second character of the pair, so that ">>>>" counts as two closings
            // and not three.
            ++i;
        } else if (text[i] == '>' && text[i + 1] == '>') {
            if (--depth == 0)
                return i + 2;
            ++i;
        }
    }
    return -1;
}

// Answers where the value lies, not a copy, so that callers can replace it in place. The search
// goes by text and not by nesting: the first whole match of key counts, also inside an inner
// dictionary. The span is empty when the key is missing, nothing follows it, or its bracket is
// never closed.
Span valueOf(QByteArrayView text, QByteArrayView key, qsizetype from)
{
    const std::string_view name(key.data(), size_t(key.size()));
    for (qsizetype at = find(text, name, from); at >= 0; at = find(text, name, at + 1)) {
        qsizetype p = at + key.size();
        if (p < text.size() && !isDelimiter(text[p]))
            continue; // a longer name ("/FontFile2" for "/Font")
        while (p < text.size() && isSpace(text[p]))
            ++p;
        if (p >= text.size())
            return {};
        const char c = text[p];
        qsizetype end = -1;
        if (c == '<' && p + 1 < text.size() && text[p + 1] == '<') {
            end = dictionaryEnd(text, p);
        } else if (c == '[') {
            end = closing(text, p, '[', ']');
        } else if (c == '/') {
            end = p + 1;
            while (end < text.size() && !isDelimiter(text[end]))
                ++end;
        } else {
            // A number, or a reference "n g R".
            end = p;
            while (end < text.size() && !isDelimiter(text[end]))
                ++end;
            // Looks ahead for a generation and an "R" without giving up the plain number. In "12 0
            // R" the end moves from 2 to 6; in "12 /Next" no digits follow, and it stays at 2.
            qsizetype q = end;
            while (q < text.size() && isSpace(text[q]))
                ++q;
            qsizetype g = q;
            while (g < text.size() && isDigit(text[g]))
                ++g;
            qsizetype r = g;
            while (r < text.size() && isSpace(text[r]))
                ++r;
            if (g > q && r < text.size() && text[r] == 'R')
                end = r + 1;
        }
        if (end < 0)
            return {};
        return {p, end};
    }
    return {};
}

// The view points into text, so it holds only while text lives unchanged; use textOf() before
// editing.
QByteArrayView viewOf(QByteArrayView text, Span s)
{
    return s.isEmpty() ? QByteArrayView() : text.sliced(s.from, s.to - s.from);
}

QByteArray textOf(QByteArrayView text, Span s)
{
    return viewOf(text, s).toByteArray();
}

namespace {

// The words of text, split at white space and brackets; a reference is
// two words and an "R", each number taken once. Each reference's number
// goes to found, until it returns false.
template <typename Found>
void scanRefs(QByteArrayView text, Found found)
{
    // The last two words not yet taken into a reference.
    QByteArrayView words[2];
    // How many of the two words are filled. Once both are, a further word either closes the
    // reference or pushes the older one out: in "/Kids [5 0 R]" the "0" drops "/Kids", and "R"
    // then finds 5 in front.
    int pending = 0;
    const auto separates = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '[' || c == ']';
    };
    for (qsizetype i = 0; i < text.size();) {
        if (separates(text[i])) {
            ++i;
            continue;
        }
        const qsizetype from = i;
        while (i < text.size() && !separates(text[i]))
            ++i;
        const QByteArrayView word = text.sliced(from, i - from);
        if (pending == 2 && word == "R") {
            bool ok = false;
            const int n = words[0].toInt(&ok);
            if (ok && !found(n))
                return;
            pending = 0;
        } else if (pending == 2) {
            words[0] = words[1];
            words[1] = word;
        } else {
            words[pending++] = word;
        }
    }
}

} // namespace

// Object numbers in the order of the text, with duplicates kept.
QList<int> refsIn(QByteArrayView text)
{
    QList<int> out;
    scanRefs(text, [&out](int n) {
        out.append(n);
        return true;
    });
    return out;
}

// Answers -1 unless the text holds exactly one reference.
int refNumber(QByteArrayView reference)
{
    // The common form "n g R" read at once, anything else word by word.
    qsizetype p = 0;
    const auto digits = [&] {
        const qsizetype from = p;
        while (p < reference.size() && isDigit(reference[p]))
            ++p;
        return p - from;
    };
    const auto spaces = [&] {
        const qsizetype from = p;
        // The null character is left out because scanRefs() does not split at it; both ways of
        // reading then agree.
        while (p < reference.size() && isSpace(reference[p]) && reference[p] != '\0')
            ++p;
        return p - from;
    };
    spaces();
    const qsizetype numberFrom = p;
    const qsizetype numberDigits = digits();
    // Nine digits fit an int without overflow; longer numbers are left to the slower way, whose
    // toInt() checks them. Each call moves p on, so the order of these tests is the order of the
    // parts.
    if (numberDigits > 0 && numberDigits < 10 && spaces() > 0 && digits() > 0) {
        spaces();
        if (p < reference.size() && reference[p] == 'R') {
            ++p;
            spaces();
            if (p == reference.size())
                return reference.sliced(numberFrom, numberDigits).toInt();
        }
    }
    const QList<int> refs = refsIn(reference);
    return refs.size() == 1 ? refs.first() : -1;
}

// Tells a reference from a value given in place: the latter answers -1, as does a missing key.
// addPageResources() chooses its way by this.
int refAfter(QByteArrayView body, QByteArrayView key)
{
    const QByteArrayView v = viewOf(body, valueOf(body, key));
    return v.endsWith('R') ? refNumber(v) : -1;
}

namespace {

// An entry's offset: ten digits, read in place.
qint64 entryOffset(const char *line)
{
    qint64 n = 0;
    for (int i = 0; i < 10; ++i) {
        // Anything but ten plain digits is left to toLongLong(), which accepts white space around
        // the number and gives 0 when it cannot read one.
        if (!isDigit(line[i]))
            return QByteArrayView(line, 10).toLongLong();
        n = n * 10 + (line[i] - '0');
    }
    return n;
}

// A source read forward a block at a time, for the cross-reference
// sections (twenty bytes an object: megabytes for a long run).
class Reader {
public:
    Reader(const Source &pdf, qint64 at) : m_pdf(pdf), m_at(at) {}
    // At least n bytes from the position (fewer at the end).
    QByteArrayView peek(qsizetype n)
    {
        // Reads only when too little is left. The unread rest moves to the front and the block is
        // filled up to 64 KB, or to n if that is more: with 100 bytes left and n = 1000, 65436 are
        // read. m_at moves on by what was used, so position() stays the same. Views from an
        // earlier peek() end here.
        if (m_block.size() - m_used < n) {
            const qsizetype kept = m_block.size() - m_used;
            m_block = m_block.mid(m_used) + m_pdf.read(m_at + m_block.size(), std::max<qint64>(n, 1 << 16) - kept);
            m_at += m_used;
            m_used = 0;
        }
        return QByteArrayView(m_block).sliced(m_used, std::min<qsizetype>(n, m_block.size() - m_used));
    }
    // Moves within the block without reading, so n may be at most the size of what the last peek()
    // gave.
    void skip(qsizetype n) { m_used += n; }
    void skipSpaces()
    {
        for (QByteArrayView v = peek(64); !v.isEmpty(); v = peek(64)) {
            qsizetype i = 0;
            while (i < v.size() && isSpace(v[i]))
                ++i;
            skip(i);
            if (i < v.size())
                return;
        }
    }
    // Answers -1 when no digit follows, having passed only the white space.
    qint64 number()
    {
        skipSpaces();
        qsizetype p = 0;
        const QByteArrayView v = peek(32);
        const qint64 n = numberAt(v, p);
        skip(p);
        return n;
    }
    qint64 position() const { return m_at + m_used; }

private:
    const Source &m_pdf;
    qint64 m_at;         // where the block starts
    QByteArray m_block;
    qsizetype m_used = 0; // of the block
};

// One cross-reference section at start: its entries that no newer section
// gave (the newest version wins), and its trailer's text.
bool readSection(const Source &pdf, qint64 start, Xref &x, QByteArray &trailer)
{
    // A cross-reference stream begins with an object number instead of this keyword and is refused
    // here.
    if (start <= 0 || start >= pdf.size() || pdf.read(start, 4) != "xref")
        return false;
    Reader in(pdf, start + 4);
    for (int guard = 0; guard < 10000000; ++guard) {
        in.skipSpaces();
        const QByteArrayView next = in.peek(7);
        if (next.isEmpty())
            return false;
        if (next.startsWith("trailer"))
            break;
        const qint64 first = in.number(), count = in.number();
        // These limits are tested before the table is sized. A section with first 8388600 and
        // count 8 ends at 8388608, which is MaxObjects + 1 and just passes.
        if (first < 0 || count < 0 || count > 10000000 || first + count > MaxObjects + 1)
            return false;
        in.skipSpaces();
        // At twenty bytes an entry the subsection must fit in the file before the table grows for
        // it, so a false count cannot claim memory.
        if (in.position() + count * 20 > pdf.size())
            return false;
        // -1 marks a number for which no entry has been seen.
        if (x.offsets.size() < first + count)
            x.offsets.resize(first + count, -1);
        for (qint64 i = 0; i < count;) {
            // Takes 4096 entries a round, 81920 bytes, so that a large section is not held whole.
            const qint64 n = std::min<qint64>(count - i, 4096);
            const QByteArrayView lines = in.peek(n * 20);
            if (lines.size() < n * 20)
                return false;
            for (qint64 k = 0; k < n; ++k, ++i) {
                const char *line = lines.data() + k * 20;
                qint64 &offset = x.offsets[first + i];
                // Ten digits, a space, five digits and a space put the type letter at index 17,
                // "n" for an object in use. Newer sections are read first, so an offset already
                // set is kept.
                if (line[17] == 'n' && offset < 0)
                    offset = entryOffset(line);
            }
            in.skip(n * 20);
        }
    }
    const qint64 from = in.position();
    // Cut before "startxref", so that the text holds the trailer's dictionary and not the offset
    // after it.
    const QByteArray text = pdf.read(from, 4096);
    const qsizetype end = text.indexOf("startxref");
    trailer = end < 0 ? text : text.left(end);
    return true;
}

// The object at number from "obj" to before "endobj" or "stream", read a
// piece at a time from its start; where it starts in *objAt.
QByteArray objectText(const Source &pdf, const Xref &x, int number, qint64 *objAt = nullptr)
{
    const qint64 at = x.offsetOf(number);
    if (at < 0 || at >= pdf.size())
        return {};
    QByteArray text = pdf.read(at, 1024);
    // The keyword has to come near the start, after the object's number and generation; an offset
    // that points elsewhere usually fails here.
    const qsizetype obj = find(QByteArrayView(text).first(std::min<qsizetype>(text.size(), 35)), "obj");
    if (obj < 0)
        return {};
    for (qint64 searched = obj + 3;;) {
        // A keyword may straddle the pieces: the search goes back over its length.
        const qsizetype from = std::max<qsizetype>(obj + 3, searched - 6);
        const qsizetype end = find(text, "endobj", from), stream = find(text, "stream", from);
        // The earlier keyword ends the text. A -1 means not found and must not win the minimum,
        // hence the two tests before it.
        const qsizetype stop = end < 0 ? stream : stream < 0 ? end : std::min(end, stream);
        if (stop >= 0) {
            if (objAt)
                *objAt = at + obj;
            return text.sliced(obj + 3, stop - obj - 3);
        }
        searched = text.size();
        // Reads as much again as is already there, so the text grows 1024, 2048, 4096 and so on,
        // and a long object takes few reads. The end of the file, or a text beyond 64 MB without a
        // keyword, gives an empty result.
        const QByteArray more = pdf.read(at + text.size(), std::max<qint64>(text.size(), 1024));
        if (more.isEmpty() || text.size() > (64 << 20))
            return {};
        text += more;
    }
}

} // namespace

// A range that runs over the end is cut short, and one that starts outside gives nothing, so
// callers must look at the size of what they get.
QByteArray BytesSource::read(qint64 at, qint64 n) const
{
    if (at < 0 || at >= m_pdf.size() || n <= 0)
        return {};
    return m_pdf.mid(at, std::min<qint64>(n, m_pdf.size() - at));
}

FileSource::FileSource(const QString &path) : m_file(path)
{
    // The size is taken once. Reads stay within it even while amendFile() makes the same file
    // longer through another handle.
    if (m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        m_size = m_file.size();
}

QByteArray FileSource::read(qint64 at, qint64 n) const
{
    if (at < 0 || at >= m_size || n <= 0 || !m_file.seek(at))
        return {};
    return m_file.read(std::min<qint64>(n, m_size - at));
}

// Starts from the last "startxref" in the final 1024 bytes and follows /Prev back through the
// earlier updates. Size, root and info are taken from the newest trailer, before the loop reuses
// the variable for older ones.
bool readXref(const Source &pdf, Xref &x)
{
    const qint64 tailFrom = std::max<qint64>(0, pdf.size() - 1024);
    const QByteArray tail = pdf.read(tailFrom, 1024);
    const qsizetype sx = tail.lastIndexOf("startxref");
    if (sx < 0)
        return false;
    qsizetype p = sx + 9;
    x.start = numberAt(tail, p);
    QByteArray trailer;
    if (!readSection(pdf, x.start, x, trailer))
        return false;
    x.size = viewOf(trailer, valueOf(trailer, "/Size")).toInt();
    x.root = textOf(trailer, valueOf(trailer, "/Root"));
    x.info = textOf(trailer, valueOf(trailer, "/Info"));
    // finish() copies these texts into the new trailer as they stand, so anything but a reference
    // is dropped. An empty root fails the read at the end; an empty info is merely left out.
    if (!x.root.endsWith('R'))
        x.root.clear();
    if (!x.info.endsWith('R'))
        x.info.clear();
    // The older sections of earlier updates, newest first.
    QList<qint64> seen{x.start};
    for (QByteArrayView prev = viewOf(trailer, valueOf(trailer, "/Prev")); !prev.isEmpty() && seen.size() < 64;
         prev = viewOf(trailer, valueOf(trailer, "/Prev"))) {
        const qint64 at = prev.toLongLong();
        // An offset met twice would go round for ever, so it fails the read; the loop also ends
        // once 64 sections are listed.
        if (seen.contains(at) || !readSection(pdf, at, x, trailer))
            return false;
        seen.append(at);
    }
    return x.size > 0 && !x.root.isEmpty();
}

QByteArray objectBody(const Source &pdf, const Xref &x, int number)
{
    return objectText(pdf, x, number);
}

// Walks the tree depth first and appends the leaves in page order. A node of any type but /Pages
// counts as a page. The depth limit ends a tree whose kids lead back to a parent. After a false
// answer, pages may hold part of the list.
bool collectPages(const Source &pdf, const Xref &x, int node, QList<int> &pages, int depth)
{
    if (depth > 64 || pages.size() > 1000000)
        return false;
    const QByteArray body = objectBody(pdf, x, node);
    if (body.isEmpty())
        return false;
    if (viewOf(body, valueOf(body, "/Type")) != "/Pages") {
        pages.append(node);
        return true;
    }
    for (int kid : refsIn(viewOf(body, valueOf(body, "/Kids"))))
        if (!collectPages(pdf, x, kid, pages, depth + 1))
            return false;
    return true;
}

// True only when zlib reaches the end of the stream. After a failure data may hold the part
// decoded so far.
bool inflated(QByteArrayView compressed, QByteArray &data)
{
    // Inflated a piece at a time: the stream does not say its decoded size.
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    z.avail_in = uInt(compressed.size());
    data.clear();
    char piece[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(piece);
        z.avail_out = sizeof piece;
        status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_OK || status == Z_STREAM_END)
            data.append(piece, qsizetype(sizeof piece - z.avail_out));
        // Room left in piece with no input left means nothing more can come. A full piece may
        // still have output waiting inside zlib, so the loop goes round again.
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            status = Z_DATA_ERROR; // the data ends before the stream does
    }
    inflateEnd(&z);
    return status == Z_STREAM_END;
}

bool streamData(const Source &pdf, const Xref &x, int number, QByteArray &data)
{
    qint64 objAt = -1;
    // objectText() returns the text untrimmed from just after "obj", so position plus 3 plus its
    // size lands on the keyword: "obj" at 100 and 40 bytes of text give 143.
    const QByteArray dictionary = objectText(pdf, x, number, &objAt);
    if (dictionary.isEmpty())
        return false;
    // The keyword ends the dictionary read: the data follows its line end.
    qint64 from = objAt + 3 + dictionary.size();
    const QByteArray keyword = pdf.read(from, 8);
    if (!keyword.startsWith("stream"))
        return false;
    from += 6;
    if (keyword.size() > 6 && keyword.at(6) == '\r')
        ++from;
    if (pdf.read(from, 1) == "\n")
        ++from;
    const QByteArrayView lengthValue = viewOf(dictionary, valueOf(dictionary, "/Length"));
    qint64 length = -1;
    // The length may stand in an object of its own, which is then looked up and read as a number.
    if (lengthValue.endsWith('R'))
        length = objectBody(pdf, x, refNumber(lengthValue)).trimmed().toLongLong();
    else
        length = lengthValue.toLongLong();
    if (length < 0 || from + length > pdf.size())
        return false;
    const QByteArrayView filter = viewOf(dictionary, valueOf(dictionary, "/Filter"));
    // Without a filter the bytes are the data. Otherwise only the single name /FlateDecode is
    // decoded; a filter array is refused, even with that one name in it.
    if (filter.isEmpty()) {
        data = pdf.read(from, length);
        return true;
    }
    if (filter != "/FlateDecode")
        return false;
    return inflated(pdf.read(from, length), data);
}

// Adds entries under key, creating the subdictionary when there is none. With key /Font and entry
// "/F2 9 0 R", an existing "/Font <<" gets the entry straight after its brackets. On a false
// answer the dictionary is unchanged.
bool addToSubdictionary(QByteArray &dictionary, QByteArrayView key, QByteArrayView entries)
{
    const Span sub = valueOf(dictionary, key);
    QByteArray added;
    added.reserve(key.size() + entries.size() + 8);
    if (!sub.isEmpty()) {
        if (!QByteArrayView(dictionary).sliced(sub.from).startsWith("<<"))
            return false; // a dictionary of its own object: not written by Qt
        added.append(' ').append(entries).append(' ');
        dictionary.insert(sub.from + 2, added);
        return true;
    }
    const qsizetype open = dictionary.indexOf("<<");
    const qsizetype close = open < 0 ? -1 : dictionaryEnd(dictionary, open);
    if (close < 0)
        return false;
    added.append(key).append(" << ").append(entries).append(" >>\n");
    // close lies past the final ">>", so two back is just before it.
    dictionary.insert(close - 2, added);
    return true;
}

// Puts one stream before the page's own contents and one after: "5 0 R" with 8 and 9 becomes "[8 0
// R 5 0 R 9 0 R]". An array loses its brackets first, so that its items join the new one. A page
// without a content reference is left as it is and answers false.
bool wrapContents(QByteArray &page, int before, int after)
{
    const Span contents = valueOf(page, "/Contents");
    QByteArrayView own = viewOf(page, contents).trimmed();
    if (own.startsWith('['))
        own = own.size() < 2 ? QByteArrayView() : own.sliced(1, own.size() - 2).trimmed();
    bool named = false;
    scanRefs(own, [&named](int) {
        named = true;
        return false; // one is enough
    });
    if (!named)
        return false;
    // Built apart from the page because own still points into it; the page may change only once
    // the text is copied.
    QByteArray wrapped;
    wrapped.reserve(own.size() + 32);
    wrapped += '[';
    appendNumber(wrapped, before);
    wrapped.append(" 0 R ").append(own).append(' ');
    appendNumber(wrapped, after);
    wrapped += " 0 R]";
    page.replace(contents.from, contents.to - contents.from, wrapped);
    return true;
}

// Call it for the pages with one lastWritten carried through, their resource objects in rising
// order. Resources 12, 12 and 20 write 12 once, skip the second page and write 20. Pages sharing
// an object must therefore want the same entries. Resources given in place change the page text
// itself, which is left to the caller to write.
bool addPageResources(const Source &pdf, const Xref &x, QByteArray &page, QByteArrayView key,
                      QByteArrayView entries, Update &update, int &lastWritten)
{
    const int resources = refAfter(page, "/Resources");
    if (resources >= 0) {
        if (resources == lastWritten)
            return true;
        if (resources < lastWritten)
            return false; // shared with a page further back: not Qt's
        QByteArray dictionary = objectBody(pdf, x, resources);
        if (dictionary.isEmpty() || !addToSubdictionary(dictionary, key, entries))
            return false;
        update.write(resources, QByteArrayView(dictionary).trimmed());
        lastWritten = resources;
        return true;
    }
    const Span inPlace = valueOf(page, "/Resources");
    QByteArray dictionary = textOf(page, inPlace);
    if (!dictionary.startsWith("<<") || !addToSubdictionary(dictionary, key, entries))
        return false;
    page.replace(inPlace.from, inPlace.to - inPlace.from, dictionary);
    return true;
}

// Appends to the file in place: amend reads the old bytes through pdf while its objects go out
// through a second handle. When amend itself refuses, fileError is left untouched.
bool amendFile(const QString &path, const Amend &amend, QString *fileError)
{
    const FileSource pdf(path);
    if (!pdf.isOpen()) {
        *fileError = pdf.errorString();
        return false;
    }
    const qint64 original = pdf.size();
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append)) {
        *fileError = out.errorString();
        return false;
    }
    bool ok = false;
    {
        Update update(out, original, original > 0 ? pdf.read(original - 1, 1).at(0) : '\n', 0);
        ok = amend(pdf, update);
        // Flushing here brings out errors of buffered writes before success is reported.
        if (ok && (update.failed() || !out.flush())) {
            *fileError = out.errorString();
            ok = false;
        }
    }
    if (!ok)
        out.resize(original); // what amend wrote is cut off again
    return ok;
}

// The new bytes gather in a buffer of their own and join pdf only at the end, so a failure leaves
// it as it was.
bool amendBytes(QByteArray &pdf, const Amend &amend)
{
    QByteArray added;
    QBuffer out(&added);
    out.open(QIODevice::WriteOnly);
    const BytesSource source(pdf);
    Update update(out, pdf.size(), pdf.isEmpty() ? '\n' : pdf.back(), 0);
    if (!amend(source, update) || update.failed())
        return false;
    out.close();
    pdf += added;
    return true;
}

// The section's entries: the subsections finished, in a private file as
// their text, and the run of consecutive numbers being written.
struct Update::Entries {
    QTemporaryFile done;
    bool open = false;
    // -1 while no run is open. The run goes on as long as the next number is runFirst + runCount.
    int runFirst = -1;
    QByteArray run; // twenty bytes an entry
    qint64 runCount = 0;
};

// Offsets count from the start of the whole PDF, so m_at begins at pdfSize even when out receives
// only the added bytes, as in amendBytes().
Update::Update(QIODevice &out, qint64 pdfSize, char lastByte, int firstNew)
    : m_out(out), m_at(pdfSize), m_next(firstNew), m_entries(std::make_unique<Entries>())
{
    if (lastByte != '\n')
        put("\n");
}

Update::~Update() = default;

// Moves m_at along with the bytes, which is what the cross-reference entries are made from. The
// first failed write sets m_failed, and later calls do nothing, so callers can check once at the
// end.
void Update::put(QByteArrayView piece)
{
    if (piece.isEmpty() || m_failed)
        return;
    if (m_out.write(piece.data(), piece.size()) != piece.size())
        m_failed = true;
    m_at += piece.size();
}

void Update::putNumber(qint64 n)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, n);
    put(QByteArrayView(digits, r.ptr - digits));
}

void Update::write(int number, QByteArrayView body)
{
    begin(number);
    put(body);
    end();
}

// Writes data as given: compressed says that it is already deflated and adds the /Filter entry,
// nothing more. /Length does not count the line end put before "endstream".
void Update::writeStream(int number, QByteArrayView data, bool compressed, QByteArrayView dictionaryEntries)
{
    begin(number);
    put("<< ");
    put(dictionaryEntries);
    put(dictionaryEntries.isEmpty() ? "/Length " : " /Length ");
    putNumber(data.size());
    put(compressed ? " /Filter /FlateDecode >>\nstream\n" : " >>\nstream\n");
    put(data);
    put("\nendstream");
    end();
}

namespace {

// An in-use entry: the offset in ten digits, generation 0.
void appendXrefEntry(QByteArray &out, qint64 offset)
{
    if (offset < 0 || offset > 9999999999LL) {
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        return;
    }
    char line[20];
    // Fills the digits from the right, so 1234 becomes 0000001234. With the ten bytes after them
    // the entry is exactly twenty, the step readSection() reads by.
    for (int i = 9; i >= 0; --i, offset /= 10)
        line[i] = char('0' + offset % 10);
    std::memcpy(line + 10, " 00000 n \n", 10);
    out.append(line, 20);
}

} // namespace

// Opens an object and notes its entry. Numbers 7, 8 and 9 share one subsection; a 12 after them
// closes it and starts another.
void Update::begin(int number)
{
    Entries &e = *m_entries;
    if (e.runFirst < 0 || number != e.runFirst + e.runCount)
        flushRun();
    if (e.runFirst < 0)
        e.runFirst = number;
    // Noted before the number is written, so that the entry points at the object's first byte.
    appendXrefEntry(e.run, m_at);
    ++e.runCount;
    putNumber(number);
    put(" 0 obj\n");
}

// The run's subsection goes to the private file, its header first.
void Update::flushRun()
{
    Entries &e = *m_entries;
    if (e.runFirst < 0)
        return;
    // The file is made at the first flush, so an update that writes no object needs none.
    if (!e.open) {
        e.done.setFileTemplate(QDir::tempPath() + QStringLiteral("/vp-xref-XXXXXX"));
        e.open = e.done.open();
    }
    QByteArray header;
    appendNumber(header, e.runFirst);
    header += ' ';
    appendNumber(header, e.runCount);
    header += '\n';
    // A lost entry would leave an object out of the table, so it fails the whole update.
    if (!e.open || e.done.write(header) != header.size() || e.done.write(e.run) != e.run.size())
        m_failed = true;
    e.run.clear();
    e.runFirst = -1;
    e.runCount = 0;
}

// Call it once after the last object. It closes the open run, then writes the table, the trailer
// and the new end of the file.
bool Update::finish(const Xref &x)
{
    flushRun();
    Entries &e = *m_entries;
    // "startxref" must give the place of the word "xref", so this is taken before the table moves
    // m_at on.
    const qint64 start = m_at;
    put("xref\n");
    // The subsections in the order written: each names its first number.
    if (e.open && e.done.seek(0)) {
        for (QByteArray block = e.done.read(1 << 16); !block.isEmpty(); block = e.done.read(1 << 16))
            put(block);
    }
    put("trailer\n<< /Size ");
    // The larger of the two keeps /Size from falling below the old one, as when the numbering
    // began at 0 and only old objects were rewritten.
    putNumber(std::max(m_next, x.size));
    put(" /Root ");
    put(x.root);
    if (!x.info.isEmpty()) {
        put(" /Info ");
        put(x.info);
    }
    // Leads readers to the section before this one, where the objects that did not change are
    // still listed.
    put(" /Prev ");
    putNumber(x.start);
    put(" >>\nstartxref\n");
    putNumber(start);
    put("\n%%EOF\n");
    return !m_failed;
}

} // namespace vp::pdf
