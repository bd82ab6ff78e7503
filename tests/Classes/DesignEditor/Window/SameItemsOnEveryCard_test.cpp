// Items that are the same on every card (shapes, pictures, masks, groups,
// text areas, comments, the sender placeholder) print the same on every page of a run, though later
// cards draw them from what the first one kept; an item changed in the
// design prints as it now is; and drawing an item puts the painter back as
// it found it.
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Items/KTDEComment.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPainterStateKeeper.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDEStar.h"
#include "Classes/DesignEditor/Layout/KTDEAutoSender.h"
#include "Classes/DesignEditor/Window/KTDEPrintSetup.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace {

// The result of withName is dereferenced at once, so the IPAMincho font must be there when these
// tests run.
vp::AttributedString mincho(const QString &s, double size, const vp::Color &color)
{
    vp::TextAttributes a;
    a.font = *vp::Font::withName(QStringLiteral("IPAMincho"), size);
    a.foregroundColor = color;
    return vp::AttributedString(s, a);
}

KTDEColorRef rgb(double r, double g, double b) { return KTDEMakeColor(vp::Color::fromRGB(r, g, b)); }

// An angle of 0 leaves the rotation untouched instead of setting it to 0, so an upright area is
// one whose rotation was never set.
std::shared_ptr<KTDETextArea> textArea(const QString &s, const QRectF &at, bool vertical, double angle)
{
    auto t = std::make_shared<KTDETextArea>();
    t->setContents(mincho(s, 14, vp::Color::fromRGB(0.2, 0.3, 0.8)));
    t->setVertical(vertical);
    t->setBounds(at);
    if (angle != 0)
        t->setBoundsRotation(angle);
    return t;
}

// T needs bounds, a rotation and a style(). Fill and stroke get different colours and the stroke
// is 3 wide, so a mix-up of brush and pen shows in the pixels.
template <typename T>
std::shared_ptr<T> shape(const QRectF &at, double angle = 0)
{
    auto s = std::make_shared<T>();
    s->setBounds(at);
    s->style().setFillColor(rgb(0.9, 0.4, 0.1));
    s->style().setStrokeColor(rgb(0.1, 0.6, 0.2));
    s->style().setStrokeLineWidth(3);
    s->style().setDrawsFill(true);
    if (angle != 0)
        s->setBoundsRotation(angle);
    return s;
}

std::shared_ptr<KTDEImage> picture(const QRectF &at)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(40, 160, 200));
    // The painter is a temporary that ends with this statement, so painting is over before
    // setImage gets the image. The red block covers x 5 to 24 and y 5 to 14 of the 40 x 30
    // picture; being off centre, it makes a flipped or turned picture compare unequal.
    QPainter(&image).fillRect(QRect(5, 5, 20, 10), QColor(220, 30, 30));
    auto i = std::make_shared<KTDEImage>();
    i->setImage(image);
    i->setBounds(at);
    return i;
}

// The first page of a PDF at 150 dpi (poppler-utils), or a null image.
QImage pageImage(const QString &pdf)
{
    QProcess p;
    // With -singlefile pdftoppm puts no page number in the name: item1.pdf gives
    // item1.pdf.page.png.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"),
                                         QStringLiteral("-singlefile"), pdf, pdf + QStringLiteral(".page")});
    // waitForFinished also returns false when the program cannot be started or takes longer than
    // 60 seconds.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(pdf + QStringLiteral(".page.png"));
}

