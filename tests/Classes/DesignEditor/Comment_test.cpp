// The comment placeholder: what it shows, that drawing leaves undo and change
// state alone, its stored fields and its property-list form.
#include "Classes/DesignEditor/Items/KTDEComment.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"

#include "TextItemsTestSupport.h"

namespace {

// Draws comment items and checks what the drawing does to them. Drawing is not a plain read: it
// replaces the item's contents with the word Comment, yet records no undo step, sends no change
// notice and leaves the document's change count alone. Several checks therefore depend on whether
// a draw has come before them. The remaining tests cover the fields kept on the item, its property
// list and its natural size.
TEST(Comment, ShowsTheWordCommentWhateverItWasGiven)
{
    auto c = std::make_shared<KTDEComment>();
    c->setBounds(QRectF(30, 40, 150, 60));
    c->setContents(QStringLiteral("他の文字"));
    QVariantMap p = c->propertyListRepresentation();
    auto loaded = std::dynamic_pointer_cast<KTDEComment>(KTDEObjectPlist::itemFromPropertyList(p));
    ASSERT_TRUE(loaded);
    // Loading keeps the stored text as it was; the word is put in later, by the draw.
    EXPECT_EQ(loaded->contents()->string(), QStringLiteral("他の文字"));
    // The page goes to a PDF and its words are read back with their boxes, so the check covers
    // what was really drawn.
    const auto words = textitems::drawToPdfAndRead(QSizeF(300, 300), [&](QPainter &painter) {
        loaded->drawInView(painter, nullptr, false);
    });
    ASSERT_EQ(words.size(), 1);
    EXPECT_EQ(words[0].text, QStringLiteral("Comment"));
    EXPECT_NEAR(words[0].box.left(), 35, 3); // upper-left corner, after the line padding
    EXPECT_NEAR(words[0].box.top(), 40, 4);
    // The draw also rewrote the contents, and they stay that way.
    EXPECT_EQ(loaded->contents()->string(), QStringLiteral("Comment"));
}

TEST(Comment, DrawingLeavesUndoAndChangeStateAlone)
{
    auto doc = textitems::makeDocument();
    auto c = std::make_shared<KTDEComment>();
    doc->insertGraphicAtIndex(c, 0);
    c->setContents(QStringLiteral("x"));
    // Closes the open undo group before emptying the stack, so that the insertion and the first
    // text can't turn up as an undoable step later.
    doc->undoManager()->processEndOfEvent();
    doc->undoManager()->removeAllActions();
    const qint64 changes = doc->changes().changeCount();
    int notices = 0;
    // The address of the counter serves as the observer's identity, and it must be removed while
    // the counter still exists, as the handler refers to it.
    vp::NotificationCenter::defaultCenter().addObserver(&notices, QStringLiteral("KTDEObjectDidChange"), c.get(),
                                                        [&](const vp::Notification &) { ++notices; });
    QImage img(200, 200, QImage::Format_ARGB32);
    QPainter p(&img);
    // Draws several times, with the last argument both false and true, as a change could hide in
    // either case or show only on a repeat.
    for (int i = 0; i < 3; ++i)
        c->drawInView(p, nullptr, i == 1);
    p.end();
    doc->undoManager()->processEndOfEvent();
    vp::NotificationCenter::defaultCenter().removeObserver(&notices);
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(doc->undoManager()->canUndo());
    EXPECT_EQ(doc->changes().changeCount(), changes);
    // A real change is undoable and announced.
    c->setContents(QStringLiteral("y"));
    doc->undoManager()->processEndOfEvent();
    EXPECT_TRUE(doc->undoManager()->canUndo());
    doc->undoManager()->undo();
    // Undo goes back to the word the drawing put in, not to the x set at the start, because the
    // drawing replaced that without an undo step.
    EXPECT_EQ(c->contents()->string(), QStringLiteral("Comment"));
}

TEST(Comment, DirectionAndStoredFontFieldsTravelUnchanged)
{
    auto c = std::make_shared<KTDEComment>();
    c->setBounds(QRectF(0, 0, 100, 50));
    QImage a(120, 60, QImage::Format_ARGB32), b(120, 60, QImage::Format_ARGB32);
    a.fill(Qt::white);
    b.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is used again.
        QPainter p(&a);
        c->drawInView(p, nullptr, false);
    }
    c->setVertical(true);
    {
        QPainter p(&b);
        c->drawInView(p, nullptr, false);
    }
    // Direction is stored but has no effect on the drawing: both images match pixel for pixel.
    EXPECT_EQ(a, b);
    EXPECT_TRUE(c->isVertical());

    QVariantMap attrs{{QStringLiteral("NSFontNameAttribute"), QStringLiteral("IPAMincho")}};
    EXPECT_TRUE(c->setValueForKey(attrs, QStringLiteral("fontAttribute")));
    EXPECT_TRUE(c->setValueForKey(3, QStringLiteral("fontSizeType")));
    EXPECT_TRUE(c->setValueForKey(10.5, QStringLiteral("fontSize")));
    // An unknown key is refused through the return value and doesn't raise an error.
    EXPECT_FALSE(c->setValueForKey(1, QStringLiteral("unknown")));
    EXPECT_EQ(c->valueForKey(QStringLiteral("fontAttribute")).toMap(), attrs);
    EXPECT_EQ(c->valueForKey(QStringLiteral("fontSizeType")).toLongLong(), 3);
    EXPECT_EQ(c->valueForKey(QStringLiteral("fontSize")).toDouble(), 10.5);
    // Neither the direction nor the font fields are part of the property list.
    const QVariantMap p = c->propertyListRepresentation();
    EXPECT_EQ(p.value(QStringLiteral("Class")).toString(), QStringLiteral("Comment"));
    EXPECT_FALSE(p.contains(QStringLiteral("IsVertical")));
    QVariantMap bad = p;
    // Bytes that can't be read as stored text make the whole item fail to load, with an error that
    // names the key.
    bad.insert(QStringLiteral("Comment"), QByteArray("nope"));
    vp::Error e;
    EXPECT_FALSE(KTDEObjectPlist::itemFromPropertyList(bad, &e));
    EXPECT_TRUE(e.localizedDescription().contains(QStringLiteral("Comment")));
}

TEST(Comment, NaturalSizeFitsTheText)
{
    auto c = std::make_shared<KTDEComment>();
    c->setBounds(QRectF(5, 6, 300, 300));
    QImage img(10, 10, QImage::Format_ARGB32);
    QPainter p(&img);
    c->drawInView(p, nullptr, false);
    p.end();
    // After the draw the contents are the word Comment, so that is what gets measured. The 300 by
    // 300 box shrinks to it while its top left corner stays.
    c->makeNaturalSize();
    EXPECT_EQ(c->bounds().topLeft(), QPointF(5, 6));
    EXPECT_LT(c->bounds().width(), 100);
    EXPECT_GT(c->bounds().width(), 30);
    EXPECT_LT(c->bounds().height(), 30);
}

} // namespace
