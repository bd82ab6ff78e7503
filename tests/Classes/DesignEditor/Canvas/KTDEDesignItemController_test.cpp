// The canvas's selection model and arrangement commands.
#include "CanvasTestSupport.h"

#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <cmath>

namespace {

class ControllerTest : public CanvasFixture {
protected:
    // Raw pointers in document order, front-most first, so that a whole stacking order can be
    // compared by identity in one check.
    QList<KTDEObject *> order() const
    {
        QList<KTDEObject *> out;
        for (const KTDEObjectRef &g : doc->graphics())
            out << g.get();
        return out;
    }
};

TEST_F(ControllerTest, EveryCanvasUndoNameIsInTheStringTable)
{
    // These are the lookup keys themselves. Two are Japanese, which is why they are read as UTF-8
    // below.
    const char *keys[] = {"Create Item", "Paste", "Cut", "Nudge", "Resize", "Move", "Selection Change", "Delete",
                          "Set Font", "Set Font Attribute", "Set Fill Color", "最前面へ", "最背面へ",
                          "Set Item Alignments", "Set Bounds", "Make Same Width", "Make Same Height",
                          "Make Natural Size", "CreateGroup", "RemoveGroup"};
    for (const char *k : keys) {
        const QString key = QString::fromUtf8(k);
        // An empty text fails for any key. A text equal to its key fails only when the key starts
        // with an ASCII character: "Cut" starts below 0x80 and must differ, while a key starting
        // with 最 (U+6700) may map to itself.
        const QString text = vp::localizedString(key, QStringLiteral("UndoStrings"));
        EXPECT_FALSE(text.isEmpty()) << k;
        // Every name but the two that are already Japanese is translated.
        if (key.at(0).unicode() < 0x80) {
            EXPECT_NE(text, key) << k;
        }
    }
}

// The signal count shows which calls really change something: selecting a gives 1, selecting it
// again adds nothing, b gives 2, the undo gives 3, and deselecting b, which the undo already
// dropped, leaves it at 3.
TEST_F(ControllerTest, SelectionChangesAreUndoableAndAnnounced)
{
    auto a = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    auto b = add<KTDERectangle>(QRectF(20, 0, 10, 10));
    int notes = 0;
    QObject::connect(canvas, &KTDEDesignView::selectionDidChange, [&] { ++notes; });
    // Keeps the two insertions out of the group that the first selection opens.
    endUndoGroup();
    controller()->selectGraphic(a.get());
    controller()->selectGraphic(a.get()); // already selected: nothing
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Selection Change"));
    // Splits the two selections into separate groups; otherwise the undo below would take back a
    // as well as b.
    endUndoGroup();
    controller()->selectGraphic(b.get());
    // The list keeps the order of selection, which commands such as makeSameWidth depend on.
    EXPECT_EQ(controller()->selectedGraphics(), (QList<KTDEObject *>{a.get(), b.get()}));
    undo();
    EXPECT_EQ(controller()->selectedGraphics(), (QList<KTDEObject *>{a.get()}));
    controller()->deselectGraphic(b.get()); // not selected: nothing
    EXPECT_EQ(notes, 3);
}

TEST_F(ControllerTest, SelectAllSkipsFixedPicturesOutsideEditMode)
{
    auto r = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    auto pic = add<KTDEImage>(QRectF(20, 0, 10, 10));
    // A picture that can't be moved counts as fixed, and selectAll passes over it until edit mode
    // is on.
    pic->setMovable(false);
    controller()->selectAll();
    EXPECT_EQ(controller()->selectedGraphics(), (QList<KTDEObject *>{r.get()}));
    // Starts the second half from nothing, so the count of 2 comes from selectAll alone.
    controller()->clearSelection();
    canvas->designItemController()->setIsEditMode(true);
    controller()->selectAll();
    EXPECT_EQ(controller()->selectedGraphics().size(), 2);
}

TEST_F(ControllerTest, ZeroWidthLineWidensTheSelectedUnion)
{
    // Width 0 makes this rectangle empty by the usual test, yet it must still count. It reaches x
    // = 50 and y = 10 + 40 = 50, while the other item alone would give a right and bottom edge of
    // 10.
    auto line = add<KTDERectangle>(QRectF(50, 10, 0, 40));
    auto r = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    controller()->selectGraphics({line.get(), r.get()});
    const QRectF u = controller()->selectedGraphicsUnionRect(true);
    EXPECT_NEAR(u.right(), 50, 0.01);
    EXPECT_NEAR(u.bottom(), 50, 0.01);
}

// Positions are list indexes with 0 at the front, so the four items start as a, b, c, d.
TEST_F(ControllerTest, ZOrderMovesKeepTheSelectionAsOneBlock)
{
    auto a = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    auto b = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    auto c = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    auto d = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    // Bring forward the front-most item with another further back.
    controller()->selectGraphics({a.get(), c.get()});
    // a is already at index 0 and can't go further, so c closes up behind it and b slips back: a,
    // b, c, d becomes a, c, b, d.
    arrangement().bringToFront();
    EXPECT_EQ(order(), (QList<KTDEObject *>{a.get(), c.get(), b.get(), d.get()}));
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("最前面へ"));
    // Send backward a selection whose back-most item is last.
    controller()->clearSelection();
    controller()->selectGraphics({b.get(), d.get()});
    // b and d already sit together at indexes 2 and 3, the back of the list, so nothing moves.
    arrangement().sendToBack();
    EXPECT_EQ(order(), (QList<KTDEObject *>{a.get(), c.get(), b.get(), d.get()}));
    controller()->clearSelection();
    controller()->selectGraphic(a.get());
    // The full variants go all the way in one call: a moves from index 0 to the end, giving c, b,
    // d, a, and then returns to index 0.
    arrangement().sendToFullBack();
    EXPECT_EQ(order().last(), a.get());
    arrangement().bringToFullFront();
    EXPECT_EQ(order().first(), a.get());
}

