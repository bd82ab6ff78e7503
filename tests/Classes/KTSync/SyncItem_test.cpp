// The sync item over a memory address book: the per-field decisions against
// the last result and the change dates, the address and department splits,
// the confirmation rows, and two sync rounds with edits on both sides in
// between (joint names by kana key, the full phone location, the merge box,
// slots without a label, address-only social profiles, edits made right after
// a round).
#include "SyncItemFixture.h"

#include "Classes/KTSync/KTSyncItemConfirmation.h"

#include "Accessors/EMailItem.h"
#include "Accessors/JointNameItem.h"
#include "Accessors/PhoneItem.h"
#include "Accessors/SocialItem.h"
#include "Accessors/URLItem.h"
#include "KTCMModelSupport.h"

#include <QTimeZone>

using namespace vp::contacts;

namespace {

// Fixed in UTC so that the dates do not depend on the zone of the machine. The time offsets in the
// tests below count in seconds from here.
const QDateTime T0 = QDateTime(QDate(2026, 4, 1), QTime(9, 0), QTimeZone::utc());

QDateTime at(int seconds)
{
    return T0.addSecs(seconds);
}

// Holds the clock still, so that edits made during a test carry known dates and move on only when
// the test moves the clock. The clock is shared by the whole process, hence the reset after each
// test.
class KTSyncItemTest : public ::testing::Test {
protected:
    void SetUp() override { vp::Clock::setFixed(T0); }
    void TearDown() override { vp::Clock::reset(); }
};

// An item of one contact and one person whose change dates are given (the
// contact's in seconds after T0, the person's likewise).
KTSyncItemPtr pairItem(ContactXMLItem *c, Person p, int ownSeconds, int personSeconds,
                       KTSyncResultPtr last = nullptr)
{
    {
        // Keeps the change date from being stamped while it is set by hand. The block ends right
        // after it, so that later edits of the contact are stamped again.
        KTCMModel::StampingSuspender quiet;
        c->setLastUpdate(at(ownSeconds));
    }
    // Changes the local copy; the caller's person and the one in the store keep their dates.
    p.modificationDate = at(personSeconds);
    auto item = std::make_shared<KTSyncItem>();
    item->setItemAbperson(c, p);
    item->setLastSyncResult(std::move(last));
    item->setSyncType(KTSyncItem::Update);
    return item;
}

// A last result decides first: the side that still holds the last value has not changed, so the
// other side's value is taken, whatever the dates say. With last 山田, own 山田 and person 山本, the
// result is 山本 although the contact is ten seconds newer. Dates decide only when both sides
// changed or no last result exists.
TEST_F(KTSyncItemTest, TextFieldsGoToTheChangedSideOrTheNewerOne)
{
    const struct {
        const char *what;
        const char *last; // nullptr: no last result
        const char *own;
        const char *person;
        int ownSeconds, personSeconds;
        // 0 means the contact's value wins, 1 the person's, and 2 that neither is preferred. Under
        // 2 the result still needs a value and takes the person's, as the row with equal dates
        // shows.
        int flag;
        const char *result;
    } cases[] = {
        {"no last result, the person newer", nullptr, "山田", "山本", 0, 10, 1, "山本"},
        {"no last result, the contact newer", nullptr, "山田", "山本", 10, 0, 0, "山田"},
        {"no last result, equal dates", nullptr, "山田", "山本", 5, 5, 2, "山本"},
        // A first pairing: an empty value never erases a filled one.
        {"no last result, the newer contact empty", nullptr, "", "山本", 10, 0, 1, "山本"},
        {"no last result, the newer person empty", nullptr, "山田", "", 0, 10, 0, "山田"},
        {"no last result, both empty", nullptr, "", "", 0, 10, 1, ""},
        {"own unchanged since the last run, the person older", "山田", "山田", "山本", 10, 0, 1, "山本"},
        {"the person unchanged, the contact older", "山本", "山田", "山本", 0, 10, 0, "山田"},
        {"both changed: the newer wins", "佐藤", "山田", "山本", 0, 10, 1, "山本"},
        {"an empty own value against an empty last one", "", "", "山本", 10, 0, 1, "山本"},
    };
    for (const auto &c : cases) {
        SyncBook book;
        ContactXMLItem *contact = book.addContact(c.own, "太郎");
        Person p;
        p.lastName = u8(c.person);
        p.firstName = u8("太郎");
        KTSyncResultPtr last;
        // No result at all is different from a result holding an empty text. Without one, a filled
        // value beats an empty one even if the empty side is newer; with an empty last value, the
        // empty own side counts as unchanged.
        if (c.last) {
            last = std::make_shared<KTSyncResult>();
            last->setValue(QStringLiteral("lastName"), u8(c.last));
        }
        auto item = pairItem(contact, p, c.ownSeconds, c.personSeconds, last);
        item->buildSyncListForDataSource();
        EXPECT_EQ(item->syncMasters().flag(KTSyncMasters::LastName), c.flag) << c.what;
        EXPECT_EQ(item->syncResult()->value(QStringLiteral("lastName")), u8(c.result)) << c.what;
    }
}

// These fields have rules of their own beside the plain texts. The contact is newer by ten seconds
// throughout the first half, yet the picture and the birthday end with different flags.
TEST_F(KTSyncItemTest, PicturesBirthDatesAndTheHonorific)
{
    SyncBook book;
    ContactXMLItem *contact = book.addContact("山田", "太郎");
    contact->setHonorificName(u8("様"));
    Person p;
    p.lastName = u8("山田");
    p.firstName = u8("太郎");
    // A year of five digits, to reach the upper limit of 9999 that the item applies when it reads
    // the person's birthday. Month and day must come through unchanged.
    p.birthday = QDate(10000, 3, 4);
    // Both pictures missing with a last result: missing equals missing.
    auto item = pairItem(contact, p, 10, 0, std::make_shared<KTSyncResult>());
    item->buildSyncListForDataSource();
    // 1 although the contact is newer: its missing picture equals the missing one of the last
    // result, so the own side counts as unchanged and the other side is taken.
    EXPECT_EQ(item->syncMasters().flag(KTSyncMasters::Image), 1);
    EXPECT_TRUE(item->syncResult()->image().isEmpty());
    // The own side is newer, so its missing birthday survives; the year the
    // person holds is read as 9999.
    EXPECT_EQ(item->syncMasters().flag(KTSyncMasters::DateOfBirth), 0);
    EXPECT_EQ(item->syncResult()->beforeDateOfBirth().date(), QDate(9999, 3, 4));
    // The honorific is the person's name suffix: the newer own one wins and
    // is listed for confirmation.
    EXPECT_EQ(item->syncMasters().flag(KTSyncMasters::HonorificName), 0);
    EXPECT_EQ(item->syncResult()->value(QStringLiteral("honorificName")), u8("様"));
    // Each row starts with the display name of its field, so the search goes by 敬称 and does not
    // depend on the position among the other rows.
    bool listed = false;
    for (const QStringList &row : item->syncResult()->changes().updateList())
        listed = listed || row.value(0) == u8("敬称");
    EXPECT_TRUE(listed);

    // A suffix the desktop's address book holds reaches a contact without one.
    SyncBook other;
    ContactXMLItem *plain = other.addContact("山田", "花子");
    Person withSuffix;
    withSuffix.lastName = u8("山田");
    withSuffix.firstName = u8("花子");
    withSuffix.suffix = u8("殿");
    // The contact's date is the older one here, and the last result is present but empty, so the
    // suffix can only be news from the person's side.
    auto fromPerson = pairItem(plain, withSuffix, 0, 10, std::make_shared<KTSyncResult>());
    fromPerson->buildSyncListForDataSource();
    // Asks only that the contact did not win; whether the flag is 1 or 2 makes no difference to
    // the value checked next.
    EXPECT_NE(fromPerson->syncMasters().flag(KTSyncMasters::HonorificName), 0);
    EXPECT_EQ(fromPerson->syncResult()->value(QStringLiteral("honorificName")), u8("殿"));
}

// The address book keeps one department text and one street text where the contact has separate
// lines. Only the first space splits, and the person is newer in each row, so the result shows the
// split form of the person's value.
TEST_F(KTSyncItemTest, ContactsDepartmentsAndStreetsSplitAtTheFirstSpace)
{
    const struct {
        const char *department;
        const char *line1; // nullptr: unset
        const char *line2;
    } departments[] = {
        {"営業部 第一課", "営業部", "第一課"},
        {"営業部", "営業部", ""},
        {" 第一課", nullptr, "第一課"},
    };
    for (const auto &c : departments) {
        SyncBook book;
        Person p;
        p.lastName = u8("山田");
        p.department = u8(c.department);
        auto item = pairItem(book.addContact("山田", ""), p, 0, 10);
        item->buildSyncListForDataSource();
        const KTSyncResult &r = *item->syncResult();
        EXPECT_EQ(r.value(QStringLiteral("departmentLine1")), c.line1 ? u8(c.line1) : QString()) << c.department;
        EXPECT_EQ(r.value(QStringLiteral("departmentLine2")), u8(c.line2)) << c.department;
    }

    // Line breaks are deleted before the split, not turned into spaces. In the last row, 1-2 and
    // -3 close up to 1-2-3, 青山 and ビル to 青山ビル, and the one real space then divides the two lines.
    const struct {
        const char *street;
        const char *line2;
        const char *line3;
    } streets[] = {
        {"1-2-3 青山ビル5F", "1-2-3", "青山ビル5F"},
        {"1-2-3", "1-2-3", nullptr},
        {"1-2\n-3 青山\r\nビル", "1-2-3", "青山ビル"},
    };
    for (const auto &c : streets) {
        SyncBook book;
        Person p;
        p.lastName = u8("山田");
        QVariantMap address;
        address.insert(QLatin1String(AddressZIPKey), QStringLiteral("1500001"));
        address.insert(QLatin1String(AddressStateKey), u8("東京都"));
        address.insert(QLatin1String(AddressCityKey), u8("渋谷区"));
        address.insert(QLatin1String(AddressStreetKey), u8(c.street));
        p.addresses.add(address, QLatin1String(HomeLabel));
        auto item = pairItem(book.addContact("山田", ""), p, 0, 10);
        item->buildSyncListForDataSource();
        const KTSyncResult &r = *item->syncResult();
        EXPECT_EQ(r.value(QStringLiteral("homeAddressLine1")), u8("東京都渋谷区"));
        EXPECT_EQ(r.value(QStringLiteral("homeAddressLine2")), u8(c.line2)) << c.street;
        EXPECT_EQ(r.value(QStringLiteral("homeAddressLine3")), c.line3 ? u8(c.line3) : QString()) << c.street;
        // The post code is taken over as the address book writes it, without adding a hyphen.
        EXPECT_EQ(r.value(QStringLiteral("homePostCode")), QStringLiteral("1500001"));
    }
}

TEST_F(KTSyncItemTest, OwnAddressesGiveTheStateOnlyForALeadingPrefecture)
{
    const struct {
        const char *line1;
        const char *state; // nullptr: none
        const char *city;
    } cases[] = {
        {"東京都千代田区", "東京都", "千代田区"},
        {"千代田区丸の内", nullptr, "千代田区丸の内"},
        // Text before a prefecture name stays, and a name inside the line is
        // not taken for the prefecture.
        {"丸の内京都ビル", nullptr, "丸の内京都ビル"},
        {"新宿 東京都庁", nullptr, "新宿 東京都庁"},
    };
    for (const auto &c : cases) {
        SyncBook book;
        ContactXMLItem *contact = book.addContact("山田", "");
        contact->setHomePostCode(QStringLiteral("100-0005"));
        contact->setHomeAddressLine1(u8(c.line1));
        contact->setHomeAddressLine2(u8("1-1"));
        contact->setHomeAddressLine3(u8("丸の内ビル"));
        // A second location with an address of its own, to see that each location becomes a
        // separate entry instead of overwriting the first.
        contact->setEtcAddressLine1(u8("大阪府大阪市"));
        // The person is passed through the store so that it comes back with an id; the item writes
        // to the person of that id, and the test reads it again by the same one.
        Person p = book.addPerson([] {
            Person p;
            p.lastName = u8("山田");
            return p;
        }());
        // The contact is the newer side, so its address travels to the person, who has none.
        auto item = pairItem(contact, p, 10, 0);
        item->buildSyncListForDataSource();
        ASSERT_TRUE(item->syncTargetItem(book.store()));
        const Person stored = book.person(p.uniqueId);
        // Stops the row here if an entry is missing, since the checks below index both entries.
        ASSERT_EQ(stored.addresses.count(), 2) << c.line1;
        EXPECT_EQ(stored.addresses.at(0).label, QLatin1String(HomeLabel));
        const QVariantMap home = stored.addresses.at(0).value.toMap();
        EXPECT_EQ(home.value(QLatin1String(AddressStateKey)).toString(), c.state ? u8(c.state) : QString()) << c.line1;
        EXPECT_EQ(home.value(QLatin1String(AddressCityKey)).toString(), u8(c.city)) << c.line1;
        EXPECT_EQ(home.value(QLatin1String(AddressStreetKey)).toString(), u8("1-1 丸の内ビル"));
        EXPECT_EQ(home.value(QLatin1String(AddressZIPKey)).toString(), QStringLiteral("100-0005"));
        // The other address is appended with the label Other.
        EXPECT_EQ(stored.addresses.at(1).label, QLatin1String(OtherLabel));
        EXPECT_EQ(stored.addresses.at(1).value.toMap().value(QLatin1String(AddressStateKey)).toString(), u8("大阪府"));
    }
}

// The person is newer and would win both fields, but the values differ only in form: full-width
// digits with a dash against plain digits, hiragana against katakana. Such fields must be compared
// by a folded key, or each round would rewrite what the user typed.
TEST_F(KTSyncItemTest, PostCodesAndDepartmentsEqualInSubstanceAreNotRewritten)
{
    SyncBook book;
    ContactXMLItem *contact = book.addContact("山田", "");
    contact->setHomePostCode(u8("１００－０００５"));
    contact->setHomeAddressLine1(u8("東京都千代田区"));
    contact->setDepartmentLine1(u8("えいぎょうぶ"));
    Person p;
    p.lastName = u8("山田");
    p.department = u8("エイギョウブ");
    QVariantMap address;
    address.insert(QLatin1String(AddressZIPKey), QStringLiteral("1000005"));
    address.insert(QLatin1String(AddressStateKey), u8("東京都"));
    address.insert(QLatin1String(AddressCityKey), u8("千代田区"));
    p.addresses.add(address, QLatin1String(HomeLabel));
    // Takes the stored copy back because the write below needs its unique id.
    p = book.addPerson(p);
    auto item = pairItem(contact, p, 0, 10); // the person wins
    item->buildSyncListForDataSource();
    ASSERT_TRUE(item->syncTargetItem(book.store()));
    // The contact keeps its own spelling even though the person's side was preferred.
    EXPECT_EQ(contact->homePostCode(), u8("１００－０００５"));
    EXPECT_EQ(contact->departmentLine1(), u8("えいぎょうぶ"));
    // Neither side counts a field it receives: nothing differs but the form.
    EXPECT_EQ(item->syncResult()->changes().receivedCount(KTSyncResultChanges::Side::Own), 0);
    EXPECT_EQ(item->syncResult()->changes().receivedCount(KTSyncResultChanges::Side::Contacts), 0);
}

// The rows come in two shapes. A plain message, for an addition or for nothing to do, is a list of
// an empty text and the sentence; real changes are maps with a label and a list of items. Code
// that shows the rows has to tell the two apart.
TEST_F(KTSyncItemTest, ConfirmationRowsAndNames)
{
    SyncBook book;
    ContactXMLItem *contact = book.addContact("山田", "太郎");
    auto add = std::make_shared<KTSyncItem>();
    add->setItemAbperson(contact, std::nullopt);
    add->setSyncType(KTSyncItem::Add);
    add->buildSyncListForDataSource();
    ASSERT_EQ(add->syncListForDataSource().size(), 1);
    EXPECT_EQ(add->syncListForDataSource().at(0).toStringList(),
              (QStringList{QString(), u8("VarnoPellikのデータを連絡先に追加します。")}));

    Person p;
    p.lastName = u8("山田");
    p.firstName = u8("太郎");
    // Equal values on both sides, so the list holds the message that nothing is to be updated
    // rather than being empty.
    auto same = pairItem(contact, p, 0, 0);
    same->buildSyncListForDataSource();
    ASSERT_EQ(same->syncListForDataSource().size(), 1);
    EXPECT_EQ(same->syncListForDataSource().at(0).toStringList().value(1), u8("更新する項目はありません。"));
    EXPECT_EQ(same->confirmation().confirmName(), u8("山田 太郎"));

    // One single-valued field and one list value are changed together, because they land in
    // different groups: the nickname under 更新, the phone number under 追加.
    p.nickname = u8("たろ");
    p.phones.add(QStringLiteral("03-1111-2222"), QLatin1String(PhoneWorkLabel));
    auto changed = pairItem(contact, p, 0, 10);
    changed->buildSyncListForDataSource();
    const QVariantList rows = changed->syncListForDataSource();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toMap().value(QStringLiteral("label")).toString(), u8("更新"));
    EXPECT_EQ(rows.at(1).toMap().value(QStringLiteral("label")).toString(), u8("追加"));
    const QVariantList added = rows.at(1).toMap().value(QStringLiteral("item")).toList();
    ASSERT_EQ(added.size(), 1);
    // The cells are the display text, the value and a mark of the side. The work label at location
    // 1 turns into 会社 plus 電話, and the mark is vrn here, where the contact is the one to gain the
    // number.
    EXPECT_EQ(added.at(0).toStringList(), (QStringList{u8("会社電話"), QStringLiteral("03-1111-2222"), QStringLiteral("vrn")}));

