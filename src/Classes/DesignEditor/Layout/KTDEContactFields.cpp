// Reading the printed fields of a contact.
#include "Classes/DesignEditor/Layout/KTDEContactFields.h"

#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "ContactXMLItem.h"

KTDEContactFields KTDEContactFields::fromContact(const ContactXMLItem *contact)
{
    KTDEContactFields f;
    if (!contact || contact->locationType() < 0)
        return f;
    f.postCode = KTDELayoutText::stripSeparators(contact->postCode());
    f.addressLine1 = KTDELayoutText::stripSeparators(contact->addressLine1());
    f.addressLine2 = KTDELayoutText::stripSeparators(contact->addressLine2());
    f.addressLine3 = KTDELayoutText::stripSeparators(contact->addressLine3());
    return f;
}
