// The root record's derived keys (display items and sort descriptors per view,
// read from property-list text or archives) are answered in valueForKey and
// fall back to the defaults; the identifier and dates are set on insert.

#include "ContactXML.h"

#include "KTCMGreetingColumnTemplates.h"

#include "KTCMFetch.h"
#include "KTCMModelSupport.h"

#include "Platform/Foundation/PropertyList.h"

#include <QRegularExpression>

using namespace KTCMModel;

namespace {
// The property-list text form of one data value: "<" hexadecimal digits,
// blanks allowed between them, ">".
std::optional<QByteArray> dataFromPropertyListText(const QString &text)
{
    const QString t = text.trimmed();
    // The bracketed form is decoded by hand; other text goes to the property-list reader below.
    // "<0A 1B>" gives the two bytes 0A and 1B, and "<>" gives an empty value, which is not the
    // same as no value.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('<')) && t.endsWith(QLatin1Char('>'))) {
        QByteArray hex;
        for (QChar ch : QStringView(t).mid(1, t.size() - 2)) {
            if (ch.isSpace())
                continue;
            // One character that is neither blank nor a hexadecimal digit rejects the whole text,
            // so no partly decoded data gets out.
            if (!isxdigit(ch.toLatin1()) || ch.unicode() > 0x7f)
                return std::nullopt;
            hex.append(char(ch.toLatin1()));
        }
        // Two digits make a byte, so an odd count such as "<0A1>" is refused before fromHex would
        // have to make something of the lone digit.
        if (hex.size() % 2)
            return std::nullopt;
        return QByteArray::fromHex(hex);
    }
    auto plist = vp::PropertyList::read(t.toUtf8());
    // Text that parses as another kind of property list, such as a dictionary or a string, counts
    // as unreadable too.
    if (!plist || plist->typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return plist->toByteArray();
}
} // namespace

QStringList ContactXML::viewKeys()
{
    // The default sort descriptors are built by walking this list, and defaultDisplayItemList
    // writes out the same six keys by hand, so a new view has to be added in both places.
    return {QStringLiteral("varno"), QStringLiteral("greeting"), QStringLiteral("gift"),
            QStringLiteral("invitation"), QStringLiteral("appointment"), QStringLiteral("communicationlog")};
}

QVariant ContactXML::valueForKey(const QString &key) const
{
    // The two dates are worked out here only when the entity has no attribute of that name;
    // otherwise the base class answers with the stored value. An invalid date is turned into an
    // empty variant, because a variant holding an invalid QDateTime would still count as valid.
    if (entity() && entity()->attributeIndex(key) < 0) {
        if (key == QLatin1String("dateOfCreation")) {
            const QDateTime d = dateOfCreation();
            return d.isValid() ? QVariant(d) : QVariant();
        }
        if (key == QLatin1String("lastUpdate")) {
            const QDateTime d = lastUpdate();
            return d.isValid() ? QVariant(d) : QVariant();
        }
    }
    return ContactXMLBase::valueForKey(key);
}

bool ContactXML::setValueForKey(const QVariant &value, const QString &key)
{
    // The same test as in valueForKey, so that a date is written by the route it is read by. An
    // empty value becomes an invalid QDateTime and is passed on to the setter.
    if (entity() && entity()->attributeIndex(key) < 0) {
        if (key == QLatin1String("dateOfCreation")) {
            setDateOfCreation(value.toDateTime());
            return true;
        }
        if (key == QLatin1String("lastUpdate")) {
            setLastUpdate(value.toDateTime());
            return true;
        }
    }
    return ContactXMLBase::setValueForKey(value, key);
}

void ContactXML::awakeFromInsert()
{
    // An entity may lack the sort key attribute; a new record then gets no descriptors.
    if (entity() && entity()->attribute(QStringLiteral("sortKey")))
        setSortDescriptorsDict(defaultSortDescriptorsDict());
}

QString ContactXML::uniqueID() const
{
    const QVariant v = primitiveValueForKey(QStringLiteral("uniqueID"));
    return v.isValid() ? v.toString() : QString();
}

void ContactXML::setUniqueID(const QString &uniqueID)
{
    setValueForKey(uniqueID.isNull() ? QVariant() : QVariant(uniqueID), QStringLiteral("uniqueID"));
}

QDateTime ContactXML::dateOfCreation() const
{
    // The getter and the setter of a date must name the same pair of keys, or a written date would
    // not be found again.
    return archivedDate(this, QStringLiteral("dateOfCreationData"), QStringLiteral("dateOfCreation"));
}

void ContactXML::setDateOfCreation(const QDateTime &date)
{
    setArchivedDate(this, date, QStringLiteral("dateOfCreationData"), QStringLiteral("dateOfCreation"));
}

QDateTime ContactXML::lastUpdate() const
{
    return archivedDate(this, QStringLiteral("lastUpdateData"), QStringLiteral("lastUpdate"));
}

void ContactXML::setLastUpdate(const QDateTime &date)
{
    setArchivedDate(this, date, QStringLiteral("lastUpdateData"), QStringLiteral("lastUpdate"));
}