    // No personal names anywhere: the organization, then a placeholder.
    ContactXMLItem *company = book.addContact("", "");
    Person org;
    org.organization = u8("山田商店");
    auto named = pairItem(company, org, 0, 0);
    EXPECT_EQ(named->confirmation().confirmName(), u8("山田商店"));
    // A pair that shares just an empty personal name does not count as the same record.
    EXPECT_EQ(named->confirmation().syncSameRecord(), 0);
    auto nameless = pairItem(company, Person(), 0, 0);
    EXPECT_EQ(nameless->confirmation().confirmName(), u8("（名前なし）"));
}

// A slot and an entry match by a key that depends on the kind: digits for phones, text without
// regard to case for mail, the decoded form for URLs. A match leaves no row; a mismatch shows up
// as additions, since each side then has a value the other lacks.
TEST_F(KTSyncItemTest, SlotValuesMatchByTheirKeys)
{
    const struct {
        const char *what;
        const char *relationship; // the contact's slot object
        const char *valueKey;
        const char *own;
        MultiValueKind kind;
        const char *person;
        bool match;
    } cases[] = {
        {"phone in full width without hyphens", "homePhoneItems", "id1", "03-1111-2222", MultiValueKind::Phone,
         "０３１１１１２２２２", true},
        {"phone with other digits", "homePhoneItems", "id1", "03-1111-2222", MultiValueKind::Phone, "03-1111-2223", false},
        {"e-mail in other letter case", "homeEMailItems", "id1", "Taro@Example.JP", MultiValueKind::Email,
         "taro@example.jp", true},
        {"URL against its decoded form", "homeUrlItems", "url1", "https://example.jp/%E3%81%82", MultiValueKind::URL,
         "https://example.jp/あ", true},
        {"URL with another path", "homeUrlItems", "url1", "https://example.jp/a", MultiValueKind::URL,
         "https://example.jp/b", false},
    };
    for (const auto &c : cases) {
        SyncBook book;
        ContactXMLItem *contact = book.addContact("山田", "太郎");
        const QString relationship = QString::fromLatin1(c.relationship);
        // Relationship names other than the first two fall through to the URL slots, so a row for
        // another slot object needs a branch of its own here. The cast gives the branches a common
        // type.
        vp::ManagedObject *slotObject = relationship == QLatin1String("homePhoneItems")    ? contact->homePhoneItems()
                                        : relationship == QLatin1String("homeEMailItems") ? static_cast<vp::ManagedObject *>(contact->homeEMailItems())
                                                                                          : contact->homeUrlItems();
        slotObject->setValueForKey(u8(c.own), QString::fromLatin1(c.valueKey));
        Person p;
        p.lastName = u8("山田");
        p.firstName = u8("太郎");
        p.multiValue(c.kind).add(u8(c.person), QLatin1String(HomeLabel));
        auto item = pairItem(contact, p, 5, 5); // equal dates: nothing is deleted
        item->buildSyncListForDataSource();
        // Either list counts as a mismatch, so the check does not depend on which way an unmatched
        // value is carried.
        const bool rows = !item->syncResult()->changes().addList().isEmpty() || !item->syncResult()->changes().removeList().isEmpty();
        EXPECT_EQ(!rows, c.match) << c.what;
    }
}

