// In-place editing of text areas: starting and ending (angle, shared editor),
// the cross handle, growth while typing in both directions, input-method
// marked text, attribute readers and appliers, and the inactive selection.
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"
#include "Classes/DesignEditor/Items/KTfillColorChangeLayoutManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"

#include "TextItemsTestSupport.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

// Styled text in a known font. The font lookup is dereferenced unchecked, so IPAMincho must be
// available wherever these tests run. Its kana and kanji are as wide as the point size, which the
// line and column counts below rely on.
vp::AttributedString mincho(const QString &s, double size = 12)
{
    vp::TextAttributes a;
    a.font = *vp::Font::withName(QStringLiteral("IPAMincho"), size);
    return vp::AttributedString(s, a);
}

// One document with a single text area, shown through a stub view and controller. The members are
// destroyed in reverse order, so the document outlives the view and controller that it was given;
// TearDown still detaches the controller first.
struct Editing : ::testing::Test {
    std::unique_ptr<KTDEDocument> doc = textitems::makeDocument();
    textitems::ViewStub view;
    textitems::Controller controller;
    std::shared_ptr<KTDETextArea> item = std::make_shared<KTDETextArea>();
    void SetUp() override
    {
        controller.view = &view;
        doc->addWindowController(&controller);
        doc->insertGraphicAtIndex(item, 0);
        // Inserting the item is itself undoable. The open undo group is closed and then dropped,
        // so a test's undo calls meet only its own changes.
        undo().processEndOfEvent();
        undo().removeAllActions();
    }
    void TearDown() override
    {
        // The shared editor outlives a single test. Ending the editing of every item here, even
        // after a failed assertion, gives it back before the next test asks for it. Items that are
        // not being edited are unaffected.
        for (const auto &g : doc->graphics())
            g->editing().endEditing();
        doc->removeWindowController(&controller);
    }
    vp::UndoManager &undo() { return *doc->undoManager(); }
    // Null while the item is not being edited, because the cast of a null text view is null. Tests
    // assert it before use.
    KTDETextAreaInPlaceEditor *editor() const { return dynamic_cast<KTDETextAreaInPlaceEditor *>(item->textView()); }
};

TEST_F(Editing, ARotatedItemIsEditedUprightAndGetsItsAngleBack)
{
    item->setBounds(QRectF(50, 50, 100, 40));
    item->setAngle(45);
    item->editing().startEditingWithEvent(nullptr, &view);
    ASSERT_NE(item->textView(), nullptr);
    EXPECT_TRUE(item->state().isEditing());
    // While editing, the item reports angle 0 and refuses rotation, so that the upright editor
    // frame and the item's bounds coincide. The 45 degrees come back when editing ends.
    EXPECT_EQ(item->angle(), 0);
    EXPECT_FALSE(item->capabilities().rotatable);
    EXPECT_EQ(view.editing, item.get());
    EXPECT_EQ(item->textView()->frame(), item->bounds());
    // This compares pointers, not text: the editor works directly on the item's storage, so typing
    // needs no copying back at the end.
    EXPECT_EQ(item->textView()->textStorage(), item->contents()); // the item's own text
    item->editing().endEditing();
    EXPECT_EQ(item->textView(), nullptr);
    EXPECT_FALSE(item->state().isEditing());
    EXPECT_EQ(item->angle(), 45);
    EXPECT_EQ(view.editing, nullptr);
    item->editing().endEditing(); // nothing to end: no fault
}

