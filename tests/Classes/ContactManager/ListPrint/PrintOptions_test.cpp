// Print options and the print setting: stored forms through the user
// defaults and the address book, values clamped on load, the layout and
// display notifications, margins in millimetres and turned with the paper,
// and colours decoded only as colours.
#include "ListPrintTestSupport.h"

#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/ContactManager/ListPrint/KTCMPrintOption.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

// Counts the two preview notifications while it lives.
struct NotificationCount {
    // The callbacks capture this, so an instance has to stay where it was built and not be copied
    // or moved. No sender is named, so that posts from an option and from its nested line and
    // header options count alike.
    NotificationCount()
    {
        auto &c = vp::NotificationCenter::defaultCenter();
        update = c.observe(QStringLiteral("KTCMPrintPreviewShouldUpdate"), nullptr,
                           [this](const vp::Notification &) { ++updates; });
        display = c.observe(QStringLiteral("KTCMPrintPreviewShouldDisplay"), nullptr,
                            [this](const vp::Notification &) { ++displays; });
    }
    int updates = 0, displays = 0;
    // Declared after the counters and so destroyed before them.
    vp::ScopedObserver update, display;
};

} // namespace

TEST(ListPrintOptions, DefaultsAsTheyPrint)
{
    listPrintApp();
    const KTCMPrintOption o;
    // The types used here are -1 for nothing, 0 for the file name, 1 for the group name and 2 for
    // the page number.
    EXPECT_EQ(o.header.left.type(), 0);
    EXPECT_EQ(o.header.middle.type(), -1);
    EXPECT_EQ(o.header.right.type(), 1);
    EXPECT_EQ(o.footer.middle.type(), 2);
    EXPECT_EQ(o.columnHeaderRuledLineOption.lineType(), 2);
    EXPECT_TRUE(o.isPrintColumnHeaderFirstLine());
    EXPECT_EQ(o.fontSize(), 10.0);
    EXPECT_EQ(o.listLayout().rowBackgroundType, 0);
    KTCMPrintOption big;
    big.setFontSize(40);
    // The section font is twice the text size with a limit of 72 points: 40 would give 80 and is
    // cut to 72, while 30 gives 60.
    EXPECT_EQ(big.textStyle().sectionFontSize(), 72.0);
    big.setFontSize(30);
    EXPECT_EQ(big.textStyle().sectionFontSize(), 60.0);
    KTCMPrintOption three;
    three.setNumOfPrintLines(3);
    // Three lines of 15 points each at the default font size. The header band holds a single line
    // of text whatever this number is, so it stays at 16.
    EXPECT_EQ(three.lineHeight(), 45.0);
    EXPECT_EQ(three.headerHeight(), 16.0);
    // A double line takes 3 points where a single one takes 1, so the header grows from 15 + 1 to
    // 15 + 3.
    three.outerFrameRuledLineOption.setLineTypeValue(2);
    EXPECT_EQ(three.headerHeight(), 18.0);
    // The middle is empty by default, so clearing left and right leaves nothing to print, and the
    // band disappears instead of shrinking.
    three.header.left.setTypeValue(-1);
    three.header.right.setTypeValue(-1);
    EXPECT_EQ(three.headerHeight(), 0.0);
}

TEST(ListPrintOptions, RoundTripThroughTheUserDefaults)
{
    ListPrintBook b;
    // The values differ from the known defaults, such as 12 against 10 points and red against
    // black, so that a load which read nothing would be noticed.
    KTCMPrintOption o;
    o.setNumOfPrintLinesValue(2);
    o.setFontSizeValue(12);
    o.setFontColor(vp::Color::fromRGB(1, 0, 0));
    o.setRowBackgroundColor(vp::Color::fromRGB(0, 0, 1));
    o.setPrintColumnTypeValue(1);
    o.setPrintStyleTypeValue(3);
    o.setPrintColumnHeaderTypeValue(1);
    o.verticalRuledLineOption.setLineTypeValue(1);
    o.verticalRuledLineOption.setLineColor(vp::Color::fromRGB(0, 1, 0));
    o.footer.right.setTypeValue(99);
    o.footer.right.setCustomString(u"社外秘"_qs);
    o.setTopMargin(20);
    o.save(vp::UserDefaults::standard());
    // Writes the values out; the reset that follows drops the shared instance, so the load below
    // reads stored values and not those still in memory.
    vp::UserDefaults::standard().synchronize();
    vp::UserDefaults::resetStandardUserDefaults();

    KTCMPrintOption loaded;
    loaded.load(vp::UserDefaults::standard());
    EXPECT_EQ(loaded.numOfPrintLines(), 2u);
    EXPECT_EQ(loaded.fontSize(), 12.0);
    EXPECT_EQ(loaded.fontColor(), vp::Color::fromRGB(1, 0, 0));
    EXPECT_EQ(loaded.listLayout().rowBackgroundColor, vp::Color::fromRGB(0, 0, 1));
    EXPECT_EQ(loaded.listLayout().printColumnType, 1);
    EXPECT_EQ(loaded.listLayout().printStyleType, 3);
    EXPECT_EQ(loaded.listLayout().columnHeaderType, 1);
    EXPECT_EQ(loaded.verticalRuledLineOption.lineType(), 1);
    EXPECT_EQ(loaded.verticalRuledLineOption.lineColor(), vp::Color::fromRGB(0, 1, 0));
    EXPECT_EQ(loaded.topMargin(), 20.0);
    // Custom labels last only as long as the option: stored as nothing.
    EXPECT_EQ(loaded.footer.right.type(), -1);
}