// One row per command number. Tags 0 to 3 change only y and tags 7 to 10 only x, so the other list
// repeats the starting positions.
struct AlignCase {
    int tag;
    QList<double> xs, ys; // expected outer-bounds origins of the three items
};

// Joins the canvas fixture with googletest's parameter access; each row runs as a test of its own
// with a new document.
class AlignTable : public ControllerTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTable, MovesEachItemToTheTarget)
{
    const AlignCase &c = GetParam();
    // The three items together span x 0 to 110 and y 0 to 100. Their differing sizes make edge and
    // middle alignment give different origins.
    auto a = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    auto b = add<KTDERectangle>(QRectF(10, 30, 20, 20));
    auto d = add<KTDERectangle>(QRectF(100, 60, 10, 40));
    controller()->selectGraphics({a.get(), b.get(), d.get()});
    endUndoGroup();
    arrangement().alignItemTo(c.tag);
    const QList<KTDEObject *> items = {a.get(), b.get(), d.get()};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(items[i]->bounds().x(), c.xs[i], 1e-9) << "tag " << c.tag << " item " << i;
        EXPECT_NEAR(items[i]->bounds().y(), c.ys[i], 1e-9) << "tag " << c.tag << " item " << i;
    }
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Set Item Alignments"));
}

// Expected origins follow from the joint span. Tag 1 puts middles at y = 50, so heights 10, 20 and
// 40 give 45, 40 and 30. Tag 2 puts bottoms at 100, giving 90, 80 and 60. Tag 8 centres on x = 55,
// and tag 9 puts right edges at 110, so width 20 gives 90.
INSTANTIATE_TEST_SUITE_P(Tags, AlignTable,
                         ::testing::Values(AlignCase{0, {0, 10, 100}, {0, 0, 0}},
                                           AlignCase{1, {0, 10, 100}, {45, 40, 30}},
                                           AlignCase{2, {0, 10, 100}, {90, 80, 60}},
                                           // Middles 5, 40 and 80 spaced evenly from 5 to 80.
                                           AlignCase{3, {0, 10, 100}, {0, 32.5, 60}},
                                           AlignCase{7, {0, 0, 0}, {0, 30, 60}},
                                           AlignCase{8, {50, 45, 50}, {0, 30, 60}},
                                           AlignCase{9, {100, 90, 100}, {0, 30, 60}},
                                           // Middles 5 and 105 stay; the middle one moves to 55.
                                           AlignCase{10, {0, 45, 100}, {0, 30, 60}}));