TEST_F(Editing, ASecondItemGetsAnEditorOfItsOwnWhileTheSharedOneIsInUse)
{
    auto second = std::make_shared<KTDETextArea>();
    doc->insertGraphicAtIndex(second, 0);
    item->editing().startEditingWithEvent(nullptr, &view);
    ASSERT_TRUE(KTDETextAreaEditing::isSharedEditorInUse());
    // The first item to be edited takes the shared editor. An item that starts while it is taken
    // receives a separate one, so both can be edited at once.
    EXPECT_EQ(item->textView(), KTDETextAreaEditing::sharedEditor());
    second->editing().startEditingWithEvent(nullptr, &view);
    ASSERT_NE(second->textView(), nullptr);
    EXPECT_NE(second->textView(), KTDETextAreaEditing::sharedEditor());
    // Ending the first item frees the shared editor although the second is still being edited in
    // its own.
    item->editing().endEditing();
    EXPECT_FALSE(KTDETextAreaEditing::isSharedEditorInUse());
    second->editing().endEditing();
    EXPECT_EQ(second->textView(), nullptr);
    // The next item takes the shared editor again.
    auto third = std::make_shared<KTDETextArea>();
    doc->insertGraphicAtIndex(third, 0);
    third->editing().startEditingWithEvent(nullptr, &view);
    EXPECT_EQ(third->textView(), KTDETextAreaEditing::sharedEditor());
    third->editing().endEditing();
}

TEST_F(Editing, AnItemFreedWhileItIsEditedGivesTheSharedEditorBack)
{
    auto doomed = std::make_shared<KTDETextArea>();
    // This item is never inserted in the document, so the local pointer is its only owner and the
    // reset below really destroys it in the middle of editing.
    doomed->editing().startEditingWithEvent(nullptr, &view);
    ASSERT_EQ(doomed->textView(), KTDETextAreaEditing::sharedEditor());
    doomed.reset();
    // The stub still holds a plain pointer to the destroyed item, so it is cleared before anything
    // can follow it.
    view.editing = nullptr;
    EXPECT_FALSE(KTDETextAreaEditing::isSharedEditorInUse());
    item->editing().startEditingWithEvent(nullptr, &view);
    EXPECT_EQ(item->textView(), KTDETextAreaEditing::sharedEditor());
    // The reused editor must be attached to the new item's storage and not to that of the item
    // that was freed.
    EXPECT_EQ(item->textView()->textStorage(), item->contents());
    item->editing().endEditing();
}

TEST_F(Editing, AClickOnTheCrossHandleFitsTheBoxInsteadOfEditing)
{
    item->setBounds(QRectF(50, 50, 60, 20));
    // Thirty characters of 12 pt are 360 pt long. At 60 pt a line they need at least six lines,
    // while the 20 pt high box has room for one.
    item->setContents(mincho(QString(30, QChar(u'あ'))));
    QImage img(10, 10, QImage::Format_ARGB32);
    QPainter p(&img);
    // Drawing is what sets the hidden-characters flag. Without this pass the cross handle would
    // not be active and the click would start editing.
    item->drawInView(p, nullptr, false);
    p.end();
    ASSERT_TRUE(item->crossHandle().hasHiddenChars());
    KTDEEvent e;
    e.clickCount = 2;
    // The middle of the bottom edge, where horizontal text has its cross handle: x = 50 + 60 / 2
    // and y = 50 + 20.
    e.location = QPointF(80, 70);
    item->editing().startEditingWithEvent(&e, &view);
    EXPECT_FALSE(item->state().isEditing());
    EXPECT_EQ(item->textView(), nullptr);
    EXPECT_GT(item->bounds().height(), 20);
    EXPECT_EQ(item->bounds().topLeft(), QPointF(50, 50));
}

