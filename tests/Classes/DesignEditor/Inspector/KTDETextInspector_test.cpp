// The text inspector in a real design window: each control against the text
// it changes, the character range a change goes to and the range the
// controls show (the in-place editor's selection or the whole text), mixed
// items, boilerplate insertion and one named undo step per change.
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Inspector/KTDETextInspectorController.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"
#include "Classes/Extensions/FontPopupButton/FontStylePopUpButton.h"
#include "Classes/Util/KTColorWell.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/UI/CharacterPalette.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The result of the font lookup is dereferenced at once, so the name must belong to a font
// installed where the tests run. Everything but the font keeps the default of vp::TextAttributes.
vp::TextAttributes font(const char *name, double size = 12)
{
    vp::TextAttributes a;
    a.font = *vp::Font::withName(QString::fromLatin1(name), size);
    return a;
}

// The whole string gets one set of attributes. Tests that need mixed text append several of these,
// each with its own font or size.
vp::AttributedString text(const QString &s, const char *fontName = "IPAMincho", double size = 12)
{
    return vp::AttributedString(s, font(fontName, size));
}

// Fixture with two text areas in an open design window. Each test starts with an empty undo
// history, so what it reads from the undo manager comes from its own changes.
class TextInspector : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        InspectorWindowTest::SetUp();
        area = add<KTDETextArea>(QRectF(20, 20, 120, 40));
        other = add<KTDETextArea>(QRectF(20, 80, 120, 40));
        area->setContents(text(QStringLiteral("abc\ndef")));
        other->setContents(text(QStringLiteral("xyz")));
        // The order matters: the end of the event closes the group that took in the set-up, and
        // then the history is dropped. Otherwise an undo in a test could reach back into adding
        // the items or setting their text.
        design->undoManager()->processEndOfEvent();
        design->undoManager()->removeAllActions();
    }
    void TearDown() override
    {
        // Both areas leave editing before the base class takes the window down. The loop doesn't
        // ask whether a test began an edit, so tests may stop in the middle of one.
        for (KTDETextArea *t : {area.get(), other.get()})
            t->editing().endEditing();
        InspectorWindowTest::TearDown();
    }
    // Selects the items and returns the pane shown for them. The cast gives null if the selection
    // brings up a different pane, which is why the tests assert the result before using it.
    KTDETextInspectorController *inspect(const QList<KTDEObject *> &items)
    {
        return qobject_cast<KTDETextInspectorController *>(select(items));
    }
    // Starts editing the item in place with the selection given.
    void edit(KTDETextArea *item, vp::TextRange selection)
    {
        // No mouse event is behind this edit, so a null event is passed and the selection is set
        // explicitly afterwards. A failing ASSERT leaves this helper but not the calling test; a
        // caller that must stop too wraps the call in ASSERT_NO_FATAL_FAILURE.
        window->canvas()->editing().startEditingGraphicWithEvent(item, nullptr);
        ASSERT_NE(item->textView(), nullptr);
        item->textView()->setSelectedRange(selection);
    }
    // Builds a new helper on the contents the item has at the time of the call, so call it again
    // after a step that may have exchanged the text.
    static KTDETextStorageHelper helperOf(KTDETextArea *item) { return KTDETextStorageHelper(item->contents()); }
    vp::UndoManager *undo() { return design->undoManager(); }

    // Shared pointers keep the items alive through the test body, whatever the document does with
    // them, so the raw pointers given to inspect() and edit() stay valid.
    std::shared_ptr<KTDETextArea> area, other;
};

} // namespace

