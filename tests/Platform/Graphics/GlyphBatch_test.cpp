// Glyphs of several layouts drawn together: the same picture as drawing each
// layout on its own, and every character read back in place from a PDF,
// whatever the mix of fonts, sizes, colours and writing directions.
#include "Platform/Graphics/GlyphBatch.h"

#include "GraphicsTestSupport.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

using namespace vp;

namespace {

struct Placed {
    std::shared_ptr<TextLayout> layout;
    QPointF origin;
};

// A mix: vertical text with vertical forms and a turned Latin run, two sizes
// of horizontal text, and a text in two colours.
std::vector<Placed> sampleLayouts()
{
    std::vector<Placed> out;
    auto add = [&](const QString &s, double size, TextOrientation o, QPointF at, std::optional<Color> second = {}) {
        TextAttributes a;
        a.font = Font::withName(QStringLiteral("IPAMincho"), size).value_or(Font());
        a.foregroundColor = Color::black();
        AttributedString text(s, a);
        if (second) {
            TextAttributes b = a;
            b.foregroundColor = *second;
            text.setAttributes(b, {1, 2});
        }
        auto l = std::make_shared<TextLayout>();
        l->setOrientation(o);
        l->setLineFragmentPadding(0);
        l->setContainerSize(QSizeF(300, 60));
        l->setAttributedString(text);
        out.push_back({std::move(l), at});
    };
    add(QStringLiteral("東京都ー、ABC"), 18, TextOrientation::Vertical, QPointF(10, 10));
    add(QStringLiteral("様"), 30, TextOrientation::Horizontal, QPointF(100, 20));
    add(QStringLiteral("〒１２３"), 12, TextOrientation::Horizontal, QPointF(100, 80));
    add(QStringLiteral("赤い字"), 16, TextOrientation::Horizontal, QPointF(100, 140), Color::fromRGB(1, 0, 0));
    return out;
}

QImage render(const std::function<void(QPainter &)> &draw)
{
    QImage image(320, 320, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(3.5, 2.25); // a transform the batch must keep
    draw(p);
    return image;
}

QString pdfText(const std::function<void(QPainter &)> &draw)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    vp::test::drawOnePagePdf(path, draw);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(GlyphBatch, DrawsTheSamePictureAsEachLayoutOnItsOwn)
{
    const std::vector<Placed> layouts = sampleLayouts();
    const QImage one = render([&](QPainter &p) {
        for (const Placed &l : layouts)
            l.layout->draw(p, l.origin);
    });
    const QPen before(Qt::green);
    const QImage batched = render([&](QPainter &p) {
        p.setPen(before);
        GlyphBatch batch;
        for (const Placed &l : layouts)
            batch.add(*l.layout, l.origin);
        EXPECT_FALSE(batch.isEmpty());
        batch.draw(p);
        EXPECT_TRUE(batch.isEmpty());
        // The painter's state is as it was.
        EXPECT_EQ(p.pen(), before);
        EXPECT_EQ(p.transform(), QTransform::fromTranslate(3.5, 2.25));
    });
    ASSERT_EQ(one.size(), batched.size());
    int differing = 0, inked = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y), b = batched.pixel(x, y);
            if (qGray(a) < 128)
                ++inked;
            if (std::abs(qRed(a) - qRed(b)) > 40 || std::abs(qGreen(a) - qGreen(b)) > 40 ||
                std::abs(qBlue(a) - qBlue(b)) > 40)
                ++differing;
        }
    EXPECT_GT(inked, 500);
    EXPECT_LT(differing, 10);
    // The red characters stay red.
    bool red = false;
    for (int y = 140; y < 175 && !red; ++y)
        for (int x = 100; x < 160 && !red; ++x)
            red = qRed(batched.pixel(x, y)) > 200 && qGreen(batched.pixel(x, y)) < 80;
    EXPECT_TRUE(red);
}