TEST_F(Editing, TypingGrowsAHorizontalBoxDownwards)
{
    item->setBounds(QRectF(50, 50, 100, 20));
    item->setContents(mincho(QStringLiteral("あ")));
    item->editing().startEditingWithEvent(nullptr, &view);
    KTDETextAreaInPlaceEditor *ed = editor();
    ASSERT_TRUE(ed);
    // Horizontal text keeps its width and grows in height, so the container stays at the 100 pt of
    // the box.
    EXPECT_FALSE(ed->geometry().isHorizontallyResizable());
    EXPECT_EQ(ed->geometry().containerSize().width(), 100);
    // Closes the undo step of the setup so that the typing below forms a step of its own.
    undo().processEndOfEvent();
    // Characters go in one at a time, so the box has to follow repeated edits. The 31 characters
    // measure 372 pt and need at least four lines of 100 pt, which is more than 40 pt in height.
    for (int i = 0; i < 30; ++i)
        ed->typing().insertText(QStringLiteral("字"));
    EXPECT_EQ(item->contents()->string(), QStringLiteral("あ") + QString(30, QChar(u'字')));
    const QRectF b = item->bounds();
    EXPECT_EQ(b.topLeft(), QPointF(50, 50));
    EXPECT_EQ(b.width(), 100);
    EXPECT_GT(b.height(), 40);
    EXPECT_EQ(ed->frame(), b);
    undo().processEndOfEvent();
    EXPECT_EQ(undo().undoActionName(), vp::localizedString(QStringLiteral("Typing"), QStringLiteral("UndoStrings")));
    // Undoing the typing leaves the larger box.
    undo().undo();
    // One undo takes back all thirty insertions, since they fell within the same event.
    EXPECT_EQ(item->contents()->string(), QStringLiteral("あ"));
    EXPECT_EQ(item->bounds(), b);
}

TEST_F(Editing, TypingANewColumnGrowsAVerticalBoxToTheLeft)
{
    // A column 60 pt high holds at most five characters of 12 pt. The 13 characters present after
    // typing need three columns or more, at least 36 pt against the width of 20.
    item->setBounds(QRectF(100, 50, 20, 60));
    item->setContents(mincho(QStringLiteral("あ")));
    item->setVertical(true);
    item->editing().startEditingWithEvent(nullptr, &view);
    KTDETextAreaInPlaceEditor *ed = editor();
    ASSERT_TRUE(ed);
    EXPECT_TRUE(ed->geometry().isHorizontallyResizable());
    // 1 stands for vertical layout and 0 for horizontal.
    EXPECT_EQ(ed->layoutOrientation(), 1);
    // New columns are added on the left, so the right edge is the one that must not move while the
    // width grows.
    const double right = item->bounds().right();
    ed->typing().insertText(QString(12, QChar(u'縦')));
    EXPECT_GT(item->bounds().width(), 20);
    EXPECT_DOUBLE_EQ(item->bounds().right(), right);
    EXPECT_EQ(item->bounds().height(), 60);
    // Text typed into a vertical item must carry the vertical glyph form itself; otherwise new
    // characters would differ from those already converted by setVertical.
    EXPECT_EQ(ed->typingAttributes().verticalGlyphForm, 1);
}

TEST_F(Editing, InputMethodMarkedTextIsCommittedIntoTheItemsText)
{
    item->setBounds(QRectF(0, 0, 200, 40));
    item->editing().startEditingWithEvent(nullptr, &view);
    KTDETextAreaInPlaceEditor *ed = editor();
    ASSERT_TRUE(ed);
    {
        QInputMethodEvent pre(QStringLiteral("ねんが"), {});
        ed->typing().handleInputMethodEvent(&pre);
    }
    // Marked text is kept by the editor and stays out of the item's storage until it is committed,
    // so the contents are still empty at this point.
    EXPECT_EQ(ed->typing().markedText(), QStringLiteral("ねんが"));
    EXPECT_EQ(item->contents()->string(), QString());
    EXPECT_TRUE(ed->typing().inputMethodQuery(Qt::ImEnabled).toBool());
    {
        // A commit event has no preedit text, so it both inserts the final string and clears the
        // mark.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("年賀"));
        ed->typing().handleInputMethodEvent(&commit);
    }
    EXPECT_FALSE(ed->typing().hasMarkedText());
    EXPECT_EQ(item->contents()->string(), QStringLiteral("年賀"));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_TRUE(ed->typing().handleKeyPress(&key));
    // Backspace takes back the character from the key press before it. Had that key inserted
    // nothing, this would remove the last character of the committed text, and the check below
    // would fail.
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    EXPECT_TRUE(ed->typing().handleKeyPress(&back));
    // The Return key delivers a carriage return, but the text stores a line feed.
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(ed->typing().handleKeyPress(&ret));
    EXPECT_EQ(item->contents()->string(), QStringLiteral("年賀\n"));
    EXPECT_EQ(ed->typing().inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("年賀\n"));
    item->editing().endEditing();
}

