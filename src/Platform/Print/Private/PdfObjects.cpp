// Reading and amending the PDFs that Qt's PDF engine writes.
#include "PdfObjects.h"

#include <QFile>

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

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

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
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, r.ptr - digits);
}

} // namespace

qsizetype dictionaryEnd(QByteArrayView text, qsizetype from)
{
    int depth = 0;
    for (qsizetype i = from; i + 1 < text.size(); ++i) {
        if (text[i] == '<' && text[i + 1] == '<') {
            ++depth;
            ++i;
        } else if (text[i] == '>' && text[i + 1] == '>') {
            if (--depth == 0)
                return i + 2;
            ++i;
        }
    }
    return -1;
}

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

QList<int> refsIn(QByteArrayView text)
{
    QList<int> out;
    scanRefs(text, [&out](int n) {
        out.append(n);
        return true;
    });
    return out;
}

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
        while (p < reference.size() && isSpace(reference[p]) && reference[p] != '\0')
            ++p;
        return p - from;
    };
    spaces();
    const qsizetype numberFrom = p;
    const qsizetype numberDigits = digits();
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
        if (!isDigit(line[i]))
            return QByteArrayView(line, 10).toLongLong();
        n = n * 10 + (line[i] - '0');
    }
    return n;
}

// One cross-reference section at start: its entries that no newer section
// gave (the newest version wins), and its trailer's text.
bool readSection(const QByteArray &pdf, qint64 start, Xref &x, QByteArrayView &trailer)
{
    const QByteArrayView all(pdf);
    if (start <= 0 || start >= all.size() || !all.sliced(start).startsWith("xref"))
        return false;
    qsizetype p = start + 4;
    for (int guard = 0; guard < 100000; ++guard) {
        while (p < all.size() && isSpace(all[p]))
            ++p;
        if (p >= all.size())
            return false;
        if (all.sliced(p).startsWith("trailer"))
            break;
        const qint64 first = numberAt(all, p), count = numberAt(all, p);
        if (first < 0 || count < 0 || count > 10000000 || first + count > MaxObjects + 1)
            return false;
        while (p < all.size() && isSpace(all[p]))
            ++p;
        if (p + count * 20 > all.size())
            return false;
        if (x.offsets.size() < first + count)
            x.offsets.resize(first + count, -1);
        for (qint64 i = 0; i < count; ++i, p += 20) {
            const char *line = all.data() + p;
            qint64 &offset = x.offsets[first + i];
            if (line[17] == 'n' && offset < 0)
                offset = entryOffset(line);
        }
    }
    const qsizetype end = all.indexOf("startxref", p);
    trailer = all.sliced(p, (end < 0 ? all.size() : end) - p);
    return true;
}

} // namespace

bool readXref(const QByteArray &pdf, Xref &x)
{
    const qsizetype sx = pdf.lastIndexOf("startxref");
    if (sx < 0)
        return false;
    qsizetype p = sx + 9;
    x.start = numberAt(pdf, p);
    QByteArrayView trailer;
    if (!readSection(pdf, x.start, x, trailer))
        return false;
    x.size = viewOf(trailer, valueOf(trailer, "/Size")).toInt();
    x.root = textOf(trailer, valueOf(trailer, "/Root"));
    x.info = textOf(trailer, valueOf(trailer, "/Info"));
    if (!x.root.endsWith('R'))
        x.root.clear();
    if (!x.info.endsWith('R'))
        x.info.clear();
    // The older sections of earlier updates, newest first.
    QList<qint64> seen{x.start};
    for (QByteArrayView prev = viewOf(trailer, valueOf(trailer, "/Prev")); !prev.isEmpty() && seen.size() < 64;
         prev = viewOf(trailer, valueOf(trailer, "/Prev"))) {
        const qint64 at = prev.toLongLong();
        if (seen.contains(at) || !readSection(pdf, at, x, trailer))
            return false;
        seen.append(at);
    }
    return x.size > 0 && !x.root.isEmpty();
}