// Reading can write: a record without stored display items gets the defaults stored at once, which
// is why this method is not const. The methods below that change the items all start from this
// map.
QVariantMap ContactXML::allDisplayItems()
{
    const QByteArray d = displayItems();
    if (d.isNull()) {
        const QVariantMap def = defaultDisplayItemList();
        setAllDisplayItems(def);
        return def;
    }
    // Books of earlier versions may hold default greeting columns named after
    // the category's name; they are read as the columns they stood for.
    QVariantMap all = unarchive(d, {}).toMap();
    // Only strings inside variant lists are replaced, and entries of other types stay as they are.
    // The repaired identifiers go into the returned map and are not stored here; they reach the
    // record when a caller passes the map to setAllDisplayItems.
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it.value().typeId() != QMetaType::QVariantList)
            continue;
        QVariantList items = it.value().toList();
        for (QVariant &item : items)
            if (item.typeId() == QMetaType::QString)
                item = KTCMGreetingColumnTemplates::repairedDefaultIdentifier(item.toString());
        it.value() = items;
    }
    return all;
}

void ContactXML::setAllDisplayItems(const QVariantMap &items)
{
    setDisplayItems(archive(items));
}

std::optional<QStringList> ContactXML::displayItemsForKey(const QString &viewKey)
{
    const QVariantMap all = allDisplayItems();
    // No value means that the view is missing from the map, while an empty list means a view
    // stored without columns.
    if (!all.contains(viewKey))
        return std::nullopt;
    return all.value(viewKey).toStringList();
}

void ContactXML::setDisplayItemsForKey(const QStringList &items, const QString &viewKey)
{
    // All views live in one archive, so the whole map is read, changed in one place and written
    // back; the other views keep their columns.
    QVariantMap all = allDisplayItems();
    all.insert(viewKey, items);
    setAllDisplayItems(all);
}

QStringList ContactXML::prv_defaultHistoryGreetingIdentifiers() const
{
    // Without a context nothing can be fetched, and the default greeting view then has just its
    // name and reading columns.
    auto *moc = managedObjectContext();
    if (!moc)
        return {};
    vp::ManagedObject *category = KTCMFetch::fetchFirstWithMoc(
        moc, QStringLiteral("HistoryGreetingCategory"), 0, QString(),
        vp::Predicate::format(QStringLiteral("priorityForEditing == %@"), {0}));
    if (!category)
        return {};
    // The category's sent and received templates; its memo columns are left out.
    const qint64 priority = category->primitiveValueForKey(QStringLiteral("priorityForEditing")).toLongLong();
    const int year = int(primitiveValueForKey(QStringLiteral("nowYear")).toLongLong());
    QStringList out;
    for (const QString &t : KTCMGreetingColumnTemplates::categoryTemplates(priority)) {
        if (t.contains(QLatin1String("memo"), Qt::CaseInsensitive))
            continue;
        // Next year comes before this year for each template: with nowYear 2024, a template gives
        // its 2025 column and then its 2024 column before the next template follows.
        for (int y : {year + 1, year})
            out << KTCMGreetingColumnTemplates::identifierWithTemplate(t, year, y);
    }
    return out;
}

QVariantMap ContactXML::defaultDisplayItemList() const
{
    // These four columns open every view; the readings follow them in the "varno" and "greeting"
    // views alone.
    const QStringList head = {QStringLiteral("printStatus"), QStringLiteral("defaultPrintTargetLocation"),
                              QStringLiteral("lastName"), QStringLiteral("firstName")};
    const QStringList readings = {QStringLiteral("lastNamePronunciation"), QStringLiteral("firstNamePronunciation")};
    QVariantMap m;
    m.insert(QStringLiteral("varno"),
             head + readings +
                 QStringList{QStringLiteral("jointNameItems"), QStringLiteral("postCode"),
                             QStringLiteral("addressLine1"), QStringLiteral("addressLine2"),
                             QStringLiteral("phoneItems"), QStringLiteral("defaultFax"), QStringLiteral("eMailItems"),
                             QStringLiteral("memoLine1")});
    m.insert(QStringLiteral("greeting"), head + readings + prv_defaultHistoryGreetingIdentifiers());
    m.insert(QStringLiteral("gift"),
             head + QStringList{QStringLiteral("giftDate"), QStringLiteral("giftEventName"),
                                QStringLiteral("giftCategory"), QStringLiteral("giftName"),
                                QStringLiteral("giftAmount"), QStringLiteral("giftMemo")});
    m.insert(QStringLiteral("appointment"),
             head + QStringList{QStringLiteral("appointmentDate"), QStringLiteral("appointmentEventName"),
                                QStringLiteral("appointmentSent"), QStringLiteral("appointmentReceived"),
                                QStringLiteral("appointmentResult"), QStringLiteral("appointmentMemo")});
    m.insert(QStringLiteral("invitation"),
             head + QStringList{QStringLiteral("invitationDate"), QStringLiteral("invitationEventName"),
                                QStringLiteral("invitationMaterialName"), QStringLiteral("invitationQuantity"),
                                QStringLiteral("invitationMemo")});
    m.insert(QStringLiteral("communicationlog"),
             head + QStringList{QStringLiteral("communicationLogDate"), QStringLiteral("communicationLogEventName"),
                                QStringLiteral("communicationLogMemo")});
    return m;
}