TEST_F(TextInspector, SelectingATextAreaShowsItsPane)
{
    KTDETextInspectorController *inspector = inspect({area.get()});
    ASSERT_TRUE(inspector);
    // The 12 comes from the default size of text(), through setContents() in SetUp.
    EXPECT_EQ(inspector->fontSizeControls().field->text(), QStringLiteral("12"));
    EXPECT_EQ(inspector->directionButtons()->shownValue(), 0);
    EXPECT_EQ(inspector->alignmentButtons()->shownValue(), KTDETextInspectorController::kLeft);
    EXPECT_TRUE(inspector->pickers().boilerPlateButton()->isEnabled());
    // A second text area in the selection keeps the same controller object, so the pointer from
    // the first call can still be used. With two items there is no single target for a boilerplate
    // text, and its button is off.
    EXPECT_EQ(inspect({area.get(), other.get()}), inspector);
    EXPECT_FALSE(inspector->pickers().boilerPlateButton()->isEnabled());
}

// Runs each control through the same cycle: change, check both items, undo, compare with the text
// before, redo. A case is left redone, so the next one starts from its result; "right", for
// example, begins with centred text.
TEST_F(TextInspector, EachControlChangesTheWholeTextOfEveryItemAsOneStep)
{
    KTDETextInspectorController *inspector = inspect({area.get(), other.get()});
    ASSERT_TRUE(inspector);
    // One row of the table: the action on a control, the condition that must hold over a range of
    // text afterwards, and the key of the undo name. An empty key means that the name is not
    // checked.
    struct Case {
        const char *what;
        std::function<void()> change;
        std::function<bool(const KTDETextStorageHelper &, vp::TextRange)> holds;
        const char *undoKey;
    };
    // Finds a button by its Qt object name. The names in the table must match those set in the
    // pane, since the pointer is used without a check.
    const auto button = [&](const char *name) { return inspector->findChild<QAbstractButton *>(QString::fromLatin1(name)); };
    // The size is typed in full-width digits and must still be read as 18. The colour case looks
    // at the first and the last character of the range: 0 and 6 in "abc\ndef", 0 and 2 in "xyz".
    // Centre also asks that no second alignment is left in the range, as "abc" and "def" are
    // separate paragraphs.
    const Case cases[] = {
        {"size", [&] { commit(inspector->fontSizeControls().field, QStringLiteral("１８")); },
         [](const auto &h, auto r) { return h.fontSizeInRange(r) == 18.0; }, ""},
        {"kerning", [&] { commit(inspector->kernControls().field, QStringLiteral("2.5")); },
         [](const auto &h, auto r) { return h.kernInRange(r) == 2.5; }, "Set Kerning"},
        {"line spacing", [&] { commit(inspector->lineMarginControls().field, QStringLiteral("4")); },
         [](const auto &h, auto r) { return h.lineSpacingInRange(r) == 4.0; }, "Set LineMargin"},
        {"centre", [&] { button("textAlignmentCenterSquareButton")->click(); },
         [](const auto &h, auto r) { return h.textAlignment(r) == 2 && !h.hasMultiTextAglignmentInRange(r); }, "Set Align"},
        {"right", [&] { button("textAlignmentRightSquareButton")->click(); },
         [](const auto &h, auto r) { return h.textAlignment(r) == 1; }, "Set Align"},
        {"justified", [&] { button("textAlignmentJustifiedSquareButton")->click(); },
         [](const auto &h, auto r) { return h.textAlignment(r) == 3; }, "Set Align"},
        {"colour", [&] { inspector->fontColorWell()->setColor(QColor(255, 0, 0)); },
         [](const auto &h, auto r) { return h.fontColorAt(r.location, vp::Color::black()) == vp::Color::fromRGB255(255, 0, 0)
                                             && h.fontColorAt(r.end() - 1, vp::Color::black()) == vp::Color::fromRGB255(255, 0, 0); },
         ""},
    };
    for (const Case &c : cases) {
        // Taken anew for each case, because the cases before it have already changed the text.
        // Undo has to return to this state and not to the text of SetUp.
        const vp::AttributedString before = area->contents()->attributedString();
        const vp::AttributedString otherBefore = other->contents()->attributedString();
        c.change();
        // Closes the undo group of this change. The single undo below can then take back both
        // items together without touching the case before.
        undo()->processEndOfEvent();
        for (KTDETextArea *t : {area.get(), other.get()})
            EXPECT_TRUE(c.holds(helperOf(t), t->contents()->wholeRange())) << c.what;
        // Tests the first character of the key, which is the terminating zero for an empty string.
        if (*c.undoKey) {
            EXPECT_EQ(undo()->undoActionName(), undoName(c.undoKey)) << c.what;
        }
        // One undo for two items: if the control registered a separate step for each, one of the
        // two comparisons would fail.
        undo()->undo();
        EXPECT_EQ(area->contents()->attributedString(), before) << c.what;
        EXPECT_EQ(other->contents()->attributedString(), otherBefore) << c.what;
        undo()->redo();
        EXPECT_TRUE(c.holds(helperOf(area.get()), area->contents()->wholeRange())) << c.what;
    }
}

