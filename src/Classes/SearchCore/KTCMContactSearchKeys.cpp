// The search keys kept with each contact and their transient keys.
#include "KTCMContactSearchKeys.h"

#include "ContactXMLItem.h"
#include "Classes/JapaneseText/KTTextConversion.h"
#include "Platform/Store/ObjectAttachments.h"

#include <optional>

namespace {

using C = KTTextConversion;

// One block per contact holds two kinds of state. In the optionals, no value means "not worked out
// yet"; in the plain strings, null means "nothing kept", so an empty but non-null string counts as
// kept.
struct SearchKeys : vp::ObjectAttachment {
    std::optional<QString> compNameExcludeSpace, organizationNameExcludeSpace;
    std::optional<QString> compNameSearchString, organizationNameSearchString;
    QString lastNamePronunciationFilter, organizationNameFilter, duplicateName;
};

// Makes the block when the contact has none, even through a const pointer, so the const getters
// below can fill their keys on first use.
SearchKeys &keysOf(const ContactXMLItem *contact)
{
    return contact->attachments().get<SearchKeys>();
}

// For reads that must not make a block: a contact without one gets a shared empty block, whose
// strings are all null.
const SearchKeys &keysOrNone(const ContactXMLItem *contact)
{
    static const SearchKeys none;
    const SearchKeys *k = contact->attachments().find<SearchKeys>();
    return k ? *k : none;
}

// The filter forms of the reading and of the organization (null without one).
QString readingFilterForm(const ContactXMLItem *contact)
{
    // The calls nest, so ktZenkakuValue runs first and ktSeionValue last. A null reading is caught
    // beforehand and stays null.
    const QString r = contact->lastNamePronunciation();
    return r.isNull() ? QString() : C::ktSeionValue(C::ktHiraganaToKatakana(C::ktOogakiValue(C::ktZenkakuValue(r))));
}

QString organizationFilterForm(const ContactXMLItem *contact)
{
    const QString o = contact->organizationName();
    return o.isNull() ? QString() : C::ktZenkakuValueEx2(C::ktFilterItemValue(o));
}

// Takes out just U+0020 and U+3000, wherever they stand: "山田 太郎" becomes "山田太郎". Tabs and other
// white space stay.
QString noSpaces(const QString &s)
{
    QString out = s;
    out.remove(QChar(0x20));
    out.remove(QChar(0x3000));
    return out;
}

// The four steps of readingFilterForm, with ktDecomposedValue run before them.
QString searchKey(const QString &s)
{
    return C::ktSeionValue(C::ktHiraganaToKatakana(C::ktOogakiValue(C::ktZenkakuValue(C::ktDecomposedValue(s)))));
}

// A null string becomes an invalid variant, while an empty string stays a valid value, so the key
// path can tell "no organization" from an empty one.
QVariant text(const QString &s)
{
    return s.isNull() ? QVariant() : QVariant(s);
}

// The keys answer by key path as soon as the search library is loaded.
[[maybe_unused]] const bool registered = [] {
    using namespace KTCMContactSearchKeys;
    // Registers a getter without a setter. The initializer runs during static initialization, so
    // it must not count on other files' static objects being ready.
    auto reg = [](const char *key, ContactXMLItem::TransientGetter getter) {
        ContactXMLItem::registerTransientKey(QString::fromLatin1(key), std::move(getter));
    };
    reg("compNameExcludeSpace", [](const ContactXMLItem *c) { return QVariant(compNameExcludeSpace(c)); });
    reg("organizationNameExcludeSpace", [](const ContactXMLItem *c) { return text(organizationNameExcludeSpace(c)); });
    reg("compNameSearchString", [](const ContactXMLItem *c) { return QVariant(compNameSearchString(c)); });
    reg("organizationNameSearchString", [](const ContactXMLItem *c) { return text(organizationNameSearchString(c)); });
    reg("lastNamePronunciationFilter", [](const ContactXMLItem *c) { return text(lastNamePronunciationFilter(c)); });
    reg("organizationNameFilter", [](const ContactXMLItem *c) { return text(organizationNameFilter(c)); });
    // The one key registered here with a setter. An invalid variant turns into a null string,
    // which clears the marker.
    ContactXMLItem::registerTransientKey(
        QStringLiteral("duplicateName"), [](const ContactXMLItem *c) { return text(duplicateName(c)); },
        [](ContactXMLItem *c, const QVariant &v) { setDuplicateName(c, v.isValid() ? v.toString() : QString()); });
    return true;
}();

} // namespace

