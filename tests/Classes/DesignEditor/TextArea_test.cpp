// The text area: layout and drawing in both directions (read back from PDF),
// hidden characters and the cross handle, sizing, direction with undo, font
// fallback and the property-list form.
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/UndoManager.h"

#include "TextItemsTestSupport.h"

#include <cmath>

namespace {

using textitems::drawToPdfAndRead;
using textitems::joinedText;

// The explicit font makes sizes predictable: a kana or kanji is as wide as the point size, so ten
// of them at 12 pt fill 120 pt. The lookup is dereferenced unchecked and needs the font to be
// present.
vp::AttributedString mincho(const QString &s, double size = 12)
{
    vp::TextAttributes a;
    a.font = *vp::Font::withName(QStringLiteral("IPAMincho"), size);
    return vp::AttributedString(s, a);
}

// Shared by the three suites below through aliases, which only give the tests different group
// names. The item is in a document from the start, because its undo steps are recorded by the
// document's undo manager.
struct Fixture : ::testing::Test {
    std::unique_ptr<KTDEDocument> doc = textitems::makeDocument();
    std::shared_ptr<KTDETextArea> item = std::make_shared<KTDETextArea>();
    void SetUp() override
    {
        doc->insertGraphicAtIndex(item, 0);
        doc->undoManager()->setGroupsByEvent(true);
        // Drops the undo record of the insertion, so the tests count only their own steps.
        doc->undoManager()->removeAllActions();
    }
    vp::UndoManager &undo() { return *doc->undoManager(); }
    // Runs f as exactly one undo step. Closing the group beforehand keeps earlier changes out of
    // it, and closing it afterwards keeps later ones out.
    void step(const std::function<void()> &f)
    {
        undo().processEndOfEvent();
        f();
        undo().processEndOfEvent();
    }
};

using TextAreaDrawing = Fixture;

TEST_F(TextAreaDrawing, HorizontalTextReadsBackInLinesInsideTheBox)
{
    item->setBounds(QRectF(20, 30, 200, 100));
    item->setContents(mincho(QStringLiteral("年賀状\nABC")));
    // The page is drawn to a PDF and read back as words with their boxes, so the test sees the
    // text as a reader of the page would, in page coordinates.
    const auto words = drawToPdfAndRead(QSizeF(300, 300), [&](QPainter &p) { item->drawInView(p, nullptr, false); });
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[0].text, QStringLiteral("年賀状"));
    EXPECT_EQ(words[1].text, QStringLiteral("ABC"));
    // The item's box with a margin of one point, since the read boxes need not match the layout
    // exactly.
    for (const auto &w : words)
        EXPECT_TRUE(QRectF(19, 29, 202, 102).contains(w.box)) << w.text.toStdString();
    // The boxes of neighbouring lines may touch or overlap slightly, so the bottom of the first is
    // compared with the middle of the second.
    EXPECT_LT(words[0].box.bottom(), words[1].box.center().y());
    EXPECT_FALSE(item->crossHandle().hasHiddenChars());
}

// A text area drawn card after card keeps its layout; a change of its text,
// size or direction between two drawings is what the next one shows.
TEST_F(TextAreaDrawing, ADrawingAfterAChangeShowsTheChange)
{
    item->setBounds(QRectF(20, 30, 200, 100));
    item->setContents(mincho(QStringLiteral("年賀状")));
    // Joins the words that were read and removes the spaces, so text that wraps or is read
    // character by character compares equal to the original string.
    const auto draw = [&] {
        return joinedText(drawToPdfAndRead(QSizeF(300, 300), [&](QPainter &p) { item->drawInView(p, nullptr, false); }))
            .remove(QLatin1Char(' '));
    };
    EXPECT_EQ(draw(), QStringLiteral("年賀状"));
    // The second drawing without a change must give the same result from the layout that was kept.
    EXPECT_EQ(draw(), QStringLiteral("年賀状"));
    // Here the text alone changes and the box stays, so a layout that was kept by size would show
    // the old words.
    item->setContents(mincho(QStringLiteral("暑中見舞")));
    EXPECT_EQ(draw(), QStringLiteral("暑中見舞"));
    // Four characters of 12 pt need 48 pt and the box is 30 pt wide.
    item->setBounds(QRectF(20, 30, 30, 100)); // too narrow for one line: the text wraps
    item->setContents(mincho(QStringLiteral("寒中見舞")));
    EXPECT_EQ(draw(), QStringLiteral("寒中見舞"));
    item->setVertical(true);
    item->setBounds(QRectF(20, 30, 100, 200));
    EXPECT_EQ(draw(), QStringLiteral("寒中見舞"));
}