TEST_F(TextInspector, DirectionFlipsTheBoxOnlyWhenItChanges)
{
    KTDETextInspectorController *inspector = inspect({area.get()});
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->alignmentButtons()->button(KTDETextInspectorController::kLeft)->toolTip(), QStringLiteral("左揃え"));
    // Button 1 is vertical. The box swaps its sides with the direction, from 120 x 40 to 40 x 120.
    inspector->directionButtons()->button(1)->click();
    EXPECT_TRUE(area->isVertical());
    EXPECT_EQ(area->bounds().size(), QSizeF(40, 120));
    // The alignment buttons of vertical text run top to bottom.
    EXPECT_EQ(inspector->alignmentButtons()->button(KTDETextInspectorController::kLeft)->toolTip(), QStringLiteral("上揃え"));
    EXPECT_EQ(inspector->alignmentButtons()->button(KTDETextInspectorController::kRight)->toolTip(), QStringLiteral("下揃え"));
    EXPECT_EQ(undo()->undoActionName(), undoName("Set Direction"));
    // The direction is already vertical. If the handler swapped the sides on every call, the box
    // would be back at 120 x 40 here.
    inspector->textDirectionClicked(1);
    EXPECT_EQ(area->bounds().size(), QSizeF(40, 120));
    undo()->processEndOfEvent();
    // The history was empty at the start, so two undos reach the original box whether or not the
    // repeated choice of vertical added a step of its own.
    undo()->undo();
    undo()->undo();
    EXPECT_FALSE(area->isVertical());
    EXPECT_EQ(area->bounds().size(), QSizeF(120, 40));
}

TEST_F(TextInspector, MixedItems)
{
    KTDETextInspectorController *inspector = inspect({area.get(), other.get()});
    ASSERT_TRUE(inspector);
    // Natural counts as left.
    KTDETextStorageHelper(area->contents()).applyTextAlignment(vp::TextAlignment::Natural, area->contents()->wholeRange());
    // The first item has natural alignment and this one an explicit left. Both count as the same,
    // so the pane shows left and not a mixed state. The items are changed directly here, and the
    // pane has to follow without a call to updateView().
    other->attributes().applyTextAlignmentForAllCharacters(vp::TextAlignment::Left);
    EXPECT_EQ(inspector->alignmentButtons()->shownValue(), KTDETextInspectorController::kLeft);
    // Different sizes and kerning: empty fields.
    other->attributes().applyFontSizeForAllCharacters(20);
    // The first item still has 12 points and no kerning, this one now has 20 points and a kerning
    // of 3. A field stays empty when the values differ, but the stepper remains usable.
    other->attributes().applyKernForAllCharacters(3);
    EXPECT_TRUE(inspector->fontSizeControls().field->text().isEmpty());
    EXPECT_TRUE(inspector->kernControls().field->text().isEmpty());
    EXPECT_TRUE(inspector->kernControls().stepper->isEnabled());
    // Different directions: no direction shown, no alignment can be chosen.
    other->setVertical(true);
    // -1 means that no button of the group is down. Left in horizontal text corresponds to top in
    // vertical text, so with mixed directions an alignment would have no common meaning and the
    // buttons are disabled.
    EXPECT_EQ(inspector->directionButtons()->shownValue(), -1);
    EXPECT_EQ(inspector->alignmentButtons()->shownValue(), -1);
    for (QAbstractButton *b : inspector->alignmentButtons()->buttons())
        EXPECT_FALSE(b->isEnabled());
}

