// The archive keys of a sync result's values (see KTSyncResultKeys.h).
#include "KTSyncResultKeys.h"

const QStringList &KTSyncResultKeys::textKeys()
{
    // Built once, on the first call; later calls return the same list, so the reference stays
    // valid for the rest of the process.
    static const QStringList keys = [] {
        QStringList k{"firstName", "firstNamePronunciation", "lastName", "lastNamePronunciation", "middleName",
                      "middleNamePronunciation", "nickName", "formerName", "defaultPrintTargetLocation",
                      "organizationName", "departmentLine1", "departmentLine2", "jobTitle", "appendixInf1",
                      "honorificName", "postCode", "addressLine1", "addressLine2", "addressLine3"};
        // Adds four keys per location after the 19 fixed ones: homePostCode, then homeAddressLine1
        // to homeAddressLine3, and the same for office and etc. That makes 19 + 3 × 4 = 31.
        for (const char *loc : {"home", "office", "etc"}) {
            k << QString::fromLatin1(loc) + QStringLiteral("PostCode");
            for (int i = 1; i <= 3; ++i)
                k << QString::fromLatin1(loc) + QStringLiteral("AddressLine%1").arg(i);
        }
        return k;
    }();
    return keys;
}

const QStringList &KTSyncResultKeys::dictionaryKeys()
{
    static const QStringList keys = [] {
        QStringList k{QStringLiteral("jointNameItem")};
        // The family is the outer loop, so the locations of one family stand together:
        // homePhoneItems, officePhoneItems, etcPhoneItems, then homeEMailItems and so on, 1 + 5 ×
        // 3 = 16 keys.
        for (const char *family : {"PhoneItems", "EMailItems", "UrlItems", "InstantMessageItems", "SocialItems"})
            for (const char *loc : {"home", "office", "etc"})
                k << QString::fromLatin1(loc) + QString::fromLatin1(family);
        return k;
    }();
    return keys;
}

const QStringList &KTSyncResultKeys::multiValueKeys()
{
    // The uneven spelling, such as the capital in UrlItemsAddressBook, is part of the stored key
    // and must not be evened out.
    static const QStringList keys{"jointNameItemAddressBook", "phoneItemAddressBook", "emailAddressBook",
                                  "UrlItemsAddressBook",      "instantMessageAddressBook", "socialAddressBook"};
    return keys;
}

const QStringList &KTSyncResultKeys::pairKeys()
{
    // Positions match multiValueKeys and overflowKeys: index 3 is the URL entry in all three
    // lists.
    static const QStringList keys{"jointNamePair", "phoneItemPair", "emailPair",
                                  "urlItemPairs",  "instantMessageItemPair", "socialItemPair"};
    return keys;
}

const QStringList &KTSyncResultKeys::overflowKeys()
{
    static const QStringList keys{"overflowedJointNameAddressBook", "overflowedPhoneNameAddressBook",
                                  "overflowedEmailAddressBook",     "OverflowedUrlItemsAddressBook",
                                  "overflowedMessageAddressBook",   "OverflowedSocialAddressBook"};
    return keys;
}