TEST(GlyphBatch, PdfKeepsEveryCharacterReadable)
{
    const std::vector<Placed> layouts = sampleLayouts();
    const QString text = pdfText([&](QPainter &p) {
        GlyphBatch batch;
        for (const Placed &l : layouts)
            batch.add(*l.layout, l.origin);
        // Glyphs added by hand, in one colour, relative to their origin.
        batch.add(layouts.at(1).layout->glyphs(), QPointF(200, 250), Color::fromRGB(0, 0, 1));
        batch.draw(p);
    });
    QString compact = text;
    compact.remove(QRegularExpression(QStringLiteral("\\s")));
    // Vertical forms (ー and 、) read back as their own characters.
    for (const QString &s : {QStringLiteral("東"), QStringLiteral("ー"), QStringLiteral("、"), QStringLiteral("〒"),
                             QStringLiteral("赤"), QStringLiteral("字")})
        EXPECT_TRUE(compact.contains(s)) << s.toStdString() << " in " << text.toStdString();
    EXPECT_EQ(compact.count(QStringLiteral("様")), 2) << text.toStdString();
}

TEST(GlyphBatch, HollowOutlinedCharactersStayInThePdfTextLayer)
{
    TextAttributes hollow;
    hollow.font = Font::withName(QStringLiteral("IPAMincho"), 30).value_or(Font());
    hollow.strokeWidth = 3.0;
    hollow.strokeColor = Color::black();
    auto layout = std::make_shared<TextLayout>();
    layout->setContainerSize(QSizeF(300, 60));
    layout->setAttributedString(AttributedString(QStringLiteral("年賀"), hollow));
    const QString text = pdfText([&](QPainter &p) { layout->draw(p, QPointF(20, 20)); });
    EXPECT_TRUE(text.contains(QStringLiteral("年賀"))) << text.toStdString();
}

// The GUI thread keeps the sized fonts it drew with for the next drawing;
// other threads size them afresh. Drawn either way, at sizes asked for
// again, after others pushed them out, fitted sizes and whole ones, in both
// directions, the pictures are the same.
TEST(GlyphBatch, KeptSizedFontsDrawAsFreshlySizedOnes)
{
    struct Case {
        double size;
        TextOrientation orientation;
    };
    std::vector<Case> cases;
    for (double size : {10.829, 12.0, 16.149, 7.5, 30.0, 12.0, 10.829})
        for (TextOrientation o : {TextOrientation::Vertical, TextOrientation::Horizontal})
            cases.push_back({size, o});
    // More sizes than are kept, then the first ones again.
    for (int i = 0; i < 20; ++i)
        cases.push_back({8.0 + i * 0.75, i % 2 ? TextOrientation::Vertical : TextOrientation::Horizontal});
    cases.push_back({10.829, TextOrientation::Vertical});
    cases.push_back({12.0, TextOrientation::Horizontal});
    auto picture = [](const Case &c) {
        TextAttributes a;
        a.font = Font::withName(QStringLiteral("IPAMincho"), c.size).value_or(Font());
        a.foregroundColor = Color::black();
        TextLayout layout;
        layout.setOrientation(c.orientation);
        layout.setLineFragmentPadding(0);
        layout.setContainerSize(QSizeF(300, 300));
        layout.setAttributedString(AttributedString(QStringLiteral("東京都千代田区ー１－２"), a));
        return render([&](QPainter &p) {
            GlyphBatch batch;
            batch.add(layout, QPointF(10, 10));
            batch.draw(p);
        });
    };
    for (const Case &c : cases) {
        const QImage kept = picture(c);
        QImage fresh;
        std::unique_ptr<QThread> other(QThread::create([&] { fresh = picture(c); }));
        other->start();
        other->wait();
        EXPECT_EQ(kept, fresh) << c.size << (c.orientation == TextOrientation::Vertical ? " vertical" : " horizontal");
        int inked = 0;
        for (int y = 0; y < kept.height(); ++y)
            for (int x = 0; x < kept.width(); ++x)
                inked += qGray(kept.pixel(x, y)) < 128;
        EXPECT_GT(inked, 20) << c.size;
    }
}
