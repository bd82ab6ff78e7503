// Reading and amending the PDFs that Qt's PDF engine writes.
#include "PdfObjects.h"

#include <QFile>

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace vp::pdf {
namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

qint64 numberAt(const QByteArray &pdf, qsizetype &p)
{
    while (p < pdf.size() && isSpace(pdf.at(p)))
        ++p;
    const qsizetype from = p;
    while (p < pdf.size() && p - from < 19 && pdf.at(p) >= '0' && pdf.at(p) <= '9')
        ++p;
    bool ok = false;
    const qint64 n = pdf.mid(from, p - from).toLongLong(&ok);
    return ok ? n : -1;
}

bool isDelimiter(char c)
{
    return isSpace(c) || c == '/' || c == '<' || c == '>' || c == '[' || c == ']' || c == '(' || c == ')' ||
           c == '{' || c == '}' || c == '%';
}

qsizetype closing(const QByteArray &text, qsizetype from, char open, char close)
{
    int depth = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text.at(i) == open)
            ++depth;
        else if (text.at(i) == close && --depth == 0)
            return i + 1;
    }
    return -1;
}

} // namespace

qsizetype dictionaryEnd(const QByteArray &text, qsizetype from)
{
    int depth = 0;
    for (qsizetype i = from; i + 1 < text.size(); ++i) {
        if (text.at(i) == '<' && text.at(i + 1) == '<') {
            ++depth;
            ++i;
        } else if (text.at(i) == '>' && text.at(i + 1) == '>') {
            if (--depth == 0)
                return i + 2;
            ++i;
        }
    }
    return -1;
}

Span valueOf(const QByteArray &text, const QByteArray &key, qsizetype from)
{
    for (qsizetype at = text.indexOf(key, from); at >= 0; at = text.indexOf(key, at + 1)) {
        qsizetype p = at + key.size();
        if (p < text.size() && !isDelimiter(text.at(p)))
            continue; // a longer name ("/FontFile2" for "/Font")
        while (p < text.size() && isSpace(text.at(p)))
            ++p;
        if (p >= text.size())
            return {};
        const char c = text.at(p);
        qsizetype end = -1;
        if (c == '<' && p + 1 < text.size() && text.at(p + 1) == '<') {
            end = dictionaryEnd(text, p);
        } else if (c == '[') {
            end = closing(text, p, '[', ']');
        } else if (c == '/') {
            end = p + 1;
            while (end < text.size() && !isDelimiter(text.at(end)))
                ++end;
        } else {
            // A number, or a reference "n g R".
            end = p;
            while (end < text.size() && !isDelimiter(text.at(end)))
                ++end;
            qsizetype q = end;
            while (q < text.size() && isSpace(text.at(q)))
                ++q;
            qsizetype g = q;
            while (g < text.size() && text.at(g) >= '0' && text.at(g) <= '9')
                ++g;
            qsizetype r = g;
            while (r < text.size() && isSpace(text.at(r)))
                ++r;
            if (g > q && r < text.size() && text.at(r) == 'R')
                end = r + 1;
        }
        if (end < 0)
            return {};
        return {p, end};
    }
    return {};
}

QByteArray textOf(const QByteArray &text, Span s)
{
    return s.isEmpty() ? QByteArray() : text.mid(s.from, s.to - s.from);
}

QList<int> refsIn(const QByteArray &text)
{
    QList<int> out;
    const QList<QByteArray> tokens = text.simplified().replace('[', ' ').replace(']', ' ').split(' ');
    QList<QByteArray> words;
    for (const QByteArray &t : tokens)
        if (!t.isEmpty())
            words.append(t);
    for (qsizetype i = 0; i + 2 < words.size(); ++i)
        if (words[i + 2] == "R") {
            bool ok = false;
            const int n = words[i].toInt(&ok);
            if (ok)
                out.append(n);
            i += 2;
        }
    return out;
}

int refNumber(const QByteArray &reference)
{
    const QList<int> refs = refsIn(reference);
    return refs.size() == 1 ? refs.first() : -1;
}

int refAfter(const QByteArray &body, const QByteArray &key)
{
    const QByteArray v = textOf(body, valueOf(body, key));
    return v.endsWith('R') ? refNumber(v) : -1;
}

