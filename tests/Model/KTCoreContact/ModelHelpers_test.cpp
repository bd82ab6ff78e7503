// Selection lists, print-status bulk operations, the filtering store and
// the sort descriptor cache.
#include "ContactXMLItem.h"
#include "KTCMContactXMLItemList.h"
#include "KTCMManagedObjectContextUtil.h"
#include "KTCMModelSupport.h"
#include "KTCMSortDescriptorFactory.h"
#include "KTFilteringStore.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Checks helpers that answer questions about a set of contacts, along with the bounded store, the
// sort descriptor cache, section defaults and the date conversion. The fixture gives its tests an
// empty context on the latest model and a clock fixed at 9:00 UTC on 1 January 2025, so update
// stamps can be compared exactly. The clock is static state shared beyond one test, so TearDown
// resets it. The context belongs to the fixture and therefore outlives the locals of a test body.
class ModelHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctx = std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
        vp::Clock::setFixed(QDateTime(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC));
    }
    void TearDown() override { vp::Clock::reset(); }
    ContactXMLItem *contact(const QVariant &sender, qint64 printStatus = 1)
    {
        auto *c = ContactXMLItem::insertInManagedObjectContext(ctx.get());
        c->setSenderNumber(sender);
        c->setPrintStatusValue(qint16(printStatus));
        return c;
    }
    std::unique_ptr<vp::ManagedObjectContext> ctx;
};

TEST_F(ModelHelpers, RepresentativeSenders)
{
    struct Case {
        QVariantList senders;
        qint64 representative, forDesign;
        bool containsBlank, allBlank, multiple;
    };
    // Senders 0 and 1 differ, so the single answer is -999 while the design answer is still a real
    // sender, 0. A -1 and a null both count as blank, and together they make one blank sender, not
    // several. An empty selection is all blank yet contains no blank one.
    const Case cases[] = {
        {{}, -1, -1, false, true, false},
        {{0, 0, 0}, 0, 0, false, false, false},
        {{0, 1}, -999, 0, false, false, true},
        {{1, -1}, -999, 1, true, false, true},
        {{-1, QVariant()}, -1, -1, true, true, false},
    };
    for (const Case &k : cases) {
        QList<ContactXMLItem *> selection;
        for (const QVariant &s : k.senders)
            selection << contact(s);
        KTCMLazyContactXMLItemList list(selection);
        EXPECT_EQ(list.hasSelectedItem(), !selection.isEmpty());
        EXPECT_EQ(list.representativeSender(), k.representative) << k.senders.size();
        EXPECT_EQ(list.representativeSenderForDesignObject(), k.forDesign);
        EXPECT_EQ(list.isSelectedItemsContainsBlankSender(), k.containsBlank);
        EXPECT_EQ(list.isSelectedItemsSenderAllBlank(), k.allBlank);
        EXPECT_EQ(list.isSelectedItemsContainsMultipleSender(), k.multiple);
    }
    QList<ContactXMLItem *> live;
    // The lambda captures live by reference, so live is declared first and outlives the list that
    // asks it.
    KTCMContactXMLItemList controller([&] { return live; });
    EXPECT_FALSE(controller.hasSelectedItem());
    live << contact(3);
    EXPECT_EQ(controller.representativeSender(), 3) << "the selection is read at each question";
}

TEST_F(ModelHelpers, ClearingPrintedMarksIsOneUndoStep)
{
    EXPECT_FALSE(KTCMManagedObjectContextUtil::isPrintStatusOnMocPrintStatus(ctx.get(), 3));
    ContactXMLItem *toPrint = contact(-1, 1), *notToPrint = contact(-1, 2), *printed = contact(-1, 3);
    const QDateTime stamped = toPrint->lastUpdate();
    EXPECT_TRUE(KTCMManagedObjectContextUtil::isPrintStatusOnMocPrintStatus(ctx.get(), 3));
    vp::UndoManager undo;
    ctx->setUndoManager(&undo);
    // One minute (60000 ms) tells the stamps apart: the contact changed from 3 to 1 gets 9:01,
    // while toPrint, already at 1, keeps 9:00.
    vp::Clock::advance(60000);
    undo.beginUndoGrouping();
    KTCMManagedObjectContextUtil::changePrintStatusOnMoc(ctx.get(), 3, 1);
    undo.endUndoGrouping();
    EXPECT_FALSE(KTCMManagedObjectContextUtil::isPrintStatusOnMocPrintStatus(ctx.get(), 3));
    EXPECT_EQ(printed->printStatusValue(), 1);
    EXPECT_EQ(printed->lastUpdate(), vp::Clock::now());
    EXPECT_EQ(toPrint->lastUpdate(), stamped);
    EXPECT_EQ(notToPrint->printStatusValue(), 2);
    undo.undo();
    EXPECT_EQ(printed->printStatusValue(), 3);
    // undo is a local and ctx lives longer, so the context has to let go of the manager before the
    // body ends.
    ctx->setUndoManager(nullptr);
}