// GoogleTest builds a new fixture for each TEST_F, so a test may change the items and reuse file
// names without touching another test.
class SameItemsOnEveryCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        printtest::application();
        ASSERT_TRUE(dir.isValid());
        // Both sizes describe the same card, in millimetres and in points: 100 / 25.4 * 72 =
        // 283.46 and 148 / 25.4 * 72 = 419.53.
        design.setLayoutSize(QSizeF(100, 148));
        design.printSettings().setDocumentSize(QSizeF(283.46, 419.53));
        auto mask = std::make_shared<KTDEMaskGroup>();
        mask->setImageObject(picture(QRectF(150, 250, 100, 80)));
        // The mask (x 160 to 220, y 260 to 310) lies inside the picture (x 150 to 250, y 250 to
        // 330), so there is picture to cut away on all four sides.
        mask->setMaskObject(shape<KTDERectangle>(QRectF(160, 260, 60, 50)));
        auto group = std::make_shared<KTDEGroup>();
        group->setGroupItems({shape<KTDEStar>(QRectF(20, 330, 50, 50), 15), textArea(QStringLiteral("群"), QRectF(80, 330, 60, 30), false, 0)});
        // The order matters to the code below: the comment must stay at index 3 and the sender
        // last, because their bounds are set by position, and a text area must come first, because
        // AChangedItemPrintsAsItNowIs casts the first graphic to one.
        const QList<KTDEObjectRef> items{
            textArea(QStringLiteral("謹賀新年"), QRectF(20, 20, 140, 40), false, 0),
            textArea(QStringLiteral("本年もよろしく"), QRectF(220, 20, 40, 200), true, 0),
            textArea(QStringLiteral("旧年中は"), QRectF(40, 120, 120, 30), false, 30),
            std::make_shared<KTDEComment>(),
            picture(QRectF(30, 180, 80, 60)),
            shape<KTDERectangle>(QRectF(120, 180, 60, 40), 20),
            mask,
            group,
            std::make_shared<KTDEAutoSender>(),
        };
        items[3]->setBounds(QRectF(170, 80, 90, 30));
        items.last()->setBounds(QRectF(150, 350, 120, 30));
        for (qsizetype i = 0; i < items.size(); ++i) {
            items[i]->setDocument(&design);
            design.insertGraphicAtIndex(items[i], i);
        }
        // Each test starts with an empty undo stack, whatever the insertions put on it.
        design.undoManager()->removeAllActions();
    }

    // Prints one card for each of three addressees (none bound) and reads
    // every page back: text and 150-dpi pixels.
    bool print(QStringList *texts, QList<QImage> *pixels)
    {
        // A second run in the same test overwrites cards.pdf and the card images. Results of the
        // first run stay valid, since the texts and pixels are already in memory. Both are
        // appended to the lists, so callers pass empty ones.
        const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
        vp::Error error;
        int pages = 0;
        if (!KTDEPrintSetup::printToPdf(design, {nullptr, nullptr, nullptr}, pdf, &error, &pages) || pages != 3) {
            ADD_FAILURE() << error.localizedDescription().toStdString();
            return false;
        }
        for (const pdfreadback::Page &page : pdfreadback::readPages(pdf))
            texts->append(pdfreadback::pageText(page).simplified());
        QProcess p;
        p.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"), pdf, dir.filePath(QStringLiteral("card"))});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return false;
        // pdftoppm pads page numbers to the width of the last one, so three pages give card-1.png
        // to card-3.png. A run of ten or more would start at card-01.png and need another pattern
        // here.
        for (int n = 1; n <= 3; ++n)
            pixels->append(QImage(dir.filePath(QStringLiteral("card-%1.png").arg(n))));
        return true;
    }

    // The directory and the files in it are removed when the fixture is destroyed.
    QTemporaryDir dir;
    KTDEDocument design;
};

} // namespace

// The first card draws every item from scratch; the others reuse the text
// layouts and glyphs it kept. All three pages are the same, text and pixels.
TEST_F(SameItemsOnEveryCardTest, LaterCardsPrintExactlyAsTheFirst)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    QStringList texts;
    QList<QImage> pixels;
    ASSERT_TRUE(print(&texts, &pixels));
    ASSERT_EQ(texts.size(), 3);
    ASSERT_EQ(pixels.size(), 3);
    // The fixture sets the first three texts itself. It does not set "Sashidashinin", so that one
    // has to come from what an item draws of its own accord.
    for (const QString &t : {QStringLiteral("謹賀新年"), QStringLiteral("本年もよろしく"), QStringLiteral("群"),
                             QStringLiteral("Sashidashinin")})
        EXPECT_TRUE(texts[0].contains(t)) << texts[0].toStdString();
    // Two null QImages compare equal, so without this check pages that failed to load would pass
    // the comparison below.
    ASSERT_FALSE(pixels[0].isNull());
    for (int n = 1; n < 3; ++n) {
        EXPECT_EQ(texts[n], texts[0]) << "page " << n + 1;
        EXPECT_TRUE(pixels[n] == pixels[0]) << "page " << n + 1;
    }
}

