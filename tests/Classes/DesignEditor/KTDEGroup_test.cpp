// Groups and mask groups: bounds, minimum size, rotation and resizing of the
// members, nested property lists, automatic-item queries, mask modes and
// dissolving a mask group.
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDEStar.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/UndoManager.h"

#include "DesignTestSupport.h"

#include <cmath>

namespace {

// Stand-ins for the automatic kinds the group recognises by class name.
class FakeAutoPostalCode : public KTDEObject {
public:
    QString className() const override { return QStringLiteral("KTDEAutoPostalCode"); }
};
class FakeSubitem : public KTDEObject {
public:
    QString className() const override { return QStringLiteral("KTDESubitem"); }
};

std::shared_ptr<KTDERectangle> rect(QRectF r)
{
    auto x = std::make_shared<KTDERectangle>();
    x->setBounds(r);
    return x;
}

} // namespace

class KTDEGroupTest : public DesignFixture {};

TEST_F(KTDEGroupTest, BoundsAndMinimumSize)
{
    auto g = std::make_shared<KTDEGroup>();
    auto r = rect(QRectF(0, 0, 100, 20));
    auto l = std::make_shared<KTDELine>();
    l->setAngle(0);
    // The line has no height, yet its position at y = 40 still stretches the group's bounds to a
    // height of 40.
    l->setBounds(QRectF(0, 40, 200, 0));
    g->setGroupItems({r, l});
    EXPECT_RECT_NEAR(g->bounds(), 0, 0, 200, 40, 1e-9);
    // m is the smallest side a member may shrink to. The group is twice as high as the rectangle,
    // so the 20 - m the rectangle can lose counts double: 40 - 2 * 18.866 leaves about 2.268.
    const double m = 1.1338582846123404;
    // Height: only the rectangle counts (the line is straight).
    EXPECT_NEAR(g->minSize().height(), 40 - 2 * (20 - m) + 0.00001, 1e-9);
    // Width: the child that runs out of room first.
    const double slackR = 2 * (100 - m), slackL = 1 * (200 - m);
    // The rectangle allows the group to lose about 197.73 and the line about 198.87. The smaller
    // slack wins, so the minimum width is also about 2.268, although the line is the wider member.
    EXPECT_NEAR(g->minSize().width(), 200 - std::min(slackR, slackL) + 0.00001, 1e-9);
    auto lines = std::make_shared<KTDEGroup>();
    lines->setGroupItems({l});
    // With straight lines alone no member limits the height, so the result is m itself, without
    // the small addition used above.
    EXPECT_DOUBLE_EQ(lines->minSize().height(), m);
    // The class names come in member order. The stored form pairs names and members by position,
    // so this order must hold.
    EXPECT_EQ(g->groupItemClasses(), (QStringList{"KTDERectangle", "KTDELine"}));
}

TEST_F(KTDEGroupTest, RotatingTurnsEveryChildAboutTheGroupCentreAndUndoes)
{
    auto a = rect(QRectF(0, 0, 20, 20)), b = rect(QRectF(80, 0, 20, 20));
    auto g = std::make_shared<KTDEGroup>();
    g->setGroupItems({a, b});
    doc->insertGraphicAtIndex(g, 0);
    // Closes the insertion's undo group, so that the undo below takes back the rotation and leaves
    // the group in the document.
    endUndoGroup();
    // The offset of a from the group centre is (-40, 0). A quarter turn counter-clockwise with y
    // down makes it (0, 40), which puts its centre at (50, 50).
    g->setBoundsRotation(90);
    EXPECT_DOUBLE_EQ(a->angle(), 90);
    EXPECT_DOUBLE_EQ(b->angle(), 90);
    // Centre (10, 10) around the group centre (50, 10) by 90° on screen.
    EXPECT_NEAR(a->geometry().center().x(), 50, 1e-9);
    EXPECT_NEAR(a->geometry().center().y(), 50, 1e-9);
    // One undo has to restore both the position and the angle of a member, because the rotation
    // changed the two together.
    undo();
    EXPECT_NEAR(a->geometry().center().x(), 10, 1e-9);
    EXPECT_NEAR(a->geometry().center().y(), 10, 1e-9);
    EXPECT_DOUBLE_EQ(a->angle(), 0);
}