// Decoding is all or nothing: if any escape is malformed or the bytes do not form whole
// characters, the text comes back as it was. %E3%81 holds two of the three UTF-8 bytes of あ and
// therefore stays.
TEST(KTSyncItemURL, PercentEscapesDecodeOnlyWhenTheWholeTextDecodes)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"https://example.jp/%E3%81%82", "https://example.jp/あ"},
        {"a%20b%2Fc", "a b/c"},
        {"plain", "plain"},
        {"50%", "50%"},            // a sign without two hex digits
        {"%zz", "%zz"},
        {"%E3%81", "%E3%81"},      // not a whole character
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KTSyncItem::decodeURLEscepe(u8(c.in)), u8(c.out)) << c.in;
}

// The same name in katakana, half-width katakana and hiragana must be recognised as one. Without a
// common key the contact would gain the other spelling in name2 and the person a second related
// name, and each later round would have to deal with both.
TEST_F(KTSyncItemTest, JointNamesMatchByKanaKeyAndStayOnce)
{
    for (const char *contactsName : {"ハナコ", "ﾊﾅｺ", "はなこ"}) {
        SyncBook book;
        ContactXMLItem *contact = book.addContact("山田", "太郎");
        contact->jointNameItems()->setValueForKey(u8("はなこ"), QStringLiteral("name1"));
        // The honorific sits beside the name in its own slot key and does not reach the person's
        // related names, so it must survive without help from the other side.
        contact->jointNameItems()->setValueForKey(u8("様"), QStringLiteral("honorificName1"));
        Person p;
        p.lastName = u8("山田");
        p.firstName = u8("太郎");
        p.relatedNames.add(u8(contactsName), QLatin1String(OtherLabel));
        book.addPerson(p);
        vp::Clock::setFixed(at(10));
        // The first round pairs by name and links the two; the second one finds the partner by the
        // stored id and has a last result to compare with. Both paths have to recognise the name.
        book.syncRound();
        vp::Clock::setFixed(at(100));
        const auto second = book.syncRound();
        EXPECT_EQ(contact->jointNameItems()->valueForKey(QStringLiteral("name1")).toString(), u8("はなこ"));
        EXPECT_EQ(contact->jointNameItems()->valueForKey(QStringLiteral("honorificName1")).toString(), u8("様"));
        // An unrecognised spelling would have been put in the next free slot.
        EXPECT_TRUE(contact->jointNameItems()->valueForKey(QStringLiteral("name2")).toString().isEmpty());
        // The person keeps its own spelling too: a match copies nothing in either direction.
        EXPECT_EQ(entryTexts(book.person(contact->abUniqueId()).relatedNames), QStringList{u8(contactsName)});
        ASSERT_EQ(second.size(), 1);
        EXPECT_TRUE(second.at(0)->syncResult()->changes().addList().isEmpty()) << contactsName;
        EXPECT_TRUE(second.at(0)->syncResult()->changes().removeList().isEmpty()) << contactsName;
    }
}

