// Cell values and the write-back table of the contact list.
#include "KTCMContactListCellValues.h"
#include "KTCMIndexTransformer.h"

#include "KTCMContactListColumns.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"

#include "Classes/JapaneseText/KTTextConversion.h"
#include "Classes/Util/KTAttributedText.h"
#include "Classes/Util/KTCMPostCodeFormatter.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "HistoryItem.h"
#include "JointNameItem.h"
#include "PhoneItem.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"
#include "KTCMShownItemLists.h"

namespace {

// A slot item keeps its values and labels in numbered attributes, so a key is a prefix plus a slot
// number: "id" and 3 give "id3". The slot helpers take their prefixes and the slot limit from this
// description, one per entity.
struct SlotLayout {
    const char *entity;
    const char *valueKey;
    const char *labelKey;
    // Slots are numbered from 1 to this count, both ends included.
    int count;
    const char *kindWord;
};
// Rows are matched by entity name or kind word, not by position. URLItem has a value prefix of its
// own: its first slot is "url1", where the other entities have "id1".
const SlotLayout kLayouts[5] = {{"PhoneItem", "id", "phoneDevice", 10, "phone"},
                                {"InstantMessageItem", "id", "iMDomain", 10, "im"},
                                {"EMailItem", "id", "device", 5, "email"},
                                {"URLItem", "url", "urlType", 5, "url"},
                                {"SocialItem", "id", "socialDomain", 10, "social"}};

// Finds the row by the entity's exact name. A null item, one without an entity and one of a
// foreign entity all give null, which the public helpers turn into an empty text or a count of 0.
const SlotLayout *layoutOf(const vp::ManagedObject *item)
{
    if (!item || !item->entity())
        return nullptr;
    for (const SlotLayout &l : kLayouts) {
        if (item->entity()->name() == QLatin1String(l.entity))
            return &l;
    }
    return nullptr;
}

// Both spellings are needed because the comparison is case-sensitive: "phoneItems" is the
// default-location column, while "homePhoneItems" ends in the capitalized form. The test therefore
// works before and after resolvedIdentifier.
bool isSlotColumn(const QString &id)
{
    for (const char *s : {"phoneItems", "PhoneItems", "eMailItems", "EMailItems", "instantMessageItems",
                          "InstantMessageItems", "urlItems", "UrlItems", "socialItems", "SocialItems"}) {
        if (id.endsWith(QLatin1String(s)))
            return true;
    }
    return false;
}

// Default-location columns and their attribute suffix after the location.
QString defaultLocationSuffix(const QString &id)
{
    // Built once, on first use. An identifier outside the map yields an empty text, which
    // resolvedIdentifier takes as a column that names its attribute directly.
    static const QHash<QString, QString> map = {
        {u"postCode"_qs, u"PostCode"_qs},         {u"addressLine1"_qs, u"AddressLine1"_qs},
        {u"addressLine2"_qs, u"AddressLine2"_qs}, {u"addressLine3"_qs, u"AddressLine3"_qs},
        {u"phoneItems"_qs, u"PhoneItems"_qs},     {u"defaultFax"_qs, u"Fax"_qs},
        {u"eMailItems"_qs, u"EMailItems"_qs},     {u"instantMessageItems"_qs, u"InstantMessageItems"_qs},
        {u"urlItems"_qs, u"UrlItems"_qs},         {u"socialItems"_qs, u"SocialItems"_qs}};
    return map.value(id);
}

// Columns that setObjectValue writes in its general branch. An identifier that is neither here nor
// in a branch of its own is refused, so a new editable column needs one of the two.
const QStringList &plainTargets()
{
    static const QStringList t = [] {
        QStringList l = {u"lastNamePronunciation"_qs, u"firstNamePronunciation"_qs, u"lastName"_qs, u"firstName"_qs,
                         u"middleName"_qs, u"middleNamePronunciation"_qs, u"nickName"_qs, u"formerName"_qs,
                         u"jointNameItems"_qs, u"organizationNamePronunciation"_qs, u"organizationName"_qs,
                         u"departmentLine1"_qs, u"departmentLine2"_qs, u"jobTitle"_qs, u"checkMark"_qs};
        // Three locations times nine suffixes give 27 identifiers, from "homePostCode" to
        // "etcSocialItems".
        for (const char *loc : {"home", "office", "etc"})
            for (const char *f : {"PostCode", "AddressLine1", "AddressLine2", "AddressLine3", "PhoneItems",
                                  "InstantMessageItems", "EMailItems", "UrlItems", "SocialItems"})
                l << QString::fromLatin1(loc) + QString::fromLatin1(f);
        l << u"memoLine1"_qs << u"memoLine2"_qs << u"memoLine3"_qs << u"memoLine4"_qs << u"memoLine5"_qs
          << u"dateOfBirth"_qs << u"sex"_qs << u"hobby"_qs << u"personality"_qs << u"lastUpdate"_qs
          << u"dateOfCreation"_qs << u"postCode"_qs << u"addressLine1"_qs << u"addressLine2"_qs << u"addressLine3"_qs;
        return l;
    }();
    return t;
}

// The pop-up titles, the index objectValue answers and the index setObjectValue takes back all
// rest on this order. With an unclassified group the first real folder has index 1, without one
// index 0.
QList<GroupInfItem *> folderChoices(const KTCMCellContext &ctx)
{
    QList<GroupInfItem *> out;
    if (ctx.unclassified)
        out << ctx.unclassified;
    out << ctx.folders;
    return out;
}

QString dateText(const QDateTime &d, const char *format)
{
    // An invalid date gives a null text. Formatting in local time makes the day shown, and the day
    // compared for a birth date, that of the user's zone.
    return d.isValid() ? d.toLocalTime().toString(QString::fromLatin1(format)) : QString();
}

// Text cut to the column's longest length in user-visible characters.
QString limited(const QString &text, const QString &id)
{
    // A limit of 0 or less means that the column has none.
    const int max = KTCMContactListColumns::columnInfo(id).maxLength;
    if (max <= 0 || KTText::numOfChars(text) <= max)
        return text;
    return KTText::substringWithNumOfChars(text, max);
}

// Compares as text, so an unset attribute equals an empty input and leaving such a cell blank does
// not count as a change.
bool sameText(const QVariant &stored, const QString &text)
{
    const QString s = stored.toString();
    if (s.isEmpty() && text.isEmpty())
        return true;
    return s == text;
}

} // namespace