// Stored values that would divide by zero are clamped when read.
TEST(ListPrintOptions, ZeroLinesAndNonPositiveFontSizesAreClampedOnLoad)
{
    listPrintApp();
    struct Case {
        QVariant lines, size;
        quint64 wantLines;
        double wantSize;
    };
    // A line count of zero becomes 1. A size of zero or less becomes the default of 10 points, not
    // some smallest size. The valid value beside it is kept: {2, 0.0} gives 2 lines at 10 points.
    const Case cases[] = {{0, 10.0, 1, 10.0}, {2, 0.0, 2, 10.0}, {1, -3.0, 1, 10.0}, {0, -1.0, 1, 10.0}};
    for (const Case &c : cases) {
        KTCMPrintOption o;
        // The line count stands at the top level of the stored form, the size in a nested Font
        // dictionary.
        o.loadFromDictionary({{u"NumOfPrintLines"_qs, c.lines},
                              {u"Font"_qs, QVariantMap{{u"FontSize"_qs, c.size}}}});
        EXPECT_EQ(o.numOfPrintLines(), c.wantLines);
        EXPECT_EQ(o.fontSize(), c.wantSize);
        EXPECT_GT(o.headerHeight(), 0);
        // Needed besides the check above, because infinity is also greater than zero.
        EXPECT_TRUE(std::isfinite(o.headerHeight()));
    }
}

TEST(ListPrintOptions, ChangesPostLayoutOrDisplayNotifications)
{
    listPrintApp();
    // All steps change this one option in turn, so their order matters: the second step starts
    // from the dotted line that the first one left.
    KTCMPrintOption o;
    struct Step {
        std::function<void()> change;
        int updates, displays;
    };
    // A change that can move rows or columns asks for an update, one that only looks different for
    // a display. A line going from 1 to 3 points or a larger font moves things; a dotted line of
    // the same width or another colour does not.
    const Step steps[] = {
        {[&] { o.verticalRuledLineOption.setLineTypeValue(1); }, 0, 1}, // solid to dotted
        {[&] { o.verticalRuledLineOption.setLineTypeValue(2); }, 1, 0}, // to double: wider
        {[&] { o.header.left.setTypeValue(1); }, 0, 1},                 // file name to group name
        {[&] { o.header.middle.setTypeValue(2); }, 1, 0},               // none to page number
        {[&] { o.setFontColor(vp::Color::fromRGB(1, 0, 0)); }, 0, 1},
        {[&] { o.setFontSizeValue(11); }, 1, 0},
    };
    for (const Step &s : steps) {
        // Counts from zero for each step and stops observing at the end of the pass.
        NotificationCount count;
        s.change();
        EXPECT_EQ(count.updates, s.updates);
        EXPECT_EQ(count.displays, s.displays);
    }
}

TEST(ListPrintOptions, MarginsInMillimetresAndTurnedWithThePaper)
{
    listPrintApp();
    KTCMPrintOption o;
    o.setTopMargin(10);
    // 10 points are 10 × 25.4 / 72 = 3.5277… mm, rounded to two decimals.
    EXPECT_DOUBLE_EQ(KTCMPrintPageMargins::inMM(o.topMargin()), 3.53);
    o.setLeftMargin(KTCMPrintPageMargins::pointsFromMM(10));
    // 10 mm are 10 × 72 / 25.4 = 28.346… points. The tolerance accepts the value with or without
    // rounding to two decimals.
    EXPECT_NEAR(o.leftMargin(), 28.35, 0.01);

    o.setTopMargin(20);
    o.setLeftMargin(30);
    o.setBottomMargin(40);
    o.setRightMargin(50);
    // The option is still in portrait here, so the update below sees a change of orientation and
    // turns the margins.
    vp::PrintInfo landscape = KTCMListPrintSetup::printInfoForOrientation(QPageLayout::Landscape);
    o.updatePaperInfo(landscape);
    // The margins make a quarter turn to the left: the right one (50) becomes the top, the top
    // (20) the left, the left (30) the bottom and the bottom (40) the right.
    EXPECT_EQ(o.topMargin(), 50.0);
    EXPECT_EQ(o.leftMargin(), 20.0);
    EXPECT_EQ(o.bottomMargin(), 30.0);
    EXPECT_EQ(o.rightMargin(), 40.0);
    EXPECT_EQ(o.pageMargins().paperOrientation(), 1);
    // A top margin beyond the paper less the bottom margin is lowered.
    o.setTopMargin(10000);
    // The orientation is already landscape, so nothing turns this time and the bottom margin is
    // still 30. Only the limit on the top margin applies.
    o.updatePaperInfo(landscape);
    EXPECT_DOUBLE_EQ(o.topMargin(), landscape.paperSize.height() - 30.0);
}

