/*
 * Checks how print marks and greeting history are written back to the contacts after printing, and
 * the dialog logic that offers the choices. The fixture builds a book of six contacts, and the
 * setter runs over some of them with a KTDEPrintMarkChoice while a real progress panel records
 * each step and can cancel at a given value. Results are read from the contacts, from a text
 * description of the whole book and from the undo manager, so that undo and cancel can be compared
 * with the state before the run.
 */
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Window/KTDEPrintStatusAndHistoryPanelController.h"
#include "Classes/DesignEditor/Window/KTDEProgressPanelController.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UndoManager.h"
#include "KTCMFetch.h"
#include "Platform/Foundation/Bundle.h"

#include <QComboBox>
#include <QTimeZone>

using namespace printtest;

namespace {

// The real panel, cancelled by "the user" once the bar reaches a value.
class CancellingPanel : public KTDEProgressPanelController {
public:
    // A negative value means the panel is not cancelled; 0 is a real threshold, reached by the
    // first step reported.
    double cancelAt = -1;
    QList<double> steps;
    bool ran = false;
    int runModal(const QString &caption, double minValue, double maxValue) override
    {
        ran = true;
        return KTDEProgressPanelController::runModal(caption, minValue, maxValue);
    }
    void setProgress(double value) override
    {
        KTDEProgressPanelController::setProgress(value);
        // Recorded before the cancel click, so the value that triggers it is in the list too.
        steps.append(value);
        if (cancelAt >= 0 && value >= cancelAt)
            ClickCancelButton();
    }
};

// Finds the contact's history entry by year and category name. Entries without a category are
// skipped, and nullptr means that the contact has no such entry.
vp::ManagedObject *greetingItem(ContactXMLItem *c, int year, const QString &category)
{
    for (vp::ManagedObject *g : c->toMany(QStringLiteral("historyGreetingItems"))) {
        vp::ManagedObject *cat = g->toOne(QStringLiteral("historyGreetingCategory"));
        if (g->valueForKey(QStringLiteral("year")).toInt() == year && cat &&
            cat->valueForKey(QStringLiteral("name")).toString() == category)
            return g;
    }
    return nullptr;
}

class WriteBackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        book = makeBook(6);
        source = std::make_unique<KTDEBookContactListSource>(book, QStringLiteral("住所録"));
        contacts = source->arrangedContacts();
        undo = source->undoManager();
        // A known starting status of 1, so that the 3 written for printed contacts stands out from
        // those left alone.
        for (ContactXMLItem *c : contacts)
            c->setValueForKey(1, QStringLiteral("printStatus"));
        // Drops the undo steps of the setup; otherwise canUndo would be true before a test has
        // done anything.
        undo->removeAllActions();
        choice.isSetPrintStatusPrinted = true;
        choice.isSetHistory = true;
        choice.selectedYear = 2024;
        choice.selectedCategoryName = QStringLiteral("年賀状");
        choice.selectedHistoryValue = 2;
    }
    QList<int> statuses() const
    {
        QList<int> out;
        for (ContactXMLItem *c : contacts)
            out.append(c->printStatus().toInt());
        return out;
    }
    QString describe() const { return AddressBookFixture::describe(*book); }

    // Members are destroyed in reverse order, so the source goes before the fixture's hold on the
    // book. The contacts and undo pointers are borrowed and must not be used after that.
    std::shared_ptr<vp::ManagedObjectContext> book;
    std::unique_ptr<KTDEBookContactListSource> source;
    QList<ContactXMLItem *> contacts;
    vp::UndoManager *undo = nullptr;
    KTDEPrintMarkChoice choice;
    CancellingPanel panel;
};

} // namespace