// The slot number is not checked here; callers must keep n between 1 and slotCount. An item
// outside the table gives an empty key.
QString KTCMContactListCellValues::slotValueKey(const vp::ManagedObject *item, int n)
{
    const SlotLayout *l = layoutOf(item);
    return l ? QString::fromLatin1(l->valueKey) + QString::number(n) : QString();
}

QString KTCMContactListCellValues::slotLabelKey(const vp::ManagedObject *item, int n)
{
    const SlotLayout *l = layoutOf(item);
    return l ? QString::fromLatin1(l->labelKey) + QString::number(n) : QString();
}

QString KTCMContactListCellValues::slotKindWord(const vp::ManagedObject *item)
{
    const SlotLayout *l = layoutOf(item);
    return l ? QString::fromLatin1(l->kindWord) : QString();
}

// The reverse of slotKindWord. The output arguments are filled on a match and keep the caller's
// values after an unknown word.
QString KTCMContactListCellValues::slotEntityForKindWord(const QString &kindWord, QString *labelKeyPrefix,
                                                         int *count)
{
    for (const SlotLayout &l : kLayouts) {
        if (kindWord == QLatin1String(l.kindWord)) {
            if (labelKeyPrefix)
                *labelKeyPrefix = QString::fromLatin1(l.labelKey);
            if (count)
                *count = l.count;
            return QString::fromLatin1(l.entity);
        }
    }
    return {};
}

int KTCMContactListCellValues::slotCount(const vp::ManagedObject *item)
{
    const SlotLayout *l = layoutOf(item);
    return l ? l->count : 0;
}

// An entry's position and its slot number drift apart as soon as a slot is empty: with slots 1, 3
// and 4 filled, entry 1 is slot 3. A caller that writes back needs slotNumbers, which is appended
// to and not cleared here.
QStringList KTCMContactListCellValues::comboEntries(const vp::ManagedObject *item, QList<int> *slotNumbers)
{
    QStringList entries;
    // For a null or foreign item the count is 0, so the loop ends before the item is dereferenced.
    for (int n = 1; n <= slotCount(item); ++n) {
        const QString v = item->valueForKey(slotValueKey(item, n)).toString();
        if (v.isEmpty())
            continue;
        entries << v;
        if (slotNumbers)
            *slotNumbers << n;
    }
    return entries;
}

