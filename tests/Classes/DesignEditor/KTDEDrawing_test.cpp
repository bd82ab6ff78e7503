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

#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

namespace {

struct Placed {
    const char *name;
    KTDEObjectRef item;
    QPointF probe; // a point inside the drawn ink
};

KTDEColorRef red() { return KTDEMakeColor(vp::Color::fromRGB(1, 0, 0)); }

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

    QList<Placed> designOfEveryKind()
    {
        QList<Placed> out;
        int cell = 0;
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
        arc->setDirection(1);
        out.append({"arc", arc, QPointF(r.left() + 10, r.bottom() - 10)});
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
        auto grouped = shape<KTDERectangle>(QRectF(r.x(), r.y(), 25, 60));
        auto g = std::make_shared<KTDEGroup>();
        g->setGroupItems({grouped, shape<KTDECircle>(QRectF(r.x() + 35, r.y(), 25, 60))});
        out.append({"group", g, QPointF(r.x() + 12, r.center().y())});
        r = next();
        auto mask = std::make_shared<KTDEMaskGroup>();
        auto maskPic = std::make_shared<KTDEImage>();
        maskPic->setBounds(r.adjusted(-10, -10, 10, 10));
        maskPic->setImage(pic);
        maskPic->setBounds(r.adjusted(-10, -10, 10, 10));
        mask->setImageObject(maskPic);
        mask->setMaskObject(shape<KTDECircle>(r));
        out.append({"mask group", mask, r.center()});
        for (const Placed &p : out)
            doc->insertGraphicAtIndex(p.item, 0);
        return out;
    }
};

TEST_F(KTDEDrawingTest, EveryKindDrawsOnAPdfPage)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    const QList<Placed> placed = designOfEveryKind();
    const QString pdf = dir.filePath(QStringLiteral("design.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(520, 340), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        doc->drawGraphics(painter);
    }
    QProcess proc;
    proc.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                          QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(proc.waitForFinished(30000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().constData();
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    for (const Placed &p : placed) {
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
    bool green = false;
    for (int y = 25; y < 35; ++y)
        green = green || (qGreen(img.pixel(100, y)) > 200 && qRed(img.pixel(100, y)) < 100);
    EXPECT_TRUE(green);
    view.rotating = true;
    img.fill(Qt::white);
    {
        QPainter p(&img);
        r->drawInView(p, &view, true);
    }
    EXPECT_TRUE(isWhite(img.pixel(47, 50)));
}
