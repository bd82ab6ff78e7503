// Reading an old binary address book: header, index, sets and records. All
// numbers in the file are big-endian. The whole file is read into memory and
// walked with a cursor that refuses to pass its end.
#include "KTFileConverter.h"

#include "ContactXML.h"
#include "KTCMContactLimit.h"
#include "Classes/ContactManager/Document/KTCMGroupLimit.h"
#include "KTMacJapanese.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const KTFileConverter::Version kVersions[] = {
    {'6', KTFileConverter::Layout::V6, 58234, 0, 0, false},
    {'7', KTFileConverter::Layout::V7, 60162, 0, 0, false},
    {'8', KTFileConverter::Layout::V8, 60138, 0, 0, false},
    {'9', KTFileConverter::Layout::V8, 60138, 0, 0, false},
    {'A', KTFileConverter::Layout::V10, 60560, 10, 15138, false},
    {'B', KTFileConverter::Layout::V11, 62468, 11, 16676, false},
    {'C', KTFileConverter::Layout::V11, 63654, 12, 17862, false},
    {'D', KTFileConverter::Layout::V11, 63654, 13, 17862, true},
    {'E', KTFileConverter::Layout::V11, 63654, 14, 17862, true},
};

// Copies a text into a field of the given width: at most width - 1 bytes,
// cut between characters so no half of a two-byte code remains.
void copyText(char *field, int width, const char *text, qint64 size)
{
    if (!field || width < 2)
        return;
    qint64 n = 0;
    while (n < size) {
        const int step = KTMacJapanese::isLeadByte(uchar(text[n])) && n + 1 < size ? 2 : 1;
        if (n + step > width - 1)
            break;
        n += step;
    }
    std::memcpy(field, text, size_t(n));
}

// A read position in the file's bytes. Every read checks the remaining size
// first; a failed read leaves the cursor failed and reads nothing more.
class Cursor {
public:
    Cursor(const QByteArray &bytes, qint64 pos) : m_data(bytes), m_pos(pos), m_ok(pos >= 0 && pos <= bytes.size()) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    qint64 pos() const { return m_pos; }
    qint64 remaining() const { return m_ok ? m_data.size() - m_pos : 0; }

    bool skip(qint64 n)
    {
        if (!m_ok || n < 0 || n > remaining())
            return m_ok = false;
        m_pos += n;
        return true;
    }
    const char *take(qint64 n)
    {
        const qint64 at = m_pos;
        return skip(n) ? m_data.constData() + at : nullptr;
    }
    quint16 u16()
    {
        const auto *p = reinterpret_cast<const uchar *>(take(2));
        return p ? quint16((p[0] << 8) | p[1]) : 0;
    }
    quint32 u32()
    {
        const auto *p = reinterpret_cast<const uchar *>(take(4));
        return p ? (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]) : 0;
    }
    // A counted text: one length byte, then that many bytes; the field keeps
    // at most width - 1 of them.
    void counted(char *field, int width)
    {
        const auto *len = reinterpret_cast<const uchar *>(take(1));
        if (!len)
            return;
        if (const char *p = take(*len))
            copyText(field, width, p, *len);
    }
    // A terminated text: bytes up to and including the first zero byte. The
    // field keeps at most width - 1 bytes; a text without its zero byte, or
    // longer than the format's texts can be, damages the record.
    void terminated(char *field, int width)
    {
        if (!m_ok)
            return;
        const qint64 limit = std::min<qint64>(remaining(), KTFileConverter::MaxTextBytes);
        const char *start = m_data.constData() + m_pos;
        const void *zero = std::memchr(start, 0, size_t(limit));
        if (!zero) {
            m_ok = false;
            return;
        }
        const qint64 n = static_cast<const char *>(zero) - start;
        copyText(field, width, start, n);
        m_pos += n + 1;
    }
    // At most maxLength - 1 bytes, the zero byte included; a text that fills
    // them ends there and its rest is read as the next item.
    void bounded(char *field, int maxLength)
    {
        if (field)
            std::memset(field, 0, size_t(maxLength));
        if (maxLength < 2 || !m_ok)
            return;
        for (int i = 0; i < maxLength - 1; ++i) {
            const char *c = take(1);
            if (!c)
                return;
            if (*c == 0)
                return;
            if (field)
                field[i] = *c;
        }
    }

private:
    const QByteArray &m_data;
    qint64 m_pos;
    bool m_ok;
};

