#include "KTCMOldAddressUpdater.h"

#include "ContactXMLItem.h"
#include "KTCMAddressBook.h"
#include "PMConv.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/TextEncoding.h"

#include <cstring>
#include <vector>

namespace {

// The position is the location number the chooser receives, and the text begins the contact's
// keys: 0 gives "homeAddressLine1", 2 gives "etcPostCode".
const char *prefixes[] = {"home", "office", "etc"};

// Copies the bytes because offsets such as 37 and 129 are not aligned for the types read there;
// dereferencing a cast pointer would be undefined behaviour.
template <typename T>
T read(const unsigned char *p, int offset)
{
    T v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

template <typename T>
void write(unsigned char *p, int offset, T v)
{
    std::memcpy(p + offset, &v, sizeof v);
}

// The record holds a pointer to NUL-terminated text at this offset, not the text itself; a null
// pointer gives an empty string.
QString sjisString(const unsigned char *record, int offset)
{
    const char *s = read<const char *>(record, offset);
    return s ? vp::TextEncoding::decode(QByteArray(s), vp::Encoding::ShiftJIS) : QString();
}

struct Candidate {
    QString zip, prefecture, city, district, rest, office;
    int kind = 0;
    // How many leading Shift-JIS bytes of the searched address this candidate replaces.
    int coveredBytes = 0;
};

vp::Error updateError(const QString &text)
{
    return vp::Error(QString::fromLatin1(vp::KTErrorDomain), 1, text);
}

// The converter's block, closed and freed on every path.
class Converter {
public:
    ~Converter()
    {
        if (m_open)
            PMConv_Close(m_block.data());
    }
    // The path is stored as a length byte and then its bytes. At run's limit of 127 it fills
    // offsets 1 to 127 and stays clear of the status at 129. Both the return value and that status
    // must be 0.
    bool open(const QByteArray &path)
    {
        write<qint16>(m_block.data(), 143, 30);
        m_block[0] = static_cast<unsigned char>(path.size());
        std::memcpy(m_block.data() + 1, path.constData(), size_t(path.size()));
        m_open = PMConv_Open(m_block.data()) == 0 && read<qint16>(m_block.data(), 129) == 0;
        return m_open;
    }
    bool search(const QByteArray &query, QList<Candidate> *out)
    {
        // The block takes only a pointer to the query, so the member keeps the bytes alive while
        // the converter uses them. The length goes into a single byte, hence the caller's limit of
        // 255.
        m_query = query;
        m_block[153] = static_cast<unsigned char>(query.size());
        write<const char *>(m_block.data(), 154, m_query.constData());
        write<qint16>(m_block.data(), 162, 0);
        write<const char *>(m_block.data(), 164, "");
        // False means the search failed. A search that finds nothing can still return true with no
        // candidates added, so the caller checks both.
        if (PMConv_Search(m_block.data()) != 0 || read<qint32>(m_block.data(), 172) != 0)
            return false;
        const quint32 n = read<quint32>(m_block.data(), 268);
        unsigned char **records = read<unsigned char **>(m_block.data(), 272);
        for (quint32 i = 0; records && i < n; ++i) {
            const unsigned char *r = records[i];
            Candidate c;
            c.coveredBytes = int(read<quint32>(r, 0));
            c.zip = sjisString(r, 37);
            c.prefecture = sjisString(r, 46);
            c.city = sjisString(r, 55);
            c.district = sjisString(r, 64);
            c.rest = sjisString(r, 73);
            c.kind = r[81];
            c.office = sjisString(r, 84);
            out->append(c);
        }
        return true;
    }

private:
    std::vector<unsigned char> m_block = std::vector<unsigned char>(PMCONV_BLOCK_SIZE, 0);
    QByteArray m_query;
    bool m_open = false;
};

// A line that is unset, or has a character Shift-JIS cannot represent, counts as empty and adds
// nothing to the query.
QString lineValue(ContactXMLItem *c, const QString &key)
{
    const QVariant v = c->valueForKey(key);
    if (!v.isValid())
        return {};
    const QString s = v.toString();
    return vp::TextEncoding::canBeConverted(s, vp::Encoding::ShiftJIS) ? s : QString();
}

} // namespace

QStringList KTCMOldAddressUpdater::notDspStrings()
{
    return {QStringLiteral("中沼町の一部"), QStringLiteral("西神楽四線５号・６号"), QStringLiteral("篠路町拓北の一部")};
}

// Returns false only before the undo group is opened. A cancelled run returns true with cancelled
// set in the result, and the addresses rewritten up to then stay rewritten.
bool KTCMOldAddressUpdater::run(KTCMAddressBook *book, const QString &dictionaryPath, bool addPrefecture,
                                KTCMOldAddressChooser *chooser, Result *result, vp::Error *error)
{
    Result r;
    const QByteArray path = dictionaryPath.toUtf8();
    // The block holds 127 bytes of path and 255 of query: longer ones are
    // refused, never cut (a cut path could open another file).
    if (path.isEmpty() || path.size() > 127) {
        if (error)
            *error = updateError(vp::localizedString(QStringLiteral("pmconv dic not found1")));
        return false;
    }
    Converter converter;
    if (!converter.open(path)) {
        if (error)
            *error = updateError(vp::localizedString(QStringLiteral("pmconv dic not found1")));
        return false;
    }
    KTCMUndoManager *undo = book->undoManager();
    // From here the loops are left by break, never by return, so that endUndoGrouping below is
    // always reached.
    undo->beginUndoGrouping();
    undo->setActionName(vp::localizedString(QStringLiteral("KTCM Update Address"), QStringLiteral("UndoStrings")));
    const QList<ContactXMLItem *> contacts = book->contacts();
    const QStringList hidden = notDspStrings();
    for (int i = 0; i < contacts.size() && !r.cancelled; ++i) {
        if (chooser && !chooser->progress(i, int(contacts.size()))) {
            r.cancelled = true;
            break;
        }
        ContactXMLItem *c = contacts[i];
        for (int loc = 0; loc < 3 && !r.cancelled; ++loc) {
            const QString p = QString::fromLatin1(prefixes[loc]);
            const QString k1 = p + QStringLiteral("AddressLine1"), k2 = p + QStringLiteral("AddressLine2"),
                          k3 = p + QStringLiteral("AddressLine3");
            if (!c->valueForKey(k1).isValid() && !c->valueForKey(k2).isValid() && !c->valueForKey(k3).isValid())
                continue;
            const QString line1 = lineValue(c, k1);
            const QString joined = line1 + lineValue(c, k2) + lineValue(c, k3);
            const QByteArray query = vp::TextEncoding::encode(joined, vp::Encoding::ShiftJIS);
            // Two-byte characters reach the limit quickly: 127 of them make 254 bytes and are
            // searched, 128 make 256 and the address is skipped.
            if (query.isEmpty() || query.size() > 255)
                continue;
            QList<Candidate> candidates;
            if (!converter.search(query, &candidates) || candidates.isEmpty())
                continue;
            // The old part must lie within line 1, or lines 2 and 3 would be lost.
            const int line1Bytes = int(vp::TextEncoding::encode(line1, vp::Encoding::ShiftJIS).size());
            if (candidates.first().coveredBytes > line1Bytes)
                continue;
            QList<KTCMUpdateAddressItem> items;
            for (int k = 0; k < candidates.size(); ++k) {
                const Candidate &cand = candidates[k];
                const QString address = (addPrefecture ? cand.prefecture : QString()) + cand.city + cand.district;
                items.append({cand.zip, address + cand.rest, hidden.contains(cand.office) ? QString() : cand.office, k});
            }
            // Without a chooser the run cancels at the first address that gets this far, so
            // nothing is written.
            const int choice = chooser ? chooser->chooseCandidate(c, loc, joined, items) : KTCMOldAddressChooser::Cancel;
            if (choice == KTCMOldAddressChooser::Cancel) {
                // The break leaves only the loop over locations; the flag is what ends the loop
                // over contacts.
                r.cancelled = true;
                break;
            }
            // DoNotUpdate is negative too and lands here, skipping just this address; Cancel had
            // to be tested first.
            if (choice < 0 || choice >= items.size())
                continue;
            const Candidate &cand = candidates[items[choice].index];
            const QByteArray line1Sjis = vp::TextEncoding::encode(line1, vp::Encoding::ShiftJIS);
            const QString remainder =
                vp::TextEncoding::decode(line1Sjis.mid(cand.coveredBytes), vp::Encoding::ShiftJIS);
            const QString converted = (addPrefecture ? cand.prefecture : QString()) + cand.city + cand.district;
            c->setValueForKey(converted + (remainder.isEmpty() ? cand.rest : remainder), k1);
            if (!cand.zip.isEmpty())
                c->setValueForKey(cand.zip, p + QStringLiteral("PostCode"));
            // A business postal code names one office: a contact that has an
            // organization name takes the office's (also one not shown in the list).
            if (cand.kind == 2 && !cand.office.isEmpty() &&
                !c->organizationName().isEmpty() &&
                c->organizationName() != cand.office)
                c->setValueForKey(cand.office, QStringLiteral("organizationName"));
            // Counts addresses, not contacts: one contact can add up to three.
            ++r.written;
        }
    }
    // Pending changes are processed before the group closes, so that any undo they register
    // belongs to this run.
    book->managedObjectContext()->processPendingChanges();
    undo->endUndoGrouping();
    if (result)
        *result = r;
    return true;
}