// The first round brings both sides to the same set of values. Only its result lets the second
// tell a deleted value from one that was never there: a value that is in the last result but
// missing on one side was deleted there.
TEST_F(KTSyncItemTest, DeletionsOnEitherSideReachTheOtherInTheNextRound)
{
    SyncBook book;
    ContactXMLItem *contact = book.addContact("山田", "太郎");
    contact->jointNameItems()->setValueForKey(u8("花子"), QStringLiteral("name1"));
    contact->jointNameItems()->setValueForKey(u8("一郎"), QStringLiteral("name2"));
    contact->homePhoneItems()->setValueForKey(QStringLiteral("03-1111-2222"), QStringLiteral("id1"));
    contact->homePhoneItems()->setValueForKey(u8("電話"), QStringLiteral("phoneDevice1"));
    Person p;
    p.lastName = u8("山田");
    p.firstName = u8("太郎");
    p.phones.add(QStringLiteral("090-3333-4444"), QLatin1String(PhoneMobileLabel));
    book.addPerson(p);
    vp::Clock::setFixed(at(10));
    book.syncRound();
    const QString id = contact->abUniqueId();
    // An empty id would make the lookups below meaningless, so the test ends here if the first
    // round did not link the pair.
    ASSERT_FALSE(id.isEmpty());
    // The person's own number stays in front and the contact's is appended. The deletion below
    // relies on this order when it removes entry 0.
    EXPECT_EQ(entryTexts(book.person(id).phones), (QStringList{"090-3333-4444", "03-1111-2222"}));
    EXPECT_EQ(entryTexts(book.person(id).relatedNames), (QStringList{u8("花子"), u8("一郎")}));

    // The address book drops the mobile number; the contact drops 一郎.
    vp::Clock::setFixed(at(60));
    Person edited = book.person(id);
    edited.phones.removeAt(0);
    book.changePerson(edited);
    vp::Clock::setFixed(at(70));
    // A null value empties the slot. The contact is changed last, at 70 against 60, yet the
    // person's earlier deletion must still be carried out.
    contact->jointNameItems()->setValueForKey(QVariant(), QStringLiteral("name2"));
    vp::Clock::setFixed(at(100));
    const auto items = book.syncRound();
    ASSERT_EQ(items.size(), 1);
    // One removal in each direction: the mobile number leaves the contact, and 一郎 leaves the
    // person.
    EXPECT_EQ(items.at(0)->syncResult()->changes().removeList().size(), 2);

    const Person after = book.person(id);
    EXPECT_EQ(entryTexts(after.phones), QStringList{"03-1111-2222"});
    EXPECT_EQ(entryTexts(after.relatedNames), QStringList{u8("花子")});
    // The mobile label names no location, so the test gathers the slots of all three instead of
    // assuming where the number was put. The list shows at once that the mobile number is gone and
    // the other one is not doubled.
    QStringList phones;
    for (vp::ManagedObject *o : {static_cast<vp::ManagedObject *>(contact->homePhoneItems()),
                                 static_cast<vp::ManagedObject *>(contact->officePhoneItems()),
                                 static_cast<vp::ManagedObject *>(contact->etcPhoneItems())})
        phones << slotValues(o, "id%1", 10);
    EXPECT_EQ(phones, QStringList{"03-1111-2222"});
    EXPECT_EQ(contact->jointNameItems()->valueForKey(QStringLiteral("name1")).toString(), u8("花子"));
    EXPECT_TRUE(contact->jointNameItems()->valueForKey(QStringLiteral("name2")).toString().isEmpty());
}

// The same kind of deletions as in the test before, one on each side. With the merge box set, a
// value missing on one side is restored from the other rather than removed there.
TEST_F(KTSyncItemTest, TheMergeBoxDeletesNothing)
{
    SyncBook book;
    ContactXMLItem *contact = book.addContact("山田", "太郎");
    contact->jointNameItems()->setValueForKey(u8("花子"), QStringLiteral("name1"));
    Person p;
    p.lastName = u8("山田");
    p.firstName = u8("太郎");
    p.emails.add(QStringLiteral("taro@example.jp"), QLatin1String(HomeLabel));
    book.addPerson(p);
    vp::Clock::setFixed(at(10));
    // Run without the merge box so that each side holds both values and the last result knows
    // them; otherwise the edits below would not count as deletions.
    book.syncRound();
    const QString id = contact->abUniqueId();

    // Both deletions would apply; with the merge box each value comes back.
    vp::Clock::setFixed(at(60));
    Person edited = book.person(id);
    edited.relatedNames = MultiValue();
    book.changePerson(edited);
    vp::Clock::setFixed(at(70));
    contact->homeEMailItems()->setValueForKey(QVariant(), QStringLiteral("id1"));
    vp::Clock::setFixed(at(100));
    const auto items = book.syncRound(/*merge=*/true);
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items.at(0)->syncResult()->changes().removeList().isEmpty());
    // The person gets 花子 back from the contact, and below, the contact gets its mail address back
    // from the person, in the slot it had before.
    EXPECT_EQ(entryTexts(book.person(id).relatedNames), QStringList{u8("花子")});
    EXPECT_EQ(entryTexts(book.person(id).emails), QStringList{"taro@example.jp"});
    EXPECT_EQ(contact->jointNameItems()->valueForKey(QStringLiteral("name1")).toString(), u8("花子"));
    EXPECT_EQ(contact->homeEMailItems()->valueForKey(QStringLiteral("id1")).toString(), QStringLiteral("taro@example.jp"));
}