TEST_F(TextAreaDrawing, VerticalTextRunsDownAndLinesFollowLeftwards)
{
    item->setBounds(QRectF(20, 30, 100, 200));
    item->setContents(mincho(QStringLiteral("春夏\n秋冬")));
    item->setVertical(true);
    const auto words = drawToPdfAndRead(QSizeF(300, 300), [&](QPainter &p) { item->drawInView(p, nullptr, false); });
    ASSERT_FALSE(words.isEmpty());
    // Vertical text may be read as any number of words, so the characters are counted instead.
    EXPECT_EQ(joinedText(words).remove(QLatin1Char(' ')).size(), 4);
    // Each character is read on its own place: find the boxes by character.
    QHash<QChar, QRectF> box;
    // A character is entered with the box of the word it was read in. This works because no
    // character occurs twice in the text.
    for (const auto &w : words)
        for (QChar c : w.text)
            box.insert(c, w.box);
    ASSERT_TRUE(box.contains(QChar(u'春')) && box.contains(QChar(u'秋')));
    // The first line is at the right edge, the second to its left.
    EXPECT_GT(box[QChar(u'春')].center().x(), box[QChar(u'秋')].center().x());
    // The box runs from x = 20 to 120, so a first column beyond 90 lies at its right edge.
    EXPECT_GT(box[QChar(u'春')].center().x(), 90);
    for (const auto &w : words)
        EXPECT_TRUE(QRectF(18, 28, 104, 204).contains(w.box)) << w.text.toStdString();
}

TEST_F(TextAreaDrawing, AlignmentPlacesTheLineInTheBox)
{
    struct Case {
        vp::TextAlignment alignment;
        double expectedCenterX;
    } cases[] = {
        {vp::TextAlignment::Left, 20 + 5 + 12},
        {vp::TextAlignment::Center, 120},
        {vp::TextAlignment::Right, 220 - 5 - 12},
    };
    for (const Case &c : cases) {
        item->setBounds(QRectF(20, 30, 200, 50));
        item->setContents(mincho(QStringLiteral("賀正")));
        item->attributes().applyTextAlignmentForAllCharacters(c.alignment);
        const auto words = drawToPdfAndRead(QSizeF(300, 300), [&](QPainter &p) { item->drawInView(p, nullptr, false); });
        ASSERT_EQ(words.size(), 1);
        EXPECT_NEAR(words[0].box.center().x(), c.expectedCenterX, 2) << int(c.alignment);
    }
}

TEST_F(TextAreaDrawing, RotatedItemsDrawThroughTheirRotation)
{
    item->setBounds(QRectF(100, 100, 100, 30));
    item->setContents(mincho(QStringLiteral("回転")));
    // The box turns about its centre (150, 115), so 100 by 30 becomes 30 by 100 and covers x from
    // 135 to 165 and y from 65 to 165.
    item->setAngle(90); // counter-clockwise on the page: the line then runs upwards
    const auto words = drawToPdfAndRead(QSizeF(300, 300), [&](QPainter &p) { item->drawInView(p, nullptr, false); });
    ASSERT_FALSE(words.isEmpty());
    // The union of all word boxes, since rotated text may be read in several pieces.
    QRectF all;
    for (const auto &w : words)
        all |= w.box;
    // Two characters running upwards measure about 24 by 12 pt, so the union is higher than it is
    // wide.
    EXPECT_GT(all.height(), all.width());
    // The top edge of the box turns to the left edge; the line starts at its lower end.
    EXPECT_NEAR(all.left(), 135, 1.5);
    // The line starts at the lower end, y = 165, and is about 24 pt long plus padding. It
    // therefore stays below 130; text running the other way would start near 65.
    EXPECT_GT(all.top(), 130);
    EXPECT_TRUE(QRectF(133, 63, 34, 104).contains(all)) << all.x() << "," << all.y() << " " << all.width() << "x" << all.height();
}

