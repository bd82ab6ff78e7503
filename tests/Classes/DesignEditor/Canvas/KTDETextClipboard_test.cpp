// Cut, copy and paste of text while a text item is edited in place, the
// rich and plain paste rules, and the outline colour following the text colour.
#include "CanvasTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignViewTextFormat.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"
#include "Classes/DesignEditor/Items/KTDETextClipboard.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Platform/Graphics/Font.h"

#include <QClipboard>
#include <QMimeData>

namespace {

// Edits a text item in place on a real canvas and passes text through the system clipboard, by key
// presses, by the menu actions and by the editor's own commands. The helper editText() creates the
// item and leaves it in editing, so editor() is valid afterwards. The clipboard is shared by the
// whole program, so each test fills it before it pastes. The last two tests need no canvas: they
// check the clipboard data and the outline colour helper alone.
class TextClipboardTest : public CanvasFixture {
protected:
    // A text item being edited, holding the text.
    KTDETextArea *editText(const QString &text)
    {
        // Adding a text item also starts editing it, which is why the new item can be read from
        // editingGraphic(). The result is null if that did not happen, so callers assert it before
        // going on.
        canvas->tools().addGraphicOfClass("KTDETextArea");
        auto *t = dynamic_cast<KTDETextArea *>(canvas->editing().editingGraphic());
        if (t)
            editor()->typing().insertText(text);
        return t;
    }
    KTDETextAreaInPlaceEditor *editor() { return canvas->editing().textEditor(); }
    void keys(QKeySequence::StandardKey k)
    {
        const QKeySequence seq(k);
        // The keys go to the editor's view, as they would when the user types, and not to the
        // canvas.
        QTest::keySequence(canvas->editing().editorView(), seq);
    }
};

TEST_F(TextClipboardTest, CopyCutAndPasteWorkOnTheEditedText)
{
    KTDETextArea *t = editText(QStringLiteral("謹賀新年"));
    ASSERT_TRUE(t && editor());
    // Ranges are a start and a length: {0, 2} covers the first two characters, and {2, 0} further
    // down is a caret behind the second.
    editor()->setSelectedRange({0, 2});
    EXPECT_TRUE(canvas->commands().validateAction("copy:"));
    keys(QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("謹賀"));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasHtml());
    keys(QKeySequence::Cut);
    EXPECT_EQ(t->contents()->string(), QStringLiteral("新年"));
    editor()->setSelectedRange({2, 0});
    // The menu's paste reaches the editor, not the item clipboard.
    canvas->commands().performAction("paste:");
    EXPECT_EQ(t->contents()->string(), QStringLiteral("新年謹賀"));
    // The caret ends behind the pasted text: 2 + 2 = 4.
    EXPECT_EQ(editor()->selectedRange().location, 4);
    // The design items stay as they were: one text.
    EXPECT_EQ(doc->graphics().size(), 1);
}

TEST_F(TextClipboardTest, RichPasteKeepsFontsAndColoursButNotParagraphsOrKerning)
{
    KTDETextArea *t = editText(QStringLiteral("ab"));
    ASSERT_TRUE(t);
    vp::TextAttributes red;
    red.font = vp::Font::systemFont(20);
    red.foregroundColor = vp::Color::fromRGB(1, 0, 0);
    // Kerning and paragraph style are set only so that the paste has something to drop.
    red.kern = 3;
    red.paragraphStyle = vp::ParagraphStyle{};
    auto *md = KTDETextClipboard::mimeDataForText(vp::AttributedString(QStringLiteral("赤"), red));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(md);
    editor()->setSelectedRange({1, 0});
    editor()->commands().paste();
    ASSERT_EQ(t->contents()->string(), QStringLiteral("a赤b"));
    // Index 1 is the pasted character, between the a and the b that were there before.
    const vp::TextAttributes got = t->contents()->attributedString().attributesAt(1);
    ASSERT_TRUE(got.foregroundColor);
    EXPECT_EQ(got.foregroundColor->toQColor(), QColor(255, 0, 0));
    ASSERT_TRUE(got.font);
    EXPECT_EQ(got.font->pointSize(), 20);
    EXPECT_FALSE(got.kern);
    EXPECT_FALSE(got.paragraphStyle);
    EXPECT_EQ(editor()->selectedRange(), (vp::TextRange{2, 0}));

    // Plain text takes the typing attributes.
    auto *plain = new QMimeData;
    plain->setText(QStringLiteral("字"));
    QGuiApplication::clipboard()->setMimeData(plain);
    editor()->setSelectedRange({0, 0});
    // Read before the paste, because the typing attributes belong to the caret's place and the
    // paste moves the caret.
    const vp::TextAttributes typing = editor()->typingAttributes();
    editor()->commands().paste();
    EXPECT_EQ(t->contents()->string(), QStringLiteral("字a赤b"));
    EXPECT_EQ(t->contents()->attributedString().attributesAt(0).font, typing.font);

    // Nothing on the clipboard: nothing changes.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    editor()->commands().paste();
    EXPECT_EQ(t->contents()->string(), QStringLiteral("字a赤b"));
}

