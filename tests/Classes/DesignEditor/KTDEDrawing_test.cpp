// Every item kind drawn into a PDF page through the same painter code the
// canvas uses, read back with pdftoppm; and z-order of the document.
#include "Classes/DesignEditor/Items/KTDEArc.h"
#include "Classes/DesignEditor/Items/KTDEArrowPath.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDECircle.h"
#include "Classes/DesignEditor/Items/KTDECircleBalloon.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPolygon.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDERoundedRectangle.h"
#include "Classes/DesignEditor/Items/KTDERoundedRectangleBalloon.h"
#include "Classes/DesignEditor/Items/KTDEStar.h"

#include "DesignTestSupport.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <functional>

namespace {

// Ties an item to the pixel at which its ink is looked up; the name only labels a failed
// expectation.
struct Placed {
    const char *name;
    KTDEObjectRef item;
    QPointF probe; // a point inside the drawn ink
};

KTDEColorRef red() { return KTDEMakeColor(vp::Color::fromRGB(1, 0, 0)); }

// Makes an item of the given kind with its bounds and a red fill; stroke settings stay at whatever
// the kind starts with. T must offer setBounds and style.
template <typename T>
std::shared_ptr<T> shape(QRectF r)
{
    auto s = std::make_shared<T>();
    s->setBounds(r);
    s->style().setFillColor(red());
    return s;
}

} // namespace

class KTDEDrawingTest : public DesignFixture {
protected:
    void SetUp() override
    {
        DesignFixture::SetUp();
        ensureGuiApp();
    }

    // Lays fourteen items out on a grid, puts them into the document and returns them with their
    // probe points. Adding a kind means taking a fresh cell through next(), so that no item covers
    // another's probe.
    QList<Placed> designOfEveryKind()
    {
        QList<Placed> out;
        int cell = 0;
        // Each call uses up one cell, five to a row and 100 apart. Cell 6, for example, gives x =
        // 20 + 1 * 100 and y = 20 + 1 * 100, so the rectangle starts at (120, 120). Items 60 wide
        // leave gaps of 40.
        auto next = [&](double w = 60, double h = 60) {
            const QRectF r(20 + (cell % 5) * 100, 20 + (cell / 5) * 100, w, h);
            ++cell;
            return r;
        };
        QRectF r = next();
        out.append({"rectangle", shape<KTDERectangle>(r), r.center()});
        r = next();
        out.append({"rounded rectangle", shape<KTDERoundedRectangle>(r), r.center()});
        r = next();
        out.append({"ellipse", shape<KTDECircle>(r), r.center()});
        r = next();
        auto poly = shape<KTDEPolygon>(r);
        out.append({"polygon", poly, r.center() + QPointF(0, 10)});
        r = next();
        out.append({"star", shape<KTDEStar>(r), r.center()});
        r = next();
        out.append({"round balloon", shape<KTDECircleBalloon>(r), r.center() + QPointF(8, -8)});
        r = next();
        out.append({"rounded balloon", shape<KTDERoundedRectangleBalloon>(r), r.center() + QPointF(10, 0)});
        r = next();
        out.append({"arrow", shape<KTDEArrowPath>(r), r.center()});
        r = next();
        auto arc = shape<KTDEArc>(r);
        // Direction 1 goes together with the probe near the lower-left corner of the bounds;
        // another direction would need another probe.
        arc->setDirection(1);
        out.append({"arc", arc, QPointF(r.left() + 10, r.bottom() - 10)});
        // The line has bounds of zero height, so its ink comes from the stroke alone. At a width
        // of 8 it reaches 4 to each side of the centre, which leaves room around the probe.
        r = next(60, 0);
        auto line = shape<KTDELine>(r);
        line->setAngle(0);
        line->style().setStrokeColor(red());
        line->style().setStrokeLineWidth(8);
        out.append({"line", line, r.center()});
        r = next();
        vp::BezierPath path;
        path.moveTo(r.topLeft());
        path.curveTo(r.bottomRight(), r.topRight(), r.bottomLeft());
        // The bottom and left edges close the outline, so the area near the lower-left corner,
        // where the probe lies, is filled.
        path.lineTo(r.bottomLeft());
        path.closePath();
        auto bez = KTDEBezierPath::initWithPath(path);
        bez->style().setFillColor(red());
        out.append({"bezier path", bez, QPointF(r.left() + 15, r.bottom() - 8)});
        r = next();
        auto img = std::make_shared<KTDEImage>();
        img->setBounds(r);
        QImage pic(30, 30, QImage::Format_ARGB32);
        pic.fill(Qt::red);
        img->setImage(pic);
        out.append({"picture", img, r.center()});
        r = next();
        // The two members are 25 wide with a gap of 10 between them. The centre of the cell, at x
        // + 30, falls into that gap, so the probe goes to x + 12 inside the first member.
        auto grouped = shape<KTDERectangle>(QRectF(r.x(), r.y(), 25, 60));
        auto g = std::make_shared<KTDEGroup>();
        g->setGroupItems({grouped, shape<KTDECircle>(QRectF(r.x() + 35, r.y(), 25, 60))});
        out.append({"group", g, QPointF(r.x() + 12, r.center().y())});
        r = next();
        auto mask = std::make_shared<KTDEMaskGroup>();
        auto maskPic = std::make_shared<KTDEImage>();
        maskPic->setBounds(r.adjusted(-10, -10, 10, 10));
        maskPic->setImage(pic);
        // The bounds are given again after setImage, so the picture ends up with this frame
        // whatever setImage did to it. The frame is 10 larger than the circle on each side and
        // thus covers the whole mask.
        maskPic->setBounds(r.adjusted(-10, -10, 10, 10));
        mask->setImageObject(maskPic);
        mask->setMaskObject(shape<KTDECircle>(r));
        out.append({"mask group", mask, r.center()});
        // Each insertion at index 0 pushes the earlier items back, which reverses the order; as
        // the cells do not overlap, this has no effect on the probes.
        for (const Placed &p : out)
            doc->insertGraphicAtIndex(p.item, 0);
        return out;
    }
};