TEST_F(TextInspector, TwoFontsInOneItemShowNoFamilyAndAFamilyGoesToTheWholeText)
{
    // "ab" in one font and "c" in another make the family ambiguous, which the popup shows as
    // index -1, no entry chosen.
    vp::AttributedString two = text(QStringLiteral("ab"));
    two.append(text(QStringLiteral("c"), "IPAGothic"));
    area->setContents(two);
    KTDETextInspectorController *inspector = inspect({area.get()});
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->fontNamePopupButton()->currentIndex(), -1);
    QComboBox *family = inspector->fontNamePopupButton();
    // The list may carry the font's Japanese or its Latin family name, depending on the system, so
    // both are tried. The match is on a part of the name.
    int row = family->findText(QStringLiteral("IPAゴシック"), Qt::MatchContains);
    if (row < 0)
        row = family->findText(QStringLiteral("Gothic"), Qt::MatchContains);
    ASSERT_GE(row, 0);
    family->setCurrentIndex(row);
    // Qt emits activated() for a choice by the user but not for setCurrentIndex(), so the handler
    // is called directly.
    inspector->fontPopupButtonChanged();
    EXPECT_FALSE(helperOf(area.get()).fontNameInRange(area->contents()->wholeRange()).isEmpty());
    EXPECT_GE(inspector->fontNamePopupButton()->currentIndex(), 0);
}

TEST_F(TextInspector, KerningSkipsAnItemThatAlreadyHasIt)
{
    // Gives the second item the value that will be typed later. The history is cleared afterwards,
    // so that this preparation can't be mistaken for a step of the control.
    other->attributes().applyKernForAllCharacters(1.5);
    undo()->processEndOfEvent();
    undo()->removeAllActions();
    const KTDETextStorageRef otherStorage = other->contents();
    const vp::AttributedString otherBefore = other->contents()->attributedString();
    KTDETextInspectorController *inspector = inspect({area.get(), other.get()});
    ASSERT_TRUE(inspector);
    // The first item goes from 0 to 1.5, while the second already has 1.5 and must stay exactly as
    // it was.
    commit(inspector->kernControls().field, QStringLiteral("1.5"));
    undo()->processEndOfEvent();
    EXPECT_DOUBLE_EQ(helperOf(area.get()).kernInRange(area->contents()->wholeRange()), 1.5);
    EXPECT_EQ(other->contents()->attributedString(), otherBefore);
    EXPECT_EQ(undo()->undoActionName(), undoName("Set Kerning"));
    undo()->undo();
    // One undo empties the history, so the skipped item has left no step behind.
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(helperOf(area.get()).kernInRange(area->contents()->wholeRange()), 0);
    // -0 is shown and applied as 0.
    inspector = inspect({area.get(), other.get()});
    ASSERT_TRUE(inspector);
    commit(inspector->kernControls().field, QStringLiteral("-0"));
    // The text of the field is what shows that the sign is gone. The comparison of the stored
    // value can't tell, because -0.0 == 0 is true for doubles.
    EXPECT_EQ(inspector->kernControls().field->text(), QStringLiteral("0"));
    EXPECT_EQ(helperOf(other.get()).kernInRange(other->contents()->wholeRange()), 0);
}

TEST_F(TextInspector, WhileEditingAChangeGoesToTheSelection)
{
    KTDETextInspectorController *inspector = inspect({area.get()});
    ASSERT_TRUE(inspector);
    // A range is a location and a length, so {1, 1} is the b of "abc\ndef". The checks below cover
    // the text in three parts: a at 0, b at 1, and the five characters "c\ndef" from 2.
    edit(area.get(), {1, 1});
    commit(inspector->fontSizeControls().field, QStringLiteral("20"));
    const KTDETextStorageHelper h = helperOf(area.get());
    EXPECT_EQ(h.fontSizeInRange({0, 1}), 12.0);
    EXPECT_EQ(h.fontSizeInRange({1, 1}), 20.0);
    EXPECT_EQ(h.fontSizeInRange({2, 5}), 12.0);
    // The selection survives the replacement of the text, and the typing
    // attributes take the size.
    EXPECT_EQ(area->textView()->selectedRange(), (vp::TextRange{1, 1}));
    EXPECT_EQ(area->textView()->typingAttributes().font->pointSize(), 20.0);
}

