// The font settings and text attributes over mixed kinds of text items in a
// real design window: the size ratio of automatic items (mixed reads as the
// slider's middle), point sizes of text items, sizes held to their range,
// and the writing direction that items without one do not disturb.
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Inspector/KTDEFontSizeRatio.h"
#include "Classes/DesignEditor/Inspector/KTDEItemFont.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorFontSettingsController.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorTextAttributeSettingsController.h"
#include "Classes/DesignEditor/Inspector/KTDETextAdjustmentInspectorController.h"
#include "Classes/DesignEditor/Items/KTDEDate.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Layout/KTDESubitem.h"
#include "Platform/Foundation/UndoManager.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

using Fonts = KTDEMultipleTextTypesInspectorFontSettingsController;
using Attributes = KTDEMultipleTextTypesInspectorTextAttributeSettingsController;

namespace {
// Selects text items of different kinds together and checks what the font and text attribute
// settings show for them and write to them. The inspector's kind follows the mix: 1 for text
// areas, dates and field items, 2 for automatic items, 3 when both sorts are selected. Equal
// values appear in the controls, while differing ones appear as a mixed state such as an empty
// field or no button on. Some tests skip the window and call the KTDEItemFont functions directly
// on loose items, which pins down the conversions and limits that the controls rely on. Undo
// history is cleared before a change whose step is checked.
class TextAdjustment : public InspectorWindowTest {};
} // namespace

TEST_F(TextAdjustment, RatioOfAutomaticItems)
{
    auto address = add<KTDEAutoAddress>(QRectF(20, 20, 80, 120));
    auto name = add<KTDEAutoName>(QRectF(120, 20, 60, 120));
    // Detail sizes are percentages, and for the address the ratio is the position between 80 and
    // 120: 100 gives (100 - 80) / 40, or 50. The name's 101 gives 52.5, which is cut to 52.
    address->setDetailFontSize(100);
    name->setDetailFontSize(101);
    auto *inspector = qobject_cast<KTDETextAdjustmentInspectorController *>(select({address.get(), name.get()}));
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->kind(), 2);
    Fonts *fonts = inspector->fontSettingsController();
    // Ratios 50 and 52 count as the same.
    EXPECT_EQ(fonts->fontSizeRatio(), 50);
    EXPECT_EQ(fonts->fontSizeSlider()->value(), 50);
    // 70 lies below the lower end, so the ratio turns negative: (70 - 80) / 40 is -25. That is too
    // far from 52 to count as the same. The ratio is worked out again from the items when asked
    // for, without a new selection.
    address->setDetailFontSize(70); // ratio -25 first: mixed
    EXPECT_EQ(fonts->fontSizeRatio(), KTDEFontSizeRatio::kMixedRatio);
    design->undoManager()->removeAllActions();
    fonts->fontSizeSlider()->setValue(100);
    // The test calls the slider's action itself once the value is set. Ratio 100 is the upper end,
    // so both items go to 120 whatever they had before.
    fonts->fontSizeSliderAction();
    EXPECT_EQ(address->detailFontSize(), 120);
    EXPECT_EQ(name->detailFontSize(), 120);
    EXPECT_EQ(design->undoManager()->undoActionName(), undoName("Set Font Size"));
    // A single undo brings back two different sizes, so the step has to remember the old size per
    // item, and 70 returns although it is outside the range the slider can write.
    design->undoManager()->undo();
    EXPECT_EQ(address->detailFontSize(), 70);
    EXPECT_EQ(name->detailFontSize(), 101);
}