// What the design's items are changed to between two runs, and between two
// drawings of the same item, is what is drawn: nothing kept from before.
TEST_F(SameItemsOnEveryCardTest, AChangedItemPrintsAsItNowIs)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    QStringList before;
    QList<QImage> beforePixels;
    ASSERT_TRUE(print(&before, &beforePixels));
    // The pointer is borrowed: the design keeps the item alive, and the cast succeeds because the
    // fixture inserts a text area first.
    auto *first = dynamic_cast<KTDETextArea *>(design.graphics().first().get());
    ASSERT_NE(first, nullptr);
    // Font, size and colour stay as they were, so the text is the one thing that can tell a stale
    // layout from a new one.
    first->setContents(mincho(QStringLiteral("暑中見舞"), 14, vp::Color::fromRGB(0.2, 0.3, 0.8)));
    QStringList after;
    QList<QImage> afterPixels;
    ASSERT_TRUE(print(&after, &afterPixels));
    for (const QString &t : after) {
        EXPECT_TRUE(t.contains(QStringLiteral("暑中見舞"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("謹賀新年"))) << t.toStdString();
    }
    EXPECT_FALSE(afterPixels[0] == beforePixels[0]);

    // The live item drawn twice on a PDF page as a print draws it, then
    // changed (the same text in another colour, then moved): each drawing
    // shows the item as it is.
    int drawings = 0;
    // Draws one item on a page of its own and returns the page's pixels. The counter gives each
    // drawing its own file, so item1.pdf is followed by item2.pdf and no drawing reads an earlier
    // one's output.
    const auto drawn = [&](KTDEObject &item) {
        const QString pdf = dir.filePath(QStringLiteral("item%1.pdf").arg(++drawings));
        {
            QPdfWriter writer(pdf);
            // At 72 dots per inch one painter unit is one point, and without margins the origin is
            // the page corner, so the item's bounds serve as page coordinates.
            writer.setResolution(72);
            writer.setPageSize(QPageSize(QSizeF(300, 420), QPageSize::Point));
            writer.setPageMargins(QMarginsF());
            // Declared after the writer, the painter is destroyed before it. The inner block ends
            // both, which completes the PDF before pageImage reads it.
            QPainter p(&writer);
            item.drawInView(p, nullptr, false);
        }
        return pageImage(pdf);
    };
    // The reference drawing: a text area made just now has nothing kept from earlier drawings, so
    // its pixels show what the changed item should look like.
    const auto fresh = [&](const vp::AttributedString &text, const QRectF &at) {
        auto other = std::make_shared<KTDETextArea>();
        other->setContents(text);
        other->setBounds(at);
        return drawn(*other);
    };
    const QImage once = drawn(*first);
    ASSERT_FALSE(once.isNull());
    // The second drawing may use what the first one kept and still has to match it pixel for
    // pixel.
    EXPECT_TRUE(drawn(*first) == once);
    // Text and size are unchanged, so a kept layout looked up by its text alone would come out in
    // the old blue.
    const vp::AttributedString red = mincho(QStringLiteral("暑中見舞"), 14, vp::Color::fromRGB(0.9, 0, 0));
    first->setContents(red);
    const QImage recoloured = drawn(*first);
    EXPECT_TRUE(recoloured == fresh(red, first->bounds()));
    // Guards the check above: it shows that the comparison can see a change of colour at all.
    EXPECT_FALSE(recoloured == once);
    // The size stays the same and just the place changes: the fixture's corner at 20, 20 goes to
    // 50, 220.
    const QRectF moved = first->bounds().translated(30, 200);
    first->setBounds(moved);
    const QImage movedImage = drawn(*first);
    EXPECT_TRUE(movedImage == fresh(red, moved));
    EXPECT_FALSE(movedImage == recoloured);
}