TEST_F(TextInspector, TheControlsShowTheCharacterBeforeTheCaret)
{
    // "abc\ndef": sizes 10, 20, 30 on the first line; 40 on the second.
    vp::AttributedString s = text(QStringLiteral("a"), "IPAMincho", 10);
    s.append(text(QStringLiteral("b"), "IPAMincho", 20));
    s.append(text(QStringLiteral("c\n"), "IPAMincho", 30));
    s.append(text(QStringLiteral("def"), "IPAMincho", 40));
    area->setContents(s);
    KTDETextInspectorController *inspector = inspect({area.get()});
    ASSERT_TRUE(inspector);
    EXPECT_TRUE(inspector->fontSizeControls().field->text().isEmpty()); // the whole text differs
    // From here on the size shown depends on the caret or selection and no longer on the whole
    // text.
    edit(area.get(), {0, 0});
    struct Case {
        vp::TextRange caret;
        const char *shown;
    };
    // Offsets: a 0, b 1, c 2, line break 3, d 4, e 5, f 6; the length is 7. A caret at 2 shows the
    // b before it, 20. At 4 the character before is the line break with 30, but the caret stands
    // in the second paragraph, so the d counts and 40 is shown. At 0 nothing precedes, so the a is
    // used. {1, 2} covers b and c, 20 and 30, and leaves the field empty.
    const Case cases[] = {
        {{2, 0}, "20"},  // after the second character
        {{4, 0}, "40"},  // start of a paragraph that is not empty
        {{0, 0}, "10"},  // start of the text
        {{7, 0}, "40"},  // end of the text
        {{99, 0}, "40"}, // beyond the end
        {{1, 2}, ""},    // a selection over two sizes
    };
    for (const Case &c : cases) {
        // The range goes straight to the inspector and not through the text view. That way a
        // location of 99, past the end of the text, reaches the code that looks up the character.
        inspector->setSelectedTextRange(c.caret);
        inspector->updateView();
        EXPECT_EQ(inspector->fontSizeControls().field->text(), QString::fromLatin1(c.shown)) << c.caret.location;
    }
}

TEST_F(TextInspector, AnEmptyItemBeingEditedShowsItsTypingAttributes)
{
    // With no characters there is nothing to read a font or kerning from, so the pane has to turn
    // to the typing attributes of the text view.
    area->setContents(vp::AttributedString());
    KTDETextInspectorController *inspector = inspect({area.get()});
    ASSERT_TRUE(inspector);
    edit(area.get(), {0, 0});
    vp::TextAttributes typing = font("IPAGothic", 24);
    typing.kern = 2;
    area->textView()->setTypingAttributes(typing);
    // Asks the pane to read the typing attributes again after they were set directly on the text
    // view.
    inspector->updateView();
    EXPECT_EQ(inspector->fontSizeControls().field->text(), QStringLiteral("24"));
    EXPECT_EQ(inspector->kernControls().field->text(), QStringLiteral("2"));
    EXPECT_TRUE(inspector->pickers().boilerPlateButton()->isEnabled());
    // A boilerplate text in an empty item takes the typing attributes.
    inspector->insertString(QStringLiteral("謹賀新年"));
    EXPECT_EQ(area->contents()->string(), QStringLiteral("謹賀新年"));
    EXPECT_EQ(helperOf(area.get()).fontSizeInRange(area->contents()->wholeRange()), 24.0);
}