TEST_F(TextAdjustment, RatioWrittenPerKind)
{
    auto code = std::make_shared<KTDEAutoPostalCode>();
    auto address = std::make_shared<KTDEAutoAddress>();
    code->setDetailFontSize(100);
    address->setDetailFontSize(100);
    // The same 100 percent is ratio 66 for a postal code and 50 for an address, because the range
    // belongs to the kind of item.
    EXPECT_EQ(KTDEItemFont::fontSizeRatioFromItem(code.get()), 66);
    EXPECT_EQ(KTDEItemFont::fontSizeRatioFromItem(address.get()), 50);
    KTDEItemFont::setFontSizeForItemWithFontSizeRatio(code.get(), 66);
    // Ratios are whole numbers, so a round trip can lose a little: 100 reads as 66, and 66 writes
    // 99. The address comes back exactly.
    EXPECT_EQ(code->detailFontSize(), 99);
    KTDEItemFont::setFontSizeForItemWithFontSizeRatio(address.get(), 50);
    EXPECT_EQ(address->detailFontSize(), 100);
    // Ratios outside 0..100 stay inside the kind's range.
    KTDEItemFont::setFontSizeForItemWithFontSizeRatio(address.get(), 100000);
    EXPECT_EQ(address->detailFontSize(), 120);
    KTDEItemFont::setFontSizeForItemWithFontSizeRatio(address.get(), -50);
    // Unlimited, -50 would give 80 - 20 = 60, so the result is held at 80.
    EXPECT_EQ(address->detailFontSize(), 80);
}

TEST_F(TextAdjustment, SizesAreHeldToTheirRange)
{
    auto text = std::make_shared<KTDETextArea>();
    text->setContents(QStringLiteral("謹賀新年"));
    auto address = std::make_shared<KTDEAutoAddress>();
    // One typed number is given to both items: points is what the text area should end up with,
    // percent what the address should. The last row also shows the different precision: 18.5 stays
    // as it is in points but is cut to 18 as a percentage, then raised to kMinPercent if that is
    // larger.
    struct Case {
        double typed;
        double points;
        qint64 percent;
    };
    const Case cases[] = {
        {0, KTDEItemFont::kMinFontSize, KTDEItemFont::kMinPercent},
        {-12, KTDEItemFont::kMinFontSize, KTDEItemFont::kMinPercent},
        {1e12, KTDEItemFont::kMaxFontSize, KTDEItemFont::kMaxPercent},
        {18.5, 18.5, 18 < KTDEItemFont::kMinPercent ? KTDEItemFont::kMinPercent : 18},
    };
    for (const Case &c : cases) {
        KTDEItemFont::setFontSizeForItem(text.get(), c.typed);
        KTDEItemFont::setFontSizeForItem(address.get(), c.typed);
        // The font size is optional, and -1 stands in for a missing one so that it cannot pass for
        // an expected size.
        EXPECT_DOUBLE_EQ(text->attributes().fontSize().value_or(-1), c.points) << c.typed;
        EXPECT_EQ(address->detailFontSize(), c.percent) << c.typed;
    }
    // Not a number: nothing changes.
    KTDEItemFont::setFontSizeForItem(text.get(), std::nan(""));
    // 18.5 is left over from the last row of the table, so a row added after it changes what this
    // check has to expect.
    EXPECT_DOUBLE_EQ(text->attributes().fontSize().value_or(-1), 18.5);
}

TEST_F(TextAdjustment, PointSizesOfTextItems)
{
    auto text = add<KTDETextArea>(QRectF(20, 20, 80, 40));
    text->setContents(QStringLiteral("謹賀新年"));
    auto date = add<KTDEDate>(QRectF(20, 80, 80, 20));
    KTDEItemFont::setFontSizeForItem(text.get(), 10);
    KTDEItemFont::setFontSizeForItem(date.get(), 12);
    auto *inspector = qobject_cast<KTDETextAdjustmentInspectorController *>(select({text.get(), date.get()}));
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->kind(), 1);
    Fonts *fonts = inspector->fontSettingsController();
    EXPECT_TRUE(fonts->fontSizeTextField()->text().isEmpty());
    // With 10 and 12 points selected the field is empty, but a stepper cannot be blank and has to
    // hold a number, here 12.
    EXPECT_DOUBLE_EQ(fonts->fontSizeStepper()->value(), 12);
    design->undoManager()->removeAllActions();
    // Full-width digits are accepted here as well. The commit writes 14 to both items and brings
    // the stepper, which stood at 12, into line.
    commit(fonts->fontSizeTextField(), QStringLiteral("１４"));
    EXPECT_DOUBLE_EQ(text->attributes().fontSize().value_or(-1), 14);
    EXPECT_DOUBLE_EQ(date->fontSize(), 14);
    EXPECT_DOUBLE_EQ(fonts->fontSizeStepper()->value(), 14);
    EXPECT_EQ(design->undoManager()->undoActionName(), undoName("Set Font Size"));
    // An empty field shows the sizes again and changes nothing.
    design->undoManager()->removeAllActions();
    // Empty text is not taken as zero, which would be raised to the smallest size. The field falls
    // back to the common size, and no undo step appears.
    commit(fonts->fontSizeTextField(), QString());
    EXPECT_EQ(fonts->fontSizeTextField()->text(), QStringLiteral("14"));
    EXPECT_FALSE(design->undoManager()->canUndo());
}

