// The list's sections chosen in the 表示 menu's セクション submenu come from
// the list filters: organizations merged across their written forms with
// the blank section last, and creation dates by month and year under a
// fixed clock, with contacts without a date under "未設定".
#include "ListWindow.h"

#include "KTCMMainWindowListModes.h"

#include "Classes/SearchCore/KTCMContactSearchKeys.h"
#include "Platform/Foundation/Clock.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimeZone>

namespace {

// Reads top rows only and skips those that are not sections. The number after the name counts a
// section's direct child rows, so two contacts under 10月 give "10月 2".
QStringList sectionNames(const ListWindow &w)
{
    QStringList out;
    KTCMContactListModel *model = w.list->model();
    for (int r = 0; r < model->rowCount(); ++r)
        if (const KTCMListNode *n = model->nodeForIndex(model->index(r, 0)); n && n->kind == KTCMListNode::Section)
            out << n->name + QStringLiteral(" ") + QString::number(n->children.size());
    return out;
}

// Chooses an item by its exact text. A failed ASSERT here returns from this helper only, so the
// calling test goes on to its own checks with the failure recorded.
void chooseSection(const ListWindow &w, const QString &title)
{
    QMenu *sections = w.controller->window()->menuBar()->findChild<QMenu *>(QStringLiteral("KTCMSectionMenu"));
    ASSERT_TRUE(sections);
    // Sent by hand because the menu is never popped up. It comes before the actions are read, so
    // that whatever its handlers set up is in place.
    emit sections->aboutToShow();
    for (QAction *a : sections->actions())
        if (a->text() == title) {
            ASSERT_TRUE(a->isEnabled()) << title.toStdString();
            a->trigger();
            // Leaves at the first match, so the failure below is reached only when no title
            // matched.
            return;
        }
    ADD_FAILURE() << "no section item " << title.toStdString();
}

} // namespace

TEST(FilterSections, OrganizationAndDateSectionsFromTheViewMenu)
{
    const QTimeZone tokyo(QByteArrayLiteral("Asia/Tokyo"));
    const QDateTime now(QDate(2026, 12, 28), QTime(12, 0), tokyo);
    // Declared before the window, so it is destroyed after it and the window never outlives the
    // fixed time.
    vp::Clock::Override fixed(now);
    ListWindow w(6);
    ASSERT_TRUE(w.list);
    w.controller->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.controller->window()));
    const QList<ContactXMLItem *> contacts = w.book()->contacts();
    ASSERT_EQ(contacts.size(), 6);
    w.book()->undoManager()->disableUndoRegistration();
    // Three pairs: 0 and 1 differ in the company form and a leading space, 2 and 4 in a trailing
    // space, 3 and 5 are blank.
    const char *orgs[] = {"株式会社アオバ", " ㈱アオバ", "みどり", "", "みどり ", ""};
    const QDateTime dates[] = {QDateTime(QDate(2026, 12, 28), QTime(9, 0), tokyo),
                               QDateTime(QDate(2026, 10, 31), QTime(23, 30), tokyo),
                               QDateTime(QDate(2026, 10, 2), QTime(8, 0), tokyo),
                               QDateTime(QDate(2019, 5, 5), QTime(8, 0), tokyo),
                               QDateTime(QDate(2027, 1, 3), QTime(8, 0), tokyo),
                               QDateTime()};
    for (int i = 0; i < 6; ++i) {
        contacts[i]->setValueForKey(QString::fromUtf8(orgs[i]), QStringLiteral("organizationName"));
        contacts[i]->setValueForKey(QString(), QStringLiteral("organizationNamePronunciation"));
        contacts[i]->setDateOfCreation(dates[i]);
        // Runs after the setters, so that it works from the new values.
        KTCMContactSearchKeys::updateFilterFieldValue(contacts[i]);
    }
    // Processed while undo registration is still off, so that these fixture edits stay out of the
    // undo stack.
    w.moc()->processPendingChanges();
    w.book()->undoManager()->enableUndoRegistration();

    chooseSection(w, QStringLiteral("作成日"));
    EXPECT_EQ(w.controller->listModes().sectionMode(), 4);
    // With the clock at 28 December 2026, that morning gives 今日, the two October dates share one
    // section, and 2019 gets a section by year. 3 January 2027 lies ahead of the clock and falls
    // under 日付なし, apart from the null date under 未設定.
    EXPECT_EQ(sectionNames(w), (QStringList{QStringLiteral("今日 1"), QStringLiteral("10月 2"), QStringLiteral("2019年 1"),
                                            QStringLiteral("日付なし 1"), QStringLiteral("未設定 1")}));

    chooseSection(w, QStringLiteral("会社名"));
    EXPECT_EQ(w.controller->listModes().sectionMode(), 1);
    const QStringList byOrganization = sectionNames(w);
    // Must stop here on another size, since the checks below index into the list.
    ASSERT_EQ(byOrganization.size(), 3) << byOrganization.join(QLatin1Char(',')).toStdString();
    // Only the counts are checked for the two named sections, so neither their order nor the
    // written form used as title is fixed here.
    EXPECT_TRUE(byOrganization.first().endsWith(QStringLiteral(" 2")));
    EXPECT_TRUE(byOrganization.at(1).endsWith(QStringLiteral(" 2")));
    EXPECT_EQ(byOrganization.last(), QStringLiteral("未設定 2"));
}