// With an addressee's item among them, the items behind it and in front of
// it are drawn once for the run and kept in the PDF as its shared drawing;
// each card still reads back exactly as that card printed alone.
TEST_F(SameItemsOnEveryCardTest, ACardAmongSharedItemsPrintsAsItPrintsAlone)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    printtest::AddresseeText::registerOnce();
    auto addressee = std::make_shared<printtest::AddresseeText>();
    addressee->setDocument(&design);
    addressee->setBounds(QRectF(30, 140, 200, 40));
    // Index 4 puts the addressee's item between the comment and the picture. Four items are then
    // behind it and five in front, so neither shared drawing is empty.
    design.insertGraphicAtIndex(addressee, 4);
    // The contacts are plain pointers obtained through the source, so book and source stay in
    // scope until the last print.
    auto book = printtest::makeBook(3);
    KTDEBookContactListSource source(book, QStringLiteral("shared"));
    const QList<ContactXMLItem *> contacts = source.arrangedContacts();
    ASSERT_EQ(contacts.size(), 3);

    // ASSERT macros need a function returning void, so results go out through pointers. A failed
    // ASSERT leaves just this lambda, not the test, which is why callers check the list sizes
    // afterwards. The name keeps runs apart: "alone0" writes alone0.pdf and alone0-1.png.
    const auto printed = [&](const QList<ContactXMLItem *> &addressees, const QString &name, QStringList *texts,
                             QList<QImage> *pixels, QByteArray *bytes) {
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        vp::Error error;
        int pages = 0;
        ASSERT_TRUE(KTDEPrintSetup::printToPdf(design, addressees, pdf, &error, &pages))
            << error.localizedDescription().toStdString();
        ASSERT_EQ(pages, addressees.size());
        for (const pdfreadback::Page &page : pdfreadback::readPages(pdf))
            texts->append(pdfreadback::pageText(page).simplified());
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"), pdf,
                                             dir.filePath(name)});
        ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);
        for (int n = 1; n <= addressees.size(); ++n)
            pixels->append(QImage(dir.filePath(name + QStringLiteral("-%1.png").arg(n))));
        // The raw bytes are searched for the names of the shared drawings, so those names must
        // stand uncompressed in the file.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        *bytes = f.readAll();
    };
    QStringList texts;
    QList<QImage> pixels;
    QByteArray run;
    printed(contacts, QStringLiteral("run"), &texts, &pixels, &run);
    EXPECT_TRUE(run.contains("/VPSharedBelow"));
    EXPECT_TRUE(run.contains("/VPSharedAbove"));
    ASSERT_EQ(texts.size(), 3);
    ASSERT_EQ(pixels.size(), 3);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n + 1);
        QStringList aloneTexts;
        QList<QImage> alonePixels;
        QByteArray alone;
        printed({contacts[n]}, QStringLiteral("alone%1").arg(n), &aloneTexts, &alonePixels, &alone);
        // Confirms that the reference was drawn without a shared drawing behind the addressee;
        // otherwise the comparison would set one shared print against another.
        EXPECT_FALSE(alone.contains("/VPSharedBelow"));
        ASSERT_EQ(aloneTexts.size(), 1);
        EXPECT_EQ(texts[n], aloneTexts[0]);
        // The postal code differs from contact to contact if the book gives them different ones,
        // and it must be this contact's own, not one carried over from the first card.
        EXPECT_TRUE(texts[n].contains(contacts[n]->printLocation().postCode())) << texts[n].toStdString();
        EXPECT_TRUE(texts[n].contains(QStringLiteral("謹賀新年"))) << texts[n].toStdString();
        ASSERT_FALSE(pixels[n].isNull());
        EXPECT_TRUE(pixels[n] == alonePixels[0]);
    }
}