TEST_F(WriteBackTest, MarksEachDrawnContactAndUndoTakesItAllBack)
{
    const QString before = describe();
    const QList<ContactXMLItem *> drawn = contacts.mid(0, 3);
    int withItem = 0;
    for (ContactXMLItem *c : drawn)
        if (vp::ManagedObject *g = greetingItem(c, 2024, choice.selectedCategoryName)) {
            // Set to 0 first, so that the 1 found after the run must come from the run itself.
            g->setValueForKey(0, QStringLiteral("sent"));
            ++withItem;
        }
    // The preparation must not be undoable: the single undo below has to lead back to exactly this
    // cleared state.
    undo->removeAllActions();
    const QString cleared = describe();
    auto setter = KTDEPrintStatusAndHistorySetter::setter();
    EXPECT_EQ(setter->runModalWindow(panel, choice, undo, drawn), 1);
    // The bar starts at 0, moves once per contact and is set to the maximum again at the end:
    // three contacts give 0, 1, 2, 3, 3.
    EXPECT_EQ(panel.steps, (QList<double>{0, 1, 2, 3, 3}));
    EXPECT_EQ(statuses().mid(0, 3), (QList<int>{3, 3, 3}));
    EXPECT_EQ(statuses().mid(3), (QList<int>{1, 1, 1}));
    int marked = 0;
    for (ContactXMLItem *c : drawn)
        if (vp::ManagedObject *g = greetingItem(c, 2024, choice.selectedCategoryName)) {
            // The choice is not stored as it stands: selectedHistoryValue 2 becomes sent 1, and 1
            // becomes sent 0 in the duplicates test.
            EXPECT_EQ(g->valueForKey(QStringLiteral("sent")).toInt(), 1);
            ++marked;
        }
    // A contact without its entry gets one, as every contact of an open book
    // can have one; undo takes the made entries back with the marks.
    EXPECT_EQ(marked, drawn.size()) << withItem << " of them had the entry before";
    ASSERT_TRUE(undo->canUndo());
    // One undo must take back statuses, sent marks and new entries together, leaving nothing more
    // to undo.
    undo->undo();
    EXPECT_EQ(describe(), cleared);
    EXPECT_FALSE(undo->canUndo());
    (void)before;
}

TEST_F(WriteBackTest, CancelUndoesOnlyThisRun)
{
    contacts[5]->setValueForKey(QStringLiteral("利用者の変更"), QStringLiteral("memoLine1"));
    // Closes the user's edit as a step of its own, so that taking back the cancelled run can stop
    // short of it.
    undo->processEndOfEvent();
    const QString before = describe();
    panel.cancelAt = 2;
    auto setter = KTDEPrintStatusAndHistorySetter::setter();
    // The result is 0 for a cancelled run and 1 for a finished one.
    EXPECT_EQ(setter->runModalWindow(panel, choice, undo, contacts.mid(0, 5)), 0);
    EXPECT_EQ(describe(), before);
    EXPECT_EQ(contacts[5]->valueForKey(QStringLiteral("memoLine1")).toString(), QStringLiteral("利用者の変更"));

    // Cancelled before the first contact: the user's edit is still there.
    CancellingPanel early;
    early.cancelAt = 0;
    EXPECT_EQ(KTDEPrintStatusAndHistorySetter::setter()->runModalWindow(early, choice, undo, contacts), 0);
    EXPECT_EQ(contacts[5]->valueForKey(QStringLiteral("memoLine1")).toString(), QStringLiteral("利用者の変更"));
    // A run cancelled at 0 has nothing of its own to take back, so the user's step must remain on
    // the undo stack.
    EXPECT_TRUE(undo->canUndo());
}