TEST_F(TextAdjustment, DirectionSkipsItemsWithoutOne)
{
    auto text = add<KTDETextArea>(QRectF(20, 20, 80, 40));
    text->setContents(QStringLiteral("謹賀新年"));
    // Vertical is not the default, so reading 1 below shows that the direction really came from
    // the text area.
    text->setVertical(true);
    auto code = add<KTDEAutoPostalCode>(QRectF(20, 80, 100, 20));
    auto *inspector = qobject_cast<KTDETextAdjustmentInspectorController *>(select({text.get(), code.get()}));
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->kind(), 3);
    Attributes *attributes = inspector->textAttributeSettingsController();
    // The postal code has no direction and is left out of the comparison. Were it counted, the
    // pair would read as mixed and no direction button would be on.
    EXPECT_EQ(attributes->textDirection(), 1);
    EXPECT_EQ(attributes->textDirectionButtons()->shownValue(), 1);
    // The postal code has no alignment: mixed, no button on.
    EXPECT_EQ(attributes->textAlignment(), Attributes::kAlignmentNatural);
    EXPECT_EQ(attributes->textAlignmentButtons()->shownValue(), -1);
    design->undoManager()->removeAllActions();
    (attributes->textDirectionButtons()->button(0))->click();
    EXPECT_FALSE(text->isVertical());
    // A direction change is recorded under the general name "Set Property", unlike alignment,
    // which has a name of its own.
    EXPECT_EQ(design->undoManager()->undoActionName(), undoName("Set Property"));
    (attributes->textAlignmentButtons()->button(Attributes::kAlignmentCenter))->click();
    EXPECT_EQ(Attributes::textAlignmentFromItem(text.get()), Attributes::kAlignmentCenter);
    EXPECT_EQ(design->undoManager()->undoActionName(), undoName("Set Align"));
}

TEST_F(TextAdjustment, MixedDirectionDisablesAlignment)
{
    auto a = add<KTDETextArea>(QRectF(20, 20, 80, 40));
    a->setContents(QStringLiteral("一"));
    auto d = add<KTDEDate>(QRectF(20, 80, 80, 20));
    d->setVertical(true);
    auto *inspector = qobject_cast<KTDETextAdjustmentInspectorController *>(select({a.get(), d.get()}));
    ASSERT_TRUE(inspector);
    Attributes *attributes = inspector->textAttributeSettingsController();
    // The text area is horizontal and the date vertical. Both have a direction, so neither is
    // skipped and no button is shown as chosen.
    EXPECT_EQ(attributes->textDirectionButtons()->shownValue(), -1);
    for (QAbstractButton *b : attributes->textAlignmentButtons()->buttons()) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_FALSE(b->isChecked());
    }
    // Equal kerning shows with six decimals; minus zero over zero writes nothing.
    design->undoManager()->removeAllActions();
    // Minus zero equals zero in floating point, so it counts as no change and leaves no undo step.
    // The field is still rewritten, and without the minus sign.
    commit(attributes->textKernTextField(), QStringLiteral("-0"));
    EXPECT_FALSE(design->undoManager()->canUndo());
    EXPECT_EQ(attributes->textKernTextField()->text(), QStringLiteral("0.000000"));
    commit(attributes->textKernTextField(), QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(Attributes::textKernFromItem(a.get()), 1.5);
    EXPECT_DOUBLE_EQ(Attributes::textKernFromItem(d.get()), 1.5);
    EXPECT_EQ(attributes->textKernTextField()->text(), QStringLiteral("1.500000"));
}