struct Reading {
    KTFileConverter::Layout layout;
    bool textsCounted() const { return layout == KTFileConverter::Layout::V6; }
    bool is(KTFileConverter::Layout l) const { return layout == l; }
};

void text(Cursor &c, const Reading &r, char *field, int width)
{
    if (r.textsCounted())
        c.counted(field, width);
    else
        c.terminated(field, width);
}

// Postal code, special number, address lines, numbers, e-mail and URL of one
// location in the older layouts.
void readLocation(Cursor &c, const Reading &r, TblVarnoCnv::Location &l, uint16_t &special)
{
    text(c, r, l.postCode, sizeof l.postCode);
    special = c.u16();
    text(c, r, l.addressLine[0], 62);
    text(c, r, l.addressLine[1], 62);
    if (r.is(KTFileConverter::Layout::V10))
        text(c, r, l.addressLine[2], 62);
    for (char *f : {l.phone, l.fax, l.mobile, l.phs, l.unusedNumber, l.messaging})
        text(c, r, f, 42);
    text(c, r, l.email, 62);
    text(c, r, l.url, 62);
}

// The 36-byte greeting block of the older layouts: six groups, oldest year
// first, of card states sent and received for New Year, summer and other.
void setHistory(const char *block, TblVarnoCnv &rec)
{
    std::memset(rec.history, 1, sizeof rec.history);
    for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
            rec.cell(5 - g, b % 3, 0, b / 3) = int8_t(block[g * 6 + b]);
}

// The greeting block of the newest layout: six groups of 36 bytes, oldest
// year first, each with sent values, a sent memo, received values and a
// received memo. Only the low byte of a value counts; 3 and 4 become 2 and 3.
void setV11History(const char *block, qint64 size, TblVarnoCnv &rec)
{
    std::memset(rec.history, 1, sizeof rec.history);
    const auto *b = reinterpret_cast<const uchar *>(block);
    for (int g = 0; g < 6 && (g + 1) * 36 <= size; ++g) {
        const uchar *group = b + g * 36;
        for (int side = 0; side < 2; ++side) {
            const uchar *values = group + side * 18;
            for (int v = 0; v < 6; ++v) {
                int8_t cell = int8_t(values[v * 2 + 1]);
                if (cell == 3)
                    cell = 2;
                else if (cell == 4)
                    cell = 3;
                rec.cell(5 - g, v / 2, v % 2, side) = cell;
            }
            const char *memo = reinterpret_cast<const char *>(values + 12);
            copyText(rec.greetingMemo[2 * g + side], 6, memo, qint64(strnlen(memo, 6)));
        }
    }
}

// A communication table: a length, then entries of a kind and a 122-byte
// value, each into the first free slot of the location's table.
void readCommTable(Cursor &c, TblVarnoCnv::CommTable &t)
{
    const quint32 length = c.u32();
    const char *p = c.take(length);
    if (!p)
        return;
    for (quint32 e = 0; e + 1 <= length / 124; ++e) {
        const auto *entry = reinterpret_cast<const uchar *>(p + e * 124);
        int slot = 0;
        while (slot < TblVarnoCnv::CommSlots && t.kind[slot] != 0)
            ++slot;
        if (slot == TblVarnoCnv::CommSlots)
            return;
        t.kind[slot] = int16_t((entry[0] << 8) | entry[1]);
        const char *value = reinterpret_cast<const char *>(entry + 2);
        copyText(t.value[slot], 122, value, qint64(strnlen(value, 122)));
    }
}

void readPicture(Cursor &c, quint32 length, TblVarnoCnv &rec)
{
    const char *p = c.take(length);
    if (p && length <= KTFileConverter::MaxPictureBytes) {
        rec.pictureLength = length;
        rec.picture = QByteArray(p, length);
    }
}

