// The label and service tables of the sync item in both directions, the
// display texts of change rows, the default location and the two resource
// tables.
#include "Classes/KTSync/KTSyncItem.h"

#include "Platform/Contacts/ContactsLabels.h"
#include "Platform/Contacts/ContactsPerson.h"

#include <gtest/gtest.h>

using namespace vp::contacts;

namespace {

// The maps under test take and return QString, while the label and service constants are plain C
// strings. Everything compared goes through this one UTF-8 decoder, so a mismatch means a wrong
// label and not a different encoding.
QString t(const char *s)
{
    return QString::fromUtf8(s);
}

// Each row runs both maps in a chain: the own label and its location give a contacts label, and
// that output, not the table's copy, is fed back. The trip is not an identity. TEL/FAX at 1
// becomes the work fax label, which returns as ファクス, so two own labels share one contacts label.
TEST(KTSyncItemLabels, OwnPhoneLabelsGoToContactsAndComeBack)
{
    const struct {
        const char *own;
        int location;
        const char *contacts;
        const char *back; // the own label that comes back, at the same location
    } cases[] = {
        {"電話", 0, PhoneHomeLabel, "電話"},
        {"電話", 1, PhoneWorkLabel, "電話"},
        {"電話", 2, OtherLabel, "電話"},
        {"ファクス", 2, "その他ファクス", "ファクス"},
        {"TEL/FAX", 1, PhoneWorkFAXLabel, "ファクス"},
        {"携帯電話", 1, "勤務先携帯電話", "携帯電話"},
        {"IP電話", 0, "自宅IP電話", "IP電話"},
        {"PHS", 2, "その他PHS", "PHS"},
        {"選択なし", 1, "勤務先", "選択なし"},
        {"仕事用", 1, PhoneWorkLabel, "電話"}, // a custom own label comes back as 電話
    };
    for (const auto &c : cases) {
        const QString ab = KTSyncItem::abPhonelabelFromVarnoPhoneLabel(t(c.own), c.location);
        EXPECT_EQ(ab, t(c.contacts)) << c.own << " at " << c.location;
        // -1 is no location, so the check after the call passes only when the reverse map itself
        // wrote the location it read from the label.
        int location = -1;
        EXPECT_EQ(KTSyncItem::varnoPhoneLabelFromABPhoneLabel(ab, location), t(c.back)) << c.own;
        EXPECT_EQ(location, c.location) << c.own;
    }
}

// The location is an in-out argument. A contacts label that names no place must leave it as the
// caller set it, so a mobile number keeps the location chosen for it.
TEST(KTSyncItemLabels, ContactsPhoneLabelsWithoutAMapKeepTheCallersLocation)
{
    const struct {
        const char *contacts;
        const char *own;
    } cases[] = {
        {PhoneMainLabel, "電話"},       {PhoneMobileLabel, "携帯電話"}, {PhonePagerLabel, "その他"},
        {PhoneiPhoneLabel, "iPhone"},   {"別荘", "別荘"},
    };
    for (const auto &c : cases) {
        // A preset of 1 tells an untouched location from one that was reset to 0.
        int location = 1;
        EXPECT_EQ(KTSyncItem::varnoPhoneLabelFromABPhoneLabel(t(c.contacts), location), t(c.own)) << c.contacts;
        EXPECT_EQ(location, 1) << c.contacts;
    }
    // This label does carry a place, so the preset 0 must be overwritten with 2.
    int location = 0;
    EXPECT_EQ(KTSyncItem::varnoPhoneLabelFromABPhoneLabel(t(PhoneOtherFAXLabel), location), t("ファクス"));
    EXPECT_EQ(location, 2);
    // The iPhone label is the same at other locations: no location word is put in front, unlike
    // 携帯電話, which becomes 勤務先携帯電話 at 1.
    EXPECT_EQ(KTSyncItem::abPhonelabelFromVarnoPhoneLabel(t("iPhone"), 2), t(PhoneiPhoneLabel));
}

TEST(KTSyncItemLabels, DisplayTexts)
{
    EXPECT_EQ(KTSyncItem::abPhoneLabelToDisplayLabel(t(PhoneMainLabel)), t("主電話番号"));
    EXPECT_EQ(KTSyncItem::abPhoneLabelToDisplayLabel(t(PhoneOtherFAXLabel)), t("ほかのファクス"));
    EXPECT_EQ(KTSyncItem::abPhoneLabelToDisplayLabel(t("別荘")), t("別荘"));
    EXPECT_EQ(KTSyncItem::addressBookEMailLabelToDisplayString(t(WorkLabel)), t("勤務先メール"));
    EXPECT_EQ(KTSyncItem::addressBookURLLabelToDisplayString(t(HomePageLabel)), t("ホームページURL"));
    // A custom label is kept and gets the kind as a suffix, here 趣味 plus メール.
    EXPECT_EQ(KTSyncItem::addressBookEMailLabelToDisplayString(t("趣味")), t("趣味メール"));
    // At location 2 the prefix would also be その他, so the label must not come out doubled.
    EXPECT_EQ(KTSyncItem::varnoDisplayString(t("その他"), 2), t("その他"));
    // Location 1 reads 会社 in front of an own label but 勤務先 in front of an address book label; the
    // two display functions are not interchangeable.
    EXPECT_EQ(KTSyncItem::varnoDisplayString(t("携帯電話"), 1), t("会社携帯電話"));
    EXPECT_EQ(KTSyncItem::addressBookDisplayString(t("Skype"), 1), t("勤務先Skype"));
}

TEST(KTSyncItemLabels, MailUrlMessagingAndSocialServices)
{
    for (const char *l : {HomeLabel, WorkLabel, OtherLabel, MobileMeLabel})
        EXPECT_EQ(KTSyncItem::addressbookEMailLabelToVarnoLabel(t(l)), t("E-mail"));
    // The home page label belongs to the URL map and not to the mail map, so as a mail label it
    // passes through unchanged, while below it folds to URL.
    EXPECT_EQ(KTSyncItem::addressbookEMailLabelToVarnoLabel(t(HomePageLabel)), t(HomePageLabel));
    for (const char *l : {HomeLabel, WorkLabel, OtherLabel, HomePageLabel})
        EXPECT_EQ(KTSyncItem::addressbookUrlLabelToVarnoLabel(t(l)), t("URL"));
    EXPECT_EQ(KTSyncItem::addressbookUrlLabelToVarnoLabel(t("ブログ")), t("ブログ"));

    EXPECT_EQ(KTSyncItem::abIMServiceIDFromVarnoImLabel(t("Googleトーク")), t(InstantMessageServiceGoogleTalk));
    EXPECT_EQ(KTSyncItem::varnoImLabelFromABImServiceID(t(InstantMessageServiceGaduGadu)), t("Gadu-Gadu"));
    EXPECT_EQ(KTSyncItem::abIMServiceIDFromVarnoImLabel(t("LINE")), t("LINE"));
    EXPECT_EQ(KTSyncItem::varnoImLabelFromABImServiceID(t("LINE")), t("LINE"));

    EXPECT_EQ(KTSyncItem::vrSocialLabelFromABServiceID(t(SocialProfileServiceMySpace)), t("Myspace"));
    // Unknown social services collapse to その他, whereas an unknown messaging service such as LINE
    // keeps its name. The way back cannot restore mastodon: その他 just stays その他.
    EXPECT_EQ(KTSyncItem::vrSocialLabelFromABServiceID(t("mastodon")), t("その他"));
    EXPECT_EQ(KTSyncItem::abServiceIDFromVarnoSocialLabel(t("その他")), t("その他"));
    EXPECT_EQ(KTSyncItem::abServiceIDFromVarnoSocialLabel(t("LinkedIn")), t(SocialProfileServiceLinkedIn));
}

// With no contact given, the person's company flag decides alone: 1 for a company, 0 for anyone
// else.
TEST(KTSyncItemLabels, DefaultLocationWithoutAContactFollowsTheCompanyFlag)
{
    Person company;
    company.flags = PersonFlagShowAsCompany;
    Person someone;
    EXPECT_EQ(KTSyncItem::defaultPrintTargetIndex(nullptr, &company), 1);
    EXPECT_EQ(KTSyncItem::defaultPrintTargetIndex(nullptr, &someone), 0);
}

// Keep this test last. It ends by releasing tables that the label maps above read as shared static
// state, and nothing here loads them again.
TEST(KTSyncItemLabels, ResourceTables)
{
    const QStringList prefectures = KTSyncItem::prefectures();
    ASSERT_EQ(prefectures.size(), 47);
    EXPECT_TRUE(prefectures.contains(t("東京都")));
    EXPECT_TRUE(prefectures.contains(t("北海道")));
    // No name is a prefix of a later one, so the first match is the right one.
    for (int i = 0; i < prefectures.size(); ++i)
        for (int j = i + 1; j < prefectures.size(); ++j)
            EXPECT_FALSE(prefectures.at(j).startsWith(prefectures.at(i))) << prefectures.at(i).toStdString();
    for (const char *service : {SocialProfileServiceTwitter, SocialProfileServiceFacebook, SocialProfileServiceLinkedIn,
                                SocialProfileServiceFlickr, SocialProfileServiceMySpace})
        EXPECT_TRUE(KTSyncItem::socialURLForService(t(service)).startsWith(t("https://"))) << service;
    // An unknown service yields the bare placeholder, the same text a known service falls back to
    // once the tables are released.
    EXPECT_EQ(KTSyncItem::socialURLForService(t("mastodon")), t("%@"));

    // Released at quit: the tables read empty and the profile URL falls back.
    KTSyncItem::freeSynchroLabel();
    EXPECT_TRUE(KTSyncItem::prefectures().isEmpty());
    EXPECT_EQ(KTSyncItem::socialURLForService(t(SocialProfileServiceTwitter)), t("%@"));
    // The same call gave その他ファクス while the tables were loaded; without them it falls back to the
    // plain Other label.
    EXPECT_EQ(KTSyncItem::abPhonelabelFromVarnoPhoneLabel(t("ファクス"), 2), t(OtherLabel));
}

} // namespace