// Backspace and Delete take the selection, else one character before or
// after the caret; a character outside the BMP goes whole.
TEST_F(Editing, DeleteKeysTakeOneWholeCharacterOrTheSelection)
{
    // The middle character takes two UTF-16 units. It occupies positions 1 and 2, the b is at 3
    // and the text is 4 units long.
    const QString text = QStringLiteral("a") + QString::fromUcs4(U"\U00020BB7") + QStringLiteral("b");
    // Each case gives a selection as location and length, a key, and the text that must be left.
    // With the caret at 3, Backspace removes both units 2 and 1; with the caret at 1, Delete
    // removes both as well. At the two ends nothing is removed, and a selection is deleted alone
    // whichever key is pressed.
    const struct {
        vp::TextRange selection;
        Qt::Key key;
        QString left;
    } cases[] = {
        {{3, 0}, Qt::Key_Backspace, QStringLiteral("ab")},
        {{1, 0}, Qt::Key_Delete, QStringLiteral("ab")},
        {{0, 0}, Qt::Key_Backspace, text},
        {{4, 0}, Qt::Key_Delete, text},
        {{0, 1}, Qt::Key_Delete, text.mid(1)},
        {{3, 1}, Qt::Key_Backspace, text.left(3)},
    };
    item->setBounds(QRectF(0, 0, 200, 40));
    for (const auto &c : cases) {
        // Restores the full text, since the previous case may have deleted part of it.
        item->setContents(text);
        item->editing().startEditingWithEvent(nullptr, &view);
        KTDETextAreaInPlaceEditor *ed = editor();
        ASSERT_TRUE(ed);
        ed->setSelectedRange(c.selection);
        QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier);
        // The key counts as handled even where there is nothing to delete.
        EXPECT_TRUE(ed->typing().handleKeyPress(&key));
        EXPECT_EQ(item->contents()->string(), c.left) << c.selection.location << "+" << c.selection.length;
        item->editing().endEditing();
    }
}

TEST_F(Editing, ReadersAnswerCommonValuesOrMixedMarkers)
{
    vp::AttributedString t = mincho(QStringLiteral("ab"));
    // Ranges are location and length, so {1, 1} changes the b alone. Font, size and kerning now
    // differ between the two characters, and the line spacing below is set on the a alone.
    t.setFont(*vp::Font::withName(QStringLiteral("IPAGothic"), 20), {1, 1});
    t.setKern(1, {1, 1});
    vp::ParagraphStyle p;
    p.lineSpacing = 2;
    t.setParagraphStyle(p, {0, 1});
    item->setContents(t);
    // Disagreement is reported according to the type: an empty string for the font name, nullopt
    // for size and family, and -999 for the plain numbers.
    EXPECT_EQ(item->attributes().fontName(), QString());
    EXPECT_FALSE(item->attributes().fontSize().has_value());
    EXPECT_FALSE(item->attributes().fontFamilyName().has_value());
    EXPECT_EQ(item->attributes().kern(), -999);
    EXPECT_EQ(item->attributes().lineMargin(), -999);
    // Neither character sets a colour, which reads as a common value, black, and not as mixed.
    EXPECT_EQ(item->attributes().fontColor(), vp::Color::black());
    // Empty text has no character to ask. Alignment then reads 0 and kerning the mixed marker
    // -999, while the colour has no value.
    item->setContents(QString());
    EXPECT_EQ(item->attributes().textAlingnment(), 0);
    EXPECT_EQ(item->attributes().kern(), -999);
    EXPECT_FALSE(item->attributes().fontColor().has_value());
}