bool readClassic(Cursor &c, const Reading &r, TblVarnoCnv &rec, bool *eof)
{
    using L = KTFileConverter::Layout;
    if (!c.skip(8) || (!r.is(L::V10) && c.atEnd())) {
        *eof = true;
        return false;
    }
    if (!r.is(L::V6)) {
        const char *marker = c.take(4);
        if (!marker || (r.is(L::V10) && uchar(marker[0]) != 0xFF)) {
            *eof = true;
            return false;
        }
    }
    text(c, r, rec.fullNamePron, sizeof rec.fullNamePron);
    text(c, r, rec.fullName, sizeof rec.fullName);
    KTFileConverter::divideNamePron(QByteArray(rec.fullNamePron), rec);
    KTFileConverter::divideName(QByteArray(rec.fullName), rec);
    text(c, r, rec.honorific, sizeof rec.honorific);
    {
        char joint[2200] = {};
        text(c, r, joint, sizeof joint);
        KTFileConverter::divideRenmei(QByteArray(joint), rec);
    }
    text(c, r, nullptr, 0);
    readLocation(c, r, rec.home, rec.specialNumber[0]);
    readLocation(c, r, rec.office, rec.specialNumber[1]);
    if (r.is(L::V10))
        readLocation(c, r, rec.etc, rec.specialNumber[2]);
    text(c, r, rec.organizationPron, 62);
    text(c, r, rec.organization, 62);
    text(c, r, rec.department[0], 122);
    text(c, r, rec.department[1], 122);
    text(c, r, rec.jobTitle, 62);
    for (char *memo : rec.memo)
        text(c, r, memo, 42);
    text(c, r, rec.hobby, 42);
    text(c, r, rec.personality, 42);
    text(c, r, rec.appendix[0], 256);
    text(c, r, rec.appendix[1], 256);
    rec.birthYear = c.u16();
    rec.birthMonth = c.u16();
    rec.birthDay = c.u16();
    c.skip(6);
    if (!r.is(L::V6))
        text(c, r, rec.groupName, sizeof rec.groupName);
    rec.defaultPrintLocation = c.u16();
    rec.checkMark = c.u16();
    rec.printStatus = c.u16();
    if (!r.is(L::V6))
        c.skip(2);
    rec.occupationToPrint = c.u16();
    if (r.is(L::V10))
        rec.unusedValue = c.u16();
    rec.sex = c.u16();
    if (const char *block = c.take(36))
        setHistory(block, rec);
    for (char *memo : rec.greetingMemo) {
        if (r.textsCounted())
            c.counted(memo, 6);
        else
            c.bounded(memo, 6);
    }
    c.skip(r.is(L::V10) ? 6 : 4);
    quint32 pictureLength = c.u32();
    if (!r.is(L::V10))
        c.skip(4);
    readPicture(c, pictureLength, rec);
    if (r.is(L::V7) || r.is(L::V8))
        c.skip(32);
    else if (r.is(L::V10))
        c.skip(24);
    if (r.is(L::V8)) {
        c.bounded(rec.nearestStation[0], 42);
        c.bounded(rec.nearestStation[1], 42);
    } else if (r.is(L::V10)) {
        text(c, r, rec.nearestStation[0], 42);
        text(c, r, rec.nearestStation[1], 42);
        text(c, r, rec.nearestStation[2], 42);
    }
    if (r.is(L::V8) || r.is(L::V10))
        c.skip(4);
    if (!c.ok())
        return false;
    if (!r.is(L::V8) && c.atEnd())
        *eof = true;
    return true;
}

void readV11Location(Cursor &c, TblVarnoCnv::Location &l, uint16_t &special, TblVarnoCnv::CommTable &comm,
                     char *station)
{
    c.terminated(l.postCode, sizeof l.postCode);
    special = c.u16();
    for (char *line : l.addressLine)
        c.terminated(line, 62);
    readCommTable(c, comm);
    c.skip(8);
    c.terminated(station, 42);
}