TEST_F(TextClipboardTest, PanelChangesWhileEditingActOnTheCaretLine)
{
    KTDETextArea *t = editText(QStringLiteral("一行目\n二行目\n三行目"));
    ASSERT_TRUE(t);
    // The first line with its line feed takes indexes 0 to 3, so 5 lies within the second line,
    // which runs from 4 to 7.
    editor()->setSelectedRange({5, 0});
    const vp::Color blue = vp::Color::fromRGB(0, 0, 1);
    // With only a caret the change covers its whole line. The function gets the old attributes and
    // returns the new ones, so whatever it doesn't touch is kept.
    canvas->textFormat().changeAttributes([blue](const vp::TextAttributes &from) {
        vp::TextAttributes a = from;
        a.foregroundColor = blue;
        return a;
    });
    const vp::AttributedString &s = t->contents()->attributedString();
    for (qsizetype i = 0; i < s.length(); ++i) {
        const bool onLine = i >= 4 && i < 8; // the second line and its line feed
        EXPECT_EQ(s.attributesAt(i).foregroundColor == blue, onLine) << i;
        // The function set only the text colour; the outline colour has to follow by itself, and
        // only on the changed line.
        EXPECT_EQ(s.attributesAt(i).strokeColor == blue, onLine) << i;
    }
    EXPECT_EQ(editor()->selectedRange(), (vp::TextRange{5, 0}));
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Set Font Attribute"));
    // A selection takes the font change alone.
    editor()->setSelectedRange({0, 1});
    canvas->textFormat().changeFont([](const vp::Font &f) { return f.withSize(30); });
    const std::optional<vp::Font> first = t->contents()->attributedString().attributesAt(0).font;
    const std::optional<vp::Font> second = t->contents()->attributedString().attributesAt(1).font;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pointSize(), 30);
    // The neighbour may have no font of its own at all, so either that or a size other than 30
    // proves it was left alone.
    EXPECT_TRUE(!second || second->pointSize() != 30);
}

TEST(TextClipboardData, TheUnderlineTravelsWithTheRichText)
{
    vp::TextAttributes marked;
    marked.underlineStyle = 1;
    vp::AttributedString text(QStringLiteral("線"), marked);
    // A zero-length range at the end appends, which gives one marked and one unmarked character to
    // tell apart.
    text.replaceCharacters({1, 0}, vp::AttributedString(QStringLiteral("無"), vp::TextAttributes{}));
    // This data never goes to the clipboard, so the test has to own it.
    std::unique_ptr<QMimeData> md(KTDETextClipboard::mimeDataForText(text));
    const std::optional<vp::AttributedString> back = KTDETextClipboard::richText(md.get());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->string(), QStringLiteral("線無"));
    // A missing underline style counts as 0, the same as no underline.
    EXPECT_EQ(back->attributesAt(0).underlineStyle.value_or(0), 1);
    EXPECT_FALSE(back->attributesAt(1).underlineStyle.value_or(0));
}

TEST(TextStrokeColour, FollowsTheTextColourInsideTheText)
{
    vp::TextAttributes blue;
    blue.foregroundColor = vp::Color::fromRGB(0, 0, 1);
    vp::AttributedString s(QStringLiteral("abc"), blue);
    s.replaceCharacters({3, 0}, vp::AttributedString(QStringLiteral("de")));
    // A range past the end treats only the characters there are.
    KTDETextStorageHelper::syncStrokeColorInRange({1, 100}, s);
    // The range starts at 1, so the first character gets no outline colour although its text is
    // blue.
    EXPECT_FALSE(s.attributesAt(0).strokeColor);
    ASSERT_TRUE(s.attributesAt(2).strokeColor);
    EXPECT_EQ(*s.attributesAt(2).strokeColor, vp::Color::fromRGB(0, 0, 1));
    EXPECT_FALSE(s.attributesAt(3).strokeColor) << "a run without a text colour stays as it is";
    vp::AttributedString copy = s;
    // The range starts at 7, past the end of the five characters, so nothing may change.
    KTDETextStorageHelper::syncStrokeColorInRange({7, 2}, s);
    EXPECT_EQ(s, copy);
}

} // namespace
