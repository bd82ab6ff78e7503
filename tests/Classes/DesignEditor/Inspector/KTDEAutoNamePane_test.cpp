// One recipient name and one recipient address on a design bound to a
// generated address book: the user edits their panes and the canvas shows
// the addressee laid out anew.
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Inspector/KTDEAddressOptions.h"
#include "Classes/DesignEditor/Inspector/KTDEAutoAddressInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEAutoNameInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEOptionControls.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Window/KTDEBookContactListSource.h"
#include "Platform/Foundation/UndoManager.h"

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Sets up a postcard with one name and one address item, a contact source over a generated book of
// three, and a window made after all of them. The tests click in the pane that select() returns,
// read the item's settings back, and for the name also compare pictures of the canvas. Taking a
// picture clears the selection, so an item must be selected again before its pane is used further.
// The window goes before the source on the way down.
class BoundPanes : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        InspectorWindowTest::SetUp();
        // The base class has already made a window. It is dropped here so that the one the tests
        // use is created when the source and both items exist.
        window.reset();
        book = printtest::makeBook(3);
        source = std::make_unique<KTDEBookContactListSource>(book, QStringLiteral("家族"));
        name = add<KTDEAutoName>(QRectF(100, 60, 90, 240));
        address = add<KTDEAutoAddress>(QRectF(20, 300, 240, 90));
        window = std::make_unique<KTDEDesignWindowController>(design.get());
        // Picks the first of the three contacts, once the new window is there.
        source->setSelectionIndexes({0});
        // A fixed size keeps the pictures comparable, since two QImages of different sizes are
        // unequal whatever they show.
        window->canvas()->resize(600, 800);
    }
    void TearDown() override
    {
        // Does the whole of the base class's TearDown, which is why that one is not called, and
        // then lets go of the source.
        window.reset();
        source.reset();
    }
    // The canvas as the user sees it, with nothing selected.
    QImage canvasImage()
    {
        // Keeps selection marks out of the picture, so a difference between two pictures comes
        // from the items.
        window->canvas()->designItemController()->clearSelection();
        QImage image = window->canvas()->grab().toImage();
        return image;
    }

    std::shared_ptr<vp::ManagedObjectContext> book;
    std::unique_ptr<KTDEBookContactListSource> source;
    std::shared_ptr<KTDEAutoName> name;
    std::shared_ptr<KTDEAutoAddress> address;
};

} // namespace

TEST_F(BoundPanes, NameOptionsReachTheItemAndTheCanvas)
{
    const QImage before = canvasImage();
    auto *pane = qobject_cast<KTDEAutoNameInspectorController *>(select({name.get()}));
    ASSERT_TRUE(pane);
    KTDEOptionControls *c = pane->optionControls();
    EXPECT_EQ(c->group(KTDEAutoNameInspectorController::kVerticalOption)->shownValue(), name->isVertical() ? 1 : 0);
    vp::UndoManager *um = design->undoManager();
    um->removeAllActions();
    const bool wasVertical = name->isVertical();
    // Clicks the button of the other direction, so the click is a change whichever way the name
    // starts: a vertical name gets button 0.
    c->group(KTDEAutoNameInspectorController::kVerticalOption)->button(wasVertical ? 0 : 1)->click();
    EXPECT_EQ(name->isVertical(), !wasVertical);
    EXPECT_EQ(um->undoActionName(), undoName("Set Property"));
    um->undo();
    EXPECT_EQ(name->isVertical(), wasVertical);
    um->redo();
    EXPECT_EQ(name->isVertical(), !wasVertical);
    // The redo has left the name in its new direction, so the canvas must differ from the picture
    // taken at the start.
    EXPECT_NE(canvasImage(), before);

    // The picture just taken cleared the selection. The loop below goes on using pane and c from
    // the first selection, so it relies on the window keeping the same pane for the name.
    select({name.get()});
    struct Case {
        KTDEAutoName::Setting setting;
        const char *button;
        qint64 stored;
    };
    // The two honorific rows stand in this order so that both are real changes at the second
    // click: off stores 0, then on stores 1.
    const Case cases[] = {
        {KTDEAutoName::DepertmentArrangement, "depertmentArrangement2", 2},
        {KTDEAutoName::PositionNameArrangement, "notArrangeRadioButton", 3},
        {KTDEAutoName::IsNameHonorific, "nameHonorificOff", 0},
        {KTDEAutoName::IsNameHonorific, "nameHonorificOn", 1},
        {KTDEAutoName::NameAlignment, "nameAlignment1", 1},
        {KTDEAutoName::NameAlignmentOnlyLastName, "distributeOnlyLastNameRadioButton", 1},
    };
    for (const Case &k : cases) {
        pane->findChild<QAbstractButton *>(QString::fromLatin1(k.button))->click();
        EXPECT_EQ(name->setting(k.setting), k.stored) << k.button;
        EXPECT_EQ(c->group(k.setting)->shownValue(), k.stored) << k.button;
    }
    // The length threshold: only while company types are abbreviated, and
    // held to 0..99 by the item.
    pane->findChild<QAbstractButton *>(QStringLiteral("orgNameConvertFull"))->click();
    EXPECT_FALSE(pane->orgNameThreshold()->isEnabled());
    pane->findChild<QAbstractButton *>(QStringLiteral("orgNameConvertAbbreviated"))->click();
    EXPECT_TRUE(pane->orgNameThreshold()->isEnabled());
    um->removeAllActions();
    commit(pane->orgNameThreshold(), QString::number(name->setting(KTDEAutoName::OrganizationNameThreshold)));
    // Entering the number the item already holds must not leave an undo step.
    EXPECT_FALSE(um->canUndo());
    commit(pane->orgNameThreshold(), QStringLiteral("150"));
    // 150 is cut to 99 by the item, and the stepper shows the stored value, not the typed one.
    EXPECT_EQ(name->setting(KTDEAutoName::OrganizationNameThreshold), 99);
    EXPECT_EQ(pane->orgNameThresholdStepper()->value(), 99);
    // Two names get the placement pane alone.
    auto second = add<KTDEAutoName>(QRectF(20, 60, 60, 200));
    EXPECT_FALSE(qobject_cast<KTDEAutoNameInspectorController *>(select({name.get(), second.get()})));
}

TEST_F(BoundPanes, AddressPaneWritesTheNotations)
{
    address->setAddress2ConvertType(0); // line 2 holds the house number
    auto *pane = qobject_cast<KTDEAutoAddressInspectorController *>(select({address.get()}));
    ASSERT_TRUE(pane);
    // button() takes the value the button stands for, so button(2) must store 2.
    pane->optionControls()->group(KTDEAddressOptions::ConvertNumberTypeAddress2)->button(2)->click();
    EXPECT_EQ(address->address2ConvertType(), 2);
    // The click marks the item for a new layout and leaves the laying out for later.
    EXPECT_TRUE(address->needsLayout());
    pane->optionControls()->group(KTDEAddressOptions::ConvertHyphenType)->button(1)->click();
    EXPECT_EQ(address->hyphenConvertType(), 1);
}
