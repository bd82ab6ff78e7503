// What a shown-contacts query reads, and when one query can only keep fewer
// contacts than another: checked on pairs of queries, and on a book whose
// search goes on key by key while its contacts change between the keys.
#include "BookTestSupport.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "KTCMModelSupport.h"
#include "KTCMShownContactsQuery.h"

#include "Classes/SearchCore/KTCMPredicUtil.h"
#include "Classes/SearchCore/KTCMPredicate.h"
#include "KTCMBookSearchGroup.h"
#include "KTCMBookViewState.h"
#include "KTCMGroupListUtil.h"

#include "Platform/Store/ObjectModel.h"

#include <functional>

namespace {

const vp::EntityDescription &contactEntity()
{
    return *KTCMContactListMigrationManager::latestManagedObjectModel()->entity(ContactXMLItem::entityName());
}

vp::Predicate query(const char *format)
{
    return vp::Predicate::format(QString::fromUtf8(format));
}

// The field's search as the window makes it (names, readings, nicknames,
// former names and organisations).
KTCMPredicate fieldSearch(const QString &text)
{
    return *KTCMPredicUtil::predicateWithTemplate(KTCMPredicUtil::predicateTemplatePath(), text, 0, false, false);
}

// The contacts the book's query keeps when every contact is tested.
QList<ContactXMLItem *> testedWhole(KTCMAddressBook &book)
{
    const vp::Predicate p = KTCMGroupListUtil::predicateForGroup(book.selectedGroup(), book.viewState().filterPredicate(),
                                                                 book.root()->nowYear().toInt());
    QList<ContactXMLItem *> out;
    for (ContactXMLItem *c : book.contacts())
        if (p.evaluate(QVariant::fromValue(static_cast<vp::ManagedObject *>(c))))
            out << c;
    return out;
}

} // namespace