bool readV11(Cursor &c, TblVarnoCnv &rec, bool *eof)
{
    const char *marker = c.skip(8) ? c.take(4) : nullptr;
    if (!marker || uchar(marker[0]) != 0xFF) {
        *eof = true;
        return false;
    }
    rec.newestLayout = 1;
    c.terminated(rec.fullNamePron, sizeof rec.fullNamePron);
    c.terminated(rec.lastNamePron, 42);
    c.terminated(rec.firstNamePron, 42);
    c.terminated(rec.lastName, 42);
    c.terminated(rec.firstName, 42);
    c.terminated(rec.honorific, sizeof rec.honorific);
    rec.defaultPrintLocation = c.u16();
    readV11Location(c, rec.home, rec.specialNumber[0], rec.comm[0], rec.nearestStation[0]);
    readV11Location(c, rec.office, rec.specialNumber[1], rec.comm[1], rec.nearestStation[1]);
    readV11Location(c, rec.etc, rec.specialNumber[2], rec.comm[2], rec.nearestStation[2]);
    rec.occupationToPrint = c.u16();
    c.terminated(rec.organizationPron, 62);
    c.terminated(rec.organization, 62);
    c.terminated(rec.department[0], 122);
    c.terminated(rec.department[1], 122);
    c.terminated(rec.jobTitle, 62);
    for (char *memo : rec.memo)
        c.terminated(memo, 42);
    c.terminated(rec.hobby, 42);
    c.terminated(rec.personality, 42);
    c.terminated(rec.appendix[0], 256);
    c.terminated(rec.appendix[1], 256);
    rec.birthYear = c.u16();
    rec.birthMonth = c.u16();
    rec.birthDay = c.u16();
    rec.bloodType = c.u16();
    rec.sex = c.u16();
    readPicture(c, c.u32(), rec);
    c.terminated(rec.groupName, sizeof rec.groupName);
    c.skip(2);
    rec.checkMark = c.u16();
    rec.printStatus = c.u16();
    c.skip(10);
    {
        const quint32 length = c.u32();
        if (const char *block = c.take(length))
            setV11History(block, std::min<qint64>(length, 256), rec);
    }
    {
        const quint32 length = c.u32();
        const auto *block = reinterpret_cast<const uchar *>(c.take(length));
        for (quint32 i = 0; block && i < length / 48 && i < TblVarnoCnv::JointSlots; ++i) {
            const uchar *e = block + i * 48;
            const char *name = reinterpret_cast<const char *>(e), *honorific = name + 32;
            copyText(rec.jointName[i], 102, name, qint64(strnlen(name, 32)));
            copyText(rec.jointHonorific[i], 102, honorific, qint64(strnlen(honorific, 8)));
            auto be16 = [e](int at) { return uint16_t((e[at] << 8) | e[at + 1]); };
            rec.jointPrintFlag[i] = be16(40);
            rec.jointBirthYear[i] = be16(42);
            rec.jointBirthMonth[i] = be16(44);
            rec.jointBirthDay[i] = be16(46);
        }
    }
    if (!c.ok())
        return false;
    if (c.atEnd())
        *eof = true;
    return true;
}

// The sets of the index: a count, a skipped value, then per set a length
// byte, 255 name bytes, a member count and the members.
bool readSets(Cursor &c, QList<KTFileConverter::SetInfo> *sets)
{
    const quint32 count = c.u32();
    c.skip(4);
    for (quint32 s = 0; s < count && c.ok(); ++s) {
        c.skip(1);
        const char *name = c.take(255);
        const quint32 n = c.u32();
        if (!name || qint64(n) * 4 > c.remaining())
            return false;
        KTFileConverter::SetInfo set;
        bool decoded = false;
        set.SetName = KTMacJapanese::decode(name, qsizetype(strnlen(name, 255)), &decoded);
        for (quint32 m = 0; m < n; ++m)
            set.SetIndices << c.u32();
        if (decoded && !set.SetIndices.isEmpty())
            sets->append(set);
    }
    c.skip(4);
    return c.ok();
}

// What the records to be read hold, found before any contact is made: the
// record numbers that read, the group names those records name (as stored),
// and whether two of them share bytes: one offset named by two record
// numbers, or a record running into the one after it. Such an index would
// make one stored record many contacts.
struct RecordSurvey {
    QSet<quint32> readable;
    QSet<QByteArray> groupNames;
    bool shared = false;
};

RecordSurvey surveyRecords(KTFileConverter::Layout layout, const QByteArray &file, const QList<quint32> &offsets,
                           const QList<quint32> &numbers)
{
    RecordSurvey survey;
    QList<QPair<quint32, quint32>> byOffset; // offset, record number
    byOffset.reserve(numbers.size());
    for (quint32 v : numbers)
        byOffset.append({offsets.at(v - 1), v});
    std::sort(byOffset.begin(), byOffset.end());
    for (qsizetype i = 1; i < byOffset.size(); ++i)
        if (byOffset.at(i).first == byOffset.at(i - 1).first) {
            survey.shared = true;
            return survey;
        }
    auto rec = std::make_unique<TblVarnoCnv>();
    qint64 previousEnd = 0;
    for (const auto &[offset, v] : std::as_const(byOffset)) {
        if (qint64(offset) < previousEnd) {
            survey.shared = true;
            return survey;
        }
        bool eof = false;
        qint64 end = 0;
        if (!KTFileConverter::readRecord(layout, file, offset, *rec, &eof, &end))
            continue;
        previousEnd = end;
        survey.readable.insert(v);
        if (rec->groupName[0])
            survey.groupNames.insert(QByteArray(rec->groupName));
    }
    return survey;
}

} // namespace

