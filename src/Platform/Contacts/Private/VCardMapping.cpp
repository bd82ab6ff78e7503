// The mapping between a person and its vCard attributes (see VCardMapping.h).
#include "VCardMapping.h"

#include "Platform/Contacts/ContactsLabels.h"

#include <QCryptographicHash>
#include <QFile>
#include <QUrl>
#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <QVariantMap>

#include <libebook-contacts/libebook-contacts.h>

#include <array>

namespace vp::contacts::vcard {
namespace {

// Parameters and attributes used where plain vCard has no place for the data: entry id, free
// label, service of an instant-message entry, user name of a social profile. Reader and writer
// share these constants; changing one makes values in existing cards unreadable.
constexpr const char *IdParam = "X-VARNO-ID";
constexpr const char *LabelParam = "X-VARNO-LABEL";
constexpr const char *ServiceParam = "X-VARNO-SERVICE";
constexpr const char *UserParam = "X-USER";
constexpr const char *OwnIMAttribute = "X-VARNO-IM";
constexpr const char *SocialAttribute = "X-SOCIALPROFILE";
constexpr const char *FlagsAttribute = "X-VARNO-FLAGS";

// One label and the TYPE words that stand for it. The initializer_list does not own its words'
// storage, so rows belong directly in a static table, as below, and not in a copy built from a
// temporary.
struct TypedLabel {
    const char *label;
    std::initializer_list<const char *> types; // the TYPE words written
};

// Phone labels with a vCard form; the first entry that a card's TYPE set
// matches wins when reading, so the more specific forms come first.
const std::array<TypedLabel, 9> &phoneLabels()
{
    // Order matters. A card with HOME and FAX matches the first row; if the plain home row came
    // earlier, it would match first and the fax would read as a home phone. In the same way CELL
    // with HOME reads as mobile, and PREF counts only when no earlier row fits.
    static const std::array<TypedLabel, 9> table{{
        {PhoneHomeFAXLabel, {"HOME", "FAX"}},
        {PhoneWorkFAXLabel, {"WORK", "FAX"}},
        {PhoneOtherFAXLabel, {"OTHER", "FAX"}},
        {PhoneMobileLabel, {"CELL"}},
        {PhonePagerLabel, {"PAGER"}},
        {PhoneHomeLabel, {"HOME", "VOICE"}},
        {PhoneWorkLabel, {"WORK", "VOICE"}},
        {OtherLabel, {"OTHER", "VOICE"}},
        {PhoneMainLabel, {"PREF"}},
    }};
    return table;
}

const std::array<TypedLabel, 3> &generalLabels()
{
    static const std::array<TypedLabel, 3> table{{
        {HomeLabel, {"HOME"}},
        {WorkLabel, {"WORK"}},
        {OtherLabel, {"OTHER"}},
    }};
    return table;
}

struct IMService {
    const char *service;
    const char *attribute;
};

// Services that have an attribute of their own. A service outside this table is written as
// X-VARNO-IM with its name in X-VARNO-SERVICE. isModelled also takes its names from here, so a new
// row is replaced on writing without another change.
const std::array<IMService, 10> &imServices()
{
    static const std::array<IMService, 10> table{{
        {InstantMessageServiceAIM, "X-AIM"},
        {InstantMessageServiceFacebook, "X-FACEBOOK"},
        {InstantMessageServiceGaduGadu, "X-GADUGADU"},
        {InstantMessageServiceGoogleTalk, "X-GOOGLE-TALK"},
        {InstantMessageServiceICQ, "X-ICQ"},
        {InstantMessageServiceJabber, "X-JABBER"},
        {InstantMessageServiceMSN, "X-MSN"},
        {InstantMessageServiceQQ, "X-QQ"},
        {InstantMessageServiceSkype, "X-SKYPE"},
        {InstantMessageServiceYahoo, "X-YAHOO"},
    }};
    return table;
}

// A null pointer becomes an empty string, so the callers can pass list data straight from the
// library.
QString str(const char *s)
{
    return QString::fromUtf8(s ? s : "");
}

// The values of every parameter of that name (a card may repeat a parameter).
QStringList paramValues(EVCardAttribute *attr, const char *name)
{
    QStringList out;
    for (GList *l = e_vcard_attribute_get_params(attr); l; l = l->next) {
        auto *p = static_cast<EVCardAttributeParam *>(l->data);
        // Parameter names compare without regard to ASCII case, so "type" and "TYPE" are the same.
        if (g_ascii_strcasecmp(e_vcard_attribute_param_get_name(p), name) != 0)
            continue;
        for (GList *v = e_vcard_attribute_param_get_values(p); v; v = v->next)
            out.append(str(static_cast<const char *>(v->data)));
    }
    return out;
}

QString firstParam(EVCardAttribute *attr, const char *name)
{
    QStringList v = paramValues(attr, name);
    return v.isEmpty() ? QString() : v.first();
}

QStringList values(EVCardAttribute *attr)
{
    QStringList out;
    for (GList *l = e_vcard_attribute_get_values(attr); l; l = l->next)
        out.append(str(static_cast<const char *>(l->data)));
    return out;
}

// An index past the end gives an empty string. An N with just two components therefore reads as
// last and first name, with the rest empty.
QString value(EVCardAttribute *attr, int i = 0)
{
    QStringList v = values(attr);
    return i < v.size() ? v.at(i) : QString();
}

// Brings the spellings of TYPE to one form: repeated parameters, several values, or one value with
// commas. "home,fax" and separate HOME and FAX both give {HOME, FAX}.
QSet<QString> typeSet(EVCardAttribute *attr)
{
    QSet<QString> out;
    for (const QString &t : paramValues(attr, EVC_TYPE))
        for (const QString &part : t.split(u',', Qt::SkipEmptyParts))
            out.insert(part.trimmed().toUpper());
    return out;
}

template <size_t N>
QString labelFromTypes(EVCardAttribute *attr, const std::array<TypedLabel, N> &table)
{
    // A label kept in X-VARNO-LABEL goes before the TYPE words, since it is the exact text that
    // writeLabel stored.
    const QStringList own = paramValues(attr, LabelParam);
    if (!own.isEmpty())
        return own.first();
    QSet<QString> types = typeSet(attr);
    // INTERNET says nothing about home or work. Without this, an address marked just INTERNET
    // would get the label "internet" instead of none.
    types.remove(QStringLiteral("INTERNET"));
    if (types.isEmpty())
        return {};
    for (const TypedLabel &t : table) {
        bool all = true;
        // A row matches when the card has its words, and extra words do no harm. VOICE is not
        // required, so a phone with only HOME still matches {HOME, VOICE}.
        for (const char *w : t.types)
            if (std::string_view(w) != "VOICE" && !types.contains(QString::fromLatin1(w)))
                all = false;
        if (all)
            return QString::fromUtf8(t.label);
    }
    // VOICE alone fits no row, because the rows that mention it also ask for a place; it reads as
    // the other label.
    if (types == QSet<QString>{QStringLiteral("VOICE")})
        return QString::fromUtf8(OtherLabel);
    // A word the table does not know becomes the label itself: DOM reads as "dom". On the next
    // write that label has no table row, so it goes to X-VARNO-LABEL and reads back the same.
    return types.values().first().toLower();
}

void addParam(EVCardAttribute *attr, const char *name, const QString &v)
{
    e_vcard_attribute_add_param_with_value(attr, e_vcard_attribute_param_new(name), v.toUtf8().constData());
}

template <size_t N>
void writeLabel(EVCardAttribute *attr, const QString &label, const std::array<TypedLabel, N> &table)
{
    // No label means no parameter, which labelFromTypes reads back as an empty label.
    if (label.isEmpty())
        return;
    for (const TypedLabel &t : table) {
        if (label == QString::fromUtf8(t.label)) {
            // The row's words go into one TYPE parameter, VOICE included: a home phone gets HOME
            // and VOICE, and reading that pair finds the same row again.
            EVCardAttributeParam *param = e_vcard_attribute_param_new(EVC_TYPE);
            for (const char *w : t.types)
                e_vcard_attribute_param_add_value(param, w);
            e_vcard_attribute_add_param(attr, param);
            return;
        }
    }
    addParam(attr, LabelParam, label);
}

// An entry's identifier: its own parameter, or for an entry another program
// wrote, a digest of its content, the same at every read until it changes.
QString entryIdentifier(EVCardAttribute *attr, QHash<QString, int> &seen)
{
    QString own = firstParam(attr, IdParam);
    if (!own.isEmpty())
        return own;
    // The key joins the name, values and parameters with separators, so that "ab","c" and "a","bc"
    // give different digests. A change to this layout changes the identifiers of entries that
    // carry no X-VARNO-ID.
    QByteArray key = QByteArray(e_vcard_attribute_get_name(attr)) + '\x1f';
    for (const QString &v : values(attr))
        key += v.toUtf8() + '\x1f';
    for (GList *l = e_vcard_attribute_get_params(attr); l; l = l->next) {
        auto *p = static_cast<EVCardAttributeParam *>(l->data);
        key += QByteArray(e_vcard_attribute_param_get_name(p)) + '=';
        for (GList *v = e_vcard_attribute_param_get_values(p); v; v = v->next)
            key += static_cast<const char *>(v->data) + QByteArray(",");
    }
    QString digest = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(24));
    // Identical entries share a digest, so a count tells them apart: the first ends in -0, the
    // second in -1. The count runs in card order, and seen must be fresh for each card.
    int n = seen[digest]++;
    return QStringLiteral("V%1-%2").arg(digest).arg(n);
}

// Uppercase, because the callers compare with uppercase literals and the set in isModelled holds
// uppercase names.
QString attrName(EVCardAttribute *attr)
{
    return str(e_vcard_attribute_get_name(attr)).toUpper();
}

// Decides what writePersonToVCard removes before it writes. A name listed here but not written
// there would be lost at each save; one written but not listed would pile up as duplicates. UID,
// REV and CATEGORIES are not in the set, so they stay in the card.
bool isModelled(const QString &name)
{
    static const QSet<QString> names = [] {
        QSet<QString> s{"N", "FN", "NICKNAME", "ORG", "TITLE", "NOTE", "BDAY", "PHOTO", "TEL", "EMAIL", "URL", "ADR",
                        "RELATED", "X-PHONETIC-FIRST-NAME", "X-PHONETIC-LAST-NAME", "X-PHONETIC-MIDDLE-NAME",
                        "X-MAIDENNAME", QString::fromLatin1(FlagsAttribute), QString::fromLatin1(SocialAttribute),
                        QString::fromLatin1(OwnIMAttribute)};
        for (const IMService &s2 : imServices())
            s.insert(QString::fromLatin1(s2.attribute));
        return s;
    }();
    return names.contains(name);
}

// The attribute belongs to the caller until it is appended to a card, which then takes ownership.
EVCardAttribute *newAttribute(const char *name, const QStringList &vals)
{
    EVCardAttribute *attr = e_vcard_attribute_new(nullptr, name);
    for (const QString &v : vals)
        e_vcard_attribute_add_value(attr, v.toUtf8().constData());
    return attr;
}

// An empty field leaves no attribute. As the old one has been removed by then, clearing a field in
// the person clears it in the card.
void appendText(EVCard *card, const char *name, const QString &v)
{
    if (!v.isEmpty())
        e_vcard_append_attribute(card, newAttribute(name, {v}));
}

// Judges by the leading bytes, not by a stored type; data with an unknown start is called PNG.
QString imageType(const QByteArray &data)
{
    if (data.startsWith("\x89PNG"))
        return QStringLiteral("PNG");
    if (data.startsWith("\xff\xd8"))
        return QStringLiteral("JPEG");
    if (data.startsWith("GIF8"))
        return QStringLiteral("GIF");
    if (data.startsWith("II*") || data.startsWith("MM\0*"))
        return QStringLiteral("TIFF");
    return QStringLiteral("PNG");
}

} // namespace