TEST_F(KTDEGroupTest, ResizingScalesChildrenAndBezierPoints)
{
    auto r = rect(QRectF(10, 0, 20, 10));
    auto bez = KTDEBezierPath::initWithPath([] {
        vp::BezierPath p;
        p.moveTo({0, 20});
        p.lineTo({10, 30});
        p.lineTo({0, 40});
        return p;
    }());
    auto g = std::make_shared<KTDEGroup>();
    g->setGroupItems({r, bez});
    const QRectF before = g->bounds();
    // With a fixed ratio the height would follow the width, and the pure horizontal stretch
    // checked below could not happen.
    g->setFixedRatio(false);
    g->manipulateBounds(true);
    // Knob 5 is the middle of the right edge. The bounds run from x = 0 to 30, so moving the knob
    // to x = 60 scales by 2 about the left edge: the rectangle's x goes from 10 to 20 and its
    // width from 20 to 40.
    g->resizeByMovingKnob(5, QPointF(before.right() + before.width(), before.center().y()), false);
    g->manipulateBounds(false);
    EXPECT_NEAR(g->bounds().width(), 2 * before.width(), 1e-9);
    EXPECT_NEAR(r->bounds().x(), 20, 1e-9);
    EXPECT_NEAR(r->bounds().width(), 40, 1e-9);
    // This point was at x = 10 before. Its move to 20 shows that the path's own points are scaled,
    // not merely the bounds around them.
    EXPECT_NEAR(bez->points().pointAtIndex(3).x(), 20, 1e-9);
    // A typed width keeps the ratio and the outer top-left corner.
    g->setFixedRatio(true);
    const QRectF b2 = g->bounds();
    // The width goes from 60 to 30, so the height must go from 40 to 20. convertMm turns points
    // into the millimetres that setValueInMM expects.
    g->setValueInMM(KTDEMMField::Width, KTDEUtil::convertMm(b2.width() / 2));
    EXPECT_NEAR(g->bounds().height(), b2.height() / 2, 1e-9);
    EXPECT_NEAR(g->outerBounds().x(), b2.x(), 1e-9);
}

TEST_F(KTDEGroupTest, PropertyListsNestAndBadListsAreRefused)
{
    auto inner = std::make_shared<KTDEGroup>();
    inner->setGroupItems({rect(QRectF(0, 0, 5, 5)), std::make_shared<KTDEStar>()});
    auto outer = std::make_shared<KTDEGroup>();
    outer->setGroupItems({inner, rect(QRectF(50, 50, 10, 10))});
    const QVariantMap p = outer->propertyListRepresentation();
    auto back = std::static_pointer_cast<KTDEGroup>(KTDEObjectPlist::itemFromPropertyList(p));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->groupItems().size(), 2);
    EXPECT_EQ(back->groupItems()[0]->className(), QStringLiteral("KTDEGroup"));
    EXPECT_EQ(back->bounds(), outer->bounds());
    // Fewer classes than members: a group without children.
    QVariantMap shorter = p;
    // The list still holds two member entries but now names one class. The entries can't be
    // paired, so all members are dropped, even the one that still has a name, and the load itself
    // succeeds.
    shorter["GroupItemsClass"] = QStringList{"KTDEGroup"};
    auto empty = std::static_pointer_cast<KTDEGroup>(KTDEObjectPlist::itemFromPropertyList(shorter));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->groupItems().isEmpty());
    // An unknown member kind is refused with an error.
    QVariantMap unknown = p;
    // Here the counts match but one name is not an item kind. Unlike a count mismatch, this fails
    // the whole load, including the valid inner group.
    unknown["GroupItemsClass"] = QStringList{"KTDEGroup", "NSTask"};
    vp::Error e;
    EXPECT_FALSE(KTDEObjectPlist::itemFromPropertyList(unknown, &e));
    EXPECT_FALSE(e.isNull());
    // Nesting beyond the limit is refused rather than followed.
    QVariantMap deep = rect(QRectF(0, 0, 1, 1))->propertyListRepresentation();
    // Wraps the previous list in one more group on each pass, 40 levels in all. The first pass
    // wraps the rectangle, so its class name differs from the later ones.
    for (int i = 0; i < 40; ++i) {
        QVariantMap g = KTDEGroup().propertyListRepresentation();
        g["GroupItemsProperty"] = QVariantList{deep};
        g["GroupItemsClass"] = QStringList{i == 0 ? "KTDERectangle" : "KTDEGroup"};
        deep = g;
    }
    EXPECT_FALSE(KTDEObjectPlist::itemFromPropertyList(deep));
}