TEST(ShownContactsQuery, ANarrowerQueryIsKnownOnlyWhenItCanKeepNoMore)
{
    const struct {
        const char *narrow;
        const char *wide;
        bool narrows;
    } cases[] = {
        {"lastName CONTAINS[cd] 'フシ'", "lastName CONTAINS[cd] 'フ'", true},
        {"lastName CONTAINS[cd] 'ア'", "lastName CONTAINS[cd] 'ア'", true},
        // Compared as the query compares: case and voicing marks folded.
        {"lastName CONTAINS[cd] 'ABC'", "lastName CONTAINS[cd] 'b'", true},
        {"lastName CONTAINS[cd] 'ブシ'", "lastName CONTAINS[cd] 'フ'", true},
        {"lastName CONTAINS 'ABC'", "lastName CONTAINS 'b'", false},
        {"lastName CONTAINS[cd] 'フ'", "lastName CONTAINS[cd] 'フシ'", false},
        {"lastName BEGINSWITH[cd] 'フシ'", "lastName BEGINSWITH[cd] 'フ'", true},
        {"lastName BEGINSWITH[cd] 'シフ'", "lastName BEGINSWITH[cd] 'フ'", false},
        {"lastName ENDSWITH 'シフ'", "lastName ENDSWITH 'フ'", true},
        {"lastName == 'フシ'", "lastName == 'フ'", false},
        {"lastName CONTAINS[cd] 'フシ'", "firstName CONTAINS[cd] 'フ'", false},
        {"lastName CONTAINS[cd] 'フシ'", "lastName CONTAINS[c] 'フ'", false},
        {"lastName CONTAINS[cd] 'フシ'", "lastName BEGINSWITH[cd] 'フ'", false},
        // Text operations after an own text keep it a text.
        {"compNameNonSpace.ktZenkakuValue CONTAINS[cd] 'フシ'", "compNameNonSpace.ktZenkakuValue CONTAINS[cd] 'フ'", true},
        // A collection's CONTAINS asks for an element equal to the text.
        {"ANY groupAndListItems.name CONTAINS 'フシ'", "ANY groupAndListItems.name CONTAINS 'フ'", false},
        {"homePhoneItems.id1 CONTAINS 'フシ'", "homePhoneItems.id1 CONTAINS 'フ'", false},
        // Part by part in OR and AND; NOT turns the parts round.
        {"lastName CONTAINS[cd] 'フシ' OR firstName CONTAINS[cd] 'フシ'",
         "lastName CONTAINS[cd] 'フ' OR firstName CONTAINS[cd] 'フ'", true},
        {"lastName CONTAINS[cd] 'フシ' OR firstName CONTAINS[cd] 'フ'",
         "lastName CONTAINS[cd] 'フ' OR firstName CONTAINS[cd] 'フシ'", false},
        {"lastName CONTAINS[cd] 'フシ' AND firstName == 'ア'", "lastName CONTAINS[cd] 'フ' AND firstName == 'ア'", true},
        {"lastName CONTAINS[cd] 'フシ' OR firstName == 'ア'", "lastName CONTAINS[cd] 'フ'", false},
        {"NOT lastName CONTAINS[cd] 'フ'", "NOT lastName CONTAINS[cd] 'フシ'", true},
        {"NOT lastName CONTAINS[cd] 'フシ'", "NOT lastName CONTAINS[cd] 'フ'", false},
        {"lastName CONTAINS[cd] 'フ'", "TRUEPREDICATE", true},
        {"FALSEPREDICATE", "lastName CONTAINS[cd] 'フ'", true},
        {"TRUEPREDICATE", "lastName CONTAINS[cd] 'フ'", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KTCMShownContactsQuery::narrows(query(c.narrow), query(c.wide), contactEntity()), c.narrows)
            << c.narrow << " / " << c.wide;
    EXPECT_TRUE(KTCMShownContactsQuery::narrows(query("lastName CONTAINS 'a'"), vp::Predicate(), contactEntity()));
    EXPECT_FALSE(KTCMShownContactsQuery::narrows(vp::Predicate(), query("lastName CONTAINS 'a'"), contactEntity()));
}

TEST(ShownContactsQuery, OwnValuesAreTheContactsAttributesAndComposedNames)
{
    BookEnvironment env;
    const struct {
        const char *format;
        bool own;
    } cases[] = {
        {"lastName CONTAINS[cd] 'a' OR memoLine1 == 'b'", true},
        {"compNamePronunciationNonSpace.ktSeionValue CONTAINS[cd] 'a'", true},
        {"NOT (nickName BEGINSWITH 'a' AND TRUEPREDICATE)", true},
        {"homePhoneItems.phoneDevice1 == '携帯'", false},
        {"ANY groupAndListItems.groupID == 5", false},
        {"postCode BEGINSWITH '1'", false},
        {"SUBQUERY(groupAndListItems, $g, $g.groupID == 5).@count > 0", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KTCMShownContactsQuery::readsOnlyOwnValues(query(c.format), contactEntity()), c.own) << c.format;
    // The field's own searches read only the contact's own values.
    EXPECT_TRUE(KTCMShownContactsQuery::readsOnlyOwnValues(
        fieldSearch(QStringLiteral("ふじ")).makePredicate(), contactEntity()));
}

TEST(ShownContactsQuery, SlotRecordsAreReadThroughARelationshipToThemOrAnythingUnknown)
{
    BookEnvironment env;
    const struct {
        const char *format;
        bool readsSlots;
    } cases[] = {
        {"lastName CONTAINS[cd] 'a' OR memoLine1 == 'b'", false},
        {"compNameNonSpace.ktSeionValue CONTAINS[cd] 'a'", false},
        {"ANY groupAndListItems.groupID == 5", false},
        {"jointNameItems.name1 CONTAINS 'a'", false},
        {"TRUEPREDICATE", false},
        {"homePhoneItems.id1 CONTAINS '03'", true},
        {"lastName == 'a' OR ANY phoneItems.id1 CONTAINS '03'", true},
        {"NOT (officeEMailItems.id1 ENDSWITH '.jp')", true},
        {"SUBQUERY(phoneItems, $p, $p.id1 == '1').@count > 0", true},
        // A value the contact works out may read anything.
        {"defaultFax CONTAINS '03'", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KTCMShownContactsQuery::readsSlotRecords(query(c.format), contactEntity()), c.readsSlots) << c.format;
    EXPECT_FALSE(KTCMShownContactsQuery::readsSlotRecords(vp::Predicate(), contactEntity()));
    // None of the field's searches reads one.
    for (int option : {0, 1, 2, 3})
        EXPECT_FALSE(KTCMShownContactsQuery::readsSlotRecords(
            KTCMPredicUtil::predicateWithTemplate(KTCMPredicUtil::predicateTemplatePath(), u"ふじ"_qs, option, false, false)
                ->makePredicate(),
            contactEntity()))
            << option;
}

// A search narrowed key by key keeps what testing the whole book keeps, also
// when the contacts changed between the keys, and a wider text tests them all.
TEST(ShownContactsQuery, ASearchKeyByKeyKeepsWhatTestingTheWholeBookKeeps)
{
    BookEnvironment env;
    auto book = openBook(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 60));
    ASSERT_TRUE(book);
    const QList<ContactXMLItem *> contacts = book->contacts();
    const QString name = contacts.at(5)->valueForKey(QStringLiteral("lastName")).toString();
    ASSERT_GE(name.size(), 2);
    // A contact that matches neither text at first, and one of the matches.
    ContactXMLItem *outsider = nullptr;
    for (ContactXMLItem *c : contacts)
        if (!c->valueForKey(QStringLiteral("lastName")).toString().contains(name.left(1))
            && !c->valueForKey(QStringLiteral("firstName")).toString().contains(name.left(1)))
            outsider = c;
    ASSERT_TRUE(outsider);
    ContactXMLItem *match = contacts.at(5);
    const QString former = match->valueForKey(QStringLiteral("lastName")).toString();
    const struct {
        const char *step;
        QString text;
        std::function<void()> between;
    } steps[] = {
        {"the first key", name.left(1), {}},
        {"the second key", name.left(2), {}},
        {"a wider text", name.left(1), {}},
        {"the second key after a contact took the name",
         name.left(2),
         [&] { book->setValueOnContacts({outsider}, QStringLiteral("lastName"), name); }},
        {"the whole name after a match lost it",
         name,
         [&] { book->setValueOnContacts({match}, QStringLiteral("lastName"), QStringLiteral("ン")); }},
        {"a phone's label given as at an open, which the search does not read",
         name,
         [&] {
             KTCMModel::StampingSuspender stamping;
             if (vp::ManagedObject *phone = outsider->toOne(QStringLiteral("homePhoneItems")))
                 phone->setValueForKey(QStringLiteral("携帯"), QStringLiteral("phoneDevice2"));
         }},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        if (s.between) {
            s.between();
            book->managedObjectContext()->processPendingChanges();
        }
        KTCMPredicate rules = fieldSearch(s.text);
        rules.makePredicate(book->searchGroups().predicateContext());
        book->searchGroups().addSearchGroup(rules);
        const QList<ContactXMLItem *> shown = book->arrangedContacts();
        EXPECT_EQ(shown, testedWhole(*book));
        EXPECT_FALSE(shown.isEmpty());
    }
    EXPECT_TRUE(book->arrangedContacts().contains(outsider));
    // The match given its name back is found again by the same text.
    book->setValueOnContacts({match}, QStringLiteral("lastName"), former);
    book->managedObjectContext()->processPendingChanges();
    KTCMPredicate again = fieldSearch(name);
    again.makePredicate(book->searchGroups().predicateContext());
    book->searchGroups().addSearchGroup(again);
    EXPECT_TRUE(book->arrangedContacts().contains(match));
    EXPECT_EQ(book->arrangedContacts(), testedWhole(*book));
}