TEST_F(ModelHelpers, FilteringStoreKeepsTheGreatest)
{
    // Values are (width, offer order); only the width is compared.
    auto byWidth = [](const QVariant &a, const QVariant &b) {
        const int x = a.toList().value(0).toInt(), y = b.toList().value(0).toInt();
        return x < y ? -1 : (x > y ? 1 : 0);
    };
    auto offer = [&](qint64 n, const QList<int> &widths) {
        KTFilteringStore store(n, byWidth);
        for (int i = 0; i < widths.size(); ++i)
            store.store(QVariantList{widths.at(i), i});
        // A null value must leave no trace. If it were kept, the offer without widths would not
        // come back empty, and at(0) below would run past the end of its empty list.
        store.store(QVariant());
        QList<QPair<int, int>> kept;
        for (const QVariant &v : store.filteredValue())
            kept << qMakePair(v.toList().at(0).toInt(), v.toList().at(1).toInt());
        return kept;
    };
    // Three of five offers stay, widest first, and equal widths keep their offer order, so offer 1
    // precedes offer 3. With room for one, the second 8 does not displace the first.
    EXPECT_EQ(offer(3, {5, 9, 2, 9, 7}), (QList<QPair<int, int>>{{9, 1}, {9, 3}, {7, 4}}));
    EXPECT_EQ(offer(1, {4, 8, 8, 3}), (QList<QPair<int, int>>{{8, 1}}));
    EXPECT_EQ(offer(3, {2, 6}), (QList<QPair<int, int>>{{6, 1}, {2, 0}}));
    EXPECT_TRUE(offer(3, {}).isEmpty());
}

TEST_F(ModelHelpers, SortDescriptorCacheByKeyIdentity)
{
    KTCMSortDescriptorFactory f;
    const QString key = QStringLiteral("lastNamePronunciation");
    const vp::SortDescriptor *a = f.retainedDescriptorWithKeyAscending(key, true);
    EXPECT_EQ(f.retainedDescriptorWithKeyAscending(key, true), a);
    EXPECT_NE(f.retainedDescriptorWithKeyAscending(key, false), a);
    // Naming the selector yields a separate descriptor, even though the plain one reports the same
    // localizedCompare: further down.
    EXPECT_NE(f.retainedDescriptorWithKeyAscendingSelector(key, true, QStringLiteral("localizedCompare:")), a);
    const QString other = QString::fromUtf8(key.toUtf8()); // equal text, another object
    EXPECT_NE(f.retainedDescriptorWithKeyAscending(other, true), a);
    EXPECT_EQ(a->key(), key);
    EXPECT_EQ(a->selectorName(), QStringLiteral("localizedCompare:"));
}

TEST_F(ModelHelpers, NewSectionSettingIsUngrouped)
{
    // Nothing is set after the insertion, so the values read here are the defaults of a new
    // object.
    vp::ManagedObject *s = ctx->insertNewObject(QStringLiteral("SectionSettingGift"));
    EXPECT_EQ(s->valueForKey(QStringLiteral("grouping")).toInt(), 0);
    EXPECT_FALSE(s->valueForKey(QStringLiteral("groupByOfficeName")).toBool());
}

} // namespace

TEST(KTCMModelSupport, Int64DatesOutOfRangeAreNoDateInsteadOfOverflowing)
{
    const QDateTime d(QDate(2024, 2, 29), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(KTCMModel::dateFromInt64(KTCMModel::int64FromDate(d)), d);
    // The last value is 9223372036854776. Times 1000 it would be 9223372036854776000, past the
    // qint64 maximum of 9223372036854775807, so a number that fits can still overflow on the way
    // to milliseconds.
    for (qint64 s : {std::numeric_limits<qint64>::max() - 1, std::numeric_limits<qint64>::min() + 1,
                     std::numeric_limits<qint64>::max() / 1000 + 1})
        EXPECT_FALSE(KTCMModel::dateFromInt64(s).isValid()) << s;
}
