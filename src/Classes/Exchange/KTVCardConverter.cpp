// The mapping between vCard properties and contact fields.
#include "KTVCardConverter.h"

#include "ContactXMLItem.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QDate>

namespace {

const char *const kLocations[3] = {"home", "office", "etc"};
const char *const kLocationTypes[3] = {"HOME", "WORK", "OTHER"};

QString key(int location, const char *suffix)
{
    return QString::fromLatin1(kLocations[location]) + QString::fromLatin1(suffix);
}

QString text(const vp::ManagedObject *o, const QString &k)
{
    return o ? o->valueForKey(k).toString() : QString();
}

// A slot kind of a location: its relationship, value and label keys, slot count, vCard name.
struct SlotKind {
    const char *relationship; // suffix after the location: "PhoneItems"
    const char *entity;
    const char *valueKey;     // "id", "url"
    const char *labelKey;     // "phoneDevice", "device", "urlType", "iMDomain"
    int slotCount;
    const char *property;     // "TEL", "EMAIL", "URL", "IMPP"
};
const SlotKind kSlots[4] = {{"PhoneItems", "PhoneItem", "id", "phoneDevice", 10, "TEL"},
                            {"EMailItems", "EMailItem", "id", "device", 5, "EMAIL"},
                            {"UrlItems", "URLItem", "url", "urlType", 5, "URL"},
                            {"InstantMessageItems", "InstantMessageItem", "id", "iMDomain", 10, "IMPP"}};

bool isFaxLabel(const QString &label)
{
    return label.contains(QLatin1String("fax"), Qt::CaseInsensitive) || label.contains(u"ファクス"_qs)
        || label.contains(u"ファックス"_qs);
}

KTVCardLine line(const QString &name, const QString &value)
{
    KTVCardLine l;
    l.name = name;
    l.value = value;
    return l;
}

vp::ManagedObject *slotObject(ContactXMLItem *contact, int location, const SlotKind &kind)
{
    const QString rel = key(location, kind.relationship);
    vp::ManagedObject *o = contact->toOne(rel);
    if (!o && contact->managedObjectContext()) {
        o = contact->managedObjectContext()->insertNewObject(QString::fromLatin1(kind.entity));
        if (o)
            contact->setToOne(rel, o);
    }
    return o;
}

// The location of a card line by its TYPE parameter: home, office or other.
int locationOf(const KTVCardLine &l)
{
    if (l.hasType(u"WORK"_qs))
        return 1;
    if (l.hasType(u"HOME"_qs))
        return 0;
    return l.hasType(u"OTHER"_qs) ? 2 : -1;
}

} // namespace

KTVCard KTVCardConverter::cardFromContact(const ContactXMLItem *c)
{
    KTVCard card;
    card.version = u"3.0"_qs;
    KTVCardLine n;
    n.name = u"N"_qs;
    n.setComponents({c->lastName(), c->firstName(), c->middleName(), QString(), QString()});
    card.lines << n;
    QString fn = c->compName();
    if (fn.isEmpty())
        fn = c->organizationName();
    card.lines << line(u"FN"_qs, fn);
    if (!c->lastNamePronunciation().isEmpty())
        card.lines << line(u"X-PHONETIC-LAST-NAME"_qs, c->lastNamePronunciation());
    if (!c->firstNamePronunciation().isEmpty())
        card.lines << line(u"X-PHONETIC-FIRST-NAME"_qs, c->firstNamePronunciation());
    if (!c->nickName().isEmpty())
        card.lines << line(u"NICKNAME"_qs, c->nickName());
    if (!c->organizationName().isEmpty() || !c->departmentLine1().isEmpty() || !c->departmentLine2().isEmpty()) {
        KTVCardLine org;
        org.name = u"ORG"_qs;
        org.setComponents({c->organizationName(), c->departmentLine1(), c->departmentLine2()});
        card.lines << org;
    }
    if (!c->organizationNamePronunciation().isEmpty())
        card.lines << line(u"X-PHONETIC-ORG"_qs, c->organizationNamePronunciation());
    if (!c->jobTitle().isEmpty())
        card.lines << line(u"TITLE"_qs, c->jobTitle());
    for (int l = 0; l < 3; ++l) {
        const QString line1 = text(c, key(l, "AddressLine1")), line2 = text(c, key(l, "AddressLine2")),
                      line3 = text(c, key(l, "AddressLine3")), post = text(c, key(l, "PostCode")),
                      country = text(c, key(l, "Country"));
        if (line1.isEmpty() && line2.isEmpty() && line3.isEmpty() && post.isEmpty())
            continue;
        KTVCardLine adr;
        adr.name = u"ADR"_qs;
        adr.params[u"TYPE"_qs] << QString::fromLatin1(kLocationTypes[l]);
        adr.setComponents({QString(), line3, line2, line1, QString(), post, country});
        card.lines << adr;
    }
    for (int l = 0; l < 3; ++l) {
        for (const SlotKind &kind : kSlots) {
            const vp::ManagedObject *o = c->toOne(key(l, kind.relationship));
            for (int i = 1; i <= kind.slotCount; ++i) {
                const QString v = text(o, QString::fromLatin1(kind.valueKey) + QString::number(i));
                if (v.isEmpty())
                    continue;
                const QString label = text(o, QString::fromLatin1(kind.labelKey) + QString::number(i));
                KTVCardLine s = line(QString::fromLatin1(kind.property), v);
                s.params[u"TYPE"_qs] << QString::fromLatin1(kLocationTypes[l]);
                if (kind.property == QLatin1String("TEL") && isFaxLabel(label))
                    s.params[u"TYPE"_qs] << u"FAX"_qs;
                else if (kind.property == QLatin1String("TEL") && label.contains(u"携帯"_qs))
                    s.params[u"TYPE"_qs] << u"CELL"_qs;
                if (kind.property == QLatin1String("EMAIL"))
                    s.params[u"TYPE"_qs] << u"INTERNET"_qs;
                if (!label.isEmpty())
                    s.params[u"X-LABEL"_qs] << label;
                card.lines << s;
            }
        }
    }
    const QDateTime birth = c->dateOfBirth();
    if (birth.isValid())
        card.lines << line(u"BDAY"_qs, birth.toLocalTime().date().toString(Qt::ISODate));
    QStringList memo;
    for (int i = 1; i <= 5; ++i)
        memo << text(c, u"memoLine%1"_qs.arg(i));
    while (!memo.isEmpty() && memo.last().isEmpty())
        memo.removeLast();
    if (!memo.isEmpty())
        card.lines << line(u"NOTE"_qs, memo.join(u'\n'));
    if (!c->uniqueID().isEmpty())
        card.lines << line(u"UID"_qs, c->uniqueID());
    return card;
}