// A location has ten phone slots. An eleventh number has no place in the contact, so it must stay
// with the person, be announced nowhere, and not spill into another location.
TEST_F(KTSyncItemTest, AFullPhoneLocationLeavesTheNewNumberInTheAddressBookOnly)
{
    SyncBook book;
    ContactXMLItem *contact = book.addContact("山田", "太郎");
    Person p;
    p.lastName = u8("山田");
    p.firstName = u8("太郎");
    // Fills slots 1 to 10 with 03-0000-0000 to 03-0000-0009. The person gets the same numbers
    // without hyphens, so all ten have to match by their digits and leave no slot free.
    for (int i = 0; i < 10; ++i) {
        const QString number = QStringLiteral("03-0000-000%1").arg(i);
        contact->homePhoneItems()->setValueForKey(number, QStringLiteral("id%1").arg(i + 1));
        contact->homePhoneItems()->setValueForKey(u8("電話"), QStringLiteral("phoneDevice%1").arg(i + 1));
        // Written as full-width digits without hyphens on the other side.
        p.phones.add(QStringLiteral("03-0000-000%1").arg(i).remove(u'-'), QLatin1String(PhoneHomeLabel));
    }
    // The eleventh home number, the one left without a slot.
    p.phones.add(QStringLiteral("03-9999-9999"), QLatin1String(PhoneHomeLabel));
    book.addPerson(p);
    vp::Clock::setFixed(at(10));
    const auto first = book.syncRound();
    ASSERT_EQ(first.size(), 1);
    // No row for the number that found no room: the confirmation must not promise an addition that
    // does not happen.
    EXPECT_TRUE(first.at(0)->syncResult()->changes().addList().isEmpty());
    const QString id = contact->abUniqueId();
    // Checks the same state twice: first after the round above, then after the second round, which
    // is run at the end of the first pass.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(slotValues(contact->homePhoneItems(), "id%1", 10).size(), 10) << round;
        EXPECT_TRUE(slotValues(contact->officePhoneItems(), "id%1", 10).isEmpty()) << round;
        EXPECT_EQ(book.person(id).phones.count(), 11) << round;
        EXPECT_EQ(entryTexts(book.person(id).phones).last(), QStringLiteral("03-9999-9999")) << round;
        if (round == 0) {
            // The contact is newer now; the number is still not deleted.
            vp::Clock::setFixed(at(50));
            // Any edit will do; it makes the contact the newer side. A newer contact that lacks
            // the number looks just like one whose user deleted it, so this is the case in which
            // the person could lose it.
            contact->setNickName(u8("たろ"));
            vp::Clock::setFixed(at(100));
            const auto second = book.syncRound();
            ASSERT_EQ(second.size(), 1);
            // Nothing removed and, again, nothing offered for addition, so the state is stable
            // however often the round is repeated.
            EXPECT_TRUE(second.at(0)->syncResult()->changes().removeList().isEmpty());
            EXPECT_TRUE(second.at(0)->syncResult()->changes().addList().isEmpty());
        }
    }
}

// Three values that do not fit the usual form: a phone slot with no label, a URL with percent
// escapes, and a social profile that has an address but no user name. Two rounds are run, since a
// value may pass the first and be lost when it is compared with the last result.
TEST_F(KTSyncItemTest, SlotsWithoutALabelAndAddressOnlyProfilesSurvive)
{
    SyncBook book;
    ContactXMLItem *contact = book.addContact("山田", "太郎");
    contact->officePhoneItems()->setValueForKey(QStringLiteral("06-1234-5678"), QStringLiteral("id1"));
    // Clears the label explicitly, so the test does not depend on what a new record puts there.
    contact->officePhoneItems()->setValueForKey(QVariant(), QStringLiteral("phoneDevice1"));
    contact->homeUrlItems()->setValueForKey(QStringLiteral("https://example.jp/%E3%81%82"), QStringLiteral("url1"));
    contact->homeUrlItems()->setValueForKey(QStringLiteral("URL"), QStringLiteral("urlType1"));
    Person p;
    p.lastName = u8("山田");
    p.firstName = u8("太郎");
    // Only the address and the service are set, with a service the label tables do not know.
    QVariantMap profile;
    profile.insert(QLatin1String(SocialProfileURLKey), QStringLiteral("https://social.example/@taro"));
    profile.insert(QLatin1String(SocialProfileServiceKey), QStringLiteral("mastodon"));
    p.socialProfiles.add(profile, QLatin1String(HomeLabel));
    book.addPerson(p);
    vp::Clock::setFixed(at(10));
    book.syncRound();
    vp::Clock::setFixed(at(100));
    book.syncRound();

    const Person stored = book.person(contact->abUniqueId());
    EXPECT_EQ(entryTexts(stored.phones), QStringList{"06-1234-5678"});
    ASSERT_EQ(stored.socialProfiles.count(), 1);
    // Compares the whole map, so a user name or any other key added on the way would show up as
    // well.
    EXPECT_EQ(stored.socialProfiles.at(0).value.toMap(), profile);
    // The own slot keeps its number (and stays without a label); the URL is
    // written back decoded, the address book keeps the decoded form it got.
    EXPECT_EQ(contact->officePhoneItems()->valueForKey(QStringLiteral("id1")).toString(), QStringLiteral("06-1234-5678"));
    // Slot 1 of a phone location always shows a label: the plain one.
    EXPECT_EQ(contact->officePhoneItems()->valueForKey(QStringLiteral("phoneDevice1")).toString(), u8("電話"));
    EXPECT_EQ(contact->homeUrlItems()->valueForKey(QStringLiteral("url1")).toString(), u8("https://example.jp/あ"));
    EXPECT_EQ(entryTexts(stored.urls), QStringList{u8("https://example.jp/あ")});
    // The slots hold user names, and this profile has none to give, so no slot is filled from it.
    EXPECT_TRUE(slotValues(contact->homeSocialItems(), "id%1", 10).isEmpty());
}