QString KTCMContactListCellValues::stringValueFromIdItem(const vp::ManagedObject *item)
{
    const QStringList e = comboEntries(item);
    // The null text for no entries lets objectValue answer an invalid variant for an empty cell.
    return e.isEmpty() ? QString() : e.first();
}

QString KTCMContactListCellValues::resolvedIdentifier(ContactXMLItem *c, const QString &id, const KTCMCellContext &ctx)
{
    const QString suffix = defaultLocationSuffix(id);
    if (suffix.isEmpty())
        return id;
    // The position in locationTypes picks the prefix, so that list must keep the order home,
    // office, other. A contact set to 会社 has index 1, and "addressLine2" becomes
    // "officeAddressLine2".
    const qsizetype loc = ctx.locationTypes.indexOf(c->defaultPrintTargetLocation());
    static const char *const prefixes[3] = {"home", "office", "etc"};
    // Guards the prefix array: indexOf answers -1 for an unknown location, and a longer list of
    // types could go past 2.
    if (loc < 0 || loc > 2)
        return {};
    return QString::fromLatin1(prefixes[loc]) + suffix;
}

vp::ManagedObject *KTCMContactListCellValues::slotItem(ContactXMLItem *c, const QString &identifier,
                                                       const KTCMCellContext &ctx)
{
    QString id = resolvedIdentifier(c, identifier, ctx);
    // A fax number is one of the phone slots of the same location. "officeFax" loses its last
    // three characters and becomes "officePhoneItems".
    if (id.endsWith(QLatin1String("Fax")))
        id = id.left(id.size() - 3) + u"PhoneItems"_qs;
    if (!isSlotColumn(id))
        return nullptr;
    return c->toOne(id);
}

QStringList KTCMContactListCellValues::popUpTitles(const QString &id, const KTCMCellContext &ctx)
{
    switch (KTCMContactListColumns::columnInfo(id).kind) {
    case KTCMCellKind::PrintStatus:
        return KTCMContactListColumns::printStatusTitles();
    case KTCMCellKind::Location:
        return ctx.locationTypes;
    case KTCMCellKind::BloodType:
        // The no-selection title follows the types, at index 4 with the default four. That index
        // lies outside bloodTypes, which is how setObjectValue recognizes it.
        return QStringList(ctx.bloodTypes) << u"選択なし"_qs;
    case KTCMCellKind::LegacyMark:
        return KTCMContactListColumns::legacyMarkTitles(id);
    case KTCMCellKind::Folder: {
        QStringList titles;
        for (GroupInfItem *g : folderChoices(ctx))
            titles << g->groupName();
        return titles;
    }
    default:
        return {};
    }
}