TEST_F(Editing, AllCharacterAppliersAreOneUndoStepEach)
{
    // Two sizes, 10 and 25, show whether an applier that changes only the font name leaves each
    // character its own size.
    vp::AttributedString t = mincho(QStringLiteral("ab"), 10);
    t.setFont(*vp::Font::withName(QStringLiteral("IPAMincho"), 25), {1, 1});
    item->setContents(t);
    undo().processEndOfEvent();
    // An unknown name is not an error: the system font takes its place at the size each character
    // already had.
    item->attributes().applyFontNameForAllCharacters(QStringLiteral("No Such Font Anywhere"));
    undo().processEndOfEvent();
    EXPECT_EQ(item->contents()->attributesAt(0).font->pointSize(), 10);
    EXPECT_EQ(item->contents()->attributesAt(1).font->pointSize(), 25);
    EXPECT_EQ(item->contents()->attributesAt(0).font->postScriptName(), KTDEFonts::systemFontOfSize(10).postScriptName());
    item->attributes().applyKernForAllCharacters(3);
    undo().processEndOfEvent();
    item->attributes().applyTextAlignmentForAllCharacters(vp::TextAlignment::Center);
    undo().processEndOfEvent();
    item->attributes().applyFontSizeForAllCharacters(16);
    undo().processEndOfEvent();
    item->attributes().applyFontColorForAllCharacters(vp::Color::fromRGB(0, 0, 1));
    undo().processEndOfEvent();
    EXPECT_EQ(item->attributes().kern(), 3);
    EXPECT_EQ(item->attributes().textAlingnment(), 2);
    EXPECT_EQ(item->attributes().fontSize(), 16);
    EXPECT_EQ(item->attributes().fontColor(), vp::Color::fromRGB(0, 0, 1));
    // The colour applier sets the stroke colour along with the text colour.
    EXPECT_EQ(item->contents()->attributesAt(1).strokeColor, vp::Color::fromRGB(0, 0, 1));
    // Undo runs backwards through the five steps: colour, size, alignment, kerning, font name.
    // After the second undo the sizes are 10 and 25 again, so the common size has no value.
    undo().undo();
    EXPECT_EQ(item->attributes().fontColor(), vp::Color::black());
    undo().undo();
    EXPECT_FALSE(item->attributes().fontSize().has_value());
    undo().undo();
    undo().undo();
    // With the kerning undone, no character sets any, which reads as 0. The marker -999 is for
    // values that differ.
    EXPECT_EQ(item->attributes().kern(), 0);
    undo().undo();
    EXPECT_EQ(item->contents()->attributesAt(0).font->postScriptName(), QStringLiteral("IPAMincho"));
}