// The edits fall two and three seconds after the round, too close for the dates alone to prove a
// change. Each side's values must be compared with those of the last result, so that both edits
// cross over although they were made on different sides.
TEST_F(KTSyncItemTest, EditsRightAfterARoundAreSeenByTheirContent)
{
    SyncBook book;
    ContactXMLItem *contact = book.addContact("山田", "太郎");
    Person p;
    p.lastName = u8("山田");
    p.firstName = u8("太郎");
    p.jobTitle = u8("課長");
    book.addPerson(p);
    vp::Clock::setFixed(at(10));
    book.syncRound();
    const QString id = contact->abUniqueId();
    EXPECT_EQ(contact->jobTitle(), u8("課長"));

    // Two seconds later the contact changes one field and the address book
    // another; the next round, a few seconds on, carries both across.
    vp::Clock::setFixed(at(12));
    // The contact is edited at 12 and the person at 13. If the newer side simply won, the nickname
    // would be lost.
    contact->setNickName(u8("たろ"));
    vp::Clock::setFixed(at(13));
    Person edited = book.person(id);
    edited.jobTitle = u8("部長");
    book.changePerson(edited);
    vp::Clock::setFixed(at(15));
    const auto items = book.syncRound();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(book.person(id).nickname, u8("たろ"));
    EXPECT_EQ(contact->jobTitle(), u8("部長"));

    // A leftover edited right after the round is not taken for unchanged.
    vp::Clock::setFixed(at(16));
    // Leaves the contact with a stored id whose person is gone. Unchanged, it would be removed as
    // a leftover; the edit on the next line, six seconds after T0 plus 10, turns it into an
    // addition instead.
    book.store().removePerson(id);
    contact->setAppendixInf1(u8("メモ"));
    vp::Clock::setFixed(at(18));
    book.syncRound();
    EXPECT_EQ(book.contacts().size(), 1);
    // Looks up the id the contact holds now. A missing person comes back empty, so a filled id
    // proves that the contact was written to the address book again.
    EXPECT_FALSE(book.person(book.contacts().at(0)->abUniqueId()).uniqueId.isEmpty());
}

// The counterpart to the case above: the contact is not edited after the round, so the loss of its
// person counts as a deletion and takes the contact along. In the same round, a person never seen
// before becomes a contact.
TEST_F(KTSyncItemTest, AnUnchangedLeftoverIsRemovedAndANewPersonIsAdded)
{
    SyncBook book;
    ContactXMLItem *contact = book.addContact("山田", "太郎");
    contact->homePhoneItems()->setValueForKey(QStringLiteral("03-1111-2222"), QStringLiteral("id1"));
    Person company;
    company.organization = u8("山田商店");
    company.flags = PersonFlagShowAsCompany;
    company.phones.add(QStringLiteral("06-5555-6666"), QLatin1String(PhoneWorkLabel));
    company.emails.add(QStringLiteral("shop@example.jp"), QLatin1String(WorkLabel));
    vp::Clock::setFixed(at(10));
    book.syncRound();
    ASSERT_EQ(book.store().people()->size(), 1);
    const QString id = contact->abUniqueId();
    // Added after the first round, so the second has no last result for it and treats it as new.
    book.addPerson(company);

    // The contact's person goes; the new company arrives as a contact.
    vp::Clock::setFixed(at(100));
    book.store().removePerson(id);
    vp::Clock::setFixed(at(200));
    book.syncRound();
    const QList<ContactXMLItem *> contacts = book.contacts();
    // One contact, not two or none: the leftover has gone and the company has come. The pointer to
    // the first contact must not be used from here on.
    ASSERT_EQ(contacts.size(), 1);
    ContactXMLItem *made = contacts.at(0);
    EXPECT_EQ(made->organizationName(), u8("山田商店"));
    // The company flag picks location 1, shown as 会社, as there is no contact yet whose setting
    // could be used.
    EXPECT_EQ(made->defaultPrintTargetLocation(), u8("会社"));
    // The work label sends the number to the office slots; the mail address below follows the same
    // path.
    EXPECT_EQ(slotValues(made->officePhoneItems(), "id%1", 10), QStringList{"06-5555-6666"});
    EXPECT_EQ(made->officeEMailItems()->valueForKey(QStringLiteral("id1")).toString(), QStringLiteral("shop@example.jp"));
}

// A book whose writes fail, as a read-only or vanished book does.
class RefusingStore : public ContactsStore {
public:
    // Keeps a reference only, so the store passed in must outlive this one. Reads are handed on to
    // it, which lets an item be prepared as usual and fail at the write.
    explicit RefusingStore(ContactsStore &inner) : m_inner(inner) {}
    vp::Result<QList<Person>> people() const override { return m_inner.people(); }
    std::optional<Person> personForUniqueId(const QString &id) const override { return m_inner.personForUniqueId(id); }
    QString meUniqueId() const override { return m_inner.meUniqueId(); }
    vp::Result<QList<Group>> groups() const override { return m_inner.groups(); }
    bool setMeUniqueId(const QString &, vp::Error *error) override { return refuse(error); }
    bool addPerson(Person &, vp::Error *error) override { return refuse(error); }
    bool changePerson(Person &, vp::Error *error) override { return refuse(error); }
    bool removePerson(const QString &, vp::Error *error) override { return refuse(error); }
    // Reports failure by an empty id, since this method has no bool to return.
    QString addGroup(const QString &, vp::Error *error) override
    {
        refuse(error);
        return {};
    }
    bool addMember(const QString &, const QString &, vp::Error *error) override { return refuse(error); }
    bool removeMember(const QString &, const QString &, vp::Error *error) override { return refuse(error); }
    // Saving succeeds, so a failure seen by the tests comes from the refused write itself and not
    // from a later save.
    bool save(vp::Error *) override { return true; }

private:
    // The value of setError is returned as the result of the write, so filling in the error and
    // reporting the failure happen in one step. The error pointer is handed on as received.
    static bool refuse(vp::Error *error)
    {
        return vp::setError(error, vp::Error(QString::fromLatin1(ContactsErrorDomain), ContactsWriteFailed,
                                             QStringLiteral("read-only")));
    }
    ContactsStore &m_inner;
};

// The person is written through the refusing store while the contact could be written freely. A
// failed write must leave neither new values nor a link in the contact, or the next round would
// take the pair for synced.
TEST_F(KTSyncItemTest, AFailedWriteLeavesTheContactAsItWasAndSaysSo)
{
    SyncBook book;
    ContactXMLItem *contact = book.addContact("山田", "太郎");
    contact->setNickName(u8("たろ"));
    contact->setJobTitle(u8("課長"));
    Person p;
    p.lastName = u8("山田");
    p.firstName = u8("太郎");
    p.jobTitle = u8("部長");
    p = book.addPerson(p);
    RefusingStore refusing(book.store());

    // Since the last round the contact changed its nickname, the person its
    // job title: each side has a value for the other.
    auto last = std::make_shared<KTSyncResult>();
    last->setValue(QStringLiteral("nickName"), QStringLiteral(""));
    last->setValue(QStringLiteral("jobTitle"), u8("課長"));
    auto update = pairItem(contact, p, 0, 10, last);
    update->buildSyncListForDataSource();
    vp::Error error;
    EXPECT_FALSE(update->syncTargetItem(refusing, &error));
    EXPECT_EQ(error.code(), ContactsWriteFailed);
    // 部長 was already decided for the contact, but must not stay in it when the person's side
    // fails.
    EXPECT_EQ(contact->jobTitle(), u8("課長"));
    // Without an id the pair is still unlinked and can be paired by name again.
    EXPECT_TRUE(contact->abUniqueId().isEmpty());
    // Read from the inner store, which shows that nothing got past the refusing one.
    EXPECT_EQ(book.person(p.uniqueId).nickname, QString());

    auto add = std::make_shared<KTSyncItem>();
    add->setItemAbperson(contact, std::nullopt);
    add->setSyncType(KTSyncItem::Add);
    add->buildSyncListForDataSource();
    // The same for an addition: the item must not hold a person that was never stored, and the
    // contact must not point to one.
    EXPECT_FALSE(add->addTargetItem(refusing, book, &error));
    EXPECT_EQ(add->abPerson(), nullptr);
    EXPECT_TRUE(contact->abUniqueId().isEmpty());
}