QByteArrayView objectView(const QByteArray &pdf, const Xref &x, int number)
{
    const qint64 at = x.offsetOf(number);
    const QByteArrayView all(pdf);
    if (at < 0 || at >= all.size())
        return {};
    const qsizetype obj = find(all.sliced(at, std::min<qsizetype>(all.size() - at, 35)), "obj");
    if (obj < 0)
        return {};
    const qsizetype objAt = at + obj;
    qsizetype end = find(all, "endobj", objAt);
    if (end < 0)
        return {};
    const qsizetype stream = find(all.sliced(objAt, end - objAt), "stream");
    if (stream >= 0)
        end = objAt + stream;
    return all.sliced(objAt + 3, end - objAt - 3);
}

QByteArray objectBody(const QByteArray &pdf, const Xref &x, int number)
{
    return objectView(pdf, x, number).toByteArray();
}

bool collectPages(const QByteArray &pdf, const Xref &x, int node, QList<int> &pages, int depth)
{
    if (depth > 64 || pages.size() > 1000000)
        return false;
    const QByteArrayView body = objectView(pdf, x, node);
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

bool streamData(const QByteArray &pdf, const Xref &x, int number, QByteArray &data)
{
    const QByteArrayView dictionary = objectView(pdf, x, number);
    const qint64 at = x.offsetOf(number);
    if (dictionary.isEmpty() || at < 0)
        return false;
    const qsizetype keyword = pdf.indexOf("stream", pdf.indexOf("obj", at) + 3);
    if (keyword < 0)
        return false;
    qsizetype from = keyword + 6;
    if (from < pdf.size() && pdf.at(from) == '\r')
        ++from;
    if (from < pdf.size() && pdf.at(from) == '\n')
        ++from;
    const QByteArrayView lengthValue = viewOf(dictionary, valueOf(dictionary, "/Length"));
    qint64 length = -1;
    if (lengthValue.endsWith('R'))
        length = objectView(pdf, x, refNumber(lengthValue)).trimmed().toLongLong();
    else
        length = lengthValue.toLongLong();
    if (length < 0 || from + length > pdf.size())
        return false;
    const QByteArrayView filter = viewOf(dictionary, valueOf(dictionary, "/Filter"));
    if (filter.isEmpty()) {
        data = pdf.mid(from, length);
        return true;
    }
    if (filter != "/FlateDecode")
        return false;
    // Inflated a piece at a time: the stream does not say its decoded size.
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(pdf.constData() + from));
    z.avail_in = uInt(length);
    data.clear();
    char piece[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(piece);
        z.avail_out = sizeof piece;
        status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_OK || status == Z_STREAM_END)
            data.append(piece, qsizetype(sizeof piece - z.avail_out));
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            status = Z_DATA_ERROR; // the data ends before the stream does
    }
    inflateEnd(&z);
    return status == Z_STREAM_END;
}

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
    dictionary.insert(close - 2, added);
    return true;
}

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

bool addPageResources(const QByteArray &pdf, const Xref &x, QByteArray &page, QByteArrayView key,
                      QByteArrayView entries, Update &update, QSet<int> &written)
{
    const int resources = refAfter(page, "/Resources");
    if (resources >= 0) {
        if (written.contains(resources))
            return true;
        QByteArray dictionary = objectBody(pdf, x, resources);
        if (dictionary.isEmpty() || !addToSubdictionary(dictionary, key, entries))
            return false;
        update.write(resources, QByteArrayView(dictionary).trimmed());
        written.insert(resources);
        return true;
    }
    const Span inPlace = valueOf(page, "/Resources");
    QByteArray dictionary = textOf(page, inPlace);
    if (!dictionary.startsWith("<<") || !addToSubdictionary(dictionary, key, entries))
        return false;
    page.replace(inPlace.from, inPlace.to - inPlace.from, dictionary);
    return true;
}

