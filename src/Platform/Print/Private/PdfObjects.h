// Reading and amending the PDFs that Qt's PDF engine writes: classic
// cross-reference tables (an incremental update's chain included), objects
// read by number, dictionary values found by key, the page tree, and an
// incremental update that appends new versions of objects. Anything outside
// what Qt writes is refused by the callers, which then leave the PDF as it was.
//
// A PDF is read through a Source, in memory or in a file read a piece at a
// time, and an update is written to a device as it is made: a long run's
// file is amended without ever being held whole.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>

#include <QFile>

#include <functional>
#include <utility>

class QIODevice;

namespace vp::pdf {

// Random access to the bytes of a PDF.
class Source {
public:
    virtual ~Source() = default;
    virtual qint64 size() const = 0;
    // Up to n bytes from at: fewer at the end, none past it.
    virtual QByteArray read(qint64 at, qint64 n) const = 0;
};

class BytesSource final : public Source {
public:
    explicit BytesSource(const QByteArray &pdf) : m_pdf(pdf) {}
    qint64 size() const override { return m_pdf.size(); }
    QByteArray read(qint64 at, qint64 n) const override;

private:
    QByteArray m_pdf; // shared with the caller's, not copied
};

// A file opened for reading; isOpen() is false when it cannot be.
class FileSource final : public Source {
public:
    explicit FileSource(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    QString errorString() const { return m_file.errorString(); }
    qint64 size() const override { return m_size; }
    QByteArray read(qint64 at, qint64 n) const override;

private:
    mutable QFile m_file;
    qint64 m_size = 0;
};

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
bool readXref(const Source &pdf, Xref &x);
// The text of an object between "obj" and "endobj" (or "stream"); empty
// when unreadable.
QByteArray objectBody(const Source &pdf, const Xref &x, int number);
// The pages under node, in order.
bool collectPages(const Source &pdf, const Xref &x, int node, QList<int> &pages, int depth = 0);
// The decoded data of a stream object (unfiltered or /FlateDecode); false
// for anything else or a damaged stream.
bool streamData(const Source &pdf, const Xref &x, int number, QByteArray &data);
// Inflates a zlib stream; false when it is damaged or cut short.
bool inflated(QByteArrayView compressed, QByteArray &data);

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
//
// Pages may share a resources object only with the page before them (Qt
// writes one for each page): a resources object is written once, and one
// that comes back later is refused rather than remembered for every page.
bool addPageResources(const Source &pdf, const Xref &x, QByteArray &page, QByteArrayView key,
                      QByteArrayView entries, Update &update, int &lastWritten);

// Where an update goes: what the source's bytes are followed by.
using Amend = std::function<bool(const Source &pdf, Update &update)>;
// Appends to the PDF file at path the update that amend writes (reading the
// file through its source). False when amend refuses (its own error stands)
// or the file cannot be read or written (*fileError says why); the file is
// then cut back to what it was.
bool amendFile(const QString &path, const Amend &amend, QString *fileError);
// The same for a PDF in memory; pdf is left as it was when amend refuses.
bool amendBytes(QByteArray &pdf, const Amend &amend);

// New versions of objects written after the PDF's bytes to a device as they
// come, then their cross-reference section and a trailer chained to the
// previous one. The section's entries are kept in a private file until
// finish() (a long run writes several objects a page).
class Update {
public:
    // The update is written to out, which stands at the end of a PDF of
    // pdfSize bytes (a line end first when lastByte is not one).
    Update(QIODevice &out, qint64 pdfSize, char lastByte, int firstNew);
    ~Update();
    Update(const Update &) = delete;
    Update &operator=(const Update &) = delete;
    // New objects are numbered from firstNew (the PDF's /Size).
    void setFirstNew(int firstNew) { m_next = firstNew; }
    int reserve() { return m_next++; }
    // Each number is written once an update.
    void write(int number, QByteArrayView body);
    // A stream of data, which is a zlib stream when compressed.
    void writeStream(int number, QByteArrayView data, bool compressed = false, QByteArrayView dictionaryEntries = {});
    // False when something could not be written.
    bool finish(const Xref &x);
    bool failed() const { return m_failed; }

private:
    void begin(int number);
    void end() { put("\nendobj\n"); }
    void put(QByteArrayView piece);
    void putNumber(qint64 n);
    void flushRun();

    QIODevice &m_out;
    qint64 m_at; // where the next byte goes in the PDF
    int m_next;
    bool m_failed = false;
    // The cross-reference section so far: whole subsections in a private
    // file, and the run of consecutive numbers being written.
    struct Entries;
    std::unique_ptr<Entries> m_entries;
};

} // namespace vp::pdf