// Leaves out buildSyncListForDataSource on purpose. Applying has to make the decisions itself when
// they are missing; the checks of the contact's own names would fail if an empty result were
// written over it.
TEST_F(KTSyncItemTest, AnItemAppliedBeforeItWasBuiltDecidesFirst)
{
    SyncBook book;
    ContactXMLItem *contact = book.addContact("山田", "太郎");
    contact->setNickName(u8("たろ"));
    contact->homePhoneItems()->setValueForKey(QStringLiteral("03-1111-2222"), QStringLiteral("id1"));
    Person p;
    p.lastName = u8("山田");
    p.firstName = u8("太郎");
    p = book.addPerson(p);
    // The contact is newer and the person has neither nickname nor phone, so both values should
    // travel to the person.
    auto item = pairItem(contact, p, 10, 0);
    ASSERT_TRUE(item->syncTargetItem(book.store()));
    EXPECT_EQ(contact->nickName(), u8("たろ"));
    EXPECT_EQ(contact->lastName(), u8("山田"));
    EXPECT_EQ(book.person(p.uniqueId).nickname, u8("たろ"));
    EXPECT_EQ(entryTexts(book.person(p.uniqueId).phones), QStringList{"03-1111-2222"});
}

// The store is empty, so the round creates the person from the contact alone. Each kind of slot
// passes through its own label map, and the location of the slot decides the label: home, office
// or other.
TEST_F(KTSyncItemTest, ANewPersonGetsEverySlotWithTheContactsLabels)
{
    SyncBook book;
    ContactXMLItem *contact = book.addContact("山田", "太郎");
    contact->homePhoneItems()->setValueForKey(QStringLiteral("03-1111-2222"), QStringLiteral("id1"));
    contact->homePhoneItems()->setValueForKey(u8("仕事用"), QStringLiteral("phoneDevice1"));
    contact->officePhoneItems()->setValueForKey(QStringLiteral("03-3333-4444"), QStringLiteral("id1"));
    // The own label and the location combine: ファクス in an office slot becomes the work fax label,
    // not a plain work phone.
    contact->officePhoneItems()->setValueForKey(u8("ファクス"), QStringLiteral("phoneDevice1"));
    contact->etcEMailItems()->setValueForKey(QStringLiteral("t@example.jp"), QStringLiteral("id1"));
    contact->homeSocialItems()->setValueForKey(QStringLiteral("taro"), QStringLiteral("id1"));
    contact->homeSocialItems()->setValueForKey(QStringLiteral("Twitter"), QStringLiteral("socialDomain1"));
    book.syncRound();
    // The id was written to the contact by the round; the person did not exist before.
    const Person p = book.person(contact->abUniqueId());
    ASSERT_EQ(p.phones.count(), 2);
    EXPECT_EQ(p.phones.at(0).label, QLatin1String(PhoneHomeLabel)); // a custom label becomes the plain one
    EXPECT_EQ(p.phones.at(1).label, QLatin1String(PhoneWorkFAXLabel));
    ASSERT_EQ(p.emails.count(), 1);
    EXPECT_EQ(p.emails.at(0).label, QLatin1String(OtherLabel));
    ASSERT_EQ(p.socialProfiles.count(), 1);
    const QVariantMap social = p.socialProfiles.at(0).value.toMap();
    EXPECT_EQ(social.value(QLatin1String(SocialProfileUsernameKey)).toString(), QStringLiteral("taro"));
    // The address of a profile is built from a template with this placeholder, so finding it here
    // would mean that the user name was not filled in.
    EXPECT_FALSE(social.value(QLatin1String(SocialProfileURLKey)).toString().contains(QLatin1String("%@")));
    // The contact keeps its own labels.
    EXPECT_EQ(contact->homePhoneItems()->valueForKey(QStringLiteral("phoneDevice1")).toString(), u8("仕事用"));
}

// What each side of a pair holds in another form (a dash an input method
// gives, full-width digits and letters, an address split into other lines)
// is no change: a first pairing with the desktop side newer announces
// nothing and leaves both sides as they were.
TEST_F(KTSyncItemTest, DifferencesOfFormAreNoChangeAndChangeNothing)
{
    // One number with each sign that may stand for a hyphen: the hyphens and dashes of Unicode,
    // the minus sign, the full-width hyphen-minus, and the long vowel marks in full and half
    // width. The last entry has full-width digits as well.
    const char16_t *const numbers[] = {
        u"03\u20101234\u20105678", u"03\u20111234\u20115678", u"03\u20121234\u20125678", u"03\u20131234\u20135678",
        u"03\u20141234\u20145678", u"03\u20151234\u20155678", u"03\u22121234\u22125678", u"03\uFF0D1234\uFF0D5678",
        u"03\u30FC1234\u30FC5678", u"03\uFF701234\uFF705678", u"\uFF10\uFF13\uFF0D\uFF11\uFF12\uFF13\uFF14\uFF0D\uFF15\uFF16\uFF17\uFF18",
    };
    for (const char16_t *number : numbers) {
        const QString theirs = QString::fromUtf16(number);
        // The checks below run once for each number, and the trace tells which one failed.
        SCOPED_TRACE(theirs.toStdString());
        SyncBook book;
        ContactXMLItem *contact = book.addContact("伊達", "正宗");
        contact->homePhoneItems()->setValueForKey(QStringLiteral("03-1234-5678"), QStringLiteral("id1"));
        contact->homePhoneItems()->setValueForKey(u8("電話"), QStringLiteral("phoneDevice1"));
        // Full-width letters here against plain ones on the person's side.
        contact->setValueForKey(u8("ＡＢＣ商事"), QStringLiteral("organizationName"));
        contact->setValueForKey(QStringLiteral("980-0811"), QStringLiteral("homePostCode"));
        // Prefecture, city and street stand on three lines, while the person's form would fill
        // two: 宮城県仙台市青葉区 and the street. The comparison must go by the address as a whole, not
        // line by line.
        contact->setValueForKey(u8("宮城県"), QStringLiteral("homeAddressLine1"));
        contact->setValueForKey(u8("仙台市青葉区"), QStringLiteral("homeAddressLine2"));
        contact->setValueForKey(u8("一番町3-3-1"), QStringLiteral("homeAddressLine3"));
        // The contact was filled at T0, so a person added now is the newer side. That is the
        // harder case: the person's form would win if any of these differences were taken for a
        // change.
        vp::Clock::setFixed(at(10));
        Person p;
        p.lastName = u8("伊達");
        p.firstName = u8("正宗");
        p.organization = u8("ABC商事");
        p.phones.add(theirs, QLatin1String(PhoneHomeLabel));
        p.addresses.add(QVariantMap{{QLatin1String(AddressZIPKey), QStringLiteral("9800811")},
                                    {QLatin1String(AddressStateKey), u8("宮城県")},
                                    {QLatin1String(AddressCityKey), u8("仙台市青葉区")},
                                    {QLatin1String(AddressStreetKey), u8("一番町3ー3ー1")}},
                        QLatin1String(HomeLabel));
        const QString id = book.addPerson(p).uniqueId;
        vp::Clock::setFixed(at(20));
        // The contact has no stored id yet, so the two are paired by their names, and there is no
        // last result to fall back on.
        const auto items = book.syncRound();
        ASSERT_EQ(items.size(), 1);
        const KTSyncResultChanges &changes = items.at(0)->syncResult()->changes();
        EXPECT_EQ(changes.receivedCount(KTSyncResultChanges::Side::Own), 0);
        EXPECT_EQ(changes.receivedCount(KTSyncResultChanges::Side::Contacts), 0);
        // On failure the message shows the first update row, which names the field whose forms
        // were not recognised as equal.
        EXPECT_FALSE(changes.isUpdate()) << QStringList(changes.updateList().value(0)).join(u'|').toStdString();

        // From here on each side is compared with what it was given, because an empty list of
        // changes alone would not show a silent rewrite.
        EXPECT_EQ(slotValues(contact->homePhoneItems(), "id%1", 10), QStringList{"03-1234-5678"});
        EXPECT_EQ(contact->organizationName(), u8("ＡＢＣ商事"));
        EXPECT_EQ(contact->valueForKey(QStringLiteral("homeAddressLine1")).toString(), u8("宮城県"));
        EXPECT_EQ(contact->valueForKey(QStringLiteral("homeAddressLine2")).toString(), u8("仙台市青葉区"));
        EXPECT_EQ(contact->valueForKey(QStringLiteral("homeAddressLine3")).toString(), u8("一番町3-3-1"));
        EXPECT_EQ(contact->valueForKey(QStringLiteral("homePostCode")).toString(), QStringLiteral("980-0811"));
        const Person after = book.person(id);
        EXPECT_EQ(entryTexts(after.phones), QStringList{theirs});
        EXPECT_EQ(after.organization, u8("ABC商事"));
        // The whole address list is compared, so an added entry or a changed label would be
        // noticed too.
        EXPECT_EQ(after.addresses, p.addresses);
    }
}

