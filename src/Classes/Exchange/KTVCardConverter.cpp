// The mapping between vCard properties and contact fields.
#include "KTVCardConverter.h"

#include "ContactNames.h"
#include "ContactXMLItem.h"
#include "KTBase64.h"
#include "KTCSV.h"
#include "KTImportSlots.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"
#include "Classes/Util/KTDateUtil.h"

#include <QDate>
#include <QUrl>

namespace {

// The indexes 0, 1 and 2 mean home, office and other in all of this code, so both arrays have to
// keep the same order. The names here begin the contact's field keys: key(1, "PostCode") is
// "officePostCode".
const char *const kLocations[3] = {"home", "office", "etc"};
const char *const kLocationTypes[3] = {"HOME", "WORK", "OTHER"};

QString key(int location, const char *suffix)
{
    return QString::fromLatin1(kLocations[location]) + QString::fromLatin1(suffix);
}

// A null object reads as empty text, so a location without its slot object gives no lines on
// export.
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
    // The number of keys read on export, "id1" to "id10" for phones. Filling a contact goes by the
    // slot object's own slotLayout instead, so the two have to agree.
    int slotCount;
    const char *property;     // "TEL", "EMAIL", "URL", "IMPP"
};
// The row order is also the order of the lines within a location on export.
const SlotKind kSlots[4] = {{"PhoneItems", "PhoneItem", "id", "phoneDevice", 10, "TEL"},
                            {"EMailItems", "EMailItem", "id", "device", 5, "EMAIL"},
                            {"UrlItems", "URLItem", "url", "urlType", 5, "URL"},
                            {"InstantMessageItems", "InstantMessageItem", "id", "iMDomain", 10, "IMPP"}};

bool isFaxLabel(const QString &label)
{
    return label.contains(QLatin1String("fax"), Qt::CaseInsensitive) || label.contains(u"ファクス"_qs)
        || label.contains(u"ファックス"_qs);
}

// The vCard phone type of a slot's kind label; empty for a label of the
// user's own, which is written with its location only.
QString phoneTypeOfKind(const QString &kind)
{
    // These are whole-label comparisons on purpose of the result: "携帯電話" contains "電話" but must
    // not match here, so that it reaches the CELL test below.
    if (kind.isEmpty() || kind == u"電話"_qs || kind == u"IP電話"_qs || kind == u"選択なし"_qs)
        return u"VOICE"_qs;
    if (isFaxLabel(kind))
        return u"FAX"_qs;
    if (kind == u"携帯電話"_qs || kind == u"PHS"_qs || kind.contains(u"携帯"_qs))
        return u"CELL"_qs;
    return {};
}

// Where a card's phone goes, from its types and label (the labels other
// contacts programs write for this program's kinds included): 0 home,
// 1 office, 2 other, -1 not imported.
int phoneLocation(const KTVCardLine &l, const QString &label)
{
    // The label is tested before the types and wins over them: a line labelled "自宅携帯電話" with
    // TYPE=WORK goes to home.
    static const QStringList homeLabels{u"自宅携帯電話"_qs, u"自宅PHS"_qs, u"自宅IP電話"_qs, u"自宅その他"_qs};
    static const QStringList officeLabels{u"会社携帯電話"_qs, u"会社PHS"_qs, u"会社IP電話"_qs, u"会社その他"_qs};
    static const QStringList otherLabels{u"その他電話"_qs, u"その他携帯電話"_qs, u"その他PHS"_qs, u"その他IP電話"_qs,
                                         u"その他その他"_qs};
    if (homeLabels.contains(label))
        return 0;
    if (officeLabels.contains(label))
        return 1;
    if (otherLabels.contains(label))
        return 2;
    if (l.hasType(u"WORK"_qs))
        return 1;
    if (l.hasType(u"OTHER"_qs))
        return 2;
    // Home, main, mobile, pager and a number with no location at all.
    return 0;
}

// A card line's own label: the X-LABEL parameter this program writes, or the
// label line of its group ("item1.X-ABLABEL").
QString lineLabel(const KTVCard &card, const KTVCardLine &l)
{
    const QString own = l.params.value(u"X-LABEL"_qs).value(0);
    // X-LABEL wins over the group's label. A line without a group has to stop here too, or it
    // would match any X-ABLABEL line that has no group either.
    if (!own.isEmpty() || l.group.isEmpty())
        return own;
    for (const KTVCardLine &other : card.lines)
        if (other.group.compare(l.group, Qt::CaseInsensitive) == 0 && other.name == u"X-ABLABEL"_qs)
            return other.value;
    return {};
}