TEST_F(KTDEGroupTest, AutomaticItemQueriesAndPrintingMoves)
{
    auto deep = std::make_shared<KTDEGroup>();
    deep->setGroupItems({std::make_shared<FakeAutoPostalCode>()});
    auto mid = std::make_shared<KTDEGroup>();
    mid->setGroupItems({deep});
    // The postal code sits two groups below mid, so both queries have to descend through nested
    // groups and not stop at direct members.
    EXPECT_TRUE(mid->hasKTDEAutoItem());
    EXPECT_TRUE(mid->hasKTDEAddressItem());
    auto single = std::make_shared<KTDEGroup>();
    single->setGroupItems({std::make_shared<FakeSubitem>()});
    EXPECT_TRUE(single->hasKTDEAutoItem());
    // A subitem counts as automatic without counting as part of an address, so the two queries
    // must stay separate.
    EXPECT_FALSE(single->hasKTDEAddressItem());
    auto g = std::make_shared<KTDEGroup>();
    auto r = rect(QRectF(0, 0, 10, 10));
    g->setGroupItems({r});
    g->setLocked(true);
    g->moveBy(QPointF(5, 0));
    EXPECT_EQ(r->bounds().x(), 0);
    // Printing lifts the lock for moves. The first move was ignored and the second applied, so the
    // member ends at 5, not at 10.
    g->state().setPrinting(true);
    g->moveBy(QPointF(5, 0));
    g->state().setPrinting(false);
    EXPECT_EQ(r->bounds().x(), 5);
}

TEST_F(KTDEGroupTest, MembersTakeThePrintingAndTheContactTheGroupHandsOn)
{
    auto inner = rect(QRectF(0, 0, 10, 10));
    auto nested = std::make_shared<KTDEGroup>();
    nested->setGroupItems({inner});
    auto outer = rect(QRectF(20, 0, 10, 10));
    auto g = std::make_shared<KTDEGroup>();
    g->setGroupItems({nested, outer});
    // Serves purely as an address to recognise. Its value is never read through the item.
    int contact = 0;
    g->state().setPrinting(true);
    g->state().setContactXMLItem(&contact);
    // The list includes inner, which lives in the nested group, so the values must pass through
    // both levels. The casts give the initialiser list one common element type.
    for (const KTDEObject *o : {static_cast<KTDEObject *>(nested.get()), static_cast<KTDEObject *>(inner.get()),
                                static_cast<KTDEObject *>(outer.get())}) {
        EXPECT_TRUE(o->state().isPrinting());
        EXPECT_EQ(o->state().contactXMLItem(), &contact);
    }
    g->state().setPrinting(false);
    // Clearing has to travel down as well, or the nested member would keep a pointer to an object
    // that may be gone.
    g->state().setContactXMLItem(nullptr);
    EXPECT_FALSE(inner->state().isPrinting());
    EXPECT_EQ(inner->state().contactXMLItem(), nullptr);
    // Turning is the canvas's business with the group alone.
    g->state().setRotating(true);
    // Contrast this with the mask group, which does hand the rotating state on to its two members.
    EXPECT_FALSE(outer->state().isRotating());
}

TEST_F(KTDEGroupTest, ATurnStepOfNoneTakesTheMembersLargest)
{
    auto a = rect(QRectF(0, 0, 10, 10));
    auto b = rect(QRectF(20, 0, 10, 10));
    a->state().setRotationUnit(15);
    b->state().setRotationUnit(45);
    auto g = std::make_shared<KTDEGroup>();
    g->setGroupItems({a, b});
    // A given step is stored on the group and leaves the members' 15 and 45 alone.
    g->state().setRotationUnit(10);
    EXPECT_EQ(g->state().rotationUnit(), 10);
    EXPECT_EQ(a->state().rotationUnit(), 15); // a given step is the group's own
    // With no step given, the group asks its members: the larger of 15 and 45 becomes its own
    // step.
    g->state().setRotationUnit(std::nullopt);
    EXPECT_EQ(g->state().rotationUnit(), 45);
    // An item without members has nothing to ask, so no step means 0.
    a->state().setRotationUnit(std::nullopt);
    EXPECT_EQ(a->state().rotationUnit(), 0);
}