const KTFileConverter::Version *KTFileConverter::versionForCharacter(char character)
{
    for (const Version &v : kVersions)
        if (v.character == character)
            return &v;
    return nullptr;
}

QString KTFileConverter::classicTypeCode(const QByteArray &head)
{
    const qsizetype n = sizeof(Signature) - 1;
    if (head.size() < n + 1 || !head.startsWith(Signature) || !versionForCharacter(head[n]))
        return QString();
    return QStringLiteral("'vRD") + QLatin1Char(head[n]) + QLatin1Char('\'');
}

QStringList KTFileConverter::classicTypeCodes()
{
    QStringList codes;
    for (const Version &v : kVersions)
        codes << QStringLiteral("'vRD") + QLatin1Char(v.character) + QLatin1Char('\'');
    return codes;
}

QString KTFileConverter::classicTypeCodeOfFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return QString();
    return classicTypeCode(file.read(sizeof(Signature)));
}

void TblVarnoCnv::clear()
{
    *this = TblVarnoCnv();
}

bool KTFileConverter::readRecord(Layout layout, const QByteArray &file, qint64 offset, TblVarnoCnv &rec, bool *eof,
                                 qint64 *end)
{
    rec.clear();
    *eof = false;
    Cursor c(file, offset);
    if (!c.ok()) {
        *eof = true;
        return false;
    }
    const bool read = layout == Layout::V11 ? readV11(c, rec, eof) : readClassic(c, Reading{layout}, rec, eof);
    if (!read) {
        // What a damaged record held is not imported.
        rec.clear();
    } else if (end) {
        *end = c.pos();
    }
    return read;
}

bool KTFileConverter::fail(const QString &message)
{
    m_errorMessage = message;
    return false;
}

bool KTFileConverter::VarnoToContactInf(const QString &path)
{
    m_errorMessage.clear();
    m_contacts.clear();
    m_damagedRecords = 0;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("ファイルを開けませんでした。%1").arg(vp::FileIO::openProblem(f)));
    if (f.size() > MaxFileBytes)
        return fail(QStringLiteral("ファイルが大きすぎます。"));
    m_fileName = QFileInfo(path).fileName();
    return VarnoToContactInfWithData(f.readAll());
}

