// The departments of an organization and edits that reach every member.
#include "ListTestBook.h"

#include "KTCMOrganizationContent.h"

#include "Classes/ContactManager/Document/KTCMContactDefaults.h"

#include <gtest/gtest.h>

namespace {

using Org = KTCMOrganizationContent;

// Groups come out in department order, not input order. Digits compare as numbers, so 第2営業部
// precedes 第10営業部, which a plain character comparison would reverse. A member with only a second
// line follows those with a first line, and a member with neither comes last.
TEST(Organization, DepartmentsInTheirOrder)
{
    ListTestBook book;
    auto member = [&](const QString &d1, const QString &d2) {
        return book.add({{u"organizationName"_qs, u"見本商事"_qs}, {u"departmentLine1"_qs, d1}, {u"departmentLine2"_qs, d2}});
    };
    ContactXMLItem *ten = member(u"第10営業部"_qs, u""_qs);
    ContactXMLItem *twoA = member(u"第2営業部"_qs, u"第一課"_qs);
    ContactXMLItem *twoB = member(u"第2営業部"_qs, u""_qs);
    ContactXMLItem *none = member(u""_qs, u""_qs);
    ContactXMLItem *plan = member(u""_qs, u"企画室"_qs);
    // The input starts with 第10営業部 on purpose: a result that merely kept the order of arrival
    // would fail the checks on d[0] and d[2].
    const QList<KTCMDepartment> d = Org::departments({ten, twoA, twoB, none, plan});
    ASSERT_EQ(d.size(), 5);
    // Joining both lines with a slash checks them in one comparison and shows which one is empty.
    // Within 第2営業部, the group with a second line precedes the one without.
    EXPECT_EQ(d[0].departmentLine1 + u"/"_qs + d[0].departmentLine2, u"第2営業部/第一課"_qs);
    EXPECT_EQ(d[1].departmentLine1 + u"/"_qs + d[1].departmentLine2, u"第2営業部/"_qs);
    EXPECT_EQ(d[2].departmentLine1, u"第10営業部"_qs);
    EXPECT_EQ(d[3].departmentLine1 + u"/"_qs + d[3].departmentLine2, u"/企画室"_qs);
    // A member without any department still gets a group, so nobody drops out of the organization.
    EXPECT_EQ(d[4].contacts, QList<ContactXMLItem *> {none});
    // With true as the second argument, the three members, which formed three groups above, fall
    // into a single one.
    EXPECT_EQ(Org::departments({ten, twoA, twoB}, true).size(), 1);
}

TEST(Organization, EditsReachEveryMemberInOneUndoStep)
{
    ListTestBook book(60, 3);
    book.recordUndo();
    const QString org = u"見本商事"_qs;
    QList<ContactXMLItem *> members;
    for (ContactXMLItem *c : book.contacts()) {
        // Takes up to five contacts that already have an organization name and gives them all the
        // same one, so the undo check at the end has one known value to compare with.
        if (members.size() < 5 && !c->organizationName().isEmpty()) {
            c->setValueForKey(org, u"organizationName"_qs);
            members << c;
        }
    }
    // With a single member, first() and last() further down would be the same contact and could
    // not hold differing values.
    ASSERT_GE(members.size(), 2);
    ASSERT_TRUE(Org::setValueForKeyOfContacts(u"新社名"_qs, u"organizationName"_qs, members, &book.undo));
    for (ContactXMLItem *c : members)
        EXPECT_EQ(c->organizationName(), u"新社名"_qs);
    // Every member already holds this name, so the call reports no change. It must not leave an
    // undo step either: the two undo() calls below have to take back the address and then the
    // name, and an extra step would leave 新社名 in place.
    EXPECT_FALSE(Org::setValueForKeyOfContacts(u"新社名"_qs, u"organizationName"_qs, members, &book.undo));
    EXPECT_EQ(Org::organizationValue(members, u"organizationName"_qs), u"新社名"_qs);
    ASSERT_TRUE(Org::setValueForKeyOfContacts(u"本社"_qs, u"officeAddressLine2"_qs, members, &book.undo));
    EXPECT_EQ(Org::stringFromDepartmentContacts(members, u"officeAddressLine2"_qs), u"本社"_qs);
    book.undo.undo();
    book.undo.undo();
    for (ContactXMLItem *c : members)
        EXPECT_EQ(c->organizationName(), org);
    // Two differing values are enough for the shared text to become the "複数の値" marker instead of
    // either value.
    members.first()->setValueForKey(u"別館"_qs, u"officeAddressLine3"_qs);
    members.last()->setValueForKey(u"本館"_qs, u"officeAddressLine3"_qs);
    EXPECT_EQ(Org::stringFromDepartmentContacts(members, u"officeAddressLine3"_qs), u"複数の値"_qs);
    // isNull is stricter than isEmpty: an empty but non-null QString would fail here.
    EXPECT_TRUE(Org::stringFromDepartmentContacts(members, u"nickNameNever"_qs).isNull());
}

} // namespace

