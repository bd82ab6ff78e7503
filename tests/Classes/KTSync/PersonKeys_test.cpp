// The name keys of a wrapped person, the phone cleaning, the wrapped person
// list of a run and the calendar refusal with its alerts.
#include "Classes/KTSync/KTABPerson.h"
#include "Classes/KTSync/KTSyncUtil.h"
#include "Classes/ContactManager/Sync/KTSyncUtilAlerts.h"

#include "Platform/Store/KeyValueCoding.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

using vp::contacts::Person;

namespace {

// The organization defaults to a null string, which the organization tests rely on to stand for a
// person without one.
Person person(const QString &last, const QString &first, const QString &org = {})
{
    Person p;
    p.lastName = last;
    p.firstName = first;
    p.organization = org;
    return p;
}

// Three keys of growing tolerance: the first trims the ends of each name part, ideographic space
// included, and joins last before first; the second also drops inner spaces; the search string
// folds the kana forms as well.
TEST(KTABPerson, NameKeysJoinTrimAndFold)
{
    KTABPerson spaced(person(QStringLiteral(" 山田 "), QStringLiteral("\u3000花子 ")));
    EXPECT_EQ(spaced.compNameNonSpace(), QStringLiteral("山田花子"));
    KTABPerson inner(person(QStringLiteral("山 田"), QStringLiteral("花\u3000子")));
    EXPECT_EQ(inner.compNameNonSpace(), QStringLiteral("山 田花\u3000子"));
    EXPECT_EQ(inner.compNameExcludeSpace(), QStringLiteral("山田花子"));
    EXPECT_EQ(KTABPerson(person({}, QStringLiteral("花子"))).compNameNonSpace(), QStringLiteral("花子"));
    // QString treats null and empty as equal here, so this checks that the key has no characters,
    // not which of the two it is.
    EXPECT_EQ(KTABPerson(person({}, {})).compNameNonSpace(), QString(""));

    // Hiragana against katakana, small and voiced kana against large unvoiced
    // ones, half width against full width: equal keys.
    const QString key = KTABPerson(person(QStringLiteral("やまだ"), QStringLiteral("じょう"))).compNameSearchString();
    EXPECT_EQ(KTABPerson(person(QStringLiteral("ヤマダ"), QStringLiteral("ジョウ"))).compNameSearchString(), key);
    // Voicing is folded too, so ヤマダ and ヤマタ share a key although they are different names. An
    // equal search string therefore means a candidate, not proof of the same person.
    EXPECT_EQ(KTABPerson(person(QStringLiteral("ヤマタ"), QStringLiteral("シヨウ"))).compNameSearchString(), key);
    // In half width the voiced mark is a character of its own: ﾔﾏﾀﾞ has four characters against
    // three in ヤマダ. The folding has to join the mark before or while it compares.
    EXPECT_EQ(KTABPerson(person(QStringLiteral("ﾔﾏﾀﾞ"), QStringLiteral("ｼﾞｮｳ"))).compNameSearchString(), key);
}

// Absent means null here and an invalid variant by key, not an empty text. Were the key empty
// instead, all persons without an organization would look alike to a comparison by key.
TEST(KTABPerson, OrganizationKeysAreAbsentWithoutAnOrganization)
{
    KTABPerson none(person(QStringLiteral("山田"), {}));
    EXPECT_TRUE(none.organizationNameExcludeSpace().isNull());
    EXPECT_TRUE(none.organizationNameSearchString().isNull());
    EXPECT_EQ(none.organizationNameSearchStringLength(), 0);
    EXPECT_FALSE(none.valueForKey(QStringLiteral("organizationNameSearchString")).isValid());

    // The single sign ㈱ survives the removal of spaces but meets 株式会社 in the search string.
    KTABPerson company(person({}, {}, QStringLiteral("㈱ ヴァルノ")));
    EXPECT_EQ(company.organizationNameExcludeSpace(), QStringLiteral("㈱ヴァルノ"));
    EXPECT_EQ(company.organizationNameSearchString(),
              KTABPerson(person({}, {}, QStringLiteral("株式会社ヴァルノ"))).organizationNameSearchString());
    // The pairing queries read the keys by name.
    EXPECT_EQ(company.valueForKey(QStringLiteral("organizationNameSearchStringLength")).toInt(),
              company.organizationNameSearchString().size());
    // The same key is read once more through the generic accessor on a wrapped object pointer, the
    // route taken when the caller does not know the class.
    EXPECT_EQ(vp::valueForKey(vp::objectValue(&company), QStringLiteral("organizationNameSearchString")).toString(),
              company.organizationNameSearchString());
}

// Signs are dropped, not converted. Full-width brackets go while the full-width digits between
// them stay full width, and letters such as ext stay too, so a cleaned number is not necessarily
// made of ASCII digits.
TEST(KTSyncUtil, StringPhoneDropsTheListedSignsOnly)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"(03) 1234-5678", "0312345678"},
        {"+81 3-1234-5678", "81312345678"},
        {"#[]~\u2012\u2013\u2014\u2015\u2212\u3000", ""},
        {"\uff08\uff10\uff13\uff09\uff0b\uff03\uff3b\uff3d\uff5e", "\uff10\uff13"},
        {"03\uff0d1234 ext.5", "03\uff0d1234ext.5"}, // the full-width hyphen-minus stays
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KTSyncUtil::stringPhone(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // A null number stays null and an empty one stays empty, so callers can still tell a missing
    // number from a blank one.
    EXPECT_TRUE(KTSyncUtil::stringPhone(QString()).isNull());
    EXPECT_FALSE(KTSyncUtil::stringPhone(QStringLiteral("")).isNull());
}

