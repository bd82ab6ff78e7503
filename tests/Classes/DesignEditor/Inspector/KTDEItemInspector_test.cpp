// The field inspector in a real design window: the field list by
// category, the options enabled for each field, the notation cells labelled
// by what the field item prints, the field name's length, and the size
// field that refuses text it cannot read.
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Inspector/KTDEItemInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorFontSettingsController.h"
#include "Classes/DesignEditor/Layout/KTDESubitem.h"
#include "Platform/Foundation/UndoManager.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>

using I = KTDEItemInspectorController;

namespace {

// Each test starts with one field of 120 by 20 added to the design and selected, so inspector is
// the controller that this selection brought up. The cast gives null when the selection brings up
// another kind of controller, which is why every test asserts inspector before using it. Tests
// change field directly or through the inspector's controls and then read the other side.
class ItemInspector : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        InspectorWindowTest::SetUp();
        field = add<KTDESubitem>(QRectF(20, 20, 120, 20));
        inspector = qobject_cast<I *>(select({field.get()}));
    }
    std::shared_ptr<KTDESubitem> field;
    I *inspector = nullptr;
};

} // namespace

// The selection stays the same while the item type changes on the field itself, so this also
// checks that the open inspector follows the model without being selected again.
TEST_F(ItemInspector, OptionsEnabledPerField)
{
    ASSERT_TRUE(inspector);
    ASSERT_EQ(I::subitems().size(), 7);
    // One row per field type, with the expected state of each control. The notation column applies
    // to every button of convertNumber; the hyphen cells are not covered here.
    struct Case {
        qint64 field;
        bool autoHono, lastLine, onlyOffice, convertOffice, notation, addName;
    };
    const Case cases[] = {
        {3007, true, true, true, true, false, true},   {3001, false, false, true, false, false, true},
        {4000, false, false, false, false, false, false}, {5000, false, false, false, false, false, true},
        {5027, false, false, false, false, true, true}, {6003, false, false, false, false, true, true},
        {1010, true, true, false, false, false, true},  {7013, false, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        field->setItemType(c.field);
        EXPECT_EQ(inspector->optionBox(I::AutoHonorific)->isEnabled(), c.autoHono) << c.field;
        EXPECT_EQ(inspector->optionBox(I::LastLineHidden)->isEnabled(), c.lastLine) << c.field;
        EXPECT_EQ(inspector->optionBox(I::OnlyOfficeName)->isEnabled(), c.onlyOffice) << c.field;
        EXPECT_EQ(inspector->optionBox(I::ConvertOfficeName)->isEnabled(), c.convertOffice) << c.field;
        for (QAbstractButton *b : inspector->convertNumber()->buttons())
            EXPECT_EQ(b->isEnabled(), c.notation) << c.field;
        EXPECT_EQ(inspector->optionBox(I::AddItemName)->isEnabled(), c.addName) << c.field;
        // The expected index comes from the controller's own categoryOfField, so this proves that
        // the combo box agrees with that mapping, not which category a field belongs to.
        EXPECT_EQ(inspector->itemType()->currentIndex(), I::categoryOfField(c.field)) << c.field;
    }
    // The field name can be edited only while it is printed.
    field->setItemType(1001);
    EXPECT_FALSE(inspector->itemName()->isEnabled());
    // A click toggles the box, so this relies on the name not being printed yet, which the
    // disabled name field above confirms.
    inspector->optionBox(I::AddItemName)->click();
    EXPECT_TRUE(field->isAddSubitemName());
    EXPECT_TRUE(inspector->itemName()->isEnabled());
    // Type 4000 cannot print its name at all, so the name field must be disabled although the
    // option was switched on just before.
    field->setItemType(4000);
    EXPECT_FALSE(inspector->itemName()->isEnabled());
}

TEST_F(ItemInspector, ChoosingFieldsAndTheirNames)
{
    ASSERT_TRUE(inspector);
    vp::UndoManager *um = design->undoManager();
    // Empties the undo stack so that the action name read below can only come from the category
    // choice.
    um->removeAllActions();
    inspector->itemType()->setCurrentIndex(4);
    // Qt emits activated only when a user picks an entry, not from setCurrentIndex, so the test
    // sends the signal itself.
    emit inspector->itemType()->activated(4);
    // Choosing a category also picks its first field: index 4 gives type 5000 at row 0. Row 4 of
    // the same list then gives 5004.
    EXPECT_EQ(field->subitemType(), 5000);
    EXPECT_EQ(inspector->itemList()->currentRow(), 0);
    EXPECT_EQ(um->undoActionName(), undoName("Set Property"));
    inspector->itemList()->setCurrentRow(4);
    EXPECT_EQ(field->subitemType(), 5004);
    EXPECT_EQ(field->subitemName(), QStringLiteral("住所"));
    // The name must be printed before it can be edited, so the option is switched on first.
    inspector->optionBox(I::AddItemName)->click();
    commit(inspector->itemName(), QStringLiteral("お届け先ご住所"));
    // Seven characters were typed and six are kept. The edit field must show the shortened name
    // too, not the text as typed.
    EXPECT_EQ(field->subitemName(), QStringLiteral("お届け先ご住"));
    EXPECT_EQ(inspector->itemName()->text(), QStringLiteral("お届け先ご住"));
}

TEST_F(ItemInspector, NotationCellsSetWhatTheyName)
{
    ASSERT_TRUE(inspector);
    // Set first because the notation cells are enabled only for some field types, and click() does
    // nothing on a disabled button.
    field->setItemType(5004);
    // Each cell's label names what the field prints for its stored value.
    struct Case {
        const char *button;
        qint64 stored;
    };
    const Case numbers[] = {{"convertNumberKanjiTen", 0}, {"convertNumberKanjiDigits", 2}, {"convertNumberNotConvert", 1}};
    for (const Case &c : numbers) {
        inspector->findChild<QAbstractButton *>(QString::fromLatin1(c.button))->click();
        EXPECT_EQ(field->notations().numberConvertType, c.stored) << c.button;
        EXPECT_EQ(inspector->convertNumber()->shownValue(), c.stored) << c.button;
    }
    // Leaving the text unconverted is stored as 3 for hyphens but as 1 for numbers, so the two
    // groups need separate value mappings.
    const Case hyphens[] = {{"convertHyphenHiragana", 0}, {"convertHyphenWavyLine", 2}, {"convertHyphenNotConvert", 3}};
    for (const Case &c : hyphens) {
        inspector->findChild<QAbstractButton *>(QString::fromLatin1(c.button))->click();
        EXPECT_EQ(field->notations().hyphenConvertType, c.stored) << c.button;
    }
    EXPECT_EQ(inspector->findChild<QAbstractButton *>(QStringLiteral("convertNumberNotConvert"))->text(),
              QStringLiteral("そのまま"));
}

TEST_F(ItemInspector, SizeFieldRefusesTextItCannotReadAndFollowsTheMode)
{
    ASSERT_TRUE(inspector);
    field->setFontSize(12);
    KTDEMultipleTextTypesInspectorFontSettingsController *fonts = inspector->fontSettings();
    ASSERT_TRUE(fonts && fonts->fontSizeTextField());
    // Clears the step that setting the size may have left, so that canUndo() below tells only
    // about the refused text.
    design->undoManager()->removeAllActions();
    commit(fonts->fontSizeTextField(), QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(field->fontSize(), 12);
    EXPECT_EQ(fonts->fontSizeTextField()->text(), QStringLiteral("12"));
    EXPECT_FALSE(design->undoManager()->canUndo());
    // This text is a readable number but out of range. It is refused like the letters, and the
    // size stays 12 instead of being clamped to a limit.
    commit(fonts->fontSizeTextField(), QStringLiteral("9999"));
    EXPECT_DOUBLE_EQ(field->fontSize(), 12);
    commit(fonts->fontSizeTextField(), QStringLiteral("16"));
    EXPECT_DOUBLE_EQ(field->fontSize(), 16);
    inspector->fontSizeType()->button(2)->click();
    EXPECT_EQ(field->fontSizeType(), 2);
    // In mode 2 both ways of entering a size, typing and stepping, are disabled together.
    EXPECT_FALSE(fonts->fontSizeTextField()->isEnabled());
    EXPECT_FALSE(fonts->fontSizeStepper()->isEnabled());
}

TEST_F(ItemInspector, KerningLineSpacingAndAlignmentOfTheField)
{
    ASSERT_TRUE(inspector);
    vp::UndoManager *um = design->undoManager();
    struct Case {
        QLineEdit *field;
        const char *typed;
        // A pointer to the getter lets one loop check both kerning and line spacing.
        double (KTDESubitem::*read)() const;
        double stored;
        const char *shown;
        const char *undoKey; // none: no new step
    };
    // The rows build on each other and must keep their order. The second 1.5 records no step
    // because the first already stored it, and "-0" is a change only because 1.5 is still stored.
    // The full-width digit is read as 4, and the empty text then falls back to that 4.
    const Case cases[] = {
        {inspector->kernField(), "1.5", &KTDESubitem::textKern, 1.5, "1.5", "Set Kernning"},
        {inspector->kernField(), "1.5", &KTDESubitem::textKern, 1.5, "1.5", nullptr},
        {inspector->kernField(), "abc", &KTDESubitem::textKern, 1.5, "1.5", nullptr},
        {inspector->kernField(), "9999", &KTDESubitem::textKern, 1.5, "1.5", nullptr},
        {inspector->kernField(), "-0", &KTDESubitem::textKern, 0, "0", "Set Kernning"},
        {inspector->lineMarginField(), "４", &KTDESubitem::lineSpacing, 4, "4", "Set LineMargin"},
        {inspector->lineMarginField(), "", &KTDESubitem::lineSpacing, 4, "4", nullptr},
    };
    for (const Case &c : cases) {
        // Cleared for each row, so canUndo() answers for this row alone.
        um->removeAllActions();
        commit(c.field, QString::fromUtf8(c.typed));
        EXPECT_DOUBLE_EQ((field.get()->*c.read)(), c.stored) << c.typed;
        // The number comparison treats -0 and 0 as equal, so this text check is what shows that
        // the minus sign is dropped.
        EXPECT_EQ(c.field->text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(um->canUndo(), c.undoKey != nullptr) << c.typed;
        if (c.undoKey) {
            EXPECT_EQ(um->undoActionName(), undoName(c.undoKey)) << c.typed;
        }
    }
    // The steppers write too.
    inspector->kernStepper()->setValue(2);
    EXPECT_DOUBLE_EQ(field->textKern(), 2);
    EXPECT_EQ(inspector->kernField()->text(), QStringLiteral("2"));
    // Goes back to the 0 left by the "-0" row, and the text field has to follow the undo as well.
    um->undo();
    EXPECT_DOUBLE_EQ(field->textKern(), 0);
    EXPECT_EQ(inspector->kernField()->text(), QStringLiteral("0"));

    // Each alignment button sets the alignment it shows.
    const std::pair<const char *, qint64> buttons[] = {{"textAlignmentCenterSquareButton", 2},
                                                       {"textAlignmentRightSquareButton", 1},
                                                       {"textAlignmentJustifiedSquareButton", 3},
                                                       {"textAlignmentLeftSquareButton", 0}};
    // Neighbouring entries differ, so each click after the first is a real change that records its
    // own step. The left button, with value 0, comes last for that reason.
    for (const auto &[name, alignment] : buttons) {
        um->removeAllActions();
        inspector->findChild<QAbstractButton *>(QString::fromLatin1(name))->click();
        EXPECT_EQ(field->textAlignment(), alignment) << name;
        EXPECT_EQ(inspector->alignment()->shownValue(), alignment) << name;
        EXPECT_EQ(um->undoActionName(), undoName("Set Align")) << name;
    }
    // The buttons' pictures and names follow the writing direction.
    QAbstractButton *left = inspector->alignment()->button(0);
    EXPECT_EQ(left->property("imageName").toString(), QStringLiteral("deIS_TextAlign_RowLeft"));
    inspector->direction()->button(1)->click();
    EXPECT_TRUE(field->isVertical());
    EXPECT_EQ(left->property("imageName").toString(), QStringLiteral("deIS_TextAlign_ColTop"));
    EXPECT_EQ(left->toolTip(), QStringLiteral("上揃え"));
}