bool KTFileConverter::VarnoToContactInfWithData(const QByteArray &file)
{
    m_errorMessage.clear();
    m_contacts.clear();
    m_damagedRecords = 0;
    m_cancelled = false;
    m_pendingRecordGroups.clear();
    if (file.size() < 8 || !file.startsWith(Signature) || !versionForCharacter(file[7])) {
        static const char *message = "VarnoPellik形式ファイルバージョンが読み取れませんでした。";
        std::fprintf(stderr, "%s\n", message);
        return fail(QString::fromUtf8(message));
    }
    const Version &version = *versionForCharacter(file[7]);
    m_varnoVersion = version.varnoVersion;
    // The header ends at H + 4 with the offset of the index.
    Cursor header(file, qint64(version.headerSize) + 4);
    const quint32 indexOffset = header.u32();
    if (!header.ok())
        return fail(QStringLiteral("ファイルが途中で切れています。"));
    if (version.hasPassword)
        return fail(QStringLiteral("パスワードを設定できる形式（バージョン %1）の旧い住所録は開けません。"
                                   "旧いバージョンのプログラムでこの住所録を CSV 形式に書き出し、それを読み込んでください。")
                        .arg(QLatin1Char(version.character)));
    m_historyBaseYearInFile = 0;
    if (version.historyYearOffset > 0)
        m_historyBaseYearInFile = qint16(Cursor(file, version.historyYearOffset).u16());

    // The index: display order, two skipped lists, the sets and the offsets.
    Cursor index(file, indexOffset);
    const quint32 n = index.u32();
    if (!index.ok() || qint64(n) * 8 > index.remaining())
        return fail(QStringLiteral("住所録の索引が壊れています。"));
    QList<quint32> order;
    order.reserve(n);
    for (quint32 i = 0; i < n; ++i)
        order << index.u32();
    index.skip(qint64(n) * 4);
    const quint32 m = index.u32();
    if (!index.ok() || !index.skip(qint64(m) * 4))
        return fail(QStringLiteral("住所録の索引が壊れています。"));
    QList<SetInfo> sets;
    if (!readSets(index, &sets))
        return fail(QStringLiteral("住所録のセットが壊れています。"));
    const quint32 k = index.u32();
    if (!index.ok() || qint64(k) * 6 > index.remaining())
        return fail(QStringLiteral("住所録の索引が壊れています。"));
    QList<quint32> offsets;
    offsets.reserve(k);
    for (quint32 i = 0; i < k; ++i) {
        offsets << index.u32();
        index.skip(2);
    }
    if (n == 0)
        return true;
    // A file with more records than the book may take is refused before
    // any record is read.
    const int existing = std::max(0, GetContactXMLItemCount());
    if (qint64(n) > KTCMContactLimit::room(existing))
        return fail(KTCMContactLimit::refusal(m_fileName, existing));
    qint64 memberships = 0;
    for (const SetInfo &set : std::as_const(sets))
        memberships += set.SetIndices.size();
    if (memberships > KTCMContactLimit::maxGroupMembershipCount())
        return fail(KTCMContactLimit::membershipRefusal(m_fileName));

    // The records the display order reads: each record number once.
    QList<quint32> reading;
    {
        QSet<quint32> seen;
        for (quint32 v : std::as_const(order)) {
            if (v < 1 || v > k || seen.contains(v)) {
                ++m_damagedRecords;
                continue;
            }
            seen.insert(v);
            reading << v;
        }
    }
    const RecordSurvey survey = surveyRecords(version.layout, file, offsets, reading);
    if (survey.shared)
        return fail(QStringLiteral("住所録の索引が壊れています（同じ記録を二度以上指しているか、記録が重なっています）。"));
    // The tags the file would add: one per set that gets a contact, one per
    // record group name the book has no tag of.
    qint64 newGroups = newRecordGroupCount(survey.groupNames);
    for (const SetInfo &set : std::as_const(sets))
        if (std::any_of(set.SetIndices.cbegin(), set.SetIndices.cend(),
                        [&survey](quint32 v) { return survey.readable.contains(v); }))
            ++newGroups;
    if (newGroups > KTCMGroupLimit::room(m_context))
        return fail(KTCMGroupLimit::fileRefusal(m_fileName));

    // The document's history year; the file's history is moved to it when the
    // file is added to a book, else the book takes the file's year. A file
    // without a history year (0) changes neither.
    ContactXML *root = nullptr;
    if (m_context) {
        const QList<vp::ManagedObject *> roots = m_context->fetch(ContactXML::entityName());
        if (roots.size() == 1)
            root = static_cast<ContactXML *>(roots.first());
    }
    m_historyBaseYearInObj = root ? root->nowYearValue() : 0;
    m_isToHistoryConvert = m_isInQuickStart || m_isAppend;
    if (!m_isToHistoryConvert && root && m_historyBaseYearInFile > 0)
        root->setValueForKey(int(m_historyBaseYearInFile), QStringLiteral("nowYear"));

    // The sets each record belongs to.
    QHash<quint32, QList<int>> setsOfRecord;
    for (int i = 0; i < sets.size(); ++i)
        for (quint32 member : std::as_const(sets[i].SetIndices))
            if (!setsOfRecord.value(member).contains(i))
                setsOfRecord[member] << i;
    auto rec = std::make_unique<TblVarnoCnv>();
    m_contactCount = GetContactXMLItemCount();
    int position = 0;
    for (quint32 v : std::as_const(reading)) {
        bool eof = false;
        if (!readRecord(version.layout, file, offsets[v - 1], *rec, &eof)) {
            ++m_damagedRecords;
            continue;
        }
        ContactXMLItem *contact = VarnoDataToContactInf(*rec, position++);
        if (!contact)
            continue;
        m_contacts << contact;
        for (int i : setsOfRecord.value(v))
            sets[i].ContactXMLList << contact;
        if (m_contacts.size() % KTImportBatchSize == 0 && m_progress && !m_progress(m_contacts.size(), n)) {
            m_cancelled = true;
            break;
        }
    }
    m_contactCount = -1;
    if (m_cancelled) {
        m_pendingRecordGroups.clear();
        return false;
    }
    assignRecordGroups();
    if (!sets.isEmpty())
        importGroupsFromSetInfo(sets);
    if (m_progress && !m_progress(m_contacts.size(), m_contacts.size())) {
        m_cancelled = true;
        return false;
    }
    return true;
}

bool KTFileConverter::isOldBinaryFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(8);
    return head.size() == 8 && head.startsWith(Signature);
}