// A stored colour is a keyed archive of a colour and nothing else: an
// archive of another class leaves the colour as it was.
TEST(ListPrintOptions, StoredColoursDecodeOnlyAsColours)
{
    listPrintApp();
    // A well-formed archive of a string, so it can be refused only for its class. The background
    // below gets bytes that are no archive at all.
    const QByteArray notAColour = vp::KeyedArchiver::archivedData(QVariant(u"red"_qs)).value();
    KTCMPrintOption o;
    o.loadFromDictionary({{u"Font"_qs, QVariantMap{{u"FontColor"_qs, notAColour}}},
                          {u"Background"_qs, QVariantMap{{u"Color"_qs, QByteArray("garbage")}}}});
    EXPECT_EQ(o.fontColor(), vp::Color::black());
    // The default light grey, still in place after the failed decode.
    EXPECT_EQ(o.listLayout().rowBackgroundColor, vp::Color::fromRGB(230.0 / 255, 230.0 / 255, 230.0 / 255));
    EXPECT_FALSE(unarchivedColor(notAColour));
    // These components are exact in binary, so an exact comparison holds after the round trip.
    EXPECT_EQ(unarchivedColor(archivedColor(vp::Color::fromRGB(0.5, 0.25, 1))), vp::Color::fromRGB(0.5, 0.25, 1));
}

// The print setting keeps the user presets and current items in the book,
// the switches in the user defaults; factory presets come first, then a
// separator and the user presets.
TEST(ListPrintOptions, PresetsRoundTripThroughTheBookAndUserDefaults)
{
    ListPrintBook b;
    KTCMContactListPrintSetting s(&b.book);
    s.load(vp::UserDefaults::standard());
    // Taken from the loaded setting instead of being written as a number, so the indexes below
    // still hold when the factory presets change.
    const qsizetype factory = s.presets().size();
    ASSERT_GT(factory, 0);
    EXPECT_EQ(s.selectedPresetIndex(), 0);
    KTCMContactListPrintSettingPreset a(u"A"_qs), c(u"C"_qs);
    a.setDisplayItems({u"compName"_qs});
    c.setPresetType(KTCMContactListPrintSettingPreset::UserHistoryGift);
    c.setDisplayItems({u"compName"_qs, u"giftDate"_qs});
    s.addPreset(a);
    s.addPreset(c);
    s.setDisplayItems(s.dispItemsFromIdentifiersForUserPreset({u"index"_qs, u"compName"_qs, u"postCode"_qs}));
    s.registerCustomNameWithIdentifier(u"名前"_qs, u"compName"_qs);
    s.setIsPrintContactCategory(false);
    // In the loaded list this index is the separator's row. It lies within the range, so it is
    // kept as it is.
    s.setSelectedPresetIndex(factory);
    s.save(vp::UserDefaults::standard());

    // A second setting over the same book, so what it shows comes from storage and not from s.
    KTCMContactListPrintSetting loaded(&b.book);
    loaded.load(vp::UserDefaults::standard());
    // The factory presets, the separator, and the two user presets in the order they were added.
    ASSERT_EQ(loaded.presets().size(), factory + 3);
    EXPECT_TRUE(loaded.presets().at(factory).isSeparatorPresetType());
    EXPECT_EQ(loaded.presets().at(factory + 1).settingName(), u"A"_qs);
    EXPECT_EQ(loaded.presets().at(factory + 2).presetType(), KTCMContactListPrintSettingPreset::UserHistoryGift);
    EXPECT_EQ(loaded.displayItemIdentifiers(), (QStringList{u"index"_qs, u"compName"_qs, u"postCode"_qs}));
    // The custom name was registered by identifier and turns up on the item at 1, where compName
    // stands in the list.
    EXPECT_EQ(loaded.displayItems().at(1).name(), u"名前"_qs);
    EXPECT_FALSE(loaded.isPrintContactCategory());
    EXPECT_EQ(loaded.selectedPresetIndex(), factory);

    // A stored selection out of range picks the first preset.
    loaded.readFromDictionary({{u"SelectedPresetIndex"_qs, 40}});
    // Valid indexes run from 0 to the number of presets less one, so 40 tests the upper end only
    // while there are no more than 40 presets.
    EXPECT_EQ(loaded.selectedPresetIndex(), 0);
    loaded.readFromDictionary({{u"SelectedPresetIndex"_qs, -1}});
    EXPECT_EQ(loaded.selectedPresetIndex(), 0);
}

