// The date inspector in a real design window: the format list with its
// seven kanji and thirteen digit rows, numerals, the alignment buttons that
// set the alignment they show, kerning, and mixed dates.
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Inspector/KTDEDateInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorFontSettingsController.h"
#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"
#include "Classes/DesignEditor/Items/KTDEDate.h"
#include "Platform/Foundation/UndoManager.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Puts two dates on the design and drives the date inspector with one or both selected. A single
// date shows how the format list is rebuilt when the numerals change, while two dates show what
// the pane does with values that differ: no button on, no current row, or an empty field. In each
// case a choice made in the pane then goes to both dates. The tests also change the dates directly
// while they are selected and expect the pane to follow without a new selection.
class DateInspector : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        InspectorWindowTest::SetUp();
        date = add<KTDEDate>(QRectF(20, 20, 100, 20));
        other = add<KTDEDate>(QRectF(20, 60, 100, 20));
    }
    QList<qint64> listedTypes(KTDEDateInspectorController *inspector) const
    {
        // Keeps the order of the rows, so an index in the result is the row in the format table.
        QList<qint64> types;
        for (const KTDateFormatter &f : inspector->dateFormatList())
            types.append(f.formatType());
        return types;
    }
    std::shared_ptr<KTDEDate> date, other;
};

} // namespace

TEST_F(DateInspector, FormatListsFollowTheNumerals)
{
    date->setIsKanji(true);
    date->setDateFormatType(4);
    auto *inspector = qobject_cast<KTDEDateInspectorController *>(select({date.get()}));
    ASSERT_TRUE(inspector);
    // Row and type agree up to 4 and then part: in kanji, row 5 is type 6 and row 6 is type 8. A
    // row number must therefore go through this list to become a type.
    EXPECT_EQ(listedTypes(inspector), (QList<qint64>{0, 1, 2, 3, 4, 6, 8}));
    EXPECT_EQ(inspector->formatTable()->count(), 7);
    EXPECT_EQ(inspector->formatTable()->currentRow(), 4);
    EXPECT_EQ(inspector->dateNumberFormat()->shownValue(), 0);
    inspector->dateNumberFormat()->button(1)->click();
    EXPECT_FALSE(date->isKanji());
    // With digits, row and type agree up to 9, and rows 10 to 12 are types 100 to 102.
    EXPECT_EQ(listedTypes(inspector), (QList<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 100, 101, 102}));
    // Type 4 sits at row 4 in both lists, so the choice survives the switch.
    EXPECT_EQ(inspector->formatTable()->currentRow(), 4);
    // Type 5 has no kanji form: back to kanji it becomes 4.
    inspector->formatTable()->setCurrentRow(5);
    // Moving the current row is enough to write the type to the date; no click or activation is
    // needed.
    EXPECT_EQ(date->dateFormatType(), 5);
    inspector->dateNumberFormat()->button(0)->click();
    EXPECT_EQ(date->dateFormatType(), 4);
    EXPECT_EQ(inspector->formatTable()->currentRow(), 4);
}

TEST_F(DateInspector, MixedDates)
{
    date->setIsKanji(true);
    other->setIsKanji(false);
    auto *inspector = qobject_cast<KTDEDateInspectorController *>(select({date.get(), other.get()}));
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->dateNumberFormat()->shownValue(), -1);
    // Kanji and digit dates have different lists, so there is no common one to offer and the table
    // is emptied and disabled.
    EXPECT_EQ(inspector->formatTable()->count(), 0);
    EXPECT_FALSE(inspector->formatTable()->isEnabled());
    other->setIsKanji(true);
    date->setDateFormatType(1);
    other->setDateFormatType(3);
    // The list is back as soon as both dates are kanji, without a new selection. Types 1 and 3
    // differ, so no row is current until row 2 sends type 2 to both.
    EXPECT_EQ(inspector->formatTable()->count(), 7);
    EXPECT_EQ(inspector->formatTable()->currentRow(), -1);
    inspector->formatTable()->setCurrentRow(2);
    EXPECT_EQ(date->dateFormatType(), 2);
    EXPECT_EQ(other->dateFormatType(), 2);
    // Different directions: no alignment can be chosen.
    other->setVertical(true);
    for (QAbstractButton *b : inspector->alignmentButtons()->buttons())
        EXPECT_FALSE(b->isEnabled());
}