TEST_F(ControllerTest, UnknownAlignTagChangesNothingAndNamesNothing)
{
    auto a = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    auto b = add<KTDERectangle>(QRectF(30, 30, 10, 10));
    controller()->selectGraphics({a.get(), b.get()});
    // A marker name: if the command named the undo step in spite of doing nothing, "before" would
    // be overwritten.
    undoManager()->setActionName("before");
    arrangement().alignItemTo(5);
    EXPECT_EQ(a->bounds(), QRectF(0, 0, 10, 10));
    EXPECT_EQ(undoManager()->undoActionName(), "before");
}

// Even spacing needs a gap between at least two middles. With one item there are no gaps to divide
// by, so both distributing tags must leave it alone rather than produce a position that isn't
// finite.
TEST_F(ControllerTest, DistributingOneItemIsRefused)
{
    auto a = add<KTDERectangle>(QRectF(3, 4, 10, 10));
    controller()->selectGraphic(a.get());
    arrangement().alignItemTo(10);
    arrangement().alignItemTo(3);
    EXPECT_EQ(a->bounds(), QRectF(3, 4, 10, 10));
    EXPECT_TRUE(std::isfinite(a->bounds().x()));
}

TEST_F(ControllerTest, MovesToTheSheetPlaceEachItemOnItsOwn)
{
    auto a = add<KTDERectangle>(QRectF(10, 10, 10, 10));
    auto b = add<KTDERectangle>(QRectF(40, 50, 20, 20));
    controller()->selectGraphics({a.get(), b.get()});
    const QRectF sheet = canvas->layoutRect();
    // The numbers differ from those of alignItemTo: here 8 means the right edge and 2 the vertical
    // middle, while there they mean the horizontal middle and the bottom. The right edges start at
    // 20 and 60; moved as a group they would stay 40 apart, but both must reach the sheet's edge.
    arrangement().moveItemTo(8);
    EXPECT_NEAR(a->bounds().right(), sheet.right(), 1e-9);
    EXPECT_NEAR(b->bounds().right(), sheet.right(), 1e-9);
    arrangement().moveItemTo(2);
    EXPECT_NEAR(a->bounds().center().y(), sheet.center().y(), 1e-9);
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Set Bounds"));
}

TEST_F(ControllerTest, SameWidthUsesTheFirstSelectedItem)
{
    auto a = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    auto b = add<KTDERectangle>(QRectF(0, 0, 30, 10));
    // b is selected first although a comes first in the document, so a width of 30 proves that
    // selection order decides; document order would give 10.
    controller()->selectGraphic(b.get());
    controller()->selectGraphic(a.get());
    arrangement().makeSameWidth();
    EXPECT_EQ(a->bounds().width(), 30);
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Make Same Width"));
}

// A horizontal flip turns the angle into 180 - 30 = 150 and a vertical one into 360 - 30 = 330.
TEST_F(ControllerTest, FlipsMirrorThePictureAngle)
{
    auto pic = add<KTDEImage>(QRectF(0, 0, 40, 20));
    pic->setBoundsRotation(30);
    controller()->selectGraphic(pic.get());
    arrangement().flipHrizonal();
    EXPECT_NEAR(pic->angle(), 150, 1e-9);
    EXPECT_TRUE(pic->flippedHorizontally());
    // A second picture, so that the vertical flip starts from 30 and not from the 150 left by the
    // first.
    auto other = add<KTDEImage>(QRectF(0, 0, 40, 20));
    other->setBoundsRotation(30);
    // Without this the first picture would still be selected and be flipped again.
    controller()->clearSelection();
    controller()->selectGraphic(other.get());
    arrangement().flipVertical();
    EXPECT_NEAR(other->angle(), 330, 1e-9);
}

TEST_F(ControllerTest, DeleteRemovesDeletableItemsWithUndo)
{
    auto a = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    auto b = add<KTDERectangle>(QRectF(20, 0, 10, 10));
    controller()->selectGraphics({a.get(), b.get()});
    // Separates the insertions from the deletion, so that the undo restores both items instead of
    // also undoing their creation.
    endUndoGroup();
    arrangement().deleteWithType(0);
    EXPECT_TRUE(doc->graphics().isEmpty());
    // Deleted items must leave the selection too, or it would go on naming items the document no
    // longer has.
    EXPECT_TRUE(controller()->selectedGraphics().isEmpty());
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Delete"));
    undo();
    EXPECT_EQ(doc->graphics().size(), 2);
}

} // namespace