TEST_F(Editing, EditorFormsChangeOnlyWhatIsTypedNext)
{
    item->setContents(mincho(QStringLiteral("a")));
    // Without an editor there are no typing attributes to change. The check below that the a has
    // no kerning shows that this call did not reach the stored text.
    item->attributes().applyKernForTextView(5); // no editor: nothing
    item->editing().startEditingWithEvent(nullptr, &view);
    KTDETextAreaInPlaceEditor *ed = editor();
    ASSERT_TRUE(ed);
    item->attributes().applyKernForTextView(5);
    item->attributes().applyFontSizeForTextView(30);
    item->attributes().applyFontColorForTextView(vp::Color::fromRGB(1, 0, 0));
    // A missing colour leaves the current one alone, so the red set just before must still apply
    // to the b.
    item->attributes().applyFontColorForTextView(std::nullopt);
    item->attributes().applyTextAlignmentFotTextView(vp::TextAlignment::Right);
    // The name is applied after the size, and must keep the 30 pt already chosen.
    item->attributes().applyFontNameForTextView(QStringLiteral("IPAGothic"));
    EXPECT_TRUE(ed->isChangeColorEnabled());
    ed->typing().insertText(QStringLiteral("b"));
    const vp::TextAttributes a = item->contents()->attributesAt(0), b = item->contents()->attributesAt(1);
    // The character that was there before has no kerning: the calls changed the typing attributes,
    // and the inserted b took them up.
    EXPECT_FALSE(a.kern.has_value());
    EXPECT_EQ(b.kern, 5.0);
    EXPECT_EQ(b.font->pointSize(), 30);
    EXPECT_EQ(b.font->postScriptName(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(b.foregroundColor, vp::Color::fromRGB(1, 0, 0));
    EXPECT_EQ(b.paragraphStyle->alignment, vp::TextAlignment::Right);
}

TEST(EditorLayout, InactiveSelectionIsLightGrey)
{
    KTfillColorChangeLayoutManager lm;
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Asking for the secondary selection colour must paint the grey 220, 220, 220; another colour,
    // as in the next call, is painted as given.
    lm.fillBackgroundRectArray(p, {QRectF(0, 0, 10, 10)}, {0, 1}, KTfillColorChangeLayoutManager::secondarySelectedControlColor());
    lm.fillBackgroundRectArray(p, {QRectF(10, 10, 10, 10)}, {0, 1}, vp::Color::fromRGB255(0, 0, 255));
    // The painter is left with the colour of the last fill, so drawing that follows must set its
    // own brush.
    EXPECT_EQ(p.brush().color(), QColor(0, 0, 255));
    p.end();
    EXPECT_EQ(img.pixelColor(5, 5), QColor(220, 220, 220));
    EXPECT_EQ(img.pixelColor(15, 15), QColor(0, 0, 255));
}

TEST_F(Editing, SelectionOfAnInactiveEditorIsDrawnGrey)
{
    item->setBounds(QRectF(0, 0, 200, 40));
    item->setContents(mincho(QStringLiteral("選択")));
    item->editing().startEditingWithEvent(nullptr, &view);
    KTDETextAreaInPlaceEditor *ed = editor();
    ASSERT_TRUE(ed);
    ed->typing().selectAll();
    // The same selection is painted blue or grey depending on this flag, so after it no pixel of
    // the active colour may appear.
    ed->drawing().setActive(false);
    QImage img(200, 40, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    ed->drawing().draw(p);
    p.end();
    int grey = 0, blue = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // A comparison adds 1 or 0, so these are pixel counts. Two selected 12 pt characters
            // cover some 24 by 12 pixels; asking for more than 100 leaves room for the glyphs
            // drawn over the grey.
            grey += img.pixelColor(x, y) == QColor(220, 220, 220);
            blue += img.pixelColor(x, y) == KTDETextAreaEditorDrawing::selectedTextBackgroundColor().toQColor();
        }
    EXPECT_GT(grey, 100);
    EXPECT_EQ(blue, 0);
}

TEST_F(Editing, ClicksPlaceTheCaretInBothDirections)
{
    // The text in the loop is three characters, a line feed at index 3, and three more at 4 to 6,
    // so 7 is the end. A click past the end of the first line must stop at 3, before the line
    // feed, because 4 already belongs to the second line.
    struct Case {
        bool vertical;
        QRectF bounds;
        QPointF click;   // relative to the box
        qsizetype caret;
    } cases[] = {
        {false, QRectF(0, 0, 200, 60), QPointF(1, 2), 0},
        {false, QRectF(0, 0, 200, 60), QPointF(1, 20), 4},     // start of the second line
        {false, QRectF(0, 0, 200, 60), QPointF(190, 20), 7},   // past its end
        {false, QRectF(0, 0, 200, 60), QPointF(190, 2), 3},    // before the line feed
        {true, QRectF(0, 0, 60, 200), QPointF(55, 1), 0},      // top of the right column
        {true, QRectF(0, 0, 60, 200), QPointF(38, 1), 4},      // top of the next column to the left
    };
    for (const Case &c : cases) {
        // A new item for each case, so no direction, box or caret carries over from the case
        // before.
        auto t = std::make_shared<KTDETextArea>();
        doc->insertGraphicAtIndex(t, 0);
        t->setBounds(c.bounds);
        t->setContents(mincho(QStringLiteral("あいう\nえおか")));
        t->setVertical(c.vertical);
        t->editing().startEditingWithEvent(nullptr, &view);
        auto *ed = dynamic_cast<KTDETextAreaInPlaceEditor *>(t->textView());
        ASSERT_TRUE(ed);
        ed->typing().clickAtPoint(c.click, false);
        EXPECT_EQ(ed->selectedRange().location, c.caret) << c.vertical << " " << c.click.x() << "," << c.click.y();
        EXPECT_EQ(ed->selectedRange().length, 0);
        t->editing().endEditing();
    }
}

TEST_F(Editing, TheVerticalEditorShowsItsFirstColumnAtTheRightEdge)
{
    item->setBounds(QRectF(0, 0, 60, 200));
    item->setContents(mincho(QStringLiteral("縦書")));
    item->setVertical(true);
    item->editing().startEditingWithEvent(nullptr, &view);
    auto *ed = editor();
    ASSERT_TRUE(ed);
    QImage img(60, 200, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    ed->drawing().draw(p);
    p.end();
    // Dark pixels are counted on two sides of x = 44. The rightmost 16 pixels have room for a
    // single 12 pt column, which is where vertical text must begin. A few stray pixels elsewhere
    // are tolerated.
    int inRightColumn = 0, elsewhere = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                (x >= 44 ? inRightColumn : elsewhere)++;
    EXPECT_GT(inRightColumn, 30);
    EXPECT_LT(elsewhere, 5);
}

TEST_F(Editing, SwitchingDirectionWhileEditingFlipsTheBoxAndUndoesAsOne)
{
    item->setBounds(QRectF(10, 20, 120, 40));
    item->setContents(mincho(QStringLiteral("向き")));
    item->editing().startEditingWithEvent(nullptr, &view);
    auto *ed = editor();
    ASSERT_TRUE(ed);
    undo().processEndOfEvent();
    // The change is made on the editor and has to reach the item, its box and its text. The undo
    // groups are closed before and after, so all of that forms one step.
    ed->setLayoutOrientation(1);
    undo().processEndOfEvent();
    EXPECT_TRUE(item->isVertical());
    // Width and height change places around the centre (70, 40): x = 70 - 20 = 50 and y = 40 - 60
    // = -20.
    EXPECT_EQ(item->bounds(), QRectF(50, -20, 40, 120));
    EXPECT_EQ(ed->frame(), item->bounds());
    EXPECT_TRUE(ed->geometry().isHorizontallyResizable());
    EXPECT_EQ(ed->typingAttributes().verticalGlyphForm, 1);
    undo().undo();
    EXPECT_FALSE(item->isVertical());
    // Undo has to bring back the open editor as well as the item, or the two would lay out the
    // same text in different directions.
    EXPECT_EQ(ed->layoutOrientation(), 0);
    EXPECT_EQ(item->bounds(), QRectF(10, 20, 120, 40));
    EXPECT_EQ(item->contents()->attributesAt(0).verticalGlyphForm, 0);
}

TEST_F(Editing, MillimetreSettersEndEditingFirst)
{
    item->editing().startEditingWithEvent(nullptr, &view);
    ASSERT_TRUE(item->state().isEditing());
    // Setting a measure while the editor is open closes the editor first, then changes the item.
    item->setValueInMM(KTDEMMField::Width, 30);
    EXPECT_FALSE(item->state().isEditing());
    // The width makes a round trip through another unit, so it is compared with a small tolerance.
    EXPECT_NEAR(item->valueInMM(KTDEMMField::Width), 30, 1e-9);
}

} // namespace