TEST(FilterSections, PrefectureAndDistrictSectionsFromTheViewMenu)
{
    ListWindow w(7);
    ASSERT_TRUE(w.list);
    w.controller->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.controller->window()));
    const QList<ContactXMLItem *> contacts = w.book()->contacts();
    ASSERT_EQ(contacts.size(), 7);
    w.book()->undoManager()->disableUndoRegistration();
    // 東京都 against 京都府, a place outside the list (half-width) and no
    // address at all; each contact falls in the sidebar filter's item.
    const char *addresses[] = {"東京都千代田区", "京都府京都市", "北海道札幌市", "神奈川県横浜市", "ﾊﾟﾘ", "", "沖縄県那覇市"};
    // Both the contact count and this bound must match the seven addresses.
    for (int i = 0; i < 7; ++i) {
        contacts[i]->setValueForKey(QString::fromUtf8(addresses[i]), QStringLiteral("addressLine1"));
        KTCMContactSearchKeys::updateFilterFieldValue(contacts[i]);
    }
    w.moc()->processPendingChanges();
    w.book()->undoManager()->enableUndoRegistration();

    chooseSection(w, QStringLiteral("都道府県"));
    EXPECT_EQ(w.controller->listModes().sectionMode(), 2);
    // The order differs from the input: 北海道 is given third and comes first. 東京都 contains the
    // characters 京都, so a plain substring search could count it under 京都府; one contact in each
    // shows they are kept apart.
    EXPECT_EQ(sectionNames(w), (QStringList{QStringLiteral("北海道 1"), QStringLiteral("東京都 1"), QStringLiteral("神奈川県 1"),
                                            QStringLiteral("京都府 1"), QStringLiteral("沖縄県 1"),
                                            QStringLiteral("その他 1"), QStringLiteral("未設定 1")}));

    chooseSection(w, QStringLiteral("市区町村"));
    EXPECT_EQ(w.controller->listModes().sectionMode(), 3);
    // The same seven contacts in six sections: 東京都 and 神奈川県 join as 関東 2, while その他 and 未設定 stay
    // separate and last.
    EXPECT_EQ(sectionNames(w), (QStringList{QStringLiteral("北海道 1"), QStringLiteral("関東 2"), QStringLiteral("近畿 1"),
                                            QStringLiteral("九州・沖縄 1"), QStringLiteral("その他 1"),
                                            QStringLiteral("未設定 1")}));
}