// The largest picture a card may carry (a contact's picture is a few
// hundred kilobytes); a larger one is left out.
constexpr qsizetype MaxPictureBytes = 8 * 1024 * 1024;
// Base64 takes four characters for three bytes, so the 8388608 bytes become 11184810 characters.
// fillContact lets 4096 more through, and the parser's limit has to lie above that sum, or a
// picture allowed there would never arrive.
static_assert(KTVCardParser::MaxBinaryValueLength > MaxPictureBytes * 4 / 3 + 4096 + 1024,
              "the parser keeps every picture line the converter takes");

KTVCardLine line(const QString &name, const QString &value)
{
    KTVCardLine l;
    l.name = name;
    l.value = value;
    return l;
}

// Finds the slot object of a location, or makes one in the contact's context and links it to the
// contact. The result is null when there is none and the contact has no context;
// KTImportSlots::add answers false for that.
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
    // WORK is tested first, so a line with both HOME and WORK is an office line. The answer -1
    // leaves the choice to the caller: fillContact gives an address the first free location and
    // other lines home.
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
    // The card is marked 3.0 whatever version is asked for; parts() hands the wanted version to
    // the writer separately.
    card.version = u"3.0"_qs;
    const QString honorific = text(c, u"honorificName"_qs);
    if (!c->lastName().isEmpty() || !c->firstName().isEmpty() || !c->middleName().isEmpty() || !honorific.isEmpty()) {
        KTVCardLine n;
        n.name = u"N"_qs;
        // The components are family, given and additional names, prefixes and suffixes. The
        // honorific goes last, at index 4, where fillContact looks for it; the prefixes stay
        // empty.
        n.setComponents({c->lastName(), c->firstName(), c->middleName(), QString(), honorific});
        card.lines << n;
    }
    // Composed here rather than through the contact's cache of derived names,
    // which an export of every contact would otherwise fill for the whole book.
    QString fn = ContactNames(*c).compName();
    // A company without a person's name is shown under the organization. Reading such a card back
    // does not turn the company into a last name, because fillContact uses FN only when the card
    // has neither N nor ORG.
    if (fn.isEmpty())
        fn = c->organizationName();
    if (!fn.isEmpty())
        card.lines << line(u"FN"_qs, fn);
    const QByteArray picture = c->valueForKey(u"picture"_qs).toByteArray();
    if (!picture.isEmpty()) {
        KTVCardLine photo = line(u"PHOTO"_qs, KTBase64::encodeBase64(picture));
        photo.params[u"ENCODING"_qs] << u"BASE64"_qs;
        photo.params[u"TYPE"_qs] << u"JPEG"_qs;
        card.lines << photo;
    }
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
        // The country does not count: a location that holds nothing else gives no ADR line.
        if (line1.isEmpty() && line2.isEmpty() && line3.isEmpty() && post.isEmpty())
            continue;
        KTVCardLine adr;
        adr.name = u"ADR"_qs;
        adr.params[u"TYPE"_qs] << QString::fromLatin1(kLocationTypes[l]);
        // Street, locality and region carry lines 3, 2 and 1.
        adr.setComponents({QString(), QString(), line3, line2, line1, post, country});
        card.lines << adr;
    }
    for (int l = 0; l < 3; ++l) {
        for (const SlotKind &kind : kSlots) {
            const vp::ManagedObject *o = c->toOne(key(l, kind.relationship));
            // The keys count from 1, and empty slots are passed over. With only "id1" and "id3"
            // filled there are two lines, which a new contact with empty slots takes into its
            // first two, so gaps do not survive a round trip.
            for (int i = 1; i <= kind.slotCount; ++i) {
                const QString v = text(o, QString::fromLatin1(kind.valueKey) + QString::number(i));
                if (v.isEmpty())
                    continue;
                const QString label = text(o, QString::fromLatin1(kind.labelKey) + QString::number(i));
                KTVCardLine s = line(QString::fromLatin1(kind.property), v);
                s.params[u"TYPE"_qs] << QString::fromLatin1(kLocationTypes[l]);
                if (kind.property == QLatin1String("TEL") && !phoneTypeOfKind(label).isEmpty())
                    s.params[u"TYPE"_qs] << phoneTypeOfKind(label);
                if (kind.property == QLatin1String("EMAIL"))
                    s.params[u"TYPE"_qs] << u"INTERNET"_qs;
                // The label itself travels in X-LABEL because the types are coarser: "携帯電話" and
                // "PHS" both become CELL, and only the label tells them apart when lineLabel reads
                // the card back.
                if (!label.isEmpty())
                    s.params[u"X-LABEL"_qs] << label;
                card.lines << s;
            }
        }
    }
    const QDateTime birth = c->dateOfBirth();
    if (birth.isValid())
        card.lines << line(u"BDAY"_qs, KTDateUtil::dayOf(birth).toString(Qt::ISODate));
    QStringList memo;
    for (int i = 1; i <= 5; ++i)
        memo << text(c, u"memoLine%1"_qs.arg(i));
    while (!memo.isEmpty() && memo.last().isEmpty())
        memo.removeLast();
    if (!memo.isEmpty())
        card.lines << line(u"NOTE"_qs, memo.join(u'\n'));
    const QString sex = text(c, u"sex"_qs);
    // Any other value writes no line, and fillContact sets "選択なし" for a card without one.
    if (sex == u"男"_qs || sex == u"女"_qs)
        card.lines << line(u"X-GENDER"_qs, sex == u"男"_qs ? u"MALE"_qs : u"FEMALE"_qs);
    // A contact with nothing to write gives no card (the id alone is none).
    if (!card.lines.isEmpty() && !c->uniqueID().isEmpty())
        card.lines << line(u"UID"_qs, c->uniqueID());
    return card;
}