// Whatever part of the painter's state a drawing changes is back as it was
// once the keeper goes; a clip switched on is switched off again.
TEST(KTDEPainterStateKeeper, PutsBackWhatADrawingChanged)
{
    printtest::application();
    // Each case changes one aspect of the painter, and its name appears in the failure message.
    const struct {
        const char *name;
        std::function<void(QPainter &)> change;
    } cases[] = {
        {"pen", [](QPainter &p) { p.setPen(QPen(Qt::red, 4, Qt::DashLine)); }},
        {"brush", [](QPainter &p) { p.setBrush(Qt::green); }},
        {"background", [](QPainter &p) {
             p.setBackground(Qt::blue);
             p.setBackgroundMode(Qt::OpaqueMode);
         }},
        {"font", [](QPainter &p) { p.setFont(QFont(QStringLiteral("IPAMincho"), 30)); }},
        {"transform", [](QPainter &p) {
             p.translate(10, 20);
             p.rotate(30);
         }},
        {"opacity", [](QPainter &p) { p.setOpacity(0.25); }},
        {"hints", [](QPainter &p) {
             // Antialiasing is on and smooth pixmap transform off before the change, so putting
             // the hints back takes both switching one on and switching one off.
             p.setRenderHint(QPainter::Antialiasing, false);
             p.setRenderHint(QPainter::SmoothPixmapTransform, true);
         }},
        {"composition", [](QPainter &p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
        {"brush origin", [](QPainter &p) { p.setBrushOrigin(5, 7); }},
        {"layout direction", [](QPainter &p) { p.setLayoutDirection(Qt::RightToLeft); }},
        {"clip", [](QPainter &p) { p.setClipRect(QRectF(0, 0, 5, 5)); }},
    };
    for (const auto &c : cases) {
        // A new image and painter for each case keep one case's changes out of the next.
        QImage image(40, 40, QImage::Format_ARGB32);
        QPainter p(&image);
        // Antialiasing and the translation differ from a new painter's defaults, so a keeper that
        // merely reset the painter would fail.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.translate(3, 4);
        const QPen pen = p.pen();
        const QBrush brush = p.brush();
        const QFont font = p.font();
        const QTransform transform = p.worldTransform();
        const QPainter::RenderHints hints = p.renderHints();
        const Qt::LayoutDirection direction = p.layoutDirection();
        {
            // The keeper's destructor does the restoring, so the block has to close before the
            // state is compared.
            KTDEPainterStateKeeper keep(p);
            c.change(p);
        }
        // Each case compares the whole list, so putting back one part must not disturb another.
        EXPECT_EQ(p.pen(), pen) << c.name;
        EXPECT_EQ(p.brush(), brush) << c.name;
        // The setup above leaves the background, its mode, the opacity, the composition mode and
        // the brush origin alone, so these are compared with Qt's defaults.
        EXPECT_EQ(p.background(), QBrush(Qt::white)) << c.name;
        EXPECT_EQ(p.backgroundMode(), Qt::TransparentMode) << c.name;
        EXPECT_EQ(p.font(), font) << c.name;
        // In the "transform" case the offset has grown from 3, 4 to 13, 24 and a rotation was
        // added; it must be 3, 4 without rotation again.
        EXPECT_EQ(p.worldTransform(), transform) << c.name;
        EXPECT_EQ(p.opacity(), 1.0) << c.name;
        EXPECT_EQ(p.renderHints(), hints) << c.name;
        EXPECT_EQ(p.compositionMode(), QPainter::CompositionMode_SourceOver) << c.name;
        EXPECT_EQ(p.brushOrigin(), QPointF(0, 0)) << c.name;
        EXPECT_EQ(p.layoutDirection(), direction) << c.name;
        EXPECT_FALSE(p.hasClipping()) << c.name;
    }
}