QVariant KTCMContactListCellValues::objectValue(ContactXMLItem *c, const QString &id, const KTCMCellContext &ctx)
{
    if (!c)
        return {};
    // The tests run from special identifiers to general ones, and the last line reads whatever is
    // left as a plain attribute. A new special column has to be tested before that line.
    if (id == QLatin1String("index"))
        return KTCMIndexTransformer::transformedValue(ctx.row < 0 ? QVariant() : QVariant(ctx.row));
    if (id == QLatin1String("recordNumber"))
        return c->recordNumber();
    if (id.startsWith(QLatin1String("duplicateName")))
        return KTCMContactSearchKeys::duplicateName(c);
    if (id == QLatin1String("defaultPrintTargetLocation")) {
        const QString l = c->defaultPrintTargetLocation();
        // Any location but the first two, an unset one included, counts as the third.
        return l == u"自宅"_qs ? 0 : (l == u"会社"_qs ? 1 : 2);
    }
    if (id == QLatin1String("printStatus"))
        return KTCMContactListColumns::printStatusIndex(c->valueForKey(id).toLongLong());
    if (id == QLatin1String("bloodType"))
        return int(ctx.bloodTypes.indexOf(c->bloodType()));
    if (id == QLatin1String("folder")) {
        GroupInfItem *f = KTCMGroupListUtil::folderForContact(c);
        // A contact without a folder is listed under the unclassified group, which folderChoices
        // puts at index 0.
        if (!f)
            f = ctx.unclassified;
        return int(folderChoices(ctx).indexOf(f));
    }
    if (id == QLatin1String("jointNameItems")) {
        auto *j = dynamic_cast<JointNameItem *>(c->toOne(id));
        return j ? QVariant(j->displayingString()) : QVariant();
    }
    if (id.startsWith(QLatin1String("rireki"))) {
        HistoryItem *h = c->historyItem();
        // Without a history record a memo has no value, while a mark answers -1, the index of no
        // pop-up item.
        if (!h)
            return KTCMContactListColumns::isLegacyMemoIdentifier(id) ? QVariant() : QVariant(-1);
        const QVariant v = h->valueForKey(id);
        if (KTCMContactListColumns::isLegacyMemoIdentifier(id))
            return v;
        // Marks are stored from 1 and pop-up items count from 0, so a stored 3 answers index 2.
        // setObjectValue adds the 1 again.
        return v.isValid() && !v.isNull() ? QVariant(v.toInt() - 1) : QVariant(-1);
    }
    if (id.startsWith(QLatin1String("_compName_")))
        return c->names().compName();
    // From here on a default-location column is read through the attribute of the contact's own
    // location. With no usable location the cell stays empty.
    const QString resolved = resolvedIdentifier(c, id, ctx);
    if (resolved.isEmpty())
        return {};
    if (isSlotColumn(resolved)) {
        const QString v = stringValueFromIdItem(c->toOne(resolved));
        return v.isNull() ? QVariant() : QVariant(v);
    }
    if (resolved.endsWith(QLatin1String("Fax")))
        return c->valueForKey(resolved);
    if (id == QLatin1String("checkMark"))
        return c->checkMarkValue();
    if (id == QLatin1String("occupationToPrint"))
        return c->occupationToPrintValue();
    if (id == QLatin1String("dateOfBirth"))
        return c->dateOfBirth();
    if (id == QLatin1String("dateOfCreation"))
        return c->dateOfCreation();
    if (id == QLatin1String("lastUpdate"))
        return c->lastUpdate();
    return c->valueForKey(resolved);
}

QString KTCMContactListCellValues::displayText(ContactXMLItem *c, const QString &id, const KTCMCellContext &ctx)
{
    const QVariant v = objectValue(c, id, ctx);
    const KTCMColumnInfo info = KTCMContactListColumns::columnInfo(id);
    switch (info.kind) {
    case KTCMCellKind::PrintStatus:
    case KTCMCellKind::Location:
    case KTCMCellKind::BloodType:
    case KTCMCellKind::LegacyMark:
    case KTCMCellKind::Folder:
        // QList::value gives an empty text for an index out of range, so the -1 of an unset mark
        // or an unlisted blood type shows as a blank cell.
        return popUpTitles(id, ctx).value(v.toInt());
    case KTCMCellKind::StarCheckBox:
    case KTCMCellKind::CheckBox:
        return v.toBool() ? u"✓"_qs : QString(u""_qs);
    case KTCMCellKind::Date:
        return dateText(v.toDateTime(), "yyyy/MM/dd");
    case KTCMCellKind::DateTime:
        return dateText(v.toDateTime(), "yyyy/MM/dd HH:mm:ss");
    default:
        return v.toString();
    }
}

QString KTCMContactListCellValues::normalizedPostCodeInput(const QString &text)
{
    QString out = KTTextConversion::ktNumberHankakuValue(text);
    // Settles what the conversion above may leave: dash-like characters become "-", and a digit
    // such as U+FF13 becomes "0" plus 3, that is "3". Other characters stay as they are, which
    // lets dateFromValue use the result too.
    for (QChar &c : out) {
        switch (c.unicode()) {
        case 0xFF0D: // full-width hyphen-minus
        case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015:
        case 0x2212: // minus sign
        case 0x30FC: // long-vowel mark, typed for a hyphen in kana input
        case 0xFF70:
            c = u'-';
            break;
        default:
            if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
                c = QChar(char16_t(u'0' + (c.unicode() - 0xFF10)));
        }
    }
    return out;
}