TEST(ListPrintOptions, ItemsThatLeaveLoseTheirCustomNames)
{
    ListPrintBook b;
    KTCMContactListPrintSetting s(&b.book);
    s.setDisplayItems(s.dispItemsFromIdentifiersForUserPreset({u"compName"_qs, u"postCode"_qs}));
    s.registerCustomNameWithIdentifier(u"名前"_qs, u"compName"_qs);
    s.registerCustomNameWithIdentifier(u"〒"_qs, u"postCode"_qs);
    // Leaves compName out and moves postCode to the front. A custom name goes with its item's
    // identifier, not its position.
    s.setDisplayItems(s.dispItemsFromIdentifiersForUserPreset({u"postCode"_qs, u"index"_qs}));
    EXPECT_FALSE(s.customName().contains(u"compName"_qs));
    EXPECT_EQ(s.customName().value(u"postCode"_qs), u"〒"_qs);
    // Renaming an item back to its default name drops the entry.
    KTCMDispItem item = s.displayItems().first();
    // The item is postCode, first in the new list. It is held in a local variable, yet renaming it
    // has to reach the custom names kept by s.
    item.setName(item.originalName());
    EXPECT_FALSE(s.customName().contains(u"postCode"_qs));
}

// After a user greeting category is deleted, user presets drop its columns
// (sent, received and memos, whatever the year); built-in greeting columns,
// other user categories and history presets of the user stay.
TEST(ListPrintOptions, RebuildingPresetsDropsColumnsOfDeletedCategories)
{
    ListPrintBook b;
    vp::ManagedObjectContext *context = b.book.managedObjectContext();
    vp::ManagedObject *kept = KTCMHistoryDataManager::createGreetingCategoryWithName(u"クリスマス"_qs, context);
    ASSERT_TRUE(kept);
    // Column identifiers carry the category's number, which is its priority less 999: a priority
    // of 1000 gives greetingSentCustom1+00.
    const qint64 n = kept->valueForKey(u"priorityForEditing"_qs).toLongLong() - 999;
    const QString keptSent = QStringLiteral("greetingSentCustom%1+00").arg(n);
    const QString keptMemo = QStringLiteral("greetingReceivedCustomMemo%1-02").arg(n);
    // A number 5 above the category just created stands for one that no longer exists, so nothing
    // has to be deleted here. The endings +00, +01 and -02 vary the year, which must not affect
    // the result.
    const QString goneSent = QStringLiteral("greetingSentCustom%1+01").arg(n + 5);
    const QString goneMemo = QStringLiteral("greetingReceivedCustomMemo%1+00").arg(n + 5);
    const QStringList items = {u"compName"_qs, keptSent, goneSent, u"greetingSentCardNY+00"_qs, keptMemo, goneMemo};
    KTCMContactListPrintSetting s(&b.book);
    s.load(vp::UserDefaults::standard());
    KTCMContactListPrintSettingPreset list(u"一覧"_qs), greeting(u"挨拶"_qs), gift(u"贈答"_qs);
    list.setDisplayItems(items);
    greeting.setPresetType(KTCMContactListPrintSettingPreset::UserHistoryGreeting);
    greeting.setDisplayItems(items);
    gift.setPresetType(KTCMContactListPrintSettingPreset::UserHistoryGift);
    gift.setDisplayItems(items);
    s.addPreset(list);
    s.addPreset(greeting);
    s.addPreset(gift);
    // The rebuild is given the book and the defaults but not s, so the presets have to be stored
    // before it runs.
    s.save(vp::UserDefaults::standard());

    KTCMContactListPrintSetting::rebuildPreset(&b.book, vp::UserDefaults::standard());
    // Loaded afresh, since s still holds the lists from before the rebuild.
    KTCMContactListPrintSetting loaded(&b.book);
    loaded.load(vp::UserDefaults::standard());
    // The two columns of the missing category are gone and the other four keep their order.
    const QStringList pruned = {u"compName"_qs, keptSent, u"greetingSentCardNY+00"_qs, keptMemo};
    const auto &presets = loaded.presets();
    // Guards the indexes below, which count back from the end because the factory presets and the
    // separator come first.
    ASSERT_GE(presets.size(), 3);
    EXPECT_EQ(presets.at(presets.size() - 3).displayItems(), pruned);
    EXPECT_EQ(presets.at(presets.size() - 2).displayItems(), pruned);
    EXPECT_EQ(presets.at(presets.size() - 1).displayItems(), items) << "history presets of the user are kept";
}