// The owner and 青木 are put in both groups, and 馬場 in none. Reading the two groups must therefore
// skip the owner and list 青木 once, not twice.
TEST(KTSyncUtil, TheWrappedPersonsLeaveOutTheOwnerCardAndRepeats)
{
    auto store = vp::contacts::makeMemoryContactsStore();
    Person me = person(QStringLiteral("自分"), {}), a = person(QStringLiteral("青木"), {}),
           b = person(QStringLiteral("馬場"), {});
    // The store fills in the unique id of the person passed to it, and the steps below use those
    // ids, so a failed add has to end the test here.
    ASSERT_TRUE(store->addPerson(me));
    ASSERT_TRUE(store->addPerson(a));
    ASSERT_TRUE(store->addPerson(b));
    ASSERT_TRUE(store->setMeUniqueId(me.uniqueId));
    const QString g1 = store->addGroup(QStringLiteral("友人")), g2 = store->addGroup(QStringLiteral("仕事"));
    for (const QString &g : {g1, g2}) {
        ASSERT_TRUE(store->addMember(g, me.uniqueId));
        ASSERT_TRUE(store->addMember(g, a.uniqueId));
    }
    // Reads the result's value without a check, so each caller asserts the result first.
    auto names = [](const vp::Result<QList<std::shared_ptr<KTABPerson>>> &list) {
        QStringList out;
        for (const auto &p : list.value())
            out << p->lastName();
        return out;
    };
    // An empty group list means everyone, not nobody.
    auto all = KTSyncUtil::getKTABPersonsArray(*store, {});
    ASSERT_TRUE(all);
    EXPECT_EQ(names(all), (QStringList{QStringLiteral("青木"), QStringLiteral("馬場")}));
    auto grouped = KTSyncUtil::getKTABPersonsArray(*store, {g1, g2});
    ASSERT_TRUE(grouped);
    EXPECT_EQ(names(grouped), QStringList{QStringLiteral("青木")});
}

TEST(KTSyncUtil, TheCalendarNeverStopsASyncHereAndTheAlertsCarryTheirTexts)
{
    EXPECT_FALSE(KTSyncUtil::isSierraAndJapaneseCalendar());

    auto sync = KTSyncUtilAlerts::createSyncInterruptedByJapaneseCalendarAlert();
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->icon(), QMessageBox::Warning);
    EXPECT_FALSE(sync->text().isEmpty());
    // Not being empty is not enough: the alert must not show this untranslated-looking text
    // either.
    EXPECT_NE(sync->text(), QStringLiteral("sync is interrupted by japanese calendar message text"));
    ASSERT_EQ(sync->buttons().size(), 1);

    auto vcard = KTSyncUtilAlerts::createLoadvCardInterruptedByJapaneseCalendarAlertWithFileName(QStringLiteral("友人.vcf"));
    ASSERT_TRUE(vcard);
    EXPECT_EQ(vcard->icon(), QMessageBox::Critical);
    EXPECT_TRUE(vcard->text().contains(QStringLiteral("友人.vcf")));
    EXPECT_FALSE(vcard->informativeText().isEmpty());
}

} // namespace

// The alerts are message boxes, and Qt needs a QApplication before any widget is created, so the
// program brings its own main.
int main(int argc, char **argv)
{
    // Lives on the stack of main so that it outlasts every test run below.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