namespace KTCMContactSearchKeys {

// The first call stores the result and later calls return it unchanged, so a changed name shows up
// only after clearExcludeSpaceNames.
QString compNameExcludeSpace(const ContactXMLItem *contact)
{
    SearchKeys &k = keysOf(contact);
    if (!k.compNameExcludeSpace)
        k.compNameExcludeSpace = noSpaces(contact->names().compNameNonSpace());
    return *k.compNameExcludeSpace;
}

QString organizationNameExcludeSpace(const ContactXMLItem *contact)
{
    SearchKeys &k = keysOf(contact);
    if (!k.organizationNameExcludeSpace) {
        const QString o = contact->organizationName();
        // A missing organization is not stored, so the contact is asked again next time and an
        // organization added later is found without clearing.
        if (o.isNull())
            return {};
        k.organizationNameExcludeSpace = noSpaces(o);
    }
    return *k.organizationNameExcludeSpace;
}

QString compNameSearchString(const ContactXMLItem *contact)
{
    SearchKeys &k = keysOf(contact);
    // Built on the space-free name, so one call can fill both keys. Both must be cleared together,
    // or the search form would keep the old name.
    if (!k.compNameSearchString)
        k.compNameSearchString = searchKey(compNameExcludeSpace(contact));
    return *k.compNameSearchString;
}

QString organizationNameSearchString(const ContactXMLItem *contact)
{
    SearchKeys &k = keysOf(contact);
    if (!k.organizationNameSearchString) {
        const QString o = organizationNameExcludeSpace(contact);
        if (o.isNull())
            return {};
        k.organizationNameSearchString = searchKey(o);
    }
    return *k.organizationNameSearchString;
}

void clearExcludeSpaceNames(ContactXMLItem *contact)
{
    // Looks the block up without making one. The filter forms and the duplicate marker stay as
    // they are.
    SearchKeys *k = contact->attachments().find<SearchKeys>();
    if (!k)
        return;
    k->compNameExcludeSpace.reset();
    k->organizationNameExcludeSpace.reset();
    k->compNameSearchString.reset();
    k->organizationNameSearchString.reset();
}

void updateFilterFieldValue(ContactXMLItem *contact)
{
    // Makes the block if need be. A contact without a reading or organization stores null, which
    // the getters take as nothing kept and work out again.
    SearchKeys &k = keysOf(contact);
    k.lastNamePronunciationFilter = readingFilterForm(contact);
    k.organizationNameFilter = organizationFilterForm(contact);
}

void refreshFilterFieldValue(ContactXMLItem *contact)
{
    // The test is for the block, not for kept filter forms: a contact whose block came from
    // compNameExcludeSpace gets its filter forms stored here too.
    if (contact->attachments().find<SearchKeys>())
        updateFilterFieldValue(contact);
}

QString lastNamePronunciationFilter(const ContactXMLItem *contact)
{
    // A kept form wins over the contact's present reading, so after a change of reading one of the
    // two update functions has to run.
    const QString &kept = keysOrNone(contact).lastNamePronunciationFilter;
    return kept.isNull() ? readingFilterForm(contact) : kept;
}

QString organizationNameFilter(const ContactXMLItem *contact)
{
    const QString &kept = keysOrNone(contact).organizationNameFilter;
    return kept.isNull() ? organizationFilterForm(contact) : kept;
}

QString duplicateName(const ContactXMLItem *contact)
{
    return keysOrNone(contact).duplicateName;
}

void setDuplicateName(ContactXMLItem *contact, const QString &name)
{
    // Clearing the marker of a contact that never had one makes no block.
    SearchKeys *k = contact->attachments().find<SearchKeys>();
    // With a block present, null is written as well, since that is how a marker gets cleared.
    if (k || !name.isNull())
        keysOf(contact).duplicateName = name;
}

} // namespace KTCMContactSearchKeys
