// Reading the printed fields of a contact.
#include "Classes/DesignEditor/Layout/KTDEContactFields.h"

#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "ContactXMLItem.h"
#include "JointNameItem.h"

KTDEContactFields KTDEContactFields::fromContact(const ContactXMLItem *contact)
{
    KTDEContactFields f;
    if (!contact || contact->locationType() < 0)
        return f;
    f.postCode = KTDELayoutText::stripSeparators(contact->postCode());
    f.addressLine1 = KTDELayoutText::stripSeparators(contact->addressLine1());
    f.addressLine2 = KTDELayoutText::stripSeparators(contact->addressLine2());
    f.addressLine3 = KTDELayoutText::stripSeparators(contact->addressLine3());
    auto text = [&](const char *key) {
        return KTDELayoutText::stripSeparators(contact->valueForKey(QString::fromLatin1(key)).toString());
    };
    f.lastName = text("lastName");
    f.firstName = text("firstName");
    f.honorificName = text("honorificName");
    f.organizationName = text("organizationName");
    f.departmentLine1 = text("departmentLine1");
    f.departmentLine2 = text("departmentLine2");
    f.jobTitle = text("jobTitle");
    f.occupationToPrint = contact->occupationToPrintValue();
    if (const JointNameItem *j = contact->jointNameItems())
        for (int slot = 1; slot <= JointNameItem::SlotCount; ++slot) {
            const QString name = KTDELayoutText::stripSeparators(j->valueForKey(QStringLiteral("name%1").arg(slot)).toString());
            if (name.isEmpty() || !j->valueForKey(QStringLiteral("isToPrint%1").arg(slot)).toBool())
                continue;
            f.jointNames << name;
            f.jointHonorificNames << KTDELayoutText::stripSeparators(
                j->valueForKey(QStringLiteral("honorificName%1").arg(slot)).toString());
        }
    return f;
}
