// Reading and amending the PDFs that Qt's PDF engine writes: classic
// cross-reference tables (an incremental update's chain included), objects
// read by number, dictionary values found by key, the page tree, and an
// incremental update that appends new versions of objects. Anything outside
// what Qt writes is refused by the callers, which then leave the PDF as it was.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <utility>

namespace vp::pdf {

struct Xref {
    // Where the newest version of each object starts, by its number (-1:
    // none). Numbers stay below PDF's limit of 8,388,607 objects.
    QList<qint64> offsets;
    qint64 offsetOf(int number) const { return number >= 0 && number < offsets.size() ? offsets[number] : -1; }
    int size = 0;
    QByteArray root, info; // "n g R"
    qint64 start = -1;     // the newest section, for an update's /Prev
};

// Where the value of a dictionary key starts and ends in text (a reference
// "n g R", a number, a name, an array or a dictionary); an empty span when
// the key is not there.
struct Span {
    qsizetype from = -1, to = -1;
    bool isEmpty() const { return from < 0; }
};

Span valueOf(QByteArrayView text, QByteArrayView key, qsizetype from = 0);
QByteArray textOf(QByteArrayView text, Span s);
// The same without a copy, valid as long as text is.
QByteArrayView viewOf(QByteArrayView text, Span s);
// The end of the dictionary whose "<<" is at from (after its ">>"); -1 when open.
qsizetype dictionaryEnd(QByteArrayView text, qsizetype from);
// The object numbers of the references in text, in order.
QList<int> refsIn(QByteArrayView text);
// The number of a single reference "n g R"; -1 otherwise.
int refNumber(QByteArrayView reference);
// The number of the reference that is key's value in body; -1 otherwise.
int refAfter(QByteArrayView body, QByteArrayView key);

// The cross-reference table at startxref and the older sections it chains to.
bool readXref(const QByteArray &pdf, Xref &x);
// The text of an object between "obj" and "endobj" (or "stream").
QByteArray objectBody(const QByteArray &pdf, const Xref &x, int number);
// The same without a copy, valid until pdf changes; empty when unreadable.
QByteArrayView objectView(const QByteArray &pdf, const Xref &x, int number);
// The pages under node, in order.
bool collectPages(const QByteArray &pdf, const Xref &x, int node, QList<int> &pages, int depth = 0);
// The decoded data of a stream object (unfiltered or /FlateDecode); false
// for anything else or a damaged stream.
bool streamData(const QByteArray &pdf, const Xref &x, int number, QByteArray &data);

// Adds entries to the subdictionary key (e.g. "/Font") of a dictionary's
// text, making it when missing; false when key's value is not a dictionary
// written in place.
bool addToSubdictionary(QByteArray &dictionary, QByteArrayView key, QByteArrayView entries);

class Update;
// A page object's text with its content drawn between the streams before
// and after: /Contents becomes [before, its own streams, after]; false when
// it names no content stream.
bool wrapContents(QByteArray &page, int before, int after);
// Adds entries to the subdictionary key of a page's resources: a resources
// object is written anew by update once (in written; pages may share one),
// resources inside the page object are changed in its text. False when the
// resources cannot be read.
bool addPageResources(const QByteArray &pdf, const Xref &x, QByteArray &page, QByteArrayView key,
                      QByteArrayView entries, Update &update, QSet<int> &written);
// Reads the PDF file at path, lets amend append an update to it in memory,
// and appends what amend added to the file. False when amend refuses (its
// own error stands) or the file cannot be read or written (*fileError says
// why); the file is left as it was unless the final append fails part way.
bool amendFile(const QString &path, const std::function<bool(QByteArray &)> &amend, QString *fileError);

// New versions of objects appended to the PDF, then their cross-reference
// section and a trailer chained to the previous one. The update is put
// together in a buffer of its own and appended to the PDF by finish(); until
// then the PDF is as it was (but for a line end its last line may lack).
class Update {
public:
    Update(QByteArray &pdf, int firstNew);
    int reserve() { return m_next++; }
    // Room for about bytes of the update, made at once.
    void expect(qsizetype bytes);
    void write(int number, QByteArrayView body);
    // A stream of data, which is a zlib stream when compressed.
    void writeStream(int number, QByteArrayView data, bool compressed = false, QByteArrayView dictionaryEntries = {});
    void finish(const Xref &x);

private:
    void begin(int number);
    void end() { put("\nendobj\n"); }
    void appendXrefEntry(qint64 offset);
    // Room for n more bytes at the end of the buffer.
    char *room(qsizetype n);
    void put(QByteArrayView piece);
    void putNumber(qint64 n);

    QByteArray &m_pdf;
    qint64 m_base; // where the update starts in the PDF
    QByteArray m_text;
    qsizetype m_used = 0;
    int m_next;
    // The objects written and where, in the order written (the last of a
    // number wins).
    QList<std::pair<int, qint64>> m_offsets;
};

} // namespace vp::pdf