TEST_F(TextInspector, BoilerplateTextReplacesOrIsAppended)
{
    KTDETextInspectorController *inspector = inspect({area.get()});
    ASSERT_TRUE(inspector);
    // Nothing is being edited, so the submitted string replaces the whole text, and one undo
    // brings "abc\ndef" back.
    inspector->pickers().didSubmitString(QStringLiteral("謹賀新年"));
    undo()->processEndOfEvent();
    EXPECT_EQ(area->contents()->string(), QStringLiteral("謹賀新年"));
    EXPECT_EQ(undo()->undoActionName(), undoName("Read Template"));
    undo()->undo();
    EXPECT_EQ(area->contents()->string(), QStringLiteral("abc\ndef"));

    // 7 is the length of the text, so the caret is at its end and the inserted string is appended.
    // With the selection {0, 3} further down, the same call replaces "abc" instead.
    edit(area.get(), {7, 0});
    inspector->insertString(QStringLiteral("。"));
    EXPECT_EQ(area->contents()->string(), QStringLiteral("abc\ndef。"));
    area->textView()->setSelectedRange({0, 3});
    inspector->insertString(QStringLiteral("ABC"));
    EXPECT_EQ(area->contents()->string(), QStringLiteral("ABC\ndef。"));
    // An empty string from the picker changes nothing.
    inspector->pickers().didSubmitString(QString());
    EXPECT_EQ(area->contents()->string(), QStringLiteral("ABC\ndef。"));
}

TEST_F(TextInspector, TheBoilerplateButtonOpensThePicker)
{
    KTDETextInspectorController *inspector = inspect({area.get()});
    ASSERT_TRUE(inspector);
    QTest::mouseClick(inspector->pickers().boilerPlateButton(), Qt::LeftButton);
    ASSERT_TRUE(inspector->pickers().boilerPlatePopover());
    EXPECT_TRUE(inspector->pickers().boilerPlatePopover()->isVisible());
    inspector->pickers().didCancel();
    // After a cancel the popover may be gone or merely hidden, and both are accepted. The null
    // test has to come first, before isVisible() is called.
    EXPECT_TRUE(!inspector->pickers().boilerPlatePopover() || !inspector->pickers().boilerPlatePopover()->isVisible());
    EXPECT_EQ(area->contents()->string(), QStringLiteral("abc\ndef"));
}

TEST_F(TextInspector, AlignmentButtonsShowPicturesOfTheDirection)
{
    KTDETextInspectorController *inspector = inspect({area.get()});
    ASSERT_TRUE(inspector);
    // What one alignment button shows in horizontal text (row) and in vertical text (column).
    // Centre and justified have the same name in both directions, so for them it is the image name
    // that tells the two apart.
    struct Look {
        qint64 alignment;
        const char *row, *rowName, *column, *columnName;
    };
    const Look looks[] = {
        {KTDETextInspectorController::kLeft, "deIS_TextAlign_RowLeft", "左揃え", "deIS_TextAlign_ColTop", "上揃え"},
        {KTDETextInspectorController::kCenter, "deIS_TextAlign_RowCenter", "中央揃え", "deIS_TextAlign_ColCenter", "中央揃え"},
        {KTDETextInspectorController::kRight, "deIS_TextAlign_RowRight", "右揃え", "deIS_TextAlign_ColBottom", "下揃え"},
        {KTDETextInspectorController::kJustified, "deIS_TextAlign_RowJustify", "均等割付", "deIS_TextAlign_ColJustify",
         "均等割付"},
    };
    QList<QImage> horizontal;
    for (const Look &l : looks) {
        QAbstractButton *b = inspector->alignmentButtons()->button(l.alignment);
        ASSERT_TRUE(b);
        // The button carries a picture without text, so its tool tip and accessible name are what
        // names it for the user.
        EXPECT_TRUE(b->text().isEmpty()) << l.row;
        ASSERT_FALSE(b->icon().isNull()) << l.row;
        EXPECT_EQ(b->property("imageName").toString(), QString::fromLatin1(l.row));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(l.rowName));
        EXPECT_EQ(b->accessibleName(), QString::fromUtf8(l.rowName));
        // Kept as pixels, to compare the pictures with each other and later with those of vertical
        // text. The order is that of the table, which the loop after the change of direction
        // relies on.
        horizontal.append(b->icon().pixmap(16, 16).toImage());
    }
    // Four different pictures.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(horizontal.at(i), horizontal.at(j)) << i << j;
    inspector->directionButtons()->button(1)->click();
    ASSERT_TRUE(area->isVertical());
    for (int i = 0; i < 4; ++i) {
        QAbstractButton *b = inspector->alignmentButtons()->button(looks[i].alignment);
        EXPECT_EQ(b->property("imageName").toString(), QString::fromLatin1(looks[i].column));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(looks[i].columnName));
        EXPECT_NE(b->icon().pixmap(16, 16).toImage(), horizontal.at(i)) << looks[i].column;
    }
}