TEST_F(DateInspector, TheAlignmentShownIsTheAlignmentSet)
{
    using I = KTDEDateInspectorController;
    date->setTextAlignment(int(I::kCenter));
    other->setTextAlignment(int(I::kRight));
    auto *inspector = qobject_cast<KTDEDateInspectorController *>(select({date.get(), other.get()}));
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->alignmentButtons()->shownValue(), -1);
    struct Case {
        const char *button;
        qint64 paragraph;
        qint64 index;
    };
    // Each alignment has two numbers: the paragraph value, which textAlignment() and the button
    // group use, and the index from alignment(), with left 0, center 1, right 2 and justified 3.
    // The rows tie the two together for each button.
    const Case cases[] = {
        {"textAlignmentCenterSquareButton", I::kCenter, 1},
        {"textAlignmentRightSquareButton", I::kRight, 2},
        {"textAlignmentLeftSquareButton", I::kLeft, 0},
        {"textAlignmentJustifiedSquareButton", I::kJustified, 3},
    };
    for (const Case &c : cases) {
        inspector->findChild<QAbstractButton *>(QString::fromLatin1(c.button))->click();
        for (KTDEDate *d : {date.get(), other.get()}) {
            EXPECT_EQ(d->textAlignment(), c.paragraph) << c.button;
            EXPECT_EQ(d->alignment(), c.index) << c.button;
        }
        EXPECT_EQ(inspector->alignmentButtons()->shownValue(), c.paragraph) << c.button;
        EXPECT_TRUE(inspector->findChild<QAbstractButton *>(QString::fromLatin1(c.button))->isChecked());
    }
    // An index outside 0 to 3 also has an answer: 7 gives 4.
    EXPECT_EQ(KTDEDateInspectorController::paragraphAlignmentOfIndex(7), 4);
}

TEST_F(DateInspector, KerningAndDirection)
{
    date->setKerning(2);
    auto *inspector = qobject_cast<KTDEDateInspectorController *>(select({date.get(), other.get()}));
    ASSERT_TRUE(inspector);
    // The dates differ in kerning, and the field stays empty instead of showing one of the two.
    EXPECT_TRUE(inspector->kernField()->text().isEmpty());
    // A negative zero must be stored and shown as plain 0, without its sign.
    commit(inspector->kernField(), QStringLiteral("-0"));
    EXPECT_EQ(date->kerning(), 0);
    EXPECT_EQ(inspector->kernField()->text(), QStringLiteral("0"));
    // Full-width digits around an ordinary point must be read as 1.5, and the value goes to both
    // dates.
    commit(inspector->kernField(), QStringLiteral("１.５"));
    EXPECT_DOUBLE_EQ(date->kerning(), 1.5);
    EXPECT_DOUBLE_EQ(other->kerning(), 1.5);
    vp::UndoManager *um = design->undoManager();
    um->removeAllActions();
    inspector->directionButtons()->button(1)->click();
    EXPECT_TRUE(date->isVertical());
    EXPECT_TRUE(other->isVertical());
    // The direction has its own undo name here, not "Set Property".
    EXPECT_EQ(um->undoActionName(), undoName("Set Direction"));
}

TEST_F(DateInspector, FontsOfSeveralDates)
{
    date->setFontSize(10);
    other->setFontSize(12);
    auto *inspector = qobject_cast<KTDEDateInspectorController *>(select({date.get(), other.get()}));
    ASSERT_TRUE(inspector);
    KTDEMultipleTextTypesInspectorFontSettingsController *fonts = inspector->fontSettings();
    ASSERT_TRUE(fonts && fonts->fontSizeTextField() && fonts->fontSizeStepper());
    // Sizes that differ: an empty field, the stepper at 12.
    EXPECT_TRUE(fonts->fontSizeTextField()->text().isEmpty());
    EXPECT_DOUBLE_EQ(fonts->fontSizeStepper()->value(), 12);
    vp::UndoManager *um = design->undoManager();
    // Ends the current undo event before clearing, so that the step undone below holds the new
    // size and not the setup.
    um->processEndOfEvent();
    um->removeAllActions();
    commit(fonts->fontSizeTextField(), QStringLiteral("14"));
    EXPECT_DOUBLE_EQ(date->fontSize(), 14);
    EXPECT_DOUBLE_EQ(other->fontSize(), 14);
    EXPECT_EQ(fonts->fontSizeTextField()->text(), QStringLiteral("14"));
    EXPECT_DOUBLE_EQ(fonts->fontSizeStepper()->value(), 14);
    um->processEndOfEvent();
    um->undo();
    // Each date returns to its own size, 10 and 12, and since they differ again the field goes
    // back to empty.
    EXPECT_DOUBLE_EQ(date->fontSize(), 10);
    EXPECT_DOUBLE_EQ(other->fontSize(), 12);
    EXPECT_TRUE(fonts->fontSizeTextField()->text().isEmpty());
    // A family goes to both dates, which keep it by its display name.
    QComboBox *family = fonts->fontPopUpButton();
    int row = family->findText(QStringLiteral("IPAゴシック"), Qt::MatchContains);
    if (row < 0)
        row = family->findText(QStringLiteral("Gothic"), Qt::MatchContains);
    // The font list has to offer a family matching one of the two names; without one the test
    // stops here, as there would be no row to choose.
    ASSERT_GE(row, 0);
    family->setCurrentIndex(row);
    // setCurrentIndex() does not send activated(), so the test sends it as a user's choice would.
    emit family->activated(row);
    EXPECT_EQ(date->fontName(), other->fontName());
    ASSERT_TRUE(date->font());
    // The PostScript name is checked because it holds "Gothic" in Latin letters even when the
    // family is listed under a Japanese name.
    EXPECT_TRUE(date->font()->postScriptName().contains(QStringLiteral("Gothic")));
    EXPECT_EQ(date->fontName(), date->font()->displayName());
    EXPECT_GE(fonts->fontPopUpButton()->currentIndex(), 0);
}