TEST_F(TextAreaDrawing, HiddenCharactersAndTheCrossHandle)
{
    // The long text has 15 characters of 12 pt, 180 pt in all. In lines or columns of 60 pt it
    // needs at least three, and the 20 pt across has room for one.
    struct Case {
        bool vertical;
        QRectF bounds;
        QString text;
        bool hidden;
    } cases[] = {
        {false, QRectF(10, 10, 200, 100), QStringLiteral("あいう"), false},
        {false, QRectF(10, 10, 60, 20), QStringLiteral("あいうえおかきくけこさしすせそ"), true},
        {false, QRectF(10, 10, 200, 3), QStringLiteral("あ"), true}, // not even one line fits
        {true, QRectF(10, 10, 20, 60), QStringLiteral("あいうえおかきくけこさしすせそ"), true},
        {true, QRectF(10, 10, 100, 200), QStringLiteral("あいう"), false},
    };
    for (const Case &c : cases) {
        auto t = std::make_shared<KTDETextArea>();
        t->setBounds(c.bounds);
        t->setContents(mincho(c.text));
        t->setVertical(c.vertical);
        QImage img(300, 300, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        // The flag is worked out while drawing, so it can be read only after this call. The item
        // needs neither a document nor a view for it.
        t->drawInView(p, nullptr, false);
        p.end();
        EXPECT_EQ(t->crossHandle().hasHiddenChars(), c.hidden) << c.text.toStdString();
        // The handle sits on the side towards which the text would continue: the middle of the
        // left edge for vertical text and of the bottom edge for horizontal text.
        const QPointF expected = c.vertical ? QPointF(c.bounds.left(), c.bounds.center().y())
                                            : QPointF(c.bounds.center().x(), c.bounds.bottom());
        EXPECT_EQ(t->crossHandle().prv_crossHandlePositionInGraphicBounds(t->bounds()), expected);
    }
}

TEST_F(TextAreaDrawing, EmptyTextDrawsOnlyItsFillAndKeepsTheFlag)
{
    item->setBounds(QRectF(10, 10, 60, 20));
    item->setContents(mincho(QStringLiteral("あいうえおかきくけこさしすせそ")));
    QImage img(100, 100, QImage::Format_ARGB32);
    QPainter p(&img);
    item->drawInView(p, nullptr, false);
    // The first drawing sets the flag, so the later check can tell a kept flag from one that was
    // never set.
    ASSERT_TRUE(item->crossHandle().hasHiddenChars());
    item->setContents(QString());
    item->style().setDrawsFill(true);
    item->style().setFillColor(KTDEMakeColor(vp::Color::fromRGB(1, 0, 0)));
    img.fill(Qt::white);
    item->drawInView(p, nullptr, false);
    p.end();
    // Drawing empty text does no layout check and leaves the flag as it was; it is not reset to
    // false.
    EXPECT_TRUE(item->crossHandle().hasHiddenChars());
    EXPECT_EQ(img.pixelColor(40, 20), QColor(255, 0, 0));
    // With no text to measure, the required size falls back to the minimum size.
    EXPECT_EQ(item->requiredSize(1e6), item->minSize());
}

TEST_F(TextAreaDrawing, CrossHandleReplacesAKnobAndIsHitByClicks)
{
    textitems::ViewStub view;
    item->setBounds(QRectF(50, 50, 60, 20));
    item->setContents(mincho(QStringLiteral("あいうえおかきくけこさしすせそ")));
    QImage img(200, 200, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Must come before the knobs are drawn: this pass finds the hidden characters, and the flag
    // decides whether the cross handle takes the place of the knob.
    item->drawInView(p, nullptr, false);
    item->handles().drawKnobsInView(p, &view);
    p.end();
    // The blue square at the middle of the bottom edge.
    EXPECT_EQ(img.pixelColor(78, 68), QColor(39, 155, 237));
    EXPECT_EQ(img.pixelColor(81, 71), QColor(Qt::white)); // the cross
    KTDEEvent e;
    e.location = QPointF(81, 71);
    EXPECT_TRUE(item->crossHandle().prv_isEventInCrossHandle(e, &view));
    // The middle of the item, six points above the square, so a click there is an ordinary one.
    e.location = QPointF(80, 60);
    EXPECT_FALSE(item->crossHandle().prv_isEventInCrossHandle(e, &view));
    // The square reaches 4/s up and left and 6/s down and right.
    EXPECT_EQ(item->crossHandle().prv_corssHandleRectAtPoint(QPointF(80, 70), &view), QRectF(76, 66, 10, 10));
    view.scale = 2;
    // Lengths are divided by the view's scale: at 2 the square starts 2 up and left and is 5 wide,
    // which keeps its size on the screen constant.
    EXPECT_EQ(item->crossHandle().prv_corssHandleRectAtPoint(QPointF(80, 70), &view), QRectF(78, 68, 5, 5));
    // Without a view there is no scale to divide by, and the answer is an empty rectangle.
    EXPECT_EQ(item->crossHandle().prv_corssHandleRectAtPoint(QPointF(80, 70), nullptr), QRectF());
}

using TextAreaSizing = Fixture;

TEST_F(TextAreaSizing, RequiredSizeKeepsTheLineLengthAndTurnsForVerticalText)
{
    item->setBounds(QRectF(0, 0, 100, 50));
    item->setContents(mincho(QStringLiteral("あいうえおかきくけこ"))); // 120 pt wide in one line
    // The large argument does not stretch the line: the text still wraps at the item's own width.
    // At most eight characters fit in 100 pt, so ten need at least two lines.
    const QSizeF h = item->requiredSize(1e6);
    EXPECT_GE(h.height(), 24); // wrapped to two lines at 100 pt
    // One point of slack for rounding up, plus a tolerance for floating-point error.
    EXPECT_LE(h.width(), 101 + 1e-9);
    item->setVertical(true);
    const QSizeF v = item->requiredSize(1e6);
    // Lines as long as the item is high (50 pt): three columns.
    EXPECT_GE(v.width(), 36);
    EXPECT_LE(v.height(), 51 + 1e-9);
}

TEST_F(TextAreaSizing, MakeNaturalSizeKeepsTheChosenCornerOnThePage)
{
    // Horizontal text is checked at knob 1 and vertical text at knob 3, the corner that must stay
    // in place when the box grows. The 30 degree cases matter because items turn about their
    // centre: a larger box has another centre, so its unrotated position must be shifted to hold
    // the corner still on the page.
    struct Case {
        bool vertical;
        qint64 knob;
        double angle;
    } cases[] = {{false, 1, 30}, {true, 3, 30}, {false, 1, 0}, {true, 3, 0}};
    for (const Case &c : cases) {
        auto t = std::make_shared<KTDETextArea>();
        t->setBounds(QRectF(100, 100, 80, 80));
        // 40 characters measure 480 pt. A column of 80 pt takes at most six, so at least seven
        // columns, 84 pt, are needed and the box has to grow.
        t->setContents(mincho(QString(40, QChar(u'あ'))));
        t->setVertical(c.vertical);
        t->setAngle(c.angle);
        // The corner is taken after rotation, as it appears on the page; the corner of the
        // unrotated bounds may well move.
        const QPointF before = t->geometry().rotatePoint(KTDETextAreaCrossHandle::prv_knobLocationForBounds(t->bounds(), c.knob));
        const QRectF old = t->bounds();
        t->makeNaturalSize();
        const QPointF after = t->geometry().rotatePoint(KTDETextAreaCrossHandle::prv_knobLocationForBounds(t->bounds(), c.knob));
        EXPECT_NEAR(before.x(), after.x(), 1e-6) << c.vertical << " " << c.angle;
        EXPECT_NEAR(before.y(), after.y(), 1e-6) << c.vertical << " " << c.angle;
        if (c.vertical) {
            EXPECT_EQ(t->bounds().height(), old.height());
            EXPECT_GT(t->bounds().width(), old.width());
            // The right edge of the bounds can be compared directly only without rotation. At 30
            // degrees the bounds are shifted to hold the corner on the page.
            if (c.angle == 0) {
                EXPECT_DOUBLE_EQ(t->bounds().right(), old.right()); // grows to the left
            }
        } else {
            EXPECT_EQ(t->bounds().width(), old.width());
        }
    }
}

TEST_F(TextAreaSizing, SetBoundsClampsToTheMinimumSize)
{
    // Zero and negative sizes are both raised to the minimum, so the item never ends up without an
    // area.
    item->setBounds(QRectF(10, 10, 0, -5));
    EXPECT_EQ(item->bounds().size(), item->minSize());
    EXPECT_EQ(item->backupBounds(), item->bounds());
    item->setBounds(QRectF(0, 0, 40, 30));
    item->flipBounds();
    // Width and height change places around the centre (20, 15): x = 20 - 15 = 5 and y = 15 - 20 =
    // -5.
    EXPECT_EQ(item->bounds(), QRectF(5, -5, 30, 40));
}

using TextAreaModel = Fixture;

TEST_F(TextAreaModel, SetVerticalRecordsUndoEvenWithoutAChange)
{
    item->setContents(mincho(QStringLiteral("あい")));
    undo().removeAllActions();
    // The item is horizontal already, yet the call still records an undo step.
    step([&] { item->setVertical(false); });
    EXPECT_TRUE(undo().canUndo());
    EXPECT_EQ(item->contents()->attributesAt(0).verticalGlyphForm, 0);
    step([&] { item->setVertical(true); });
    EXPECT_TRUE(item->isVertical());
    // The direction is also written into the text, as the vertical glyph form of its characters;
    // index 1 is the last of the two.
    EXPECT_EQ(item->contents()->attributesAt(1).verticalGlyphForm, 1);
    const QRectF b = item->bounds();
    // Takes back the second step alone, because step() kept the two calls in separate groups.
    undo().undo();
    EXPECT_FALSE(item->isVertical());
    EXPECT_EQ(item->contents()->attributesAt(1).verticalGlyphForm, 0);
    EXPECT_EQ(item->bounds(), b); // the direction never changes the box
    undo().redo();
    EXPECT_TRUE(item->isVertical());
}

TEST_F(TextAreaModel, SetContentsUndoKeepsTheStorageObject)
{
    // Kept to compare identity: undo and redo must change the text inside the storage and not
    // replace the object, since an open editor works on that same storage.
    const KTDETextStorage *storage = item->contents().get();
    step([&] { item->setContents(mincho(QStringLiteral("一"))); });
    // A plain string this time, so the undo below has to bring back the font of the first text
    // along with its characters.
    step([&] { item->setContents(QStringLiteral("二")); });
    EXPECT_EQ(item->contents()->string(), QStringLiteral("二"));
    undo().undo();
    EXPECT_EQ(item->contents()->string(), QStringLiteral("一"));
    EXPECT_TRUE(item->contents()->attributesAt(0).font.has_value());
    undo().undo();
    EXPECT_EQ(item->contents()->string(), QString());
    undo().redo();
    EXPECT_EQ(item->contents()->string(), QStringLiteral("一"));
    EXPECT_EQ(item->contents().get(), storage);
    auto copy = std::static_pointer_cast<KTDETextArea>(item->copy());
    EXPECT_EQ(copy->contents()->string(), item->contents()->string());
    EXPECT_EQ(copy->contents()->attributesAt(0).font, item->contents()->attributesAt(0).font);
    EXPECT_EQ(copy->contents()->attributesAt(0).verticalGlyphForm, 0);
    // The copy owns a separate storage, so editing one item cannot change the other.
    EXPECT_NE(copy->contents().get(), storage);
}

TEST_F(TextAreaModel, MissingFontsFallBackToTheTwelvePointSystemFont)
{
    // A plain text has no font: the check fails and every character gets the system font.
    item->setContents(QStringLiteral("あい"));
    // Characters without a font fail the check just as missing fonts do.
    EXPECT_FALSE(item->passesFontCheck(KTDEFontCheck::Installed));
    item->useSystemFontIfNeed();
    for (qsizetype i = 0; i < 2; ++i) {
        ASSERT_TRUE(item->contents()->attributesAt(i).font.has_value());
        EXPECT_EQ(item->contents()->attributesAt(i).font->pointSize(), 12);
    }
    EXPECT_TRUE(item->passesFontCheck(KTDEFontCheck::Installed));
    EXPECT_TRUE(item->passesFontCheck(KTDEFontCheck::AvailableFamily));
    // An archived font that is not installed reads as no font.
    auto other = std::make_shared<KTDETextArea>();
    QVariantMap plist = item->propertyListRepresentation();
    QByteArray data = plist.value(QStringLiteral("Text")).toByteArray();
    const QByteArray name = item->contents()->attributesAt(0).font->postScriptName().toUtf8();
    // Looks for the font's name inside the archived text, where it is stored as readable bytes.
    // The assertion below guards the indexing that follows, since a failed search gives -1.
    const qsizetype at = data.indexOf(name);
    ASSERT_GE(at, 0);
    // The name is overwritten with the same number of bytes, so the archive keeps its structure
    // and loads, but names a font that does not exist.
    for (qsizetype i = 0; i < name.size(); ++i)
        data[at + i] = 'Q';
    plist.insert(QStringLiteral("Text"), data);
    other->loadPropertyListRepresentation(plist);
    EXPECT_FALSE(other->passesFontCheck(KTDEFontCheck::Installed));
    other->useSystemFontIfNeed();
    EXPECT_EQ(other->contents()->attributesAt(0).font->pointSize(), 12);
    // Empty text has no character that could fail the check, so it passes.
    EXPECT_TRUE(std::make_shared<KTDETextArea>()->passesFontCheck(KTDEFontCheck::Installed)); // empty text
}

TEST_F(TextAreaModel, PropertyListRoundTripsTextAndDirection)
{
    item->setBounds(QRectF(12, 34, 56, 78));
    vp::AttributedString text = mincho(QStringLiteral("縦の文"), 14);
    // The kerning covers all three characters. The comparison of attributed strings at the end
    // therefore tests attributes as well as characters.
    text.setKern(2, {0, 3});
    item->setContents(text);
    item->setVertical(true);
    const QVariantMap plist = item->propertyListRepresentation();
    EXPECT_EQ(plist.value(QStringLiteral("Class")).toString(), QStringLiteral("TextArea"));
    // The direction is stored as a data object and not as a plain boolean, so a reader of the list
    // has to unpack it.
    EXPECT_EQ(plist.value(QStringLiteral("TextIsVertical")).typeId(), QMetaType::QByteArray);
    vp::Error e;
    auto back = std::dynamic_pointer_cast<KTDETextArea>(KTDEObjectPlist::itemFromPropertyList(plist, &e));
    ASSERT_TRUE(back) << e.localizedDescription().toStdString();
    EXPECT_TRUE(back->isVertical());
    EXPECT_EQ(back->bounds(), QRectF(12, 34, 56, 78));
    EXPECT_EQ(back->contents()->attributedString(), item->contents()->attributedString());

    QVariantMap noDirection = plist;
    // A list without the direction key still loads, as horizontal text; a missing key is not
    // treated as damage.
    noDirection.remove(QStringLiteral("TextIsVertical"));
    auto horizontal = std::dynamic_pointer_cast<KTDETextArea>(KTDEObjectPlist::itemFromPropertyList(noDirection));
    ASSERT_TRUE(horizontal);
    EXPECT_FALSE(horizontal->isVertical());
}

TEST_F(TextAreaModel, DamagedPropertyListsAreRefusedWithAClearError)
{
    const QVariantMap good = item->propertyListRepresentation();
    // The cases differ in kind: bytes that are no archive, a value of the wrong type, a valid
    // archive holding a number instead of text, and the last two for the direction key. The final
    // byte array is given its length because it begins with a zero byte, where a plain string
    // would end.
    struct Case {
        const char *key;
        QVariant value;
    } cases[] = {
        {"Text", QByteArray("garbage")},
        {"Text", QStringLiteral("a string, not data")},
        {"Text", vp::KeyedArchiver::archivedData(qint64(3)).value()},
        {"TextIsVertical", QStringLiteral("YES")},
        {"TextIsVertical", QByteArray("\x00\x01", 2)},
    };
    for (const Case &c : cases) {
        // Starts from the good list in each case, so exactly one value is damaged and the error
        // can be tied to its key.
        QVariantMap p = good;
        p.insert(QString::fromLatin1(c.key), c.value);
        vp::Error e;
        EXPECT_FALSE(KTDEObjectPlist::itemFromPropertyList(p, &e)) << c.key;
        // The message must name the damaged key, which also shows that loading failed for the
        // intended reason.
        EXPECT_TRUE(e.localizedDescription().contains(QString::fromLatin1(c.key))) << c.key;
    }
}

TEST_F(TextAreaModel, UsageReportOfTheTextTool)
{
    QString sent;
    // The sender is global and captures the local string by reference. It has to be removed below
    // before the string goes out of scope, or a later report would write to a dead object.
    KTDEUsageReport::setSender([&](const QString &f, const QString &a, const QString &, const QString &) {
        sent = f + QLatin1Char('/') + a;
    });
    item->calledOperationAPI();
    KTDEUsageReport::setSender(nullptr);
    EXPECT_EQ(sent, QStringLiteral("M6-0001/0001"));
}

} // namespace