bool amendFile(const QString &path, const std::function<bool(QByteArray &)> &amend, QString *fileError)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *fileError = file.errorString();
        return false;
    }
    QByteArray pdf = file.readAll();
    file.close();
    const qsizetype original = pdf.size();
    if (!amend(pdf))
        return false;
    if (pdf.size() == original)
        return true;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) ||
        file.write(pdf.constData() + original, pdf.size() - original) != pdf.size() - original || !file.flush()) {
        *fileError = file.errorString();
        return false;
    }
    return true;
}

Update::Update(QByteArray &pdf, int firstNew) : m_pdf(pdf), m_next(firstNew)
{
    if (!m_pdf.endsWith('\n'))
        m_pdf += '\n';
    m_base = m_pdf.size();
}

void Update::expect(qsizetype bytes)
{
    room(bytes);
    m_offsets.reserve(m_offsets.size() + bytes / 256);
}

char *Update::room(qsizetype n)
{
    if (m_used + n > m_text.size())
        m_text.resize(std::max<qsizetype>({m_text.size() * 2, m_used + n, 4096}));
    return m_text.data() + m_used;
}

// Pieces are copied into room made at the end: a page's objects are a dozen
// pieces, a thousand pages a run.
void Update::put(QByteArrayView piece)
{
    // An empty piece may have no data at all, which memcpy must not be given.
    if (piece.isEmpty())
        return;
    std::memcpy(room(piece.size()), piece.data(), size_t(piece.size()));
    m_used += piece.size();
}

void Update::putNumber(qint64 n)
{
    char *at = room(24);
    m_used = std::to_chars(at, at + 24, n).ptr - m_text.constData();
}

void Update::write(int number, QByteArrayView body)
{
    begin(number);
    put(body);
    end();
}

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

void Update::finish(const Xref &x)
{
    // By number, the last version written of each.
    std::stable_sort(m_offsets.begin(), m_offsets.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<std::pair<int, qint64>> objects;
    objects.reserve(m_offsets.size());
    for (const auto &entry : m_offsets) {
        if (!objects.isEmpty() && objects.last().first == entry.first)
            objects.last() = entry;
        else
            objects.append(entry);
    }
    const qint64 start = m_base + m_used;
    room(objects.size() * 20 + 256);
    put("xref\n");
    for (qsizetype i = 0; i < objects.size();) {
        qsizetype j = i;
        while (j + 1 < objects.size() && objects[j + 1].first == objects[j].first + 1)
            ++j;
        putNumber(objects[i].first);
        put(" ");
        putNumber(j - i + 1);
        put("\n");
        for (qsizetype k = i; k <= j; ++k)
            appendXrefEntry(objects[k].second);
        i = j + 1;
    }
    put("trailer\n<< /Size ");
    putNumber(std::max(m_next, x.size));
    put(" /Root ");
    put(x.root);
    if (!x.info.isEmpty()) {
        put(" /Info ");
        put(x.info);
    }
    put(" /Prev ");
    putNumber(x.start);
    put(" >>\nstartxref\n");
    putNumber(start);
    put("\n%%EOF\n");
    m_pdf.append(m_text.constData(), m_used);
    m_used = 0;
    m_offsets.clear();
}

void Update::begin(int number)
{
    m_offsets.append({number, m_base + m_used});
    putNumber(number);
    put(" 0 obj\n");
}

// An in-use entry: the offset in ten digits, generation 0.
void Update::appendXrefEntry(qint64 offset)
{
    if (offset < 0 || offset > 9999999999LL) {
        put(QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n");
        return;
    }
    char *line = room(20);
    for (int i = 9; i >= 0; --i, offset /= 10)
        line[i] = char('0' + offset % 10);
    std::memcpy(line + 10, " 00000 n \n", 10);
    m_used += 20;
}

} // namespace vp::pdf