TEST_F(WriteBackTest, NothingAskedReturnsAtOnce)
{
    KTDEPrintMarkChoice none;
    // Neither mark is asked for here, and below there are no contacts. Both count as finished (1),
    // and the panel is not run.
    EXPECT_EQ(KTDEPrintStatusAndHistorySetter::setter()->runModalWindow(panel, none, undo, contacts), 1);
    EXPECT_EQ(KTDEPrintStatusAndHistorySetter::setter()->runModalWindow(panel, choice, undo, {}), 1);
    EXPECT_FALSE(panel.ran);
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(WriteBackTest, DuplicatesCountTwiceAndTheEmptyStateClearsAMark)
{
    ContactXMLItem *c = contacts[0];
    vp::ManagedObject *g = greetingItem(c, 2024, choice.selectedCategoryName);
    if (!g) {
        // Builds the missing entry with the year, category and contact that greetingItem matches
        // on, so there is a mark to clear.
        g = KTCMFetch::objectWithManagedObjectContext(book.get(), QStringLiteral("HistoryGreetingItem"));
        ASSERT_TRUE(g);
        g->setValueForKey(2024, QStringLiteral("year"));
        for (auto *cat : book->fetch(QStringLiteral("HistoryGreetingCategory")))
            if (cat->valueForKey(QStringLiteral("name")).toString() == choice.selectedCategoryName)
                g->setToOne(QStringLiteral("historyGreetingCategory"), cat);
        g->setToOne(QStringLiteral("contactXMLItem"), c);
    }
    g->setValueForKey(1, QStringLiteral("sent"));
    choice.selectedHistoryValue = 1;
    // The same contact twice makes two steps, hence 0, 1, 2, 2; the second pass must leave sent at
    // 0 as well.
    EXPECT_EQ(KTDEPrintStatusAndHistorySetter::setter()->runModalWindow(panel, choice, undo, {c, c}), 1);
    EXPECT_EQ(panel.steps, (QList<double>{0, 1, 2, 2}));
    EXPECT_EQ(g->valueForKey(QStringLiteral("sent")).toInt(), 0);
}

TEST_F(WriteBackTest, ThePacingRunsOverTheInjectedClock)
{
    vp::PrintPauses::Override pauses{vp::PrintPauses()};
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1700000000000LL, QTimeZone::utc());
    vp::Clock::Override clock(start);
    EXPECT_EQ(KTDEPrintStatusAndHistorySetter::setter()->runModalWindow(panel, choice, undo, contacts.mid(0, 3)), 1);
    // In milliseconds: 500 at each end and 100 between contacts, twice for three contacts, 1200 in
    // all on the overridden clock.
    EXPECT_EQ(start.msecsTo(vp::Clock::now()), 500 + 2 * 100 + 500);
}

TEST(PrintStatusDialog, YearsStatesAndCategories)
{
    using D = KTDEPrintStatusAndHistoryPanelController;
    EXPECT_EQ(D::yearsToShow(2025, 6), (QList<int>{2025, 2024, 2023, 2022, 2021, 2020}));
    // The list stops at 1990, so six years asked from 1991 give two, and 1989 gives none.
    EXPECT_EQ(D::yearsToShow(1991, 6), (QList<int>{1991, 1990}));
    EXPECT_TRUE(D::yearsToShow(1989, 6).isEmpty());
    // Index 1 is the year before the newest in the list above, index 0 the newest.
    EXPECT_EQ(D::initialYearIndex(3), 1);
    EXPECT_EQ(D::initialYearIndex(11), 0);
    EXPECT_FALSE(D::canEnabledHistoryKind(1, true, 1));
    EXPECT_FALSE(D::canEnabledHistoryKind(1, true, 10));
    EXPECT_TRUE(D::canEnabledHistoryKind(1, true, 2));
    EXPECT_TRUE(D::canEnabledHistoryKind(0, true, 12));
    EXPECT_FALSE(D::canEnabledHistoryKind(0, false, 5));

    // Widgets need the application object; the static checks above do not.
    application();
    D dialog;
    dialog.setupControls(nullptr);
    auto *states = dialog.historyDropDownButton();
    dialog.historyGreetingCategoryPopUpButton()->addItems(
        {vp::localizedString(QStringLiteral("HistoryGreetingCategoryNewYearCard")),
         vp::localizedString(QStringLiteral("HistoryGreetingCategorySummerGreetingCard"))});
    dialog.historyGreetingCategoryPopUpButton()->setCurrentIndex(0);
    dialog.ClickHistoryKindButton();
    EXPECT_EQ(states->count(), 3);
    EXPECT_EQ(dialog.selectedHistoryValue(), 2);
    states->setCurrentIndex(2);
    // The value is not the row number: row 2 yields 1, the value that clears a mark in the
    // write-back.
    EXPECT_EQ(dialog.selectedHistoryValue(), 1);
    dialog.historyGreetingCategoryPopUpButton()->setCurrentIndex(1);
    dialog.ClickHistoryKindButton();
    EXPECT_EQ(states->count(), 2); // no mourning for summer greetings
}