namespace {

// One cross-reference section at start: its entries that no newer section
// gave (the newest version wins), and its trailer's text.
bool readSection(const QByteArray &pdf, qint64 start, Xref &x, QByteArray &trailer)
{
    if (start <= 0 || start >= pdf.size() || !pdf.mid(start, 4).startsWith("xref"))
        return false;
    qsizetype p = start + 4;
    for (int guard = 0; guard < 100000; ++guard) {
        while (p < pdf.size() && isSpace(pdf.at(p)))
            ++p;
        if (p >= pdf.size())
            return false;
        if (pdf.mid(p, 7) == "trailer")
            break;
        const qint64 first = numberAt(pdf, p), count = numberAt(pdf, p);
        if (first < 0 || count < 0 || count > 10000000)
            return false;
        while (p < pdf.size() && isSpace(pdf.at(p)))
            ++p;
        if (p + count * 20 > pdf.size())
            return false;
        for (qint64 i = 0; i < count; ++i, p += 20) {
            const QByteArray line = pdf.mid(p, 20);
            if (line.size() < 18)
                return false;
            if (line.at(17) == 'n' && !x.offsets.contains(int(first + i)))
                x.offsets.insert(int(first + i), line.left(10).toLongLong());
        }
    }
    const qsizetype end = pdf.indexOf("startxref", p);
    trailer = pdf.mid(p, (end < 0 ? pdf.size() : end) - p);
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
    QByteArray trailer;
    if (!readSection(pdf, x.start, x, trailer))
        return false;
    x.size = textOf(trailer, valueOf(trailer, "/Size")).toInt();
    x.root = textOf(trailer, valueOf(trailer, "/Root"));
    x.info = textOf(trailer, valueOf(trailer, "/Info"));
    if (!x.root.endsWith('R'))
        x.root.clear();
    if (!x.info.endsWith('R'))
        x.info.clear();
    // The older sections of earlier updates, newest first.
    QList<qint64> seen{x.start};
    for (QByteArray prev = textOf(trailer, valueOf(trailer, "/Prev")); !prev.isEmpty() && seen.size() < 64;
         prev = textOf(trailer, valueOf(trailer, "/Prev"))) {
        const qint64 at = prev.toLongLong();
        if (seen.contains(at) || !readSection(pdf, at, x, trailer))
            return false;
        seen.append(at);
    }
    return x.size > 0 && !x.root.isEmpty();
}

QByteArray objectBody(const QByteArray &pdf, const Xref &x, int number)
{
    const qint64 at = x.offsets.value(number, -1);
    if (at < 0 || at >= pdf.size())
        return {};
    const qsizetype obj = pdf.indexOf("obj", at);
    if (obj < 0 || obj - at > 32)
        return {};
    qsizetype end = pdf.indexOf("endobj", obj);
    if (end < 0)
        return {};
    const qsizetype stream = pdf.indexOf("stream", obj);
    if (stream >= 0 && stream < end)
        end = stream;
    return pdf.mid(obj + 3, end - obj - 3);
}

bool collectPages(const QByteArray &pdf, const Xref &x, int node, QList<int> &pages, int depth)
{
    if (depth > 64 || pages.size() > 1000000)
        return false;
    const QByteArray body = objectBody(pdf, x, node);
    if (body.isEmpty())
        return false;
    if (textOf(body, valueOf(body, "/Type")) != "/Pages") {
        pages.append(node);
        return true;
    }
    for (int kid : refsIn(textOf(body, valueOf(body, "/Kids"))))
        if (!collectPages(pdf, x, kid, pages, depth + 1))
            return false;
    return true;
}


bool streamData(const QByteArray &pdf, const Xref &x, int number, QByteArray &data)
{
    const QByteArray dictionary = objectBody(pdf, x, number);
    const qint64 at = x.offsets.value(number, -1);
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
    const QByteArray lengthValue = textOf(dictionary, valueOf(dictionary, "/Length"));
    qint64 length = -1;
    if (lengthValue.endsWith('R'))
        length = objectBody(pdf, x, refNumber(lengthValue)).trimmed().toLongLong();
    else
        length = lengthValue.toLongLong();
    if (length < 0 || from + length > pdf.size())
        return false;
    const QByteArray filter = textOf(dictionary, valueOf(dictionary, "/Filter"));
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

bool addToSubdictionary(QByteArray &dictionary, const QByteArray &key, const QByteArray &entries)
{
    const Span sub = valueOf(dictionary, key);
    if (!sub.isEmpty()) {
        if (dictionary.mid(sub.from, 2) != "<<")
            return false; // a dictionary of its own object: not written by Qt
        dictionary.insert(sub.from + 2, " " + entries + " ");
        return true;
    }
    const qsizetype open = dictionary.indexOf("<<");
    const qsizetype close = open < 0 ? -1 : dictionaryEnd(dictionary, open);
    if (close < 0)
        return false;
    dictionary.insert(close - 2, key + " << " + entries + " >>\n");
    return true;
}

bool wrapContents(QByteArray &page, int before, int after)
{
    const Span contents = valueOf(page, "/Contents");
    QByteArray own = textOf(page, contents).trimmed();
    if (own.startsWith('['))
        own = own.mid(1, own.size() - 2).trimmed();
    if (refsIn(own).isEmpty())
        return false;
    page.replace(contents.from, contents.to - contents.from,
                 "[" + QByteArray::number(before) + " 0 R " + own + " " + QByteArray::number(after) + " 0 R]");
    return true;
}

bool addPageResources(const QByteArray &pdf, const Xref &x, QByteArray &page, const QByteArray &key,
                      const QByteArray &entries, Update &update, QSet<int> &written)
{
    const int resources = refAfter(page, "/Resources");
    if (resources >= 0) {
        if (written.contains(resources))
            return true;
        QByteArray dictionary = objectBody(pdf, x, resources);
        if (dictionary.isEmpty() || !addToSubdictionary(dictionary, key, entries))
            return false;
        update.write(resources, dictionary.trimmed());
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
}

// Each piece is appended to the PDF in place: a page's objects are written
// a thousand times a run, and a joined copy of each is not needed.
void Update::write(int number, const QByteArray &body)
{
    begin(number);
    m_pdf += body;
    end();
}

void Update::writeStream(int number, const QByteArray &data, bool compressed, const QByteArray &dictionaryEntries)
{
    begin(number);
    m_pdf += "<< ";
    m_pdf += dictionaryEntries;
    m_pdf += dictionaryEntries.isEmpty() ? "/Length " : " /Length ";
    m_pdf += QByteArray::number(data.size());
    m_pdf += compressed ? " /Filter /FlateDecode >>\nstream\n" : " >>\nstream\n";
    m_pdf += data;
    m_pdf += "\nendstream";
    end();
}

void Update::finish(const Xref &x)
{
    const qint64 start = m_pdf.size();
    m_pdf += "xref\n";
    const QList<int> numbers = m_offsets.keys(); // sorted
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        m_pdf += QByteArray::number(numbers[i]) + " " + QByteArray::number(j - i + 1) + "\n";
        for (qsizetype k = i; k <= j; ++k)
            appendXrefEntry(m_offsets.value(numbers[k]));
        i = j + 1;
    }
    m_pdf += "trailer\n<< /Size " + QByteArray::number(std::max(m_next, x.size)) + " /Root " + x.root;
    if (!x.info.isEmpty())
        m_pdf += " /Info " + x.info;
    m_pdf += " /Prev " + QByteArray::number(x.start) + " >>\nstartxref\n" + QByteArray::number(start) + "\n%%EOF\n";
}

void Update::begin(int number)
{
    m_offsets.insert(number, m_pdf.size());
    m_pdf += QByteArray::number(number);
    m_pdf += " 0 obj\n";
}

// An in-use entry: the offset in ten digits, generation 0.
void Update::appendXrefEntry(qint64 offset)
{
    if (offset < 0 || offset > 9999999999LL) {
        m_pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        return;
    }
    char line[20];
    for (int i = 9; i >= 0; --i, offset /= 10)
        line[i] = char('0' + offset % 10);
    std::memcpy(line + 10, " 00000 n \n", 10);
    m_pdf.append(line, sizeof line);
}

} // namespace vp::pdf
