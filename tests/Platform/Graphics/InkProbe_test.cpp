// The ink probe: what is drawn on it meets its target where its ink would
// come within the margin of it, and only there: shapes and pictures by their
// bounds, strokes with their pen, plain text by its line box, the text
// layout's glyphs by their em boxes, through the painter's transform.
#include "Platform/Graphics/InkProbe.h"

#include "GraphicsTestSupport.h"
#include "Platform/Graphics/GlyphBatch.h"
#include "Platform/Graphics/TextLayout.h"

#include <QImage>
#include <QPainter>

#include <functional>

using namespace vp;

namespace {

void drawLayout(QPainter &p, const QString &s, QPointF at)
{
    TextAttributes a;
    a.font = Font::withName(QStringLiteral("IPAMincho"), 12).value_or(Font());
    a.foregroundColor = Color::black();
    TextLayout layout;
    layout.setOrientation(TextOrientation::Horizontal);
    layout.setLineFragmentPadding(0);
    layout.setContainerSize(QSizeF(200, 40));
    layout.setAttributedString(AttributedString(s, a));
    GlyphBatch batch;
    batch.add(layout, at);
    batch.draw(p);
}

} // namespace

TEST(InkProbe, MeetsItsTargetWhereInkComesNear)
{
    const QImage like(400, 400, QImage::Format_ARGB32);
    // The target and a margin of two around it: x 98..152, y 98..122.
    const QRectF target(100, 100, 50, 20);
    struct Case {
        const char *name;
        std::function<void(QPainter &)> draw;
        bool meets;
    };
    const Case cases[] = {
        {"a rectangle far off", [](QPainter &p) { p.fillRect(QRectF(10, 10, 40, 40), Qt::black); }, false},
        {"a rectangle over it", [](QPainter &p) { p.fillRect(QRectF(120, 90, 10, 20), Qt::black); }, true},
        {"a rectangle within the margin", [](QPainter &p) { p.fillRect(QRectF(60, 100, 39, 5), Qt::black); }, true},
        {"a rectangle just past the margin", [](QPainter &p) { p.fillRect(QRectF(60, 100, 37, 5), Qt::black); },
         false},
        {"a thin line beside it", [](QPainter &p) {
             p.setPen(QPen(Qt::black, 1));
             p.drawLine(QPointF(155, 90), QPointF(155, 130));
         }, false},
        {"a wide pen reaching it", [](QPainter &p) {
             p.setPen(QPen(Qt::black, 8));
             p.drawLine(QPointF(155, 90), QPointF(155, 130));
         }, true},
        {"a shape moved onto it by the transform", [](QPainter &p) {
             p.translate(100, 100);
             p.rotate(90);
             p.fillRect(QRectF(5, -20, 5, 5), Qt::black);
         }, true},
        {"a picture over it", [](QPainter &p) {
             QImage image(4, 4, QImage::Format_ARGB32);
             image.fill(Qt::red);
             p.drawImage(QRectF(140, 110, 30, 30), image);
         }, true},
        {"plain text over it", [](QPainter &p) { p.drawText(QPointF(105, 115), QStringLiteral("様")); }, true},
        {"plain text far off", [](QPainter &p) { p.drawText(QPointF(10, 300), QStringLiteral("様")); }, false},
        {"laid-out text over it", [](QPainter &p) { drawLayout(p, QStringLiteral("郵便"), QPointF(105, 102)); },
         true},
        {"laid-out text far off", [](QPainter &p) { drawLayout(p, QStringLiteral("郵便"), QPointF(10, 300)); },
         false},
    };
    for (const Case &c : cases) {
        InkProbe probe(like, target, 2);
        {
            QPainter p(probe.device());
            c.draw(p);
        }
        EXPECT_EQ(probe.met(), c.meets) << c.name;
    }
}