QDateTime parseRevision(const QString &text)
{
    QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid()) {
        // The compact form is not what Qt::ISODate reads, so these patterns follow. The Z in them
        // is quoted, a plain letter to match, and carries no zone.
        for (const char *f : {"yyyyMMdd'T'HHmmss'Z'", "yyyyMMdd'T'HHmmss", "yyyy-MM-dd'T'HH:mm:ss'Z'"}) {
            dt = QDateTime::fromString(t, QString::fromLatin1(f));
            if (dt.isValid())
                break;
        }
        if (dt.isValid())
            dt.setTimeZone(QTimeZone::utc());
    }
    return dt;
}

std::optional<QDate> parseBirthday(const QString &text)
{
    QString t = text.trimmed();
    // A birthday with a time keeps its date part: "19800105T000000Z" is cut to "19800105".
    if (t.contains(u'T'))
        t = t.left(t.indexOf(u'T'));
    QDate d;
    if (t.startsWith(QStringLiteral("--"))) {
        // "--0229" and "--02-29" both come down to "0229", month 2 and day 29. The year 1604 is a
        // leap year, so 29 February is a valid date. Another length, such as "--02", leaves d
        // invalid and gives no birthday.
        QString md = t.mid(2).remove(u'-');
        if (md.size() == 4)
            d = QDate(1604, md.left(2).toInt(), md.mid(2).toInt());
    } else {
        d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    }
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Walks the attributes once in card order, so phones, addresses and other lists keep the card's
// order. For plain text fields such as TITLE, a repeated attribute overwrites the earlier one.
// Attributes without a branch are skipped here.
Person personFromVCard(EVCard *card)
{
    Person p;
    QHash<QString, int> seen;
    for (GList *l = e_vcard_get_attributes(card); l; l = l->next) {
        auto *attr = static_cast<EVCardAttribute *>(l->data);
        const QString name = attrName(attr);
        if (name == u"UID") {
            p.uniqueId = value(attr);
        } else if (name == u"N") {
            p.lastName = value(attr, 0);
            p.firstName = value(attr, 1);
            p.middleName = value(attr, 2);
            // Component 3 is the name prefix, which Person has no field for; writePersonToVCard
            // carries it over from the old card.
            p.suffix = value(attr, 4);
        } else if (name == u"X-PHONETIC-FIRST-NAME") {
            p.firstNamePhonetic = value(attr);
        } else if (name == u"X-PHONETIC-LAST-NAME") {
            p.lastNamePhonetic = value(attr);
        } else if (name == u"X-PHONETIC-MIDDLE-NAME") {
            p.middleNamePhonetic = value(attr);
        } else if (name == u"NICKNAME") {
            p.nickname = value(attr);
        } else if (name == u"X-MAIDENNAME") {
            p.maidenName = value(attr);
        } else if (name == u"ORG") {
            p.organization = value(attr, 0);
            p.department = value(attr, 1);
        } else if (name == u"TITLE") {
            p.jobTitle = value(attr);
        } else if (name == u"NOTE") {
            p.note = value(attr);
        } else if (name == u"BDAY") {
            p.birthday = parseBirthday(value(attr));
        } else if (name == u"REV") {
            p.modificationDate = parseRevision(value(attr));
        } else if (name == QLatin1String(FlagsAttribute)) {
            p.flags = value(attr).toInt();
        } else if (name == u"PHOTO") {
            GList *decoded = e_vcard_attribute_get_values_decoded(attr);
            if (paramValues(attr, EVC_VALUE).contains(QStringLiteral("uri"), Qt::CaseInsensitive)) {
                // The service keeps pictures as files beside the book.
                const QUrl url(value(attr));
                // Only a local file is read. If the file cannot be opened, the image data is left
                // as it was.
                if (url.isLocalFile()) {
                    QFile file(url.toLocalFile());
                    if (file.open(QIODevice::ReadOnly))
                        p.imageData = file.readAll();
                }
            } else if (decoded) {
                auto *s = static_cast<GString *>(decoded->data);
                // The length comes from the GString, because picture data contains zero bytes and
                // would be cut at the first one if read as a C string.
                p.imageData = QByteArray(s->str, qsizetype(s->len));
            }
        } else if (name == u"TEL") {
            p.phones.add(value(attr), labelFromTypes(attr, phoneLabels()), entryIdentifier(attr, seen));
        } else if (name == u"EMAIL") {
            p.emails.add(value(attr), labelFromTypes(attr, generalLabels()), entryIdentifier(attr, seen));
        } else if (name == u"URL") {
            p.urls.add(value(attr), labelFromTypes(attr, generalLabels()), entryIdentifier(attr, seen));
        } else if (name == u"RELATED") {
            p.relatedNames.add(value(attr), labelFromTypes(attr, generalLabels()), entryIdentifier(attr, seen));
        } else if (name == u"ADR") {
            QStringList v = values(attr);
            // A card may leave out trailing components; padding to seven makes the fixed indexes
            // below valid. They run street 2, city 3, state 4, ZIP 5, country 6.
            while (v.size() < 7)
                v.append(QString());
            QVariantMap a{{AddressStreetKey, v.at(2)}, {AddressCityKey, v.at(3)}, {AddressStateKey, v.at(4)},
                          {AddressZIPKey, v.at(5)}, {AddressCountryKey, v.at(6)}};
            p.addresses.add(a, labelFromTypes(attr, generalLabels()), entryIdentifier(attr, seen));
        } else if (name == QLatin1String(SocialAttribute)) {
            QVariantMap s{{SocialProfileURLKey, value(attr)}};
            QString user = firstParam(attr, UserParam);
            if (!user.isEmpty())
                s.insert(SocialProfileUsernameKey, user);
            // Here TYPE names the service, not a place, so the label comes from X-VARNO-LABEL
            // alone and labelFromTypes is not used.
            QStringList types = paramValues(attr, EVC_TYPE);
            if (!types.isEmpty())
                s.insert(SocialProfileServiceKey, types.first());
            p.socialProfiles.add(s, firstParam(attr, LabelParam), entryIdentifier(attr, seen));
        } else {
            QString service;
            if (name == QLatin1String(OwnIMAttribute))
                service = firstParam(attr, ServiceParam);
            for (const IMService &s : imServices())
                if (name == QLatin1String(s.attribute))
                    service = QString::fromLatin1(s.service);
            // An X-VARNO-IM entry is kept even when its service parameter is absent, with an empty
            // service. Other names that matched no service end here without an entry.
            if (!service.isEmpty() || name == QLatin1String(OwnIMAttribute)) {
                QVariantMap im{{InstantMessageServiceKey, service}, {InstantMessageUsernameKey, value(attr)}};
                p.instantMessages.add(im, labelFromTypes(attr, generalLabels()), entryIdentifier(attr, seen));
            }
        }
    }
    return p;
}

// Works in two steps: take out the modelled attributes, then append new ones from the person. The
// prefix has to be read first, since it disappears with the old N.
void writePersonToVCard(const Person &p, EVCard *card)
{
    QList<EVCardAttribute *> old;
    // The name prefix is not modelled: the one another program wrote stays.
    QString prefix;
    for (GList *l = e_vcard_get_attributes(card); l; l = l->next) {
        auto *attr = static_cast<EVCardAttribute *>(l->data);
        if (attrName(attr) == u"N")
            prefix = value(attr, 3);
        if (isModelled(attrName(attr)))
            old.append(attr);
    }
    // Removal is a separate loop because it changes the list walked above; removing during that
    // walk would leave l pointing at a freed node.
    for (EVCardAttribute *attr : old)
        e_vcard_remove_attribute(card, attr);

    e_vcard_append_attribute(card, newAttribute("N", {p.lastName, p.firstName, p.middleName, prefix, p.suffix}));
    // Last name first, and trimmed so that a missing half leaves no stray space: "Sato" with no
    // first name gives "Sato". With both empty, the organization stands in. FN is appended in
    // either case.
    QString full = QStringList{p.lastName, p.firstName}.join(u' ').trimmed();
    if (full.isEmpty())
        full = p.organization;
    e_vcard_append_attribute(card, newAttribute("FN", {full}));
    appendText(card, "X-PHONETIC-LAST-NAME", p.lastNamePhonetic);
    appendText(card, "X-PHONETIC-FIRST-NAME", p.firstNamePhonetic);
    appendText(card, "X-PHONETIC-MIDDLE-NAME", p.middleNamePhonetic);
    appendText(card, "NICKNAME", p.nickname);
    appendText(card, "X-MAIDENNAME", p.maidenName);
    // Both components are written when either is set, so a department without an organization
    // stays in second place, where personFromVCard looks for it.
    if (!p.organization.isEmpty() || !p.department.isEmpty())
        e_vcard_append_attribute(card, newAttribute("ORG", {p.organization, p.department}));
    appendText(card, "TITLE", p.jobTitle);
    appendText(card, "NOTE", p.note);
    if (p.birthday && p.birthday->isValid())
        appendText(card, "BDAY", p.birthday->toString(QStringLiteral("yyyy-MM-dd")));
    if (p.flags)
        appendText(card, FlagsAttribute, QString::number(p.flags));
    if (!p.imageData.isEmpty()) {
        EVCardAttribute *attr = e_vcard_attribute_new(nullptr, "PHOTO");
        // ENCODING has to be set before the decoded value is added: the library looks at it to
        // encode the bytes as base64.
        addParam(attr, EVC_ENCODING, QStringLiteral("b"));
        addParam(attr, EVC_TYPE, imageType(p.imageData));
        e_vcard_attribute_add_value_decoded(attr, p.imageData.constData(), int(p.imageData.size()));
        e_vcard_append_attribute(card, attr);
    }

    // Shared by the lists below: creates the attribute, lets labelWriter add its parameters, adds
    // the identifier and appends. Storing the identifier also fixes a digest that entryIdentifier
    // made up, so later edits to the entry no longer change it.
    auto entry = [&](const char *name, const QStringList &vals, const MultiValueEntry &e, auto labelWriter) {
        EVCardAttribute *attr = newAttribute(name, vals);
        labelWriter(attr);
        if (!e.identifier.isEmpty())
            addParam(attr, IdParam, e.identifier);
        e_vcard_append_attribute(card, attr);
    };
    for (const MultiValueEntry &e : p.phones.entries())
        entry("TEL", {e.value.toString()}, e, [&](EVCardAttribute *a) { writeLabel(a, e.label, phoneLabels()); });
    for (const MultiValueEntry &e : p.emails.entries())
        entry("EMAIL", {e.value.toString()}, e, [&](EVCardAttribute *a) { writeLabel(a, e.label, generalLabels()); });
    for (const MultiValueEntry &e : p.urls.entries())
        entry("URL", {e.value.toString()}, e, [&](EVCardAttribute *a) { writeLabel(a, e.label, generalLabels()); });
    for (const MultiValueEntry &e : p.relatedNames.entries())
        entry("RELATED", {e.value.toString()}, e, [&](EVCardAttribute *a) { writeLabel(a, e.label, generalLabels()); });
    for (const MultiValueEntry &e : p.addresses.entries()) {
        QVariantMap a = e.value.toMap();
        entry("ADR",
              {QString(), QString(), a.value(AddressStreetKey).toString(), a.value(AddressCityKey).toString(),
               a.value(AddressStateKey).toString(), a.value(AddressZIPKey).toString(),
               a.value(AddressCountryKey).toString()},
              e, [&](EVCardAttribute *at) { writeLabel(at, e.label, generalLabels()); });
    }
    for (const MultiValueEntry &e : p.instantMessages.entries()) {
        QVariantMap im = e.value.toMap();
        QString service = im.value(InstantMessageServiceKey).toString();
        // Stays at this value when no table row has the service.
        const char *name = OwnIMAttribute;
        for (const IMService &s : imServices())
            if (service == QLatin1String(s.service))
                name = s.attribute;
        entry(name, {im.value(InstantMessageUsernameKey).toString()}, e, [&](EVCardAttribute *a) {
            // Compares pointers, not text: name still holds this constant just when the loop found
            // no row. The service must then be stored as a parameter, since the attribute name
            // does not tell it.
            if (name == OwnIMAttribute)
                addParam(a, ServiceParam, service);
            writeLabel(a, e.label, generalLabels());
        });
    }
    for (const MultiValueEntry &e : p.socialProfiles.entries()) {
        QVariantMap s = e.value.toMap();
        entry(SocialAttribute, {s.value(SocialProfileURLKey).toString()}, e, [&](EVCardAttribute *a) {
            QString service = s.value(SocialProfileServiceKey).toString();
            // TYPE is taken by the service here, so the label always goes to X-VARNO-LABEL, even
            // one like home that has a TYPE word elsewhere.
            if (!service.isEmpty())
                addParam(a, EVC_TYPE, service);
            QString user = s.value(SocialProfileUsernameKey).toString();
            if (!user.isEmpty())
                addParam(a, UserParam, user);
            if (!e.label.isEmpty())
                addParam(a, LabelParam, e.label);
        });
    }
}

QStringList categories(EVCard *card)
{
    QStringList out;
    for (GList *l = e_vcard_get_attributes(card); l; l = l->next) {
        auto *attr = static_cast<EVCardAttribute *>(l->data);
        if (attrName(attr) == u"CATEGORIES")
            for (const QString &v : values(attr))
                for (const QString &c : v.split(u',', Qt::SkipEmptyParts))
                    if (!out.contains(c.trimmed()))
                        out.append(c.trimmed());
    }
    return out;
}

// Replaces the whole set of categories; an empty list leaves the card with no CATEGORIES
// attribute.
void setCategories(EVCard *card, const QStringList &cats)
{
    QList<EVCardAttribute *> old;
    for (GList *l = e_vcard_get_attributes(card); l; l = l->next)
        if (attrName(static_cast<EVCardAttribute *>(l->data)) == u"CATEGORIES")
            old.append(static_cast<EVCardAttribute *>(l->data));
    // The matches were gathered first, because removing them changes the card's attribute list.
    for (EVCardAttribute *attr : old)
        e_vcard_remove_attribute(card, attr);
    if (!cats.isEmpty())
        e_vcard_append_attribute(card, newAttribute("CATEGORIES", cats));
}

} // namespace vp::contacts::vcard