TEST_F(TextInspector, CharacterPaletteInsertsAtTheCaret)
{
    QMainWindow *w = window->window();
    w->show();
    w->activateWindow();
    // The test reads QApplication::focusWidget(), which is null unless a window of the application
    // is active.
    QApplication::setActiveWindow(w);
    KTDETextInspectorController *inspector = inspect({area.get()});
    ASSERT_TRUE(inspector);
    ASSERT_NO_FATAL_FAILURE(edit(area.get(), {2, 0}));
    // Remembered before the click. The palette button must leave the focus where it is, or the
    // editor would lose its caret position as the target of the character.
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor);
    QTest::mouseClick(inspector->pickers().emojiButton(), Qt::LeftButton);
    vp::CharacterPalette *palette = vp::CharacterPalette::shared();
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), editor) << "the caret keeps the keyboard";
    EXPECT_TRUE(palette->chooseCharacter(QStringLiteral("〒")));
    // The caret at 2 lies between b and c. The edit is still going on, so the text is read from
    // the text view's own storage.
    EXPECT_EQ(area->textView()->textStorage()->string(), QStringLiteral("ab〒c\ndef"));
    // The palette is one shared object, so it would otherwise stay open for the tests that follow.
    palette->hide();
}

// The colour well shows the colour of the text, black too.
TEST_F(TextInspector, TheColourWellShowsBlackText)
{
    KTDETextInspectorController *inspector = inspect({area.get()});
    ASSERT_TRUE(inspector);
    KTColorWell *well = inspector->fontColorWell();
    // A fixed size gives the middle pixel a clear distance from the border. The position is
    // computed from the size of the grabbed image, which is larger than 48 x 24 on a display with
    // a higher pixel ratio.
    well->resize(48, 24);
    const QImage shown = well->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::black));
    well->setColor(QColor(255, 0, 0));
    const QImage red = well->grab().toImage();
    EXPECT_EQ(QColor(red.pixel(red.width() / 2, red.height() / 2)), QColor(255, 0, 0));
}

// The settings column shows the whole pane or lets it scroll sideways, at
// the window's default size and at its minimum.
TEST_F(TextInspector, ThePaneIsWholeAtTheWindowsDefaultAndMinimumSizes)
{
    QMainWindow *w = window->window();
    w->show();
    KTDETextInspectorController *inspector = inspect({area.get()});
    ASSERT_TRUE(inspector);
    QScrollArea *column = window->settingScrollView();
    for (const QSize size : {QSize(900, 582), w->minimumSize()}) {
        w->resize(size);
        // Lets the resize and the layout that follows from it take effect before the geometry is
        // read.
        QCoreApplication::processEvents();
        QWidget *pane = column->widget();
        ASSERT_EQ(pane, inspector);
        QWidget *emoji = inspector->pickers().emojiButton();
        // The button may sit in nested widgets, so its position is mapped to the pane's
        // coordinates before the two rectangles are compared.
        const QRect inPane(emoji->mapTo(pane, QPoint(0, 0)), emoji->size());
        EXPECT_TRUE(pane->rect().contains(inPane)) << size.width() << ": " << inPane.right() << " > " << pane->width();
        // The part of the pane that the column can't show at once. With a pane of 300 and a
        // viewport of 280 it is 20, and the scroll bar must then reach at least 20; at 0 or less
        // no scrolling is needed.
        const int overflow = pane->width() - column->viewport()->width();
        EXPECT_TRUE(overflow <= 0 || column->horizontalScrollBar()->maximum() >= overflow) << size.width();
    }
    w->hide();
}