TEST_F(TextAdjustment, FieldItemsShareAlignmentAndKerningWithTextAreas)
{
    auto text = add<KTDETextArea>(QRectF(20, 20, 80, 40));
    text->setContents(QStringLiteral("謹賀新年"));
    auto field = add<KTDESubitem>(QRectF(20, 80, 120, 20));
    field->setItemType(1001);
    // A field whose stored alignment is natural reads as left.
    text->attributes().applyTextAlignmentForAllCharacters(vp::TextAlignment(Attributes::kAlignmentLeft));
    // The text area stores left and the field item natural, yet the left button has to be on, so
    // the comparison uses the alignment as read and not the raw stored value.
    field->setTextAlignment(Attributes::kAlignmentNatural);
    text->attributes().applyKernForAllCharacters(1.5);
    field->setTextKern(1.5);
    auto *inspector = qobject_cast<KTDETextAdjustmentInspectorController *>(select({text.get(), field.get()}));
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->kind(), 1);
    Attributes *attributes = inspector->textAttributeSettingsController();
    EXPECT_EQ(attributes->textAlignmentButtons()->shownValue(), Attributes::kAlignmentLeft);
    EXPECT_EQ(attributes->textKernTextField()->text(), QStringLiteral("1.500000"));

    // The alignment and the kerning typed reach both items, one named step each.
    struct Case {
        const char *what;
        std::function<void()> change;
        std::function<bool()> holds;
        const char *undoKey;
    };
    const Case cases[] = {
        {"centre",
         [&] { attributes->findChild<QAbstractButton *>(QStringLiteral("textAlignmentCenterSquareButton"))->click(); },
         [&] {
             return Attributes::textAlignmentFromItem(text.get()) == Attributes::kAlignmentCenter
                    && field->textAlignment() == Attributes::kAlignmentCenter
                    && attributes->textAlignmentButtons()->shownValue() == Attributes::kAlignmentCenter;
         },
         "Set Align"},
        {"kerning",
         [&] { commit(attributes->textKernTextField(), QStringLiteral("３")); },
         [&] {
             return Attributes::textKernFromItem(text.get()) == 3 && field->textKern() == 3
                    && attributes->textKernTextField()->text() == QStringLiteral("3.000000");
         },
         "Set Kerning"},
    };
    for (const Case &c : cases) {
        design->undoManager()->removeAllActions();
        // The old values are read inside the loop because the cases build on each other: the
        // kerning case starts from the centred alignment that the first case leaves behind.
        const qint64 fieldAlignment = field->textAlignment();
        const double fieldKern = field->textKern();
        c.change();
        // The test does not return to an event loop between steps, so it signals the end of the
        // event itself before looking at the undo name and undoing.
        design->undoManager()->processEndOfEvent();
        EXPECT_TRUE(c.holds()) << c.what;
        EXPECT_EQ(design->undoManager()->undoActionName(), undoName(c.undoKey)) << c.what;
        design->undoManager()->undo();
        // Both values are compared after the undo, so a step that also disturbed the other
        // property would show up here.
        EXPECT_EQ(field->textAlignment(), fieldAlignment) << c.what;
        EXPECT_EQ(field->textKern(), fieldKern) << c.what;
        // Redo puts the change back for what follows. After the last case the text area again has
        // kerning 3, which the check below the loop needs as the differing value.
        design->undoManager()->redo();
    }

    // Different kerning: an empty field, the stepper at 0.
    field->setTextKern(0.5);
    // The kerning was set on the item directly, with no new selection, so the open inspector has
    // to follow changes made elsewhere. With 3 and 0.5 there is no common value to show.
    EXPECT_TRUE(attributes->textKernTextField()->text().isEmpty());
    EXPECT_EQ(attributes->textKernStepper()->value(), 0);
}