QString KTVCardConverter::textFromContacts(const QList<const ContactXMLItem *> &contacts)
{
    QList<KTVCard> cards;
    for (const ContactXMLItem *c : contacts)
        cards << cardFromContact(c);
    return KTVCardParser::write(cards);
}

void KTVCardConverter::fillContact(ContactXMLItem *c, const KTVCard &card)
{
    auto set = [c](const QString &k, const QString &v) {
        if (!v.isEmpty())
            c->setValueForKey(v, k);
    };
    if (const KTVCardLine *n = card.first(u"N"_qs)) {
        const QStringList p = n->components();
        set(u"lastName"_qs, p.value(0));
        set(u"firstName"_qs, p.value(1));
        set(u"middleName"_qs, p.value(2));
    } else if (const KTVCardLine *fn = card.first(u"FN"_qs)) {
        set(u"lastName"_qs, fn->value);
    }
    if (const KTVCardLine *l = card.first(u"X-PHONETIC-LAST-NAME"_qs))
        set(u"lastNamePronunciation"_qs, l->value);
    if (const KTVCardLine *l = card.first(u"X-PHONETIC-FIRST-NAME"_qs))
        set(u"firstNamePronunciation"_qs, l->value);
    if (const KTVCardLine *l = card.first(u"NICKNAME"_qs))
        set(u"nickName"_qs, l->value);
    if (const KTVCardLine *l = card.first(u"ORG"_qs)) {
        const QStringList p = l->components();
        set(u"organizationName"_qs, p.value(0));
        set(u"departmentLine1"_qs, p.value(1));
        set(u"departmentLine2"_qs, p.value(2));
    }
    if (const KTVCardLine *l = card.first(u"X-PHONETIC-ORG"_qs))
        set(u"organizationNamePronunciation"_qs, l->value);
    if (const KTVCardLine *l = card.first(u"TITLE"_qs))
        set(u"jobTitle"_qs, l->value);
    bool used[3] = {false, false, false};
    for (const KTVCardLine *adr : card.all(u"ADR"_qs)) {
        int l = locationOf(*adr);
        if (l < 0 || used[l]) {
            l = -1;
            for (int i = 0; i < 3 && l < 0; ++i)
                l = used[i] ? -1 : i;
        }
        if (l < 0)
            break;
        used[l] = true;
        const QStringList p = adr->components();
        QString line1 = p.value(4) + p.value(3);
        set(key(l, "AddressLine1"), line1);
        set(key(l, "AddressLine2"), p.value(2));
        set(key(l, "AddressLine3"), p.value(1).isEmpty() ? p.value(0) : p.value(1));
        set(key(l, "PostCode"), p.value(5));
        set(key(l, "Country"), p.value(6));
    }
    for (const SlotKind &kind : kSlots) {
        int next[3] = {1, 1, 1};
        for (const KTVCardLine *s : card.all(QString::fromLatin1(kind.property))) {
            int l = locationOf(*s);
            if (l < 0)
                l = 0;
            if (next[l] > kind.slotCount || s->value.trimmed().isEmpty())
                continue;
            vp::ManagedObject *o = slotObject(c, l, kind);
            if (!o)
                continue;
            const int i = next[l]++;
            o->setValueForKey(s->value.trimmed(), QString::fromLatin1(kind.valueKey) + QString::number(i));
            QString label = s->params.value(u"X-LABEL"_qs).value(0);
            if (label.isEmpty() && kind.property == QLatin1String("TEL"))
                label = s->hasType(u"FAX"_qs) ? u"FAX"_qs : (s->hasType(u"CELL"_qs) ? u"携帯"_qs : QString());
            if (!label.isEmpty())
                o->setValueForKey(label, QString::fromLatin1(kind.labelKey) + QString::number(i));
        }
    }
    if (const KTVCardLine *b = card.first(u"BDAY"_qs)) {
        QDate d = QDate::fromString(b->value.left(10), Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(b->value.left(8), u"yyyyMMdd"_qs);
        if (d.isValid())
            c->setDateOfBirth(QDateTime(d, QTime(0, 0)));
    }
    if (const KTVCardLine *memo = card.first(u"NOTE"_qs)) {
        const QStringList lines = memo->value.split(u'\n');
        for (int i = 0; i < 5 && i < lines.size(); ++i)
            set(u"memoLine%1"_qs.arg(i + 1), lines[i]);
    }
    c->updateFilterFieldValue();
}

QList<ContactXMLItem *> KTVCardConverter::contactsFromCards(const QList<KTVCard> &cards, const ContactMaker &make)
{
    QList<ContactXMLItem *> out;
    for (const KTVCard &card : cards) {
        ContactXMLItem *c = make ? make() : nullptr;
        if (!c)
            break;
        fillContact(c, card);
        out << c;
    }
    return out;
}