TEST_F(TextInspector, ANewItemBeingTypedShowsTheCharacterBeforeTheCaret)
{
    // The text tool makes an item and edits it at once.
    KTDEDesignView *canvas = window->canvas();
    canvas->tools().addGraphicOfClass(QStringLiteral("KTDETextArea"));
    auto *t = dynamic_cast<KTDETextArea *>(canvas->editing().editingGraphic());
    ASSERT_TRUE(t && t->textView());
    auto *inspector = qobject_cast<KTDETextInspectorController *>(window->settingScrollView()->widget());
    ASSERT_TRUE(inspector);
    QWidget *editorView = canvas->editing().editorView();
    ASSERT_TRUE(editorView);
    // Reads family, face and size from the controls at each call, so the same lambda serves before
    // typing, after it and after caret moves.
    const auto shown = [&] {
        return QStringList{inspector->fontNamePopupButton()->currentText(), inspector->fontStylePopUpButton()->currentText(),
                           inspector->fontSizeControls().field->text()};
    };
    // Nothing typed yet: what will be typed, the system font of 12 points.
    const QStringList system = shown();
    EXPECT_FALSE(system[0].isEmpty());
    EXPECT_FALSE(system[1].isEmpty());
    EXPECT_EQ(system[2], QStringLiteral("12"));

    // The keys go to the editor view, as they would from the keyboard. The item's own contents
    // must follow while the edit is still open.
    QTest::keyClicks(editorView, QStringLiteral("ab"));
    ASSERT_EQ(t->contents()->string(), QStringLiteral("ab"));
    EXPECT_EQ(shown(), system); // the b before the caret
    // The b in 20 points, chosen in the pane while the edit goes on.
    QTest::keyClick(editorView, Qt::Key_Left, Qt::ShiftModifier);
    // Shift+Left from the caret behind "ab" has selected {1, 1}, so the b becomes 20 points and
    // the a stays at 12.
    commit(inspector->fontSizeControls().field, QStringLiteral("20"));
    ASSERT_TRUE(t->textView()); // still being edited

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        vp::TextRange selection;
        const char *size;
    };
    // The rows build on each other: each key starts from the selection the row before has left.
    // The first Right collapses the selected b to a caret at 2, and the second Left in a row does
    // the same towards 1. The last two rows extend from 0, first over the a, then over a and b.
    const Case cases[] = {
        {Qt::Key_Right, Qt::NoModifier, {2, 0}, "20"},   // after the b
        {Qt::Key_Left, Qt::NoModifier, {1, 0}, "12"},    // after the a
        {Qt::Key_Right, Qt::ShiftModifier, {1, 1}, "20"}, // the b selected
        {Qt::Key_Left, Qt::NoModifier, {1, 0}, "12"},
        {Qt::Key_Left, Qt::NoModifier, {0, 0}, "12"},    // the start: the first character
        {Qt::Key_Right, Qt::ShiftModifier, {0, 1}, "12"},
        {Qt::Key_Right, Qt::ShiftModifier, {0, 2}, ""},  // both: two sizes
    };
    for (const Case &c : cases) {
        // No updateView() follows the key: the pane has to notice the moved selection by itself.
        QTest::keyClick(editorView, c.key, c.modifiers);
        EXPECT_EQ(t->textView()->selectedRange(), c.selection) << c.selection.location << "+" << c.selection.length;
        EXPECT_EQ(inspector->fontSizeControls().field->text(), QString::fromLatin1(c.size))
            << c.selection.location << "+" << c.selection.length;
    }
    // The family and face follow the caret too.
    QTest::keyClick(editorView, Qt::Key_Right);
    EXPECT_EQ(shown(), (QStringList{system[0], system[1], QStringLiteral("20")}));
}