// Every field a pairing changes is counted: a real change of the street
// comes over split as the desktop side writes it, and counts once.
TEST_F(KTSyncItemTest, AChangedAddressIsWrittenAndCounted)
{
    // The same address as in the test before, split over three lines, but now the street number
    // differs, 3-3-1 against 4-4-4. A difference of substance must not be swallowed by the
    // tolerance for form.
    SyncBook book;
    ContactXMLItem *contact = book.addContact("伊達", "正宗");
    contact->setValueForKey(u8("宮城県"), QStringLiteral("homeAddressLine1"));
    contact->setValueForKey(u8("仙台市青葉区"), QStringLiteral("homeAddressLine2"));
    contact->setValueForKey(u8("一番町3-3-1"), QStringLiteral("homeAddressLine3"));
    vp::Clock::setFixed(at(10));
    Person p;
    p.lastName = u8("伊達");
    p.firstName = u8("正宗");
    // A second change of another kind, so that the count below shows that fields and slots are
    // added up.
    p.phones.add(QStringLiteral("022-111-2222"), QLatin1String(PhoneHomeLabel));
    p.addresses.add(QVariantMap{{QLatin1String(AddressStateKey), u8("宮城県")},
                                {QLatin1String(AddressCityKey), u8("仙台市青葉区")},
                                {QLatin1String(AddressStreetKey), u8("一番町4-4-4")}},
                    QLatin1String(HomeLabel));
    book.addPerson(p);
    vp::Clock::setFixed(at(20));
    const auto items = book.syncRound();
    ASSERT_EQ(items.size(), 1);
    const KTSyncResultChanges &changes = items.at(0)->syncResult()->changes();
    // The address and the phone the contact gains.
    EXPECT_EQ(changes.receivedCount(KTSyncResultChanges::Side::Own), 2);
    EXPECT_EQ(contact->valueForKey(QStringLiteral("homeAddressLine1")).toString(), u8("宮城県仙台市青葉区"));
    EXPECT_EQ(contact->valueForKey(QStringLiteral("homeAddressLine2")).toString(), u8("一番町4-4-4"));
    EXPECT_EQ(slotValues(contact->homePhoneItems(), "id%1", 10), QStringList{"022-111-2222"});
}

// A birthday typed east of Japan (kept as Sydney's midnight) is the same day
// as the desktop side's, and goes to a desktop side without one as the day
// typed, in whatever zone the sync runs.
TEST_F(KTSyncItemTest, ABirthdayTypedEastOfJapanGoesOverAsTheDayTyped)
{
    // Midnight in Sydney on that day is 14:00 UTC on the 27th, which is 23:00 on the 27th in
    // Japan. Reading the day in Japanese time or in UTC would therefore give the 27th; the day has
    // to be recovered from the stored moment in another way.
    const QDateTime typed(QDate(2013, 4, 28), QTime(0, 0), QTimeZone(QByteArrayLiteral("Australia/Sydney")));
    // Both cases must end with the same day on the person. They differ in whether anything had to
    // be carried over.
    for (const bool desktopHasIt : {false, true}) {
        SCOPED_TRACE(desktopHasIt ? "the desktop side holds the day" : "the desktop side holds none");
        SyncBook book;
        ContactXMLItem *contact = book.addContact("伊達", "正宗");
        contact->setDateOfBirth(typed);
        Person p;
        p.lastName = u8("伊達");
        p.firstName = u8("正宗");
        if (desktopHasIt)
            p.birthday = QDate(2013, 4, 28);
        vp::Clock::setFixed(at(10));
        const QString id = book.addPerson(p).uniqueId;
        vp::Clock::setFixed(at(20));
        contact->setValueForKey(u8("部長"), QStringLiteral("jobTitle")); // the contact is the newer side
        vp::Clock::setFixed(at(30));
        const auto items = book.syncRound();
        ASSERT_EQ(items.size(), 1);
        // The person holds a plain date without a zone, so a slip by one day would show here.
        EXPECT_EQ(book.person(id).birthday, QDate(2013, 4, 28));
        // The contact keeps the very moment it had; the sync must not replace it with midnight of
        // another zone.
        EXPECT_EQ(contact->dateOfBirth(), typed);
        const QList<QStringList> &rows = items.at(0)->syncResult()->changes().updateList();
        const bool birthdayRow = std::any_of(rows.cbegin(), rows.cend(), [](const QStringList &r) { return r.value(0) == u8("誕生日"); });
        // A row for the birthday appears only when the person had none. If both sides hold the
        // 28th, a row would mean that the zones were compared instead of the days.
        EXPECT_EQ(birthdayRow, !desktopHasIt);
    }
}

} // namespace