// An invalid result has two meanings, and *empty separates them: true for blank text, which
// setObjectValue accepts as no date, false for text that no format could read, which it refuses.
QDateTime KTCMContactListCellValues::dateFromValue(const QVariant &value, bool *empty)
{
    if (empty)
        *empty = false;
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    const QString text = normalizedPostCodeInput(KTText::plainText(value)).trimmed();
    if (text.isEmpty()) {
        if (empty)
            *empty = true;
        return {};
    }
    // The formats are tried in turn and the first valid date wins. The hyphen format also catches
    // typed dashes and long-vowel marks, since normalization has turned them into "-" by now.
    for (const char *f : {"yyyy/M/d", "yyyy-M-d", "yyyyMMdd", "yyyy.M.d"}) {
        const QDate d = QDate::fromString(text, QString::fromLatin1(f));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return {};
}

bool KTCMContactListCellValues::setObjectValue(ContactXMLItem *c, const QString &identifier, const QVariant &value,
                                               const KTCMCellContext &ctx, bool typed, QString *error)
{
    if (!c)
        return false;
    const QString &id = identifier;
    // Where a branch compares with the stored value, an equal one answers false before any write.
    // The specific branches must precede the plainTargets test, because that list also holds slot
    // columns and the birth date.
    if (id.startsWith(QLatin1String("rireki"))) {
        HistoryItem *h = c->historyItem();
        if (!h)
            return false;
        if (KTCMContactListColumns::isLegacyMemoIdentifier(id)) {
            // Memos are cut to 30 characters before the comparison, so an input that differs just
            // past the limit is no change.
            const QString text = KTText::substringWithNumOfChars(KTText::plainText(value), 30);
            if (sameText(h->valueForKey(id), text))
                return false;
            h->setValueForKey(text, id);
            return true;
        }
        // Turns the pop-up index into the stored mark, index 2 into 3. An index of -1 becomes 0,
        // which equals what an unset mark reads as, so nothing is written then.
        const int code = value.toInt() + 1;
        if (h->valueForKey(id).toInt() == code)
            return false;
        h->setValueForKey(code, id);
        return true;
    }
    if (isSlotColumn(id)) {
        vp::ManagedObject *item = slotItem(c, id, ctx);
        if (!item)
            return false;
        if (typed) {
            // Typed text replaces the value in slot 1 and leaves that slot's label. An empty text
            // is written as well and blanks the slot.
            const QString text = limited(KTText::plainText(value).trimmed(), id);
            const QString key = slotValueKey(item, 1);
            if (sameText(item->valueForKey(key), text))
                return false;
            item->setValueForKey(text, key);
            // The card shows the kind on that address's tab from now on.
            KTCMShownItemLists::addDisplayAddressItem(c, id, slotKindWord(item));
            return true;
        }
        // A chosen entry: the entry's own slot moves to the first place.
        // Empty slots are not listed, so the entry's slot comes from the list.
        QList<int> slotNumbers;
        comboEntries(item, &slotNumbers);
        // The value is a position among the listed entries, not a slot number. Entry 0 already
        // leads the list, and a position past the end names nothing.
        const int n = value.toInt();
        if (n <= 0 || n >= slotNumbers.size())
            return false;
        const int from = slotNumbers[n];
        // Value and label are held aside because the first round of the shift overwrites the
        // chosen entry's own slot.
        const QString v = item->valueForKey(slotValueKey(item, from)).toString();
        const QVariant l = item->valueForKey(slotLabelKey(item, from));
        // Runs downwards so that each slot is copied before it is overwritten. With a, empty, b in
        // slots 1 to 3 and b chosen, slot 2 goes to 3 and slot 1 to 2, then b lands in slot 1: b,
        // a, empty. Slots after the chosen one keep their place.
        for (int k = from - 1; k >= 1; --k) {
            item->setValueForKey(item->valueForKey(slotValueKey(item, k)), slotValueKey(item, k + 1));
            item->setValueForKey(item->valueForKey(slotLabelKey(item, k)), slotLabelKey(item, k + 1));
        }
        item->setValueForKey(v, slotValueKey(item, 1));
        item->setValueForKey(l, slotLabelKey(item, 1));
        return true;
    }
    if (id.endsWith(QLatin1String("defaultPrintTargetLocation"))) {
        // An index outside the list gives an empty title and is refused.
        const QString title = ctx.locationTypes.value(value.toInt());
        if (title.isEmpty() || title == c->defaultPrintTargetLocation())
            return false;
        c->setValueForKey(title, u"defaultPrintTargetLocation"_qs);
        return true;
    }
    if (id == QLatin1String("bloodType")) {
        const int i = value.toInt();
        // Indexes outside the types, the last pop-up item among them, store the no-selection
        // title.
        const QString title = (i >= 0 && i < ctx.bloodTypes.size()) ? ctx.bloodTypes[i] : u"選択なし"_qs;
        if (title == c->bloodType())
            return false;
        c->setValueForKey(title, id);
        return true;
    }
    if (id == QLatin1String("dateOfBirth")) {
        bool empty = false;
        const QDateTime d = dateFromValue(value, &empty);
        if (!d.isValid() && !empty) {
            // An unreadable date is refused: the stored date stays.
            if (error)
                *error = u"日付を読み取れません。「2000/01/31」の形で入力してください。"_qs;
            return false;
        }
        // Compared by local day, so a value that differs just in its time of day is no change.
        // Clearing a date that is already unset compares two empty texts and ends here too.
        const QString before = dateText(c->dateOfBirth(), "yyyy-MM-dd");
        const QString after = dateText(d, "yyyy-MM-dd");
        if (before == after)
            return false;
        c->setDateOfBirth(d);
        return true;
    }
    if (id == QLatin1String("printStatus")) {
        const qint64 tag = KTCMContactListColumns::printStatusForIndex(value.toInt());
        // A tag of 0 is not written as a status; the edit is refused.
        if (tag == 0 || c->valueForKey(id).toLongLong() == tag)
            return false;
        c->setValueForKey(tag, id);
        return true;
    }
    if (id.endsWith(QLatin1String("Fax"))) {
        auto *phone = dynamic_cast<PhoneItem *>(slotItem(c, id, ctx));
        if (!phone)
            return false;
        const QString text = limited(KTText::plainText(value).trimmed(), id);
        const qint64 fax = phone->firstFaxItemIndex();
        // firstFaxItemIndex counts from 0 and the slot keys from 1, so index 2 writes "id3" below.
        // An index out of range leaves no slot to replace, and a non-empty text is then added as a
        // new fax.
        if (fax < 0 || fax >= slotCount(phone)) {
            if (text.isEmpty())
                return false;
            phone->addFaxItem(text);
            return true;
        }
        const QString key = slotValueKey(phone, int(fax) + 1);
        if (sameText(phone->valueForKey(key), text))
            return false;
        phone->setValueForKey(text, key);
        return true;
    }
    if (id == QLatin1String("folder")) {
        GroupInfItem *folder = folderChoices(ctx).value(value.toInt());
        GroupInfItem *current = KTCMGroupListUtil::folderForContact(c);
        // A contact without a folder already shows as unclassified, so choosing that item again is
        // no change. An index out of range gives a null folder.
        if (!folder || folder == current || (!current && folder == ctx.unclassified))
            return false;
        // A folder replaces the previous one; the unclassified group takes the contact out of its folder.
        KTCMGroupListUtil::assignContactToGroup(c, folder);
        return true;
    }
    if (plainTargets().contains(id)) {
        const QString target = resolvedIdentifier(c, id, ctx);
        if (target.isEmpty())
            return false;
        const KTCMColumnInfo info = KTCMContactListColumns::columnInfo(id);
        QVariant v = value;
        if (id == QLatin1String("checkMark")) {
            v = value.toBool();
        } else if (info.kind == KTCMCellKind::PostCode) {
            KTCMPostCodeFormatter formatter(info.maxLength);
            v = formatter.formattedStringForObject(normalizedPostCodeInput(KTText::plainText(value)));
        } else if (value.typeId() == QMetaType::QString || !value.isValid()) {
            // An invalid value becomes an empty text here, while values of other types pass
            // through unchanged.
            v = limited(KTText::plainText(value), id);
        }
        const QVariant stored = c->valueForKey(target);
        // An unset attribute and an empty text differ as variants, so without this test leaving a
        // blank cell would be written as a change.
        if ((!stored.isValid() || stored.isNull()) && v.typeId() == QMetaType::QString && v.toString().isEmpty())
            return false;
        if (stored == v)
            return false;
        c->setValueForKey(v, target);
        // Edits of readings and organization names refresh the contact's filter field. The write
        // comes first so that the refresh can see the new value.
        if (id.contains(QLatin1String("Pronunciation")) || id.startsWith(QLatin1String("organization")))
            KTCMContactSearchKeys::updateFilterFieldValue(c);
        return true;
    }
    return false;
}
