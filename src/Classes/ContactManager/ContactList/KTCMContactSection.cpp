// The section info and section titles kept with each contact, and their
// transient keys.
#include "KTCMContactSection.h"

#include "ContactXMLItem.h"
#include "Platform/Store/ObjectAttachments.h"

namespace {

// Keeps section info and five section titles in one attachment on each contact, and answers them
// by key path. A static initializer registers the transient keys, so reading such a key leads into
// the functions here. Titles are fetched when first needed from the one resolver that all contacts
// share, while section info is only stored and handed back.
const char *const kIdentifierKeys[5] = {"lastNamePronunciationSectionIdentifier",
                                        "organizationNamePronunciationSectionIdentifier",
                                        "organizationNameSectionIdentifier", "districtSectionIdentifier",
                                        "prefectureSectionIdentifier"};

struct SectionState : vp::ObjectAttachment {
    QVariantMap section;
    // Slot i belongs to kIdentifierKeys[i], so both arrays keep one order. A null string means not
    // yet answered; the titles stay when the hooks below clear the section info.
    QString identifiers[5];

    void objectWillBeDeleted() override { section.clear(); }
    void objectDidAwake() override { section.clear(); }
};

KTCMContactSection::Resolver &resolver()
{
    // Built on first use, so it can be set from another file's static initializer whatever the
    // order of those.
    static KTCMContactSection::Resolver r;
    return r;
}

const SectionState *stateOrNull(const ContactXMLItem *contact)
{
    return contact->attachments().find<SectionState>();
}

QString identifier(const ContactXMLItem *contact, int which)
{
    QString &title = contact->attachments().get<SectionState>().identifiers[which];
    if (title.isNull() && resolver())
        title = resolver()(QString::fromLatin1(kIdentifierKeys[which]), contact);
    return title;
}

// The keys answer by key path as soon as the list library is loaded.
[[maybe_unused]] const bool registered = [] {
    ContactXMLItem::registerTransientKey(QStringLiteral("sectionPriority"), [](const ContactXMLItem *c) {
        return KTCMContactSection::sectionPriority(c);
    });
    for (int i = 0; i < 5; ++i)
        ContactXMLItem::registerTransientKey(QString::fromLatin1(kIdentifierKeys[i]), [i](const ContactXMLItem *c) {
            const QString title = identifier(c, i);
            return title.isNull() ? QVariant() : QVariant(title);
        });
    return true;
}();

} // namespace

namespace KTCMContactSection {

QVariantMap section(const ContactXMLItem *contact)
{
    const SectionState *s = stateOrNull(contact);
    return s ? s->section : QVariantMap();
}

void setSection(ContactXMLItem *contact, const QVariantMap &section)
{
    contact->attachments().get<SectionState>().section = section;
}

QVariant sectionPriority(const ContactXMLItem *contact)
{
    const SectionState *s = stateOrNull(contact);
    return s ? s->section.value(QStringLiteral("priority")) : QVariant();
}

// Titles already kept on a contact are not asked for again when another resolver is set.
void setResolver(Resolver r)
{
    resolver() = std::move(r);
}

} // namespace KTCMContactSection