// Drops the greeting columns that are not in the visible list, in all views at once. Identifiers
// that do not begin with "greeting" are kept untouched and in their order.
void ContactXML::updateDispItemWithVisibleGreetingIdentifiers(const QStringList &visible)
{
    QVariantMap all = allDisplayItems();
    for (auto it = all.begin(); it != all.end(); ++it) {
        QStringList kept;
        for (const QString &id : it.value().toStringList()) {
            if (!id.startsWith(QLatin1String("greeting"))) {
                kept << id;
                continue;
            }
            QString reduced = id;
            // The visible list holds identifiers without their signed part, so the first "+" or
            // "-" and the two characters after it are cut before comparing: "greetingX+01" is
            // looked up as "greetingX". The full identifier is what stays in the view.
            const qsizetype p = reduced.indexOf(QRegularExpression(QStringLiteral("[+-]")));
            if (p >= 0)
                reduced.remove(p, 3);
            if (visible.contains(reduced))
                kept << id;
        }
        it.value() = kept;
    }
    setAllDisplayItems(all);
}

std::optional<QVariantMap> ContactXML::sortDescriptorsDict()
{
    // Data that cannot be unarchived is replaced by the stored defaults and read once more. The
    // limit of two rounds ends the loop when the rewritten text cannot be read either. A null sort
    // key, or text that holds no data value, gives up at once and leaves the record unchanged.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString text = sortKey();
        if (text.isNull())
            return std::nullopt;
        const std::optional<QByteArray> data = dataFromPropertyListText(text);
        if (!data)
            return std::nullopt;
        const QVariant decoded = unarchive(*data, sortDescriptorClasses());
        if (!decoded.isValid()) {
            setSortDescriptorsDict(defaultSortDescriptorsDict());
            continue;
        }
        // A bare list instead of a dictionary is taken as the order of the "varno" view, and the
        // other views get the defaults. The combined dictionary is returned without being stored.
        if (decoded.typeId() == QMetaType::QVariantList) {
            QVariantMap d = defaultSortDescriptorsDict();
            d.insert(QStringLiteral("varno"), decoded);
            return d;
        }
        return decoded.toMap();
    }
    return std::nullopt;
}

// Writes the archive as upper-case hexadecimal with a blank after every fourth byte: the bytes 01
// 02 03 04 0A FF become "<01020304 0AFF>". dataFromPropertyListText skips the blanks when it reads
// the text back.
void ContactXML::setSortDescriptorsDict(const QVariantMap &dict)
{
    const QByteArray data = archive(dict);
    QString text = QStringLiteral("<");
    for (int i = 0; i < data.size(); ++i) {
        if (i > 0 && i % 4 == 0)
            text += QLatin1Char(' ');
        // The cast to uchar keeps bytes from 80 up positive, so that each byte gives exactly two
        // digits.
        text += QStringLiteral("%1").arg(uchar(data.at(i)), 2, 16, QLatin1Char('0')).toUpper();
    }
    text += QLatin1Char('>');
    // An empty archive clears the sort key instead of storing "<>".
    setSortKey(data.isEmpty() ? QString() : text);
}

std::optional<QList<vp::SortDescriptor>> ContactXML::sortDescriptorsForKey(const QString &viewKey)
{
    const auto d = sortDescriptorsDict();
    // A record without a readable dictionary and a dictionary without this view look the same to
    // the caller.
    if (!d || !d->contains(viewKey))
        return std::nullopt;
    return sortDescriptors(d->value(viewKey));
}

void ContactXML::setSortDescriptorsForKey(const QList<vp::SortDescriptor> &sort, const QString &viewKey)
{
    // When no dictionary can be read, this starts from an empty one, and the record then holds
    // descriptors for this view alone.
    QVariantMap d = sortDescriptorsDict().value_or(QVariantMap());
    d.insert(viewKey, sortDescriptorList(sort));
    setSortDescriptorsDict(d);
}

QList<vp::SortDescriptor> ContactXML::defaultSortDescriptors()
{
    // The order counts: the reading decides between contacts of equal section priority, and the
    // record number between those whose readings are equal too.
    return {vp::SortDescriptor(QStringLiteral("sectionPriority"), true, vp::SortComparison::LocalizedCompare),
            vp::SortDescriptor(QStringLiteral("lastNamePronunciation"), true, vp::SortComparison::LocalizedCompare),
            vp::SortDescriptor(QStringLiteral("recordNumber"), true, vp::SortComparison::LocalizedCompare)};
}

QVariantMap ContactXML::defaultSortDescriptorsDict()
{
    QVariantMap m;
    for (const QString &k : viewKeys())
        m.insert(k, sortDescriptorList(defaultSortDescriptors()));
    return m;
}