#include "KTCMDepartmentViewController.h"
#include "KTCMDetailCompanyViewController.h"
#include "KTCMSectioningUtil.h"
#include "TestHost.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>

namespace {

TEST(OrganizationView, ShowsDepartmentsAndWritesEditsIntoEveryMember)
{
    // Qt needs an application object before the first widget is constructed, so this precedes the
    // view.
    ensureApplication();
    ListTestBook book;
    book.recordUndo();
    QList<ContactXMLItem *> members;
    for (const auto &[d1, d2] : QList<QPair<QString, QString>> {{u"営業部"_qs, u"一課"_qs}, {u"営業部"_qs, u""_qs},
                                                               {u"総務部"_qs, u""_qs}, {u""_qs, u""_qs}})
        members << book.add({{u"organizationName"_qs, u"見本商事"_qs},
                             {u"organizationNamePronunciation"_qs, u"ミホンショウジ"_qs},
                             {u"departmentLine1"_qs, d1},
                             {u"departmentLine2"_qs, d2},
                             {u"lastName"_qs, u"社員"_qs}});
    // All four members share one organization name, hence one node. items owns that node and org
    // is only a raw pointer into it, so items has to outlive every use of org, including the
    // view's.
    auto items = KTCMSectioningUtil::organizedContacts(std::vector<ContactXMLItem *>(members.begin(), members.end()), {});
    ASSERT_EQ(items.size(), 1u);
    KTCMListNode *org = items.front().get();
    KTCMDetailCompanyViewController view;
    QSignalSpy edited(&view, &KTCMDetailCompanyViewController::didEditOrganization);
    view.setupWithContacts(members, {org}, 0, &book.undo);
    view.reload();
    EXPECT_TRUE(view.organizationNameTextField()->isEnabled());
    EXPECT_EQ(view.organizationNameTextField()->text(), u"見本商事"_qs);
    ASSERT_EQ(view.departmentViewControllers().size(), 4);
    EXPECT_EQ(view.departmentViewControllers()[0]->departmentLine2Field()->text(), u"一課"_qs);
    EXPECT_EQ(view.departmentViewControllers()[0]->memberTable()->rowCount(), 1);

    // setText does not emit textEdited or editingFinished, so the test calls the action itself, as
    // it does for the address field below.
    view.organizationNameTextField()->setText(u"新見本商事"_qs);
    view.setOrganizationNameAction(view.organizationNameTextField());
    for (ContactXMLItem *c : members)
        EXPECT_EQ(c->organizationName(), u"新見本商事"_qs);
    // The list node passed in at setup is renamed along with the contacts.
    EXPECT_EQ(org->name, u"新見本商事"_qs);
    EXPECT_EQ(edited.count(), 1);
    view.setOrganizationNameAction(view.organizationNameTextField());
    EXPECT_EQ(edited.count(), 1) << "the same name again changes nothing";

    // An office address line typed in a department reaches its members only.
    KTCMDepartmentViewController *sales = view.departmentViewControllers()[1];
    // Index 1 is 営業部 with an empty second line, whose one member is members[1].
    QLineEdit *line1 = sales->contactInfoFields().first();
    line1->setText(u"東京都千代田区丸の内1-1"_qs);
    sales->setContactInfoAction(line1);
    EXPECT_EQ(members[1]->valueForKey(u"officeAddressLine1"_qs).toString(), u"東京都千代田区丸の内1-1"_qs);
    // members[0] shares the first line 営業部 but has 一課 as its second, so it belongs to another
    // group and stays untouched.
    EXPECT_TRUE(members[0]->valueForKey(u"officeAddressLine1"_qs).toString().isEmpty());

    QSignalSpy type(&view, &KTCMDetailCompanyViewController::didChangeContactType);
    view.toggleContactType();
    EXPECT_EQ(type.count(), 1);
    EXPECT_EQ(view.departmentViewControllers()[0]->contactInfoFields().size(), 1);
    // Each field hides with its label: no 住所 label stands alone in phone mode,
    // and the phone's label shows.
    view.show();
    for (KTCMDepartmentViewController *d : view.departmentViewControllers())
        for (QLabel *label : d->findChildren<QLabel *>())
            if (label->buddy()) {
                // isVisibleTo(d) asks whether the widget would show if d were shown, so the result
                // does not depend on d itself being on screen.
                EXPECT_EQ(label->isVisibleTo(d), label->buddy()->isVisibleTo(d)) << label->text().toStdString();
            }
    KTCMDepartmentViewController *first = view.departmentViewControllers()[0];
    // The loop above would also pass if label and field were both hidden; this rules that out for
    // the phone field.
    ASSERT_TRUE(first->contactInfoFields().first()->isVisibleTo(first));

    // Two organizations: nothing to edit.
    KTCMListNode other;
    other.kind = KTCMListNode::Organization;
    view.setupWithContacts(members, {org, &other}, 0, &book.undo);
    view.reload();
    EXPECT_FALSE(view.organizationNameTextField()->isEnabled());
    // One department controller remains as an invalid placeholder, so the list is not empty even
    // when there is nothing to edit.
    ASSERT_EQ(view.departmentViewControllers().size(), 1);
    EXPECT_FALSE(view.departmentViewControllers()[0]->isValid());
}

} // namespace

