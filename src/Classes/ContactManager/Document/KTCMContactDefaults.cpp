/*
 * Gives contacts their default values and builds new contacts with their slot objects. A table of
 * five item kinds, crossed with three locations, yields the relationship, label and entity names
 * that the rest works from. The defaults run in a fixed order: first the list of kinds a location
 * shows is settled, then the first label of each slot is made to agree with that list. Creating a
 * contact ends with the same defaults once its slots are attached, and the pass over a whole
 * context rebuilds the shown lists from the filled slots before it sets the labels.
 */
#include "KTCMContactDefaults.h"

#include "ContactXMLItem.h"
#include "ContactLocations.h"
#include "HistoryItem.h"
#include "KTCMModelSupport.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "KTCMShownItemLists.h"

namespace {

// A row's position in the table is also its index into the key and label arrays below. For the
// phone row, location "home" gives the relationship "homePhoneItems", and the labels run from
// "phoneDevice1" to "phoneDevice10".
struct Kind {
    const char *text;     // in the shown-item lists
    const char *relation; // relationship suffix: home<relation>
    const char *entity;
    const char *labelKey; // label attribute, numbered from 1
    int labelCount;
    const char *listKey;  // built-in label list
};

// In the order labels are set and cleared: phone, e-mail, messaging, URL, social.
const Kind kinds[] = {
    {"phone", "PhoneItems", "PhoneItem", "phoneDevice", 10, "TelType"},
    {"email", "EMailItems", "EMailItem", "device", 5, "MailDomainType"},
    {"im", "InstantMessageItems", "InstantMessageItem", "iMDomain", 10, "IMDomainType"},
    {"url", "UrlItems", "URLItem", "urlType", 5, "URLType"},
    {"social", "SocialItems", "SocialItem", "socialDomain", 10, "SocialType"},
};
// The position here is the location number handed to ContactLocations and KTCMShownItemLists, so
// the order cannot change on its own.
const char *locations[] = {"home", "office", "etc"};

constexpr int KindCount = int(sizeof kinds / sizeof kinds[0]);

// The key texts the per-contact defaults look up, made once: every contact of
// a book is given its defaults when the book is opened.
struct Keys {
    QString slot[3][KindCount];    // "homePhoneItems" ...
    QString firstLabelKey[KindCount]; // "phoneDevice1" ...
    Keys()
    {
        for (int loc = 0; loc < 3; ++loc)
            for (int k = 0; k < KindCount; ++k)
                slot[loc][k] = QString::fromLatin1(locations[loc]) + QString::fromLatin1(kinds[k].relation);
        for (int k = 0; k < KindCount; ++k)
            firstLabelKey[k] = QString::fromLatin1(kinds[k].labelKey) + QStringLiteral("1");
    }
};

// Built at the first call; C++ runs the initialisation of a local static once even when threads
// race for it, and the reference stays good until the program ends.
const Keys &keys()
{
    static const Keys k;
    return k;
}

// Works by pointer distance, so the argument must be a row of kinds itself. A copied Kind would
// give a meaningless index, which is why the loops take rows by reference.
int indexOf(const Kind &k)
{
    return int(&k - kinds);
}

// May be null when the contact has no object for this location and kind; callers test for that
// before they use it.
vp::ManagedObject *slotObject(const ContactXMLItem *c, int location, const Kind &k)
{
    return c->toOne(keys().slot[location][indexOf(k)]);
}

// Empty when the label list is missing or has no entries; callers then leave the slot's label as
// it is.
QString firstLabel(const Kind &k)
{
    const QStringList list = KTCMContactDefaults::infoValueForKey(QString::fromLatin1(k.listKey));
    return list.isEmpty() ? QString() : list.first();
}

// The first built-in label of each kind, looked up once for one contact
// (the lists come from the bundle, which tests may change between contacts).
class FirstLabels {
public:
    const QString &of(const Kind &k)
    {
        const int i = indexOf(k);
        // The flag is kept apart from the text so that an empty label is remembered too and the
        // bundle is not asked again.
        if (!m_known[i]) {
            m_labels[i] = firstLabel(k);
            m_known[i] = true;
        }
        return m_labels[i];
    }

private:
    QString m_labels[KindCount];
    bool m_known[KindCount] = {};
};

// Null for a text that names no kind; the comparison is case-sensitive.
const Kind *kindNamed(const QString &text)
{
    for (const Kind &k : kinds)
        if (text == QLatin1String(k.text))
            return &k;
    return nullptr;
}

} // namespace

