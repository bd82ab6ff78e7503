// The departments of an organization and edits that reach every member.
#include "ListTestBook.h"

#include "KTCMOrganizationContent.h"

#include <gtest/gtest.h>

namespace {

using Org = KTCMOrganizationContent;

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
    const QList<KTCMDepartment> d = Org::departments({ten, twoA, twoB, none, plan});
    ASSERT_EQ(d.size(), 5);
    EXPECT_EQ(d[0].departmentLine1 + u"/"_qs + d[0].departmentLine2, u"第2営業部/第一課"_qs);
    EXPECT_EQ(d[1].departmentLine1 + u"/"_qs + d[1].departmentLine2, u"第2営業部/"_qs);
    EXPECT_EQ(d[2].departmentLine1, u"第10営業部"_qs);
    EXPECT_EQ(d[3].departmentLine1 + u"/"_qs + d[3].departmentLine2, u"/企画室"_qs);
    EXPECT_EQ(d[4].contacts, QList<ContactXMLItem *> {none});
    EXPECT_EQ(Org::departments({ten, twoA, twoB}, true).size(), 1);
}

TEST(Organization, EditsReachEveryMemberInOneUndoStep)
{
    ListTestBook book(60, 3);
    book.recordUndo();
    const QString org = u"見本商事"_qs;
    QList<ContactXMLItem *> members;
    for (ContactXMLItem *c : book.contacts()) {
        if (members.size() < 5 && !c->organizationName().isEmpty()) {
            c->setValueForKey(org, u"organizationName"_qs);
            members << c;
        }
    }
    ASSERT_GE(members.size(), 2);
    ASSERT_TRUE(Org::setValueForKeyOfContacts(u"新社名"_qs, u"organizationName"_qs, members, &book.undo));
    for (ContactXMLItem *c : members)
        EXPECT_EQ(c->organizationName(), u"新社名"_qs);
    EXPECT_FALSE(Org::setValueForKeyOfContacts(u"新社名"_qs, u"organizationName"_qs, members, &book.undo));
    EXPECT_EQ(Org::organizationValue(members, u"organizationName"_qs), u"新社名"_qs);
    ASSERT_TRUE(Org::setValueForKeyOfContacts(u"本社"_qs, u"officeAddressLine2"_qs, members, &book.undo));
    EXPECT_EQ(Org::stringFromDepartmentContacts(members, u"officeAddressLine2"_qs), u"本社"_qs);
    book.undo.undo();
    book.undo.undo();
    for (ContactXMLItem *c : members)
        EXPECT_EQ(c->organizationName(), org);
    members.first()->setValueForKey(u"別館"_qs, u"officeAddressLine3"_qs);
    members.last()->setValueForKey(u"本館"_qs, u"officeAddressLine3"_qs);
    EXPECT_EQ(Org::stringFromDepartmentContacts(members, u"officeAddressLine3"_qs), u"複数の値"_qs);
    EXPECT_TRUE(Org::stringFromDepartmentContacts(members, u"nickNameNever"_qs).isNull());
}

} // namespace

#include "KTCMDepartmentViewController.h"
#include "KTCMDetailCompanyViewController.h"
#include "KTCMSectioningUtil.h"
#include "TestHost.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>

namespace {

TEST(OrganizationView, ShowsDepartmentsAndWritesEditsIntoEveryMember)
{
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

    view.organizationNameTextField()->setText(u"新見本商事"_qs);
    view.setOrganizationNameAction(view.organizationNameTextField());
    for (ContactXMLItem *c : members)
        EXPECT_EQ(c->organizationName(), u"新見本商事"_qs);
    EXPECT_EQ(org->name, u"新見本商事"_qs);
    EXPECT_EQ(edited.count(), 1);
    view.setOrganizationNameAction(view.organizationNameTextField());
    EXPECT_EQ(edited.count(), 1) << "the same name again changes nothing";

    // An office address line typed in a department reaches its members only.
    KTCMDepartmentViewController *sales = view.departmentViewControllers()[1];
    QLineEdit *line1 = sales->contactInfoFields().first();
    line1->setText(u"東京都千代田区丸の内1-1"_qs);
    sales->setContactInfoAction(line1);
    EXPECT_EQ(members[1]->valueForKey(u"officeAddressLine1"_qs).toString(), u"東京都千代田区丸の内1-1"_qs);
    EXPECT_TRUE(members[0]->valueForKey(u"officeAddressLine1"_qs).toString().isEmpty());

    QSignalSpy type(&view, &KTCMDetailCompanyViewController::didChangeContactType);
    view.toggleContactType();
    EXPECT_EQ(type.count(), 1);
    EXPECT_EQ(view.departmentViewControllers()[0]->contactInfoFields().size(), 1);

    // Two organizations: nothing to edit.
    KTCMListNode other;
    other.kind = KTCMListNode::Organization;
    view.setupWithContacts(members, {org, &other}, 0, &book.undo);
    view.reload();
    EXPECT_FALSE(view.organizationNameTextField()->isEnabled());
    ASSERT_EQ(view.departmentViewControllers().size(), 1);
    EXPECT_FALSE(view.departmentViewControllers()[0]->isValid());
}

} // namespace