QString KTVCardConverter::textFromContacts(const QList<const ContactXMLItem *> &contacts,
                                          KTVCardParser::Version version, const QString &lineEnd,
                                          vp::Encoding encoding)
{
    QString out;
    // This receiver always answers true, so it never stops the writing.
    writeContacts(contacts, version, lineEnd, encoding, [&out](const QString &piece) {
        out += piece;
        return true;
    });
    return out;
}

bool KTVCardConverter::writeContacts(const QList<const ContactXMLItem *> &contacts, KTVCardParser::Version version,
                                     const QString &lineEnd, vp::Encoding encoding, const KTExportTextWriter &out)
{
    return parts(contacts, version, lineEnd, encoding).write(out);
}

KTExportTextParts KTVCardConverter::parts(const QList<const ContactXMLItem *> &contacts, KTVCardParser::Version version,
                                          const QString &lineEnd, vp::Encoding encoding)
{
    KTExportTextParts parts;
    parts.contacts = contacts;
    // The settings are captured by value because the function may be called after parts() has
    // returned. The contacts are held as pointers only, so they have to live as long as the parts
    // are in use.
    parts.text = [version, lineEnd, encoding](const ContactXMLItem *c) {
        const KTVCard card = cardFromContact(c);
        // An empty text stands for a contact that gives no card.
        return card.lines.isEmpty() ? QString() : KTVCardParser::write({card}, version, lineEnd, encoding);
    };
    return parts;
}