namespace {

struct PhoneMember {
    ContactXMLItem *contact;
    vp::ManagedObject *phones;
};

// Each entry is a label and a number, stored in slots counted from 1: the first pair goes to
// phoneDevice1 and id1, the second to phoneDevice2 and id2.
PhoneMember phoneMember(ListTestBook &book, const QList<QPair<QString, QString>> &entries)
{
    ContactXMLItem *c = KTCMContactDefaults::newRecord(book.context.get(), 0);
    vp::ManagedObject *phones = c->toOne(u"officePhoneItems"_qs);
    for (int n = 0; n < entries.size(); ++n) {
        phones->setValueForKey(entries[n].first, u"phoneDevice%1"_qs.arg(n + 1));
        phones->setValueForKey(entries[n].second, u"id%1"_qs.arg(n + 1));
    }
    return {c, phones};
}

} // namespace

TEST(Organization, DepartmentPhoneTakesTheFirstPhoneKindAndAddsItWhereMissing)
{
    ListTestBook book;
    // Dial-in numbers win over organization numbers, whoever holds them.
    PhoneMember direct = phoneMember(book, {{u"携帯"_qs, u"090-1111-2222"_qs}, {u"直通"_qs, u"03-1111-0001"_qs}});
    PhoneMember main = phoneMember(book, {{u"電話"_qs, u"03-1111-0000"_qs}});
    // The empty second entry leaves a hole between two used slots, to show that a new number fills
    // the hole rather than going after the last one.
    PhoneMember gap = phoneMember(book, {{u"携帯"_qs, u"080-3333-4444"_qs}, {u""_qs, u""_qs}, {u"FAX"_qs, u"03-9"_qs}});
    const QList<ContactXMLItem *> members = {direct.contact, main.contact, gap.contact};
    KTCMDepartmentPhone phone = Org::departmentPhone(members);
    EXPECT_EQ(phone.type, u"直通"_qs);
    EXPECT_EQ(phone.display, u"03-1111-0001"_qs);
    EXPECT_FALSE(phone.isDuplicated);
    // targets holds only the slots that matched, here the second slot of direct. Members without
    // such a number are not in it, which is why setDepartmentPhone also takes the member list.
    ASSERT_EQ(phone.targets.size(), 1);
    EXPECT_EQ(Org::mobilePhoneOfMember(direct.contact), u"090-1111-2222"_qs);

    // A typed number goes into the matched slot and into the first empty
    // slot of every other member, labelled as the kind's number.
    book.recordUndo();
    ASSERT_TRUE(Org::setDepartmentPhone(u"03-2222-0000"_qs, phone, members, &book.undo));
    EXPECT_EQ(direct.phones->valueForKey(u"id2"_qs).toString(), u"03-2222-0000"_qs);
    EXPECT_EQ(main.phones->valueForKey(u"id2"_qs).toString(), u"03-2222-0000"_qs);
    EXPECT_EQ(main.phones->valueForKey(u"phoneDevice2"_qs).toString(), u"直通"_qs);
    // The 電話 number in slot 1 is of another kind, so it stays and the new one is added beside it.
    EXPECT_EQ(main.phones->valueForKey(u"id1"_qs).toString(), u"03-1111-0000"_qs);
    EXPECT_EQ(gap.phones->valueForKey(u"id2"_qs).toString(), u"03-2222-0000"_qs);
    EXPECT_EQ(gap.phones->valueForKey(u"id3"_qs).toString(), u"03-9"_qs);
    // phone was computed before the edit and still displays 03-1111-0001. The typed text is
    // compared with that display, so this counts as no change although the members now hold
    // 03-2222-0000.
    EXPECT_FALSE(Org::setDepartmentPhone(u"03-1111-0001"_qs, phone, members, &book.undo))
        << "the number shown changes nothing";

    // Differing numbers of the kind: an empty field over "複数の値".
    main.phones->setValueForKey(u"03-5555-0000"_qs, u"id2"_qs);
    // Computed again because the earlier result does not follow edits. The 直通 numbers are now
    // 03-2222-0000 for direct and gap but 03-5555-0000 for main.
    phone = Org::departmentPhone(members);
    EXPECT_TRUE(phone.isDuplicated);
    EXPECT_TRUE(phone.display.isEmpty());
    EXPECT_EQ(phone.placeholder, u"複数の値"_qs);
    // No kind at all: the organization number, added as "電話".
    PhoneMember alone = phoneMember(book, {{u"携帯"_qs, u"090"_qs}});
    phone = Org::departmentPhone({alone.contact});
    // A mobile number does not count as a department phone, so the fallback applies. The kind
    // shown, 代表, differs from the label a new entry would get, 電話.
    EXPECT_EQ(phone.type, u"代表"_qs);
    EXPECT_EQ(phone.newLabel, u"電話"_qs);
}