class KTDEMaskGroupTest : public DesignFixture {
protected:
    // Builds a star of 100 x 100 under a picture that overhangs it by 20 on all sides. Both share
    // the centre (50, 50), which the resize and rotation tests rely on.
    std::shared_ptr<KTDEMaskGroup> makeMask()
    {
        auto shape = std::make_shared<KTDEStar>();
        shape->setBounds(QRectF(0, 0, 100, 100));
        auto img = std::make_shared<KTDEImage>();
        QImage pic(40, 40, QImage::Format_ARGB32);
        pic.fill(Qt::red);
        img->setImage(pic);
        // Set after the picture, because setImage fits the item's bounds to the picture it
        // receives.
        img->setBounds(QRectF(-20, -20, 140, 140));
        auto m = std::make_shared<KTDEMaskGroup>();
        m->setImageObject(img);
        m->setMaskObject(shape);
        return m;
    }
};

TEST_F(KTDEMaskGroupTest, StartsInGroupModeWithTheShapesBounds)
{
    auto m = makeMask();
    // Mode 3 works on the shape and the picture together; mode 2, used further down, works on the
    // picture alone.
    EXPECT_EQ(m->mode(), 3);
    // The overhang of the picture does not count in group mode. The shape alone determines the
    // bounds.
    EXPECT_EQ(m->bounds(), QRectF(0, 0, 100, 100));
    EXPECT_EQ(m->outerBounds(), m->maskObject()->outerBounds());
}

TEST_F(KTDEMaskGroupTest, ResizingAndRotatingInGroupModeCarryThePicture)
{
    auto m = makeMask();
    m->manipulateBounds(true);
    // Dragging the lower right corner from (100, 100) to (200, 200) scales by 2 about the origin,
    // so the picture's corner goes from -20 to -40 and its side from 140 to 280.
    m->resizeByMovingKnob(8, QPointF(200, 200), false);
    m->manipulateBounds(false);
    EXPECT_RECT_NEAR(m->imageObject()->bounds(), -40, -40, 280, 280, 1e-6);
    auto r = makeMask();
    r->setBoundsRotation(30);
    EXPECT_NEAR(r->maskObject()->angle(), 30, 1e-9);
    EXPECT_NEAR(r->imageObject()->angle(), 30, 1e-9);
    // The turn is about the shared centre, so the picture changes its angle but its centre stays
    // at x = 50.
    EXPECT_NEAR(r->imageObject()->geometry().center().x(), 50, 1e-9);
}

TEST_F(KTDEMaskGroupTest, BothMembersFollowPrintingAndTurningAndTheMaskAGivenStep)
{
    auto m = makeMask();
    KTDEObject &mask = *m->maskObject(), &picture = *m->imageObject();
    m->state().setPrinting(true);
    m->state().setRotating(true);
    EXPECT_TRUE(mask.state().isPrinting() && picture.state().isPrinting());
    EXPECT_TRUE(mask.state().isRotating() && picture.state().isRotating());
    m->state().setRotating(false);
    EXPECT_FALSE(mask.state().isRotating() || picture.state().isRotating());
    // Unlike the printing and rotating states, a given step reaches the mask but not the picture,
    // whose step stays 0.
    m->state().setRotationUnit(30);
    EXPECT_EQ(mask.state().rotationUnit(), 30);
    EXPECT_EQ(picture.state().rotationUnit(), 0);
    // A KTDEGroup would take the largest step among its members here. The mask group goes to 0
    // even though its mask still holds 30.
    m->state().setRotationUnit(std::nullopt);
    EXPECT_EQ(m->state().rotationUnit(), 0);
    EXPECT_EQ(mask.state().rotationUnit(), 30); // none is each item's own
}