// Copies the card's lines into the contact. The helper set() skips empty values, so a missing
// component leaves the field as it is, while the print location and the gender are set on every
// call. Some steps depend on earlier ones: the print location reads the names back, and the filter
// value is updated after all other fields.
void KTVCardConverter::fillContact(ContactXMLItem *c, const KTVCard &card)
{
    auto set = [c](const QString &k, const QString &v) {
        if (!v.isEmpty())
            c->setValueForKey(v, k);
    };
    if (const KTVCardLine *n = card.first(u"N"_qs)) {
        // An index past the end gives an empty string, so an N with two components sets the last
        // and first name only. Index 3, the prefixes, is not taken.
        const QStringList p = n->components();
        set(u"lastName"_qs, p.value(0));
        set(u"firstName"_qs, p.value(1));
        set(u"middleName"_qs, p.value(2));
        set(u"honorificName"_qs, p.value(4));
    } else if (const KTVCardLine *fn = card.first(u"FN"_qs); fn && !card.first(u"ORG"_qs)) {
        set(u"lastName"_qs, fn->value);
    }
    // Read from the contact, not from the card, so the names have to be set before this. An
    // honorific alone does not make the contact a person, and its print location is then the
    // office.
    const bool named = !c->lastName().isEmpty() || !c->firstName().isEmpty() || !c->middleName().isEmpty();
    c->setValueForKey(named ? u"自宅"_qs : u"会社"_qs, u"defaultPrintTargetLocation"_qs);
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
        // An address without a location, or with one already taken, goes to the first free one.
        // Two WORK addresses fill office and then home; a HOME address after them finds home taken
        // and goes to other. A fourth finds nothing free and ends the loop.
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
        QString street = p.value(2).isEmpty() ? p.value(1) : p.value(2);
        street.remove(u'\r').remove(u'\n');
        set(key(l, "AddressLine1"), p.value(4));
        set(key(l, "AddressLine2"), p.value(3));
        set(key(l, "AddressLine3"), street);
        set(key(l, "PostCode"), p.value(5));
        set(key(l, "Country"), p.value(6));
    }
    for (const SlotKind &kind : kSlots) {
        const bool phone = kind.property == QLatin1String("TEL");
        for (const KTVCardLine *s : card.all(QString::fromLatin1(kind.property))) {
            QString value = s->value.trimmed();
            if (value.isEmpty())
                continue;
            QString label = lineLabel(card, *s);
            // The location has to be taken before the label is replaced below, since a label such
            // as "会社PHS" is what decides it.
            int l = phone ? phoneLocation(*s, label) : locationOf(*s);
            // An e-mail address, URL or messaging id without a location goes to home.
            if (l < 0)
                l = 0;
            if (phone) {
                // Labels that name a location ("自宅携帯電話") give the kind
                // from the number; so does a card without a label.
                if (label.isEmpty() || label.startsWith(u"自宅"_qs) || label.startsWith(u"会社"_qs)
                    || label.startsWith(u"その他"_qs))
                    label = s->hasType(u"FAX"_qs) ? u"ファクス"_qs : KTCSV::checkTelType(value);
            } else if (label.isEmpty()) {
                // A messaging id without a label keeps the empty one.
                label = kind.property == QLatin1String("EMAIL") ? u"E-mail"_qs
                      : kind.property == QLatin1String("URL")   ? u"URL"_qs
                                                                : QString();
            }
            // Decoded before the slots are compared, so "%7Ea" and "~a" with the same label and
            // location count as one value.
            if (kind.property == QLatin1String("URL"))
                value = QUrl::fromPercentEncoding(value.toUtf8());
            vp::ManagedObject *o = slotObject(c, l, kind);
            // The slot object drops duplicates and values past its slots.
            KTImportSlots::add(o, value, label);
        }
    }
    if (const KTVCardLine *photo = card.first(u"PHOTO"_qs)) {
        // The limit is checked on the encoded length, so a picture that is too large is never
        // decoded. One that decodes to nothing leaves the contact's picture alone.
        if (photo->value.size() <= MaxPictureBytes * 4 / 3 + 4096) {
            const QByteArray data = KTBase64::decodeBase64(photo->value);
            if (!data.isEmpty())
                c->setValueForKey(data, u"picture"_qs);
        }
    }
    // Only the gender line says the gender; "F…" and "M…" as exported.
    QString sex = u"選択なし"_qs;
    // The first letter decides, in either case: "MALE" and "m" both give "男". Any other text
    // leaves "選択なし".
    if (const KTVCardLine *g = card.first(u"X-GENDER"_qs)) {
        const QString v = g->value.trimmed();
        if (v.startsWith(u'M', Qt::CaseInsensitive))
            sex = u"男"_qs;
        else if (v.startsWith(u'F', Qt::CaseInsensitive))
            sex = u"女"_qs;
    }
    c->setValueForKey(sex, u"sex"_qs);
    if (const KTVCardLine *b = card.first(u"BDAY"_qs)) {
        // Full-width digits and "/" as well as "-" and the basic form.
        const QString v = b->value.trimmed().normalized(QString::NormalizationForm_KC);
        // Each form is tried only when the one before gave no valid date. Cutting the text drops a
        // time that follows: "2001-02-03T00:00:00Z" is read as 2001-02-03, and "20010203T000000"
        // gets there by its first eight characters. A text that fits no form leaves the birthday
        // unset.
        QDate d = QDate::fromString(v.left(10), Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(v.left(10), u"yyyy/MM/dd"_qs);
        if (!d.isValid())
            d = QDate::fromString(v.left(8), u"yyyyMMdd"_qs);
        if (d.isValid())
            c->setDateOfBirth(QDateTime(d, QTime(0, 0)));
    }
    if (const KTVCardLine *memo = card.first(u"NOTE"_qs)) {
        // An empty line sets nothing but still uses up its number; lines after the fifth are not
        // taken.
        const QStringList lines = memo->value.split(u'\n');
        for (int i = 0; i < 5 && i < lines.size(); ++i)
            set(u"memoLine%1"_qs.arg(i + 1), lines[i]);
    }
    // Stays last so that it runs on the contact with all the fields above in place.
    KTCMContactSearchKeys::updateFilterFieldValue(c);
}

QList<ContactXMLItem *> KTVCardConverter::contactsFromCards(const QList<KTVCard> &cards, const ContactMaker &make)
{
    QList<ContactXMLItem *> out;
    for (const KTVCard &card : cards) {
        // An empty maker or a null contact ends the loop, and the contacts filled so far are
        // returned. The list can therefore be shorter than the cards, but its entries match them
        // by position.
        ContactXMLItem *c = make ? make() : nullptr;
        if (!c)
            break;
        fillContact(c, card);
        out << c;
    }
    return out;
}
