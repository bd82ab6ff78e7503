// The opener of the contact-list print preview.
#include "KTCMContactListPrinting.h"

namespace {

KTCMContactListPrinting::Opener &stored()
{
    static KTCMContactListPrinting::Opener opener;
    return opener;
}

} // namespace

namespace KTCMContactListPrinting {

void setOpener(Opener opener)
{
    stored() = std::move(opener);
}

const Opener &opener()
{
    return stored();
}

} // namespace KTCMContactListPrinting