TEST_F(KTDEMaskGroupTest, PictureModeTouchesOnlyThePicture)
{
    auto m = makeMask();
    doc->insertGraphicAtIndex(m, 0);
    view.selected = {m.get()};
    m->editing().startEditingWithEvent(nullptr, &view);
    m->setMode(2);
    m->moveBy(QPointF(10, 0));
    EXPECT_EQ(m->maskObject()->bounds().x(), 0);
    EXPECT_EQ(m->imageObject()->bounds().x(), -10);
    // While the picture is being worked on, its overhang counts. The picture now spans -10 to 130
    // by -20 to 120 and contains the shape, so the union equals the picture's box.
    EXPECT_EQ(m->outerBounds(), m->maskObject()->outerBounds().united(m->imageObject()->outerBounds()));
    // Selecting another item ends the editing and returns to group mode.
    view.selected = {};
    // Assigning the selection list informs nobody, so the notification is posted by hand with the
    // view as its sender.
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(KTDEMaskGroup::SelectionDidChangeNotification), &view);
    EXPECT_FALSE(m->state().isEditing());
    EXPECT_EQ(m->mode(), 3);
}

TEST_F(KTDEMaskGroupTest, DeletingAMemberLeavesTheOther)
{
    auto m = makeMask();
    doc->insertGraphicAtIndex(m, 0);
    view.selected = {m.get()};
    m->editing().startEditingWithEvent(nullptr, &view);
    m->setMode(2);
    // Holds the shape beyond the deletion, so that it can be compared with what the document
    // contains afterwards.
    auto shape = m->maskObject();
    // Starts from fill type 0 so that the value 1 below can only come from the deletion.
    shape->setFillType(0);
    // In mode 2 the picture is what gets deleted. The lone shape then takes the mask group's place
    // in the document.
    m->editing().deleteForEditingInViewIsCut(&view, false);
    ASSERT_EQ(doc->graphics().size(), 1);
    EXPECT_EQ(doc->graphics()[0], shape);
    EXPECT_EQ(shape->fillType(), 1);
}

TEST_F(KTDEMaskGroupTest, DrawsThePictureClippedAndRoundTrips)
{
    auto m = makeMask();
    m->maskObject()->setLineType(1);
    QImage img = renderItem(*m);
    EXPECT_EQ(img.pixelColor(50, 50), QColor(255, 0, 0));
    EXPECT_TRUE(isWhite(img.pixel(3, 3))); // outside the star, inside the picture
    auto back = std::static_pointer_cast<KTDEMaskGroup>(
        KTDEObjectPlist::itemFromPropertyList(m->propertyListRepresentation()));
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->maskObject());
    EXPECT_EQ(back->maskObject()->className(), QStringLiteral("KTDEStar"));
    ASSERT_TRUE(back->imageObject());
    EXPECT_EQ(back->imageObject()->image()->size(), QSize(40, 40));
    QVariantMap noShape = m->propertyListRepresentation();
    // An unknown mask class leaves a mask group without a shape. A plain group refuses its whole
    // list in the same case.
    noShape["MaskItemMaskObjectClass"] = "KTDENothing";
    auto bare = std::static_pointer_cast<KTDEMaskGroup>(KTDEObjectPlist::itemFromPropertyList(noShape));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->maskObject());
    EXPECT_FALSE(bare->hitTest(QPointF(50, 50), false));
    // The bounds come from the shape, so without one they are empty, and hit tests have to cope
    // with the missing member.
    EXPECT_EQ(bare->bounds(), QRectF());
}

TEST_F(KTDEMaskGroupTest, PenToolOnTheMaskConvertsItToABezierPath)
{
    auto m = makeMask();
    doc->insertGraphicAtIndex(m, 0);
    view.selected = {m.get()};
    m->editing().startEditingWithEvent(nullptr, &view);
    m->editing().startPenTool(nullptr, &view);
    // The pen tool replaces the mask object, so maskObject() must be asked again. A pointer taken
    // before the call would still mean the star.
    EXPECT_EQ(m->maskObject()->className(), QStringLiteral("KTDEBezierPath"));
    EXPECT_TRUE(m->maskObject()->state().isEditing());
    // The new path is in its editing state, but the view keeps the mask group as the graphic being
    // edited.
    EXPECT_EQ(view.editingGraphic(), m.get());
    EXPECT_TRUE(view.penMode);
}
