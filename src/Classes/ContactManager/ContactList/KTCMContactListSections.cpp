#include "KTCMContactListSections.h"

#include "KTCMSectioningUtil.h"

#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/SearchCore/KTCMFilter.h"

void registerContactListSections()
{
    // Greeting columns of the list and of list printing read the greeting history.
    KTCMContactListHistoryDataSource::installGreetingColumnResolver();
    // Organization sections are ordered as the index strip lists its characters.
    KTCMFilterUniqueOrganizationNameSection::setIndexBarItemChars(KTCMSectioningUtil::indexBarItemCharsArray());
}