QStringList KTCMContactDefaults::infoValueForKey(const QString &key)
{
    const QVariant v = vp::Bundle::mainBundle().objectForInfoDictionaryKey(key);
    QStringList out;
    for (const QVariant &e : v.toList())
        out << e.toString();
    return out;
}

QStringList KTCMContactDefaults::defaultDisplayAddressItemList()
{
    // A copy of one list: the contacts given the default share it until one
    // of them changes its own.
    static const QStringList list{QStringLiteral("phone"), QStringLiteral("email")};
    return list;
}

QStringList KTCMContactDefaults::availableCustomLabels(const ContactXMLItem *contact, const QString &kindText)
{
    const Kind *k = kindNamed(kindText);
    QStringList out;
    if (!contact || !k)
        return out;
    const QString notSelected = vp::localizedString(QStringLiteral("NotSelected"));
    // Labels are gathered in the order home, office, etc, by rising number, and each text once:
    // "Car" in phoneDevice1 at home and again at the office appears a single time, at its first
    // place.
    for (int loc = 0; loc < 3; ++loc)
        if (vp::ManagedObject *slot = slotObject(contact, loc, *k))
            for (int n = 1; n <= k->labelCount; ++n) {
                const QString label = slot->valueForKey(QString::fromLatin1(k->labelKey) + QString::number(n)).toString();
                if (!label.isEmpty() && label != notSelected && !out.contains(label))
                    out << label;
            }
    // The built-in labels are taken out last, so what remains are the texts found only in this
    // contact.
    for (const QString &builtIn : infoValueForKey(QString::fromLatin1(k->listKey)))
        out.removeAll(builtIn);
    return out;
}

void KTCMContactDefaults::setContactXMLItemDefaultValues(ContactXMLItem *c)
{
    setContactOwnDefaultValues(c);
    initOldVersionAddressType(c);
}

void KTCMContactDefaults::setContactOwnDefaultValues(ContactXMLItem *c)
{
    if (c->uniqueID().isEmpty())
        c->setUniqueID(KTCMModel::newUUIDString());
    for (int loc = 0; loc < 3; ++loc) {
        // The default list is given only if the location has neither a stored order nor a current
        // list. A stored order keeps the default away even when the list read from it is empty.
        if (c->valueForKey(ContactLocations::itemsOrderKey(loc)).toByteArray().isEmpty() &&
            KTCMShownItemLists::currentDisplayAddressItemList(c, loc).isEmpty())
            KTCMShownItemLists::setTmpDisplayAddressItemList(c, loc, defaultDisplayAddressItemList());
    }
}

void KTCMContactDefaults::setupContactItemsOrderWithContactXMLItem(ContactXMLItem *c)
{
    static const char *order[] = {"phone", "email", "url", "im", "social"};
    for (int loc = 0; loc < 3; ++loc) {
        QStringList shown;
        for (const char *text : order) {
            // The texts in order all occur in kinds, so the pointer is not null here. This order,
            // with url before im, becomes the order of the shown list and differs from the
            // table's.
            const Kind *k = kindNamed(QString::fromLatin1(text));
            vp::ManagedObject *slot = slotObject(c, loc, *k);
            if (!slot)
                continue;
            // A slot counts when one of its values (not its labels) has text.
            bool allBlank = true;
            for (const vp::AttributeDescription &attr : slot->entity()->attributes())
                if (!attr.name.startsWith(QLatin1String(k->labelKey)) && KTCMModel::hasText(slot->valueForKey(attr.name)))
                    allBlank = false;
            if (!allBlank)
                shown << QString::fromLatin1(text);
        }
        // A location without any filled slot keeps the list it had; it is not emptied.
        if (!shown.isEmpty())
            KTCMShownItemLists::setTmpDisplayAddressItemList(c, loc, shown);
    }
}

void KTCMContactDefaults::setupContactItemsOrderWithContext(vp::ManagedObjectContext *moc)
{
    // Held for the whole loop, so that filling in defaults does not count as an edit of each
    // contact.
    KTCMModel::StampingSuspender stamping;
    vp::UndoManager *undo = moc->undoManager();
    if (undo)
        undo->disableUndoRegistration();
    for (vp::ManagedObject *o : moc->fetch(ContactXMLItem::entityName()))
        if (auto *c = dynamic_cast<ContactXMLItem *>(o)) {
            setupContactItemsOrderWithContactXMLItem(c);
            // Has to follow the line above, because it reads the shown list just set to decide
            // which labels to fill or clear.
            initOldVersionAddressType(c);
        }
    if (undo)
        undo->enableUndoRegistration();
}