TEST_F(KTDEDrawingTest, EveryKindDrawsOnAPdfPage)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // The check needs an external program, so a machine without it skips the test instead of
    // failing.
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    const QList<Placed> placed = designOfEveryKind();
    const QString pdf = dir.filePath(QStringLiteral("design.pdf"));
    {
        QPdfWriter writer(pdf);
        // At 72 dots per inch one painter unit is one point, and pdftoppm below renders at 72 as
        // well. An item's coordinates can therefore be used directly as pixel positions in the
        // page image.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(520, 340), QPageSize::Point));
        // Without margins the painter's origin is the corner of the page; any margin would shift
        // all ink away from the probes.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Declared after the writer, the painter is destroyed first when the block ends. That
        // finishes the PDF, which must be complete before pdftoppm reads it.
        QPainter painter(&writer);
        doc->drawGraphics(painter);
    }
    QProcess proc;
    // With -singlefile the output gets no page number, so the name is exactly page.png.
    proc.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                          QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(proc.waitForFinished(30000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().constData();
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    for (const Placed &p : placed) {
        // The limits leave some room for colour conversion and rendering, but white fails the
        // green test and black or blue the red one.
        const QColor c = page.pixelColor(p.probe.toPoint());
        EXPECT_GT(c.red(), 200) << p.name;
        EXPECT_LT(c.green(), 80) << p.name;
    }
    // Between the cells the page stays white.
    EXPECT_TRUE(isWhite(page.pixel(95, 95)));
}

TEST_F(KTDEDrawingTest, IndexZeroIsDrawnOnTop)
{
    auto back = shape<KTDERectangle>(QRectF(0, 0, 50, 50));
    auto front = shape<KTDERectangle>(QRectF(0, 0, 50, 50));
    front->style().setFillColor(KTDEMakeColor(vp::Color::fromRGB(0, 0, 1)));
    // Inserted first, this item moves to index 1 when the next one takes index 0. Both have the
    // same bounds, so the colour at any inner pixel tells which was painted last.
    doc->insertGraphicAtIndex(back, 0);
    doc->insertGraphicAtIndex(front, 0);
    QImage img(60, 60, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        doc->drawGraphics(p);
    }
    EXPECT_EQ(img.pixelColor(25, 25), QColor(0, 0, 255));
}

TEST_F(KTDEDrawingTest, SelectedItemsShowKnobsAndLockedOnesCrosses)
{
    auto r = shape<KTDERectangle>(QRectF(50, 50, 100, 100));
    // White fill and no stroke make the item itself invisible on the white image, so any other
    // colour must come from the selection marks.
    r->style().setFillColor(KTDEMakeColor(vp::Color::white()));
    r->style().setDrawsStroke(false);
    QImage img(200, 200, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        r->drawInView(p, &view, true);
    }
    // The knob outline at the upper-left corner (grey 84) and the rotation knob (green).
    EXPECT_LT(qGray(img.pixel(47, 50)), 150);
    // The rotation knob is searched for along ten pixels, y = 25 to 34, above the middle of the
    // top edge at y = 50. One clearly green pixel is enough, so its exact height may vary a
    // little.
    bool green = false;
    for (int y = 25; y < 35; ++y)
        green = green || (qGreen(img.pixel(100, y)) > 200 && qRed(img.pixel(100, y)) < 100);
    EXPECT_TRUE(green);
    // While the view is rotating, the corner knob must not appear even though the item is still
    // drawn as selected.
    view.rotating = true;
    // Wipes the knobs of the first drawing, which would otherwise still be there to fail the
    // check.
    img.fill(Qt::white);
    {
        QPainter p(&img);
        r->drawInView(p, &view, true);
    }
    EXPECT_TRUE(isWhite(img.pixel(47, 50)));
}

namespace {

// Paints one item on a white 200 x 200 image, with no view and unselected, so that only its own
// ink appears and two results can be compared pixel by pixel.
QImage drawnAlone(KTDEObject &item)
{
    QImage img(200, 200, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    item.drawInView(p, nullptr, false);
    return img;
}

} // namespace

// A shape drawn again after an edit shows the edit: nothing of the earlier
// outline is reused.
TEST_F(KTDEDrawingTest, AShapeEditedBetweenDrawingsDrawsItsNewOutline)
{
    struct Case {
        const char *name;
        KTDEObjectRef item;
        // Runs between the two drawings and changes the very item held in this case; a fresh item
        // would have no earlier outline to reuse.
        std::function<void()> edit;
        QPoint before, after; // inside the ink before and after the edit only
    };
    auto rect = shape<KTDERectangle>(QRectF(10, 10, 40, 40));
    auto star = shape<KTDEStar>(QRectF(10, 10, 60, 60));
    // A right-angled triangle with its corner at the given point and legs of 50. A probe 10 in and
    // 10 down lies inside, since 10 + 10 is less than 50.
    auto triangle = [](QPointF at) {
        vp::BezierPath tri;
        tri.moveTo(at);
        tri.lineTo(at + QPointF(50, 0));
        tri.lineTo(at + QPointF(0, 50));
        tri.closePath();
        return KTDEBezierPath::initWithPath(tri);
    };
    auto bez = triangle(QPointF(10, 10));
    bez->style().setFillColor(red());
    // Serves only as a source of points: the edit copies them into bez, which is the item being
    // drawn.
    const auto moved = triangle(QPointF(120, 120));
    // Each edit shifts its shape by 110 on both axes, for instance from (10, 10) to (120, 120), so
    // the old and new outlines share no pixel. Two go through the bounds, the third through the
    // path points, as these are separate ways to change an outline.
    const QList<Case> cases{
        {"moved rectangle", rect, [&] { rect->setBounds(QRectF(120, 120, 40, 40)); }, {30, 30}, {140, 140}},
        {"moved star", star, [&] { star->setBounds(QRectF(120, 120, 60, 60)); }, {40, 40}, {150, 150}},
        {"moved bezier path", bez, [&] { bez->points().setPoints(moved->points().list()); }, {20, 20}, {130, 130}},
    };
    for (const Case &c : cases) {
        // This first drawing matters beyond its own checks, because it gives the item the chance
        // to keep an outline that the second drawing must not use.
        const QImage first = drawnAlone(*c.item);
        EXPECT_FALSE(isWhite(first.pixel(c.before))) << c.name;
        EXPECT_TRUE(isWhite(first.pixel(c.after))) << c.name;
        c.edit();
        const QImage second = drawnAlone(*c.item);
        EXPECT_FALSE(isWhite(second.pixel(c.after))) << c.name;
        EXPECT_TRUE(isWhite(second.pixel(c.before))) << c.name;
    }
}

// Fill and stroke drawn together look exactly like the fill drawn first and
// the stroke over it, for every line style.
TEST_F(KTDEDrawingTest, FilledAndStrokedShapeLooksLikeFillThenStroke)
{
    const QList<std::pair<const char *, qint64>> styles{
        {"solid", KTDEPathObject::LineStyleSolid},
        {"dashed", KTDEPathObject::LineStyleDashed},
        {"dotted", KTDEPathObject::LineStyleDotted},
    };
    for (const auto &[name, lineStyle] : styles) {
        auto star = shape<KTDEStar>(QRectF(20, 20, 160, 160));
        // The stroke is half transparent, so its inner half mixes with the red fill and its outer
        // half with the white ground. Painting it twice, or letting the fill cover it, would
        // change the pixels; an opaque stroke would hide a double pass.
        star->style().setStrokeColor(KTDEMakeColor(vp::Color::fromRGB(0, 0, 1, 0.5)));
        star->style().setStrokeLineWidth(9);
        star->setLineStyle(lineStyle);
        const QImage drawn = drawnAlone(*star);

        QImage expected(200, 200, QImage::Format_ARGB32);
        expected.fill(Qt::white);
        {
            QPainter p(&expected);
            star->bezierPathForDraw()->fill(p, star->style().fillColor()->toQColor());
            // Works on a copy, so the dash, cap and join settings below do not touch the path the
            // star hands out.
            vp::BezierPath outline = *star->bezierPath();
            star->prv_updatetLineDashStyleToPath(outline);
            // Butt caps and mitred joins are part of the expected look. Other ends would alter the
            // dashes, and other joins the tips of the star.
            outline.setLineCapStyle(vp::BezierPath::LineCap::Butt);
            outline.setLineJoinStyle(vp::BezierPath::LineJoin::Miter);
            outline.stroke(p, star->style().strokeColor()->toQColor());
        }
        // Compares whole images, so a single differing pixel, even at a smoothed edge, fails the
        // line style named in the message.
        EXPECT_EQ(drawn, expected) << name;
    }
}
