// Old binary records to contacts: the name and joint-name splits done while
// reading, one contact per parsed record with its slots and legacy greeting
// history, and the tag groups of the records' group names and of the sets.
#include "KTFileConverter.h"

#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "HistoryItem.h"
#include "JointNameItem.h"
#include "KTImportSlots.h"
#include "KTMacJapanese.h"
#include "KTCMModelSupport.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QSet>
#include <QTimeZone>

#include <cstring>

namespace {

// The characters of a MacJapanese byte string, each one or two bytes.
QList<QByteArray> characters(const QByteArray &bytes)
{
    // A lead byte that ends the string has no partner and counts as a character of one byte, so no
    // step runs past the end: the bytes 81 40 41 give two characters, a lone 81 gives one.
    QList<QByteArray> out;
    for (qsizetype i = 0; i < bytes.size();) {
        const int n = KTMacJapanese::isLeadByte(uchar(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
        out << bytes.mid(i, n);
        i += n;
    }
    return out;
}

// Stores at most maxBytes of the text into a field, cut between characters.
void store(char *field, const QByteArray &text, int maxBytes)
{
    // The field needs room for maxBytes + 1 bytes because of the closing zero. With a limit of 40
    // and 39 bytes counted, a two-byte character ends the loop and the field gets 39 bytes, not
    // half a character.
    int n = 0;
    for (const QByteArray &ch : characters(text)) {
        if (n + ch.size() > maxBytes)
            break;
        n += int(ch.size());
    }
    std::memcpy(field, text.constData(), size_t(n));
    field[n] = 0;
}

const QByteArray HalfSpace(" ");
// The second byte, 0x40, is also the one-byte '@', so separators are compared as whole characters
// and not searched for in the raw bytes.
const QByteArray FullSpace("\x81\x40");

// Splits at every occurrence of the separator character.
QList<QByteArray> splitAt(const QList<QByteArray> &chars, const QByteArray &separator)
{
    // Starting with one empty part keeps last() valid and makes n separators give n + 1 parts,
    // empty ones included: "a//b" gives "a", "" and "b".
    QList<QByteArray> parts{QByteArray()};
    for (const QByteArray &ch : chars) {
        if (ch == separator)
            parts << QByteArray();
        else
            parts.last() += ch;
    }
    return parts;
}

// Cuts a full name at a space into two fields, each needing room for 40 bytes and the closing
// zero. A half that the text lacks is not written, so its field keeps what it held before the
// call.
void split(const QByteArray &full, char *surname, char *given)
{
    const QList<QByteArray> chars = characters(full);
    const qsizetype half = chars.indexOf(HalfSpace), wide = chars.indexOf(FullSpace);
    // Without a space the whole text is the surname. An empty text also ends here, which is what
    // lets first() be called below.
    if (half < 0 && wide < 0) {
        store(surname, full, 40);
        return;
    }
    // A text that starts with a space has no surname. Just that one space is dropped; later ones
    // stay in the given name.
    if (chars.first() == HalfSpace || chars.first() == FullSpace) {
        store(given, full.mid(chars.first().size()), 40);
        return;
    }
    // When both kinds of space occur, the kind whose first occurrence comes later separates. With
    // a half-width space at character 1 and a full-width one at 3, the full-width one is taken and
    // the surname keeps the half-width space.
    const QByteArray separator = half < 0 || (wide >= 0 && half < wide) ? FullSpace : HalfSpace;
    const QList<QByteArray> parts = splitAt(chars, separator);
    // Separators after the first are put back into the given name: "A B C" gives "A" and "B C".
    store(surname, parts.first(), 40);
    if (parts.size() >= 2)
        store(given, parts.mid(1).join(separator), 40);
}

QString decoded(const char *field)
{
    // The field must be closed by a zero byte; what follows the first zero is not read.
    return KTMacJapanese::decode(field, qsizetype(strlen(field)));
}

// Birth dates are midnight in Japan; month and day must make a real date.
QDateTime birthDate(uint16_t year, uint16_t month, uint16_t day)
{
    // A year of 0 or a day such as February 30 gives an invalid QDateTime, which the caller has to
    // test for.
    const QDate date(year, month, day);
    if (year == 0 || !date.isValid())
        return {};
    // The fixed offset of 32400 seconds makes the moment independent of the computer's own time
    // zone: 1980-05-01 is stored as 1980-04-30 15:00 UTC.
    return QDateTime(date, QTime(0, 0), QTimeZone(9 * 3600));
}

// The upper byte is ignored, so 0x0100 counts as 0 and 0x0001 as 1.
int lowByte(uint16_t value) { return value & 0xFF; }

// These parts are indexed by the year, category, kind and direction of a record's cell, and the
// column names are built from them. Reordering a table would send values to other columns.
const char *const kYearParts[] = {"Next", "Now", "1", "2", "3", "4"};
const char *const kCategoryParts[] = {"NY", "HS", "ETC"};
const char *const kKindParts[] = {"Card", "Mail"};
const char *const kDirectionParts[] = {"My", "Your"};
// The position in this table is the location number used throughout: it picks the key prefix, the
// fixed fields, the nearest station and the communication table.
const char *const kLocationNames[] = {"home", "office", "etc"};

// The legacy column names of the greeting cells and of the twelve memos
// (four years back first), made once.
struct HistoryColumns {
    QString cell[TblVarnoCnv::YearSlots][TblVarnoCnv::Categories][TblVarnoCnv::Kinds][TblVarnoCnv::Directions];
    QString memo[12];
};

const HistoryColumns &historyColumns()
{
    // A static local is initialised once, on the first call, even with several threads; later
    // calls return the same names without building strings for each contact.
    static const HistoryColumns columns = [] {
        HistoryColumns h;
        // The order inside a name differs from the order of the indexes: the direction and the
        // kind come before the category, so cell[0][0][0][0] is "rirekiNextMyCardNY".
        for (int y = 0; y < TblVarnoCnv::YearSlots; ++y)
            for (int cat = 0; cat < TblVarnoCnv::Categories; ++cat)
                for (int k = 0; k < TblVarnoCnv::Kinds; ++k)
                    for (int r = 0; r < TblVarnoCnv::Directions; ++r)
                        h.cell[y][cat][k][r] = QStringLiteral("rireki") + QString::fromLatin1(kYearParts[y]) +
                                               QString::fromLatin1(kDirectionParts[r]) + QString::fromLatin1(kKindParts[k]) +
                                               QString::fromLatin1(kCategoryParts[cat]);
        // Two memos belong to each year, and the year table is read backwards: memo 0 is
        // "rireki4MyMemo", memo 1 "rireki4YourMemo", and memo 11 "rirekiNextYourMemo".
        for (int m = 0; m < 12; ++m)
            h.memo[m] = QStringLiteral("rireki%1%2Memo")
                            .arg(QString::fromLatin1(kYearParts[5 - m / 2]), QString::fromLatin1(kDirectionParts[m % 2]));
        return h;
    }();
    return columns;
}

void addSlot(ContactXMLItem *c, int location, const char *kind, const QString &value, const QString &label)
{
    // An empty value makes no slot, so callers can pass every field unchecked. Location 0 with
    // kind "Phone" leads to the relation "homePhoneItems".
    if (value.isEmpty())
        return;
    vp::ManagedObject *slotObject =
        c->toOne(QString::fromLatin1(kLocationNames[location]) + QString::fromLatin1(kind) + QStringLiteral("Items"));
    KTImportSlots::add(slotObject, value, label);
}

} // namespace

void KTFileConverter::divideName(const QByteArray &fullName, TblVarnoCnv &rec)
{
    split(fullName, rec.lastName, rec.firstName);
}

void KTFileConverter::divideNamePron(const QByteArray &fullNamePron, TblVarnoCnv &rec)
{
    split(fullNamePron, rec.lastNamePron, rec.firstNamePron);
}

// Entries are separated by "/", with an optional honorific after the yen sign, which is the
// backslash byte. "Ann\Ms/Bob#2" stores Ann with the honorific Ms, then Bob, and flags the first
// two slots. The text is taken apart by characters because the second byte of a two-byte character
// can equal the backslash byte.
void KTFileConverter::divideRenmei(const QByteArray &text, TblVarnoCnv &rec)
{
    const QByteArray yen("\\"), hash("#");
    // "#n" ends the list and marks the first n joint names for printing.
    auto endMarker = [&rec](const QList<QByteArray> &afterHash) {
        // Reading ends at the first character that is not a digit, so a "#" with no number flags
        // nothing. The test against 1000 keeps n at 10009 or less, so a long row of digits can't
        // overflow it.
        int n = 0;
        for (const QByteArray &ch : afterHash) {
            if (ch.size() != 1 || ch[0] < '0' || ch[0] > '9' || n > 1000)
                break;
            n = n * 10 + (ch[0] - '0');
        }
        // The number is capped at the slots there are. The flags are set by position, whether or
        // not a name was stored there.
        for (int i = 0; i < std::min(n, TblVarnoCnv::JointSlots); ++i)
            rec.jointPrintFlag[i] = 1;
    };
    const QList<QByteArray> entries = splitAt(characters(text), QByteArray("/"));
    // Entries beyond the last slot are dropped, together with an end marker they may contain.
    for (int i = 0; i < entries.size() && i < TblVarnoCnv::JointSlots; ++i) {
        const QList<QByteArray> chars = characters(entries[i]);
        const qsizetype yenAt = chars.indexOf(yen);
        // Without a yen sign the "#" is looked for in the whole entry. With one it is looked for
        // just in the part after it, so a "#" before the yen sign stays in the name.
        if (yenAt < 0) {
            const qsizetype hashAt = chars.indexOf(hash);
            if (hashAt >= 0) {
                store(rec.jointName[i], chars.mid(0, hashAt).join(), 101);
                endMarker(chars.mid(hashAt + 1));
                return;
            }
            store(rec.jointName[i], entries[i], 101);
            continue;
        }
        store(rec.jointName[i], chars.mid(0, yenAt).join(), 99);
        QList<QByteArray> honorific = chars.mid(yenAt + 1);
        // Further yen signs are removed, not treated as separators: after the name, "\Dr\Ms"
        // becomes "DrMs".
        honorific.removeAll(yen);
        // A yen sign with nothing after it leaves the honorific field as it was, and the next
        // entry is read.
        if (honorific.isEmpty())
            continue;
        const qsizetype hashAt = honorific.indexOf(hash);
        if (hashAt >= 0) {
            store(rec.jointHonorific[i], honorific.mid(0, hashAt).join(), 101);
            endMarker(honorific.mid(hashAt + 1));
            return;
        }
        store(rec.jointHonorific[i], honorific.join(), 101);
    }
}

int KTFileConverter::GetContactXMLItemCount() const
{
    // -1 means that there is no context, which keeps it apart from an empty book's 0.
    return m_context ? int(m_context->fetch(ContactXMLItem::entityName()).size()) : -1;
}

qint64 KTFileConverter::FindGroupByName(const QString &name) const
{
    if (!m_context)
        return -1;
    // Reads every group on each call and takes the first match in fetch order. A group of another
    // type with the same name doesn't count.
    for (vp::ManagedObject *o : m_context->fetch(GroupInfItem::entityName())) {
        auto *g = static_cast<GroupInfItem *>(o);
        if (g->groupName() == name && g->groupType() == QLatin1String("user"))
            return g->groupIDValue();
    }
    return -1;
}

ContactXMLItem *KTFileConverter::VarnoDataToContactInf(const TblVarnoCnv &rec, int recNo)
{
    Q_UNUSED(recNo);
    if (!m_context)
        return nullptr;
    // While m_contactCount is 0 or more it is the running count of a longer import, which spares a
    // fetch of all contacts for each record. A negative value means that the store is counted
    // here.
    const int count = m_contactCount >= 0 ? m_contactCount : GetContactXMLItemCount();
    ContactXMLItem *c = KTCMContactDefaults::newRecord(m_context, count);
    if (!c)
        return nullptr;
    // Raised after the contact exists, so a failed creation uses up no record number.
    if (m_contactCount >= 0)
        ++m_contactCount;
    auto set = [c](const char *key, const QVariant &value) { c->setValueForKey(value, QString::fromLatin1(key)); };
    // Texts are stored when the field holds one; an empty field leaves none.
    auto setText = [c](const QString &key, const char *field) {
        // The test looks at the first byte of the field, before any decoding.
        if (field[0])
            c->setValueForKey(decoded(field), key);
    };
    auto text = [&setText](const char *key, const char *field) { setText(QString::fromLatin1(key), field); };
    set("sex", QStringLiteral("選択なし"));
    set("bloodType", QStringLiteral("選択なし"));

    // Names, honorific and joint names.
    text("firstName", rec.firstName);
    text("firstNamePronunciation", rec.firstNamePron);
    text("lastName", rec.lastName);
    text("lastNamePronunciation", rec.lastNamePron);
    text("honorificName", rec.honorific);
    if (auto *joint = c->jointNameItems())
        for (int k = 0; k < TblVarnoCnv::JointSlots; ++k) {
            // The name decides whether a slot counts: an honorific or birthday without a name is
            // skipped.
            if (!rec.jointName[k][0])
                continue;
            // The date is passed on as text without a check, so a joint name with no birthday gets
            // "0000/00/00 00:00:00 +0900".
            const QString birth = QString::asprintf("%04u/%02u/%02u 00:00:00 +0900", unsigned(rec.jointBirthYear[k]),
                                                    unsigned(rec.jointBirthMonth[k]), unsigned(rec.jointBirthDay[k]));
            joint->setJointNameHonPrintFlagBirthDay(decoded(rec.jointName[k]), decoded(rec.jointHonorific[k]),
                                                    rec.jointPrintFlag[k] != 0, birth);
        }

    set("occupationToPrint", lowByte(rec.occupationToPrint) != 0);
    text("organizationName", rec.organization);
    text("organizationNamePronunciation", rec.organizationPron);
    text("departmentLine1", rec.department[0]);
    text("departmentLine2", rec.department[1]);
    text("jobTitle", rec.jobTitle);
    // Two values each lead to the office and to the other address; anything else, 0 included,
    // gives the home address.
    const uint16_t where = rec.defaultPrintLocation;
    set("defaultPrintTargetLocation", where == 2 || where == 26   ? QStringLiteral("会社")
                                      : where == 3 || where == 27 ? QStringLiteral("その他")
                                                                  : QStringLiteral("自宅"));
    // The order must match kLocationNames, as the same index picks the prefix and the fields.
    // Index 1 with the first line gives "officeAddressLine1".
    const TblVarnoCnv::Location *locations[] = {&rec.home, &rec.office, &rec.etc};
    for (int l = 0; l < 3; ++l) {
        const QString prefix = QString::fromLatin1(kLocationNames[l]);
        setText(prefix + QStringLiteral("PostCode"), locations[l]->postCode);
        for (int line = 0; line < 3; ++line)
            setText(prefix + QStringLiteral("AddressLine%1").arg(line + 1), locations[l]->addressLine[line]);
        setText(prefix + QStringLiteral("NearestStation"), rec.nearestStation[l]);
    }
    for (int m = 0; m < 5; ++m)
        setText(QStringLiteral("memoLine%1").arg(m + 1), rec.memo[m]);
    set("sex", rec.sex == 2 || rec.sex == 50   ? QStringLiteral("男")
               : rec.sex == 3 || rec.sex == 51 ? QStringLiteral("女")
                                               : QStringLiteral("選択なし"));
    text("personality", rec.personality);
    text("hobby", rec.hobby);
    c->setLastUpdate(vp::Clock::now());
    text("appendixInf1", rec.appendix[0]);
    text("appendixInf2", rec.appendix[1]);
    set("checkMark", lowByte(rec.checkMark) != 0);
    // An impossible or missing date leaves the contact's birth date untouched.
    if (const QDateTime birth = birthDate(rec.birthYear, rec.birthMonth, rec.birthDay); birth.isValid())
        c->setDateOfBirth(birth);
    set("printStatus", lowByte(rec.printStatus) != 0 ? 3 : 1);
    // Values 2 to 5 map to entries 0 to 3, so 2 gives "A型" and 5 gives "AB型". The range test keeps
    // every other value away from the table.
    static const char *const bloodTypes[] = {"A型", "B型", "O型", "AB型"};
    set("bloodType", rec.bloodType >= 2 && rec.bloodType <= 5 ? QString::fromUtf8(bloodTypes[rec.bloodType - 2])
                                                               : QStringLiteral("選択なし"));

    // Phones, messaging, e-mail and URLs: from the communication tables of
    // the newest layout, else from the fixed fields.
    const QString none = QStringLiteral("選択なし");
    // The order serves both layouts: the fixed fields use the position directly, the communication
    // tables use the kind minus 1. Both must keep to telephone, fax, mobile, PHS.
    static const char *const phoneLabels[] = {"電話", "ファクス", "携帯電話", "PHS"};
    for (int l = 0; l < 3; ++l) {
        if (rec.newestLayout == 1) {
            const TblVarnoCnv::CommTable &t = rec.comm[l];
            // A table ends at its end mark or when all its slots are read. A kind that no branch
            // knows is skipped, and the slots after it are still read.
            for (int s = 0; s < TblVarnoCnv::CommSlots && t.kind[s] != TblVarnoCnv::CommEnd; ++s) {
                const QString value = decoded(t.value[s]);
                const int kind = t.kind[s];
                if (kind >= TblVarnoCnv::CommPhone && kind <= TblVarnoCnv::CommPHS)
                    addSlot(c, l, "Phone", value, QString::fromUtf8(phoneLabels[kind - 1]));
                else if (kind == TblVarnoCnv::CommMessaging)
                    addSlot(c, l, "InstantMessage", value, none);
                else if (kind == TblVarnoCnv::CommEMail)
                    addSlot(c, l, "EMail", value, none);
                else if (kind == TblVarnoCnv::CommURL)
                    addSlot(c, l, "Url", value, none);
            }
        } else {
            const TblVarnoCnv::Location &loc = *locations[l];
            const char *phones[] = {loc.phone, loc.fax, loc.mobile, loc.phs};
            for (int p = 0; p < 4; ++p)
                addSlot(c, l, "Phone", decoded(phones[p]), QString::fromUtf8(phoneLabels[p]));
            addSlot(c, l, "InstantMessage", decoded(loc.messaging), none);
            addSlot(c, l, "EMail", decoded(loc.email), none);
            addSlot(c, l, "Url", decoded(loc.url), none);
        }
    }
    set("homeSpecialNum", rec.specialNumber[0] != 0);
    set("officeSpecialNum", rec.specialNumber[1] != 0);
    set("etcSpecialNum", rec.specialNumber[2] != 0);

    // Legacy greeting history: memos (four years back first) and cells.
    // A new contact's history holds 1 (nothing) in every status column and
    // no memos: only what differs is stored.
    HistoryItem *history = c->historyItem();
    // A contact without a history object gets no greetings, and the rest of the record is still
    // taken over.
    if (history) {
        // Values are first stored under the file's own years and then shifted together, so the
        // shift has to come last. With 2010 in the book and 2008 in the file they move by 2; a gap
        // of 9 is cut to 6.
        const HistoryColumns &columns = historyColumns();
        for (int m = 0; m < 12; ++m)
            if (rec.greetingMemo[m][0])
                history->setRireki(columns.memo[m], decoded(rec.greetingMemo[m]));
        for (int y = 0; y < TblVarnoCnv::YearSlots; ++y)
            for (int cat = 0; cat < TblVarnoCnv::Categories; ++cat)
                for (int k = 0; k < TblVarnoCnv::Kinds; ++k)
                    for (int r = 0; r < TblVarnoCnv::Directions; ++r)
                        if (const int cell = rec.cell(y, cat, k, r); cell != 1)
                            history->setRireki(columns.cell[y][cat][k][r], cell);
        // Moved to the book's year; a file without a year is not moved, and
        // six years or more leave nothing.
        if (m_isToHistoryConvert && m_historyBaseYearInFile > 0 && m_historyBaseYearInObj > m_historyBaseYearInFile)
            history->shiftYears(std::min(m_historyBaseYearInObj - m_historyBaseYearInFile, 6));
    }

    // The picture is set only for a positive length, so a record without one leaves the contact's
    // picture alone.
    if (rec.pictureLength > 0)
        set("picture", rec.picture);

    // The record's group name: a tag of that name, made on first use.
    if (rec.groupName[0])
        assignRecordGroup(c, decoded(rec.groupName));
    // The count was taken before this contact was made: in a book of 10 contacts it becomes number
    // 11.
    c->setRecordNumber(count + 1);
    return c;
}

void KTFileConverter::assignRecordGroup(ContactXMLItem *contact, const QString &name)
{
    // During a counted import the pair is just queued, and assignRecordGroups() must run
    // afterwards to make the tags. The queue holds plain pointers, so the contacts have to live
    // until then.
    if (m_contactCount >= 0) {
        m_pendingRecordGroups.append({contact, name});
        return;
    }
    // Outside such an import the tag is found or made at once, so a second record with the same
    // group name finds the tag of the first.
    const qint64 id = FindGroupByName(name);
    GroupInfItem *group = id >= 0 ? KTCMGroupListUtil::findGroupInfItemByID(id, m_context) : nullptr;
    // The type is tested again because the object is looked up by its number alone; one that isn't
    // a user group is not used, and a new tag is made.
    if (!group || group->groupType() != QLatin1String("user")) {
        group = KTCMGroupListUtil::newUserGroup(m_context);
        if (group)
            group->setGroupName(name);
    }
    if (group)
        KTCMGroupListUtil::assignContactToGroup(contact, group);
}

qint64 KTFileConverter::newRecordGroupCount(const QSet<QByteArray> &storedNames) const
{
    // Counted as decoded text, since different byte strings may decode to the same name and would
    // share one tag.
    QSet<QString> names;
    for (const QByteArray &stored : storedNames)
        names.insert(decoded(stored.constData()));
    // Names the book already has as user groups are taken out, leaving those that need a new tag.
    // Without a context all names count as new.
    if (m_context)
        for (vp::ManagedObject *o : m_context->fetch(GroupInfItem::entityName())) {
            auto *g = static_cast<GroupInfItem *>(o);
            if (g->groupType() == QLatin1String("user"))
                names.remove(g->groupName());
        }
    return names.size();
}

// Works in three steps: index the book's tags, make the absent ones in one call, then join the
// queued contacts to them. That takes one fetch of the groups instead of one for each contact.
void KTFileConverter::assignRecordGroups()
{
    if (m_pendingRecordGroups.isEmpty() || !m_context)
        return;
    // The book's tags by name, the first of each name as FindGroupByName finds it.
    QHash<QString, GroupInfItem *> byName;
    for (vp::ManagedObject *o : m_context->fetch(GroupInfItem::entityName())) {
        auto *g = static_cast<GroupInfItem *>(o);
        if (g->groupType() == QLatin1String("user") && !byName.contains(g->groupName()))
            byName.insert(g->groupName(), g);
    }
    QStringList newNames;
    for (const auto &[contact, name] : std::as_const(m_pendingRecordGroups))
        if (!byName.contains(name)) {
            // The null entry marks the name as seen, so a thousand contacts with the same new
            // group name ask for one tag.
            byName.insert(name, nullptr);
            newNames << name;
        }
    const QList<GroupInfItem *> made = KTCMGroupListUtil::newUserGroups(newNames, m_context);
    // New tags are matched to names by position. If fewer come back than were asked for, the
    // remaining names keep their null and their contacts are skipped below.
    for (qsizetype i = 0; i < made.size() && i < newNames.size(); ++i)
        byName[newNames.at(i)] = made.at(i);
    for (const auto &[contact, name] : std::as_const(m_pendingRecordGroups))
        if (GroupInfItem *group = byName.value(name))
            KTCMGroupListUtil::assignContactToGroup(contact, group);
    // Emptying the queue makes a second call do nothing.
    m_pendingRecordGroups.clear();
}

void KTFileConverter::importGroupsFromSetInfo(QList<SetInfo> &sets)
{
    if (!m_context)
        return;
    // Both lists grow together, so position i means the same set in each, and in the groups made
    // from them. Sets without contacts get no tag.
    QStringList names;
    // These point into the caller's list, which must not change before the function ends.
    QList<const SetInfo *> used;
    for (const SetInfo &set : std::as_const(sets))
        if (!set.ContactXMLList.isEmpty()) {
            names << set.SetName;
            used << &set;
        }
    // All tags in one pass: one by one, each would renumber the sidebar and
    // every membership of the book.
    const QList<GroupInfItem *> groups = KTCMGroupListUtil::newUserGroups(names, m_context);
    {
        // Each membership would stamp its contact's last update: a contact
        // in a hundred sets is stamped once, after its last membership.
        KTCMModel::StampingSuspender stamping;
        // The change notice goes out per batch of memberships: one notice
        // for millions of them would list every one on top of the pending list.
        constexpr qsizetype AnnouncedBatch = 1 << 16;
        // A set is never divided between notices. With sets of 40000 contacts the notice goes out
        // after the second, at 80000, as 40000 is still below 65536; a last part below the limit
        // is left pending.
        qsizetype unannounced = 0;
        for (qsizetype i = 0; i < groups.size() && i < used.size(); ++i) {
            KTCMGroupListUtil::assignContactsToNewTag(used.at(i)->ContactXMLList, groups.at(i));
            unannounced += used.at(i)->ContactXMLList.size();
            if (unannounced >= AnnouncedBatch) {
                m_context->processPendingChanges();
                unannounced = 0;
            }
        }
    }
    // The block above has ended, so stamping is no longer suspended when updateLastUpdate() is
    // called. The set of contacts already seen gives each one a single stamp, however many sets it
    // is in.
    QSet<ContactXMLItem *> stamped;
    for (qsizetype i = 0; i < groups.size() && i < used.size(); ++i)
        for (ContactXMLItem *c : used.at(i)->ContactXMLList)
            if (c && !stamped.contains(c)) {
                stamped.insert(c);
                c->updateLastUpdate();
            }
}