void KTCMContactDefaults::initOldVersionAddressType(ContactXMLItem *c)
{
    FirstLabels labels;
    for (int loc = 0; loc < 3; ++loc) {
        const QStringList shown = KTCMShownItemLists::currentDisplayAddressItemList(c, loc);
        for (const Kind &k : kinds) {
            vp::ManagedObject *slot = slotObject(c, loc, k);
            if (!slot)
                continue;
            const QString &key = keys().firstLabelKey[indexOf(k)];
            // A kind that is not shown loses its first label only; labels 2 and up stay. With
            // "phone" and "email" shown, urlType1 is cleared, while an empty phoneDevice1 gets the
            // first TelType entry and a filled one is kept. The validity test avoids writing null
            // over null, which would be a needless change to the object.
            if (!shown.contains(QLatin1String(k.text))) {
                if (slot->valueForKey(key).isValid())
                    slot->setValueForKey(QVariant(), key);
            } else if (slot->valueForKey(key).toString().isEmpty()) {
                const QString &label = labels.of(k);
                if (!label.isEmpty())
                    slot->setValueForKey(label, key);
            }
        }
    }
}

// Returns null when the context gives no contact object. A missing joint name, slot or history
// object is tolerated, and the contact is then made without it.
ContactXMLItem *KTCMContactDefaults::newRecord(vp::ManagedObjectContext *moc, int contactCount)
{
    auto *c = moc->insertNewObject<ContactXMLItem>(ContactXMLItem::entityName());
    if (!c)
        return nullptr;
    // The record is new: its last update is the moment it is made, not each
    // default set after it.
    KTCMModel::StampingSuspender stamping;
    FirstLabels labels;
    // Widened before adding, so the largest int cannot overflow. With 41 contacts the new one gets
    // 42, which also becomes its starting place in the six custom orders set below.
    const qint64 number = qint64(contactCount) + 1;
    c->setRecordNumber(number);
    const QString location =
        vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputSettings")).value(QStringLiteral("DefaultAddress")).toString();
    if (!location.isEmpty())
        c->setValueForKey(location, QStringLiteral("defaultPrintTargetLocation"));
    if (location == QStringLiteral("会社"))
        c->setValueForKey(true, QStringLiteral("occupationToPrint"));
    c->setBloodType(QStringLiteral("選択なし"));
    c->setSex(QStringLiteral("選択なし"));
    const QDateTime now = vp::Clock::now();
    c->setDateOfCreation(now);
    c->setLastUpdate(now);
    if (vp::ManagedObject *joint = moc->insertNewObject(QStringLiteral("JointNameItem"))) {
        joint->setValueForKey(true, QStringLiteral("isToPrint1"));
        c->setToOne(QStringLiteral("jointNameItems"), joint);
    }
    for (int loc = 0; loc < 3; ++loc)
        for (const Kind &k : kinds) {
            vp::ManagedObject *slot = moc->insertNewObject(QString::fromLatin1(k.entity));
            if (!slot)
                continue;
            // Only the kinds of the default shown list get a label here; the closing defaults find
            // it filled and leave it.
            if (k.text == QLatin1String("phone") || k.text == QLatin1String("email")) {
                const QString &label = labels.of(k);
                if (!label.isEmpty())
                    slot->setValueForKey(label, keys().firstLabelKey[indexOf(k)]);
            }
            c->setToOne(keys().slot[loc][indexOf(k)], slot);
        }
    if (auto *history = HistoryItem::insertInManagedObjectContext(moc)) {
        // Every status column 1: no greeting. A new object holds the model's
        // defaults, which say so already in the current model.
        for (const vp::AttributeDescription &attr : history->entity()->attributes())
            if (!attr.name.endsWith(QLatin1String("Memo")) && !(attr.defaultValue.isValid() && attr.defaultValue.toInt() == 1))
                history->setValueForKey(1, attr.name);
        history->setContactXMLItem(c);
    }
    c->setValueForKey(1, QStringLiteral("printStatus"));
    for (const char *key : {"varnoModeCustomIndex", "aisatsujoModeCustomIndex", "giftModeCustomIndex",
                            "appointmentModeCustomIndex", "invitationModeCustomIndex",
                            "communicationLogModeCustomIndex"})
        c->setValueForKey(number, QString::fromLatin1(key));
    // Must come after the slots are attached, since the label step skips a location and kind
    // without a slot. It also gives the contact its unique id if it has none.
    setContactXMLItemDefaultValues(c);
    return c;
}
