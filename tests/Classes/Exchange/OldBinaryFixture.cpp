/*
 * Builds old binary contact files in memory from plain record values, so that tests can feed them
 * to a reader. The version character selects a layout; the header, the records, the display order,
 * the sets and the table of record offsets then follow in that sequence, with integers in
 * big-endian order. One writer collects all the bytes, and its current size serves as the file
 * position, so a field added or moved shifts everything after it. Optional values in the input
 * replace lengths or tables that would otherwise be computed, which allows files that contradict
 * themselves.
 */
#include "OldBinaryFixture.h"

#include "Classes/Exchange/KTFileConverter.h"
#include "Classes/Exchange/KTMacJapanese.h"

#include <QtEndian>

namespace OldBinaryFixture {

Record::Record()
{
    for (auto &y : cells)
        for (auto &c : y)
            for (auto &k : c)
                for (int &d : k)
                    d = 1;
}

namespace {

using Layout = KTFileConverter::Layout;

// Appends to one growing buffer. The layout affects only text(); the other methods write the same
// bytes for each version.
class Writer {
public:
    explicit Writer(Layout layout) : m_layout(layout) {}
    QByteArray bytes;

    void u16(quint16 v) { bytes += char(v >> 8), bytes += char(v & 0xFF); }
    void u32(quint32 v)
    {
        for (int s = 24; s >= 0; s -= 8)
            bytes += char((v >> s) & 0xFF);
    }
    void raw(const QByteArray &b) { bytes += b; }
    void zeros(int n) { bytes += QByteArray(n, '\0'); }
    // A text in the layout's form: counted in V6, else terminated.
    void text(const QString &t)
    {
        const QByteArray b = KTMacJapanese::encode(t);
        if (m_layout == Layout::V6) {
            // The count is of encoded bytes, not characters, and has to fit one byte: 山田 becomes
            // 04 8E 52 93 63. An empty text is a single zero byte in both forms.
            bytes += char(b.size());
            bytes += b;
        } else {
            bytes += b;
            bytes += '\0';
        }
    }
    void terminated(const QString &t)
    {
        bytes += KTMacJapanese::encode(t);
        bytes += '\0';
    }

private:
    Layout m_layout;
};

// Fields have no tags, so a reader finds them by position alone. The third address line exists
// only in V10 and must be left out elsewhere, not written empty.
void classicLocation(Writer &w, Layout layout, const Location &l)
{
    w.text(l.postCode);
    w.u16(l.special);
    w.text(l.line1);
    w.text(l.line2);
    if (layout == Layout::V10)
        w.text(l.line3);
    for (const QString &t : {l.phone, l.fax, l.mobile, l.phs, l.fifthNumber, l.messaging, l.email, l.url})
        w.text(t);
}

void classicRecord(Writer &w, Layout layout, const Record &r)
{
    w.zeros(8);
    if (layout != Layout::V6)
        w.raw(QByteArray(1, char(r.marker)) + QByteArray(3, '\0'));
    w.text(r.fullNamePron);
    w.text(r.fullName);
    w.text(r.honorific);
    w.text(r.jointText);
    w.text(QStringLiteral("x"));
    classicLocation(w, layout, r.home);
    classicLocation(w, layout, r.office);
    if (layout == Layout::V10)
        classicLocation(w, layout, r.etc);
    for (const QString &t : {r.organizationPron, r.organization, r.department1, r.department2, r.jobTitle})
        w.text(t);
    for (const QString &t : r.memo)
        w.text(t);
    w.text(r.hobby);
    w.text(r.personality);
    w.text(r.appendix1);
    w.text(r.appendix2);
    w.u16(r.birthYear), w.u16(r.birthMonth), w.u16(r.birthDay);
    w.zeros(6);
    if (layout != Layout::V6)
        w.text(r.groupName);
    w.u16(r.printLocation);
    w.u16(r.checkMark), w.u16(r.printStatus);
    if (layout != Layout::V6)
        w.zeros(2);
    w.u16(r.occupation);
    if (layout == Layout::V10)
        w.zeros(2);
    w.u16(r.sex);
    // Writes 36 single bytes, with the first index running backwards from 5. Within a group the
    // second index moves fastest: b = 4 takes cells[5 - g][1][0][1]. Values whose third index is 1
    // have no place in these layouts and are not written.
    for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
            w.bytes += char(r.cells[5 - g][b % 3][0][b / 3]);
    // Raw bytes stand in for all the memo texts at once. V6 ignores them and writes the texts.
    if (r.rawGreetingMemos && layout != Layout::V6)
        w.raw(*r.rawGreetingMemos);
    else
        for (const QString &m : r.greetingMemo)
            w.text(m);
    w.zeros(layout == Layout::V10 ? 6 : 4);
    // A given length changes only this number; the picture bytes below are still written whole, so
    // the two can disagree.
    w.u32(r.pictureLength.value_or(quint32(r.picture.size())));
    if (layout != Layout::V10)
        w.zeros(4);
    w.raw(r.picture);
    if (layout == Layout::V7 || layout == Layout::V8)
        w.zeros(32);
    else if (layout == Layout::V10)
        w.zeros(24);
    // V6 and V7 end without station names, so stations set in a record are dropped there.
    if (layout == Layout::V8 || layout == Layout::V10) {
        w.text(r.home.station);
        w.text(r.office.station);
    }
    if (layout == Layout::V10)
        w.text(r.etc.station);
    if (layout == Layout::V8 || layout == Layout::V10)
        w.zeros(4);
}

void v11Location(Writer &w, const Location &l)
{
    w.terminated(l.postCode);
    w.u16(l.special);
    w.terminated(l.line1), w.terminated(l.line2), w.terminated(l.line3);
    QByteArray table;
    for (const auto &[kind, value] : l.comm) {
        table += char(kind >> 8), table += char(kind & 0xFF);
        // Each entry takes 124 bytes, two for the kind and 122 for the value. Cutting at 121 keeps
        // at least one zero at the end.
        QByteArray v = KTMacJapanese::encode(value).left(121);
        v.resize(122, '\0');
        table += v;
    }
    // Cuts or pads the table itself before its size is written, so length and contents still
    // agree, though the last entry may be partial.
    if (l.commLength)
        table.resize(*l.commLength, '\0');
    w.u32(quint32(table.size()));
    w.raw(table);
    w.zeros(8);
    w.terminated(l.station);
}

void v11Record(Writer &w, const Record &r)
{
    w.zeros(8);
    w.raw(QByteArray(1, char(r.marker)) + QByteArray(3, '\0'));
    w.terminated(r.fullNamePron);
    w.terminated(r.lastNamePron), w.terminated(r.firstNamePron);
    w.terminated(r.lastName), w.terminated(r.firstName);
    w.terminated(r.honorific);
    w.u16(r.printLocation);
    v11Location(w, r.home);
    v11Location(w, r.office);
    v11Location(w, r.etc);
    w.u16(r.occupation);
    for (const QString &t : {r.organizationPron, r.organization, r.department1, r.department2, r.jobTitle})
        w.terminated(t);
    for (const QString &t : r.memo)
        w.terminated(t);
    w.terminated(r.hobby), w.terminated(r.personality);
    w.terminated(r.appendix1), w.terminated(r.appendix2);
    w.u16(r.birthYear), w.u16(r.birthMonth), w.u16(r.birthDay);
    w.u16(r.bloodType);
    w.u16(r.sex);
    w.u32(r.pictureLength.value_or(quint32(r.picture.size())));
    w.raw(r.picture);
    w.terminated(r.groupName);
    w.zeros(2);
    w.u16(r.checkMark), w.u16(r.printStatus);
    w.zeros(10);
    // The size of the block written by the loop below: 6 groups × 2 sides × (6 values of 2 bytes +
    // 6 memo bytes) = 216. Changing the loop means changing this number.
    w.u32(216);
    for (int g = 0; g < 6; ++g)
        for (int side = 0; side < 2; ++side) {
            // Here all the cells are written, each as two bytes: v = 3 on side 1 of the first
            // group is cells[5][1][1][1].
            for (int v = 0; v < 6; ++v)
                w.u16(quint16(r.cells[5 - g][v / 2][v % 2][side]));
            // Memos run forwards while the cells run backwards, so the first group pairs memos 0
            // and 1 with cells[5].
            QByteArray memo = KTMacJapanese::encode(r.greetingMemo[2 * g + side]).left(5);
            memo.resize(6, '\0');
            w.raw(memo);
        }
    // A joint name takes 48 bytes: 32 for the name, 8 for the honorific and four 16-bit numbers.
    w.u32(quint32(r.joints.size() * 48));
    for (const Joint &j : r.joints) {
        QByteArray name = KTMacJapanese::encode(j.name).left(31), hon = KTMacJapanese::encode(j.honorific).left(7);
        name.resize(32, '\0'), hon.resize(8, '\0');
        w.raw(name), w.raw(hon);
        w.u16(j.printFlag), w.u16(j.year), w.u16(j.month), w.u16(j.day);
    }
}

} // namespace

QByteArray write(const File &file)
{
    const KTFileConverter::Version *version = KTFileConverter::versionForCharacter(file.version);
    // An unknown version character still gives a complete file, in the V11 form with a fixed
    // header size.
    const Layout layout = version ? version->layout : Layout::V11;
    const int headerSize = version ? version->headerSize : 63654;
    Writer w(layout);
    w.raw(QByteArray(KTFileConverter::Signature) + file.version);
    // The header size includes the four bytes of signature and version character already written.
    w.zeros(headerSize - 4);
    // Overwrites zeros in place, so the header must already be in the buffer.
    if (version && version->historyYearOffset > 0)
        qToBigEndian<quint16>(quint16(file.historyYear), w.bytes.data() + version->historyYearOffset);
    // The index position is known only after the last record, so a zero holds its place and is
    // overwritten later.
    const qsizetype indexOffsetAt = w.bytes.size();
    w.u32(0);
    QList<quint32> offsets;
    for (const Record &r : file.records) {
        offsets << quint32(w.bytes.size());
        if (layout == Layout::V11)
            v11Record(w, r);
        else
            classicRecord(w, layout, r);
    }
    qToBigEndian<quint32>(quint32(w.bytes.size()), w.bytes.data() + indexOffsetAt);
    // An empty order means file order, numbered from 1: three records give 1, 2, 3. A given order
    // is written as it is, even if its count differs from the records.
    QList<quint32> order = file.order;
    if (order.isEmpty())
        for (qsizetype i = 0; i < file.records.size(); ++i)
            order << quint32(i + 1);
    w.u32(quint32(order.size()));
    for (quint32 v : order)
        w.u32(v);
    for (qsizetype i = 0; i < order.size(); ++i)
        w.u32(0);
    w.u32(1);
    w.u32(0);
    w.u32(quint32(file.sets.size()));
    w.u32(0);
    for (const Set &s : file.sets) {
        QByteArray name = KTMacJapanese::encode(s.name);
        // The length is taken before the padding, which would make it 255 for each name. Count and
        // name together fill 256 bytes.
        w.bytes += char(name.size());
        name.resize(255, '\0');
        w.raw(name);
        w.u32(quint32(s.members.size()));
        for (quint32 m : s.members)
            w.u32(m);
    }
    w.u32(0);
    // Replaces the real positions, including their count, while the records stay where they are.
    if (file.offsetTable)
        offsets = *file.offsetTable;
    w.u32(quint32(offsets.size()));
    for (quint32 o : offsets) {
        w.u32(o);
        w.zeros(2);
    }
    return w.bytes;
}

QList<quint32> recordOffsets(const File &file)
{
    // The offset table ends the file: K, then six bytes per record.
    File plain = file;
    // With a replacement table left in, the values read back would be the replacements and not
    // where the records start.
    plain.offsetTable.reset();
    const QByteArray bytes = write(plain);
    // Counted back from the end, which avoids parsing what comes before: three records put the
    // table 18 bytes from the end. Each step of six skips the two zero bytes after an offset.
    const qsizetype table = bytes.size() - 6 * file.records.size();
    QList<quint32> offsets;
    for (qsizetype i = 0; i < file.records.size(); ++i)
        offsets << qFromBigEndian<quint32>(bytes.constData() + table + 6 * i);
    return offsets;
}

} // namespace OldBinaryFixture
