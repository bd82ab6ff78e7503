// Text layout in both directions: PDF output read back with pdftotext,
// vertical forms, fitting into containers, line breaking and attributes.
#include "Platform/Graphics/TextLayout.h"

#include "GraphicsTestSupport.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace vp;

namespace {

// If the font is missing, the failure is recorded and a default Font returned, so the test goes on
// without dereferencing an empty optional.
Font mincho(double size)
{
    std::optional<Font> f = Font::withName(QStringLiteral("IPAMincho"), size);
    EXPECT_TRUE(f.has_value());
    return f.value_or(Font());
}

// Most expected positions below are multiples of the default 20 pt, because a full-width character
// then takes a cell of 20 by 20.
AttributedString text(const QString &s, double size = 20)
{
    TextAttributes a;
    a.font = mincho(size);
    return AttributedString(s, a);
}

// One word as pdftotext reports it, with its box in points measured from the top left of the page.
struct Box {
    QString text;
    QRectF rect;
};

// Draws with the callback onto a one-page PDF in points and reads every word
// box back with pdftotext -bbox.
QList<Box> drawAndReadBack(const std::function<void(QPainter &)> &draw)
{
    // The directory and the PDF in it are deleted on return; the boxes hold their own copies of
    // the text.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    vp::test::drawOnePagePdf(path, draw);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // Also false when pdftotext cannot be started, so a missing tool shows up here and not only as
    // an empty list of boxes.
    EXPECT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QList<Box> boxes;
    // The raw string needs the delimiter re because the pattern itself contains )" several times,
    // which would end a plain raw string early.
    static const char *pattern = R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re";
    static const QRegularExpression re(QString::fromLatin1(pattern));
    for (auto it = re.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        // Captures 1 to 4 are the left, top, right and bottom edges, so the rectangle is built
        // from two corners; capture 5 is the word.
        boxes.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return boxes;
}

// The characters of line i as text, including a trailing space or line break that belongs to the
// line. The index must be below the number of lines.
QString lineText(const TextLayout &l, int i)
{
    const TextRange r = l.allLines().at(i).characters;
    return l.attributedString().string().mid(r.location, r.length);
}

} // namespace

TEST(TextLayout, VerticalTextInPdfReadsBackInOneColumnTopToBottom)
{
    // Twelve characters, among them a long-vowel mark, a comma and brackets, whose glyphs change
    // in vertical text and must still read back as the same characters.
    const QString s = QStringLiteral("縦書きー、（テスト）です");
    TextLayout layout;
    layout.setOrientation(TextOrientation::Vertical);
    layout.setAttributedString(text(s));
    // The container is given in line coordinates: the width runs along the column and the height
    // across the columns. 16 cells of 20 and 5 pt padding at both ends make 330.
    layout.setContainerSize(QSizeF(330, 100)); // 16 cells of 20 pt along the column
    ASSERT_EQ(layout.lineCount(), 1);
    EXPECT_FALSE(layout.hasHiddenCharacters());

    // The page area is 100 wide and 330 high, so drawing at x = 50 puts its right edge, where the
    // first column stands, at 150.
    const QList<Box> boxes = drawAndReadBack([&](QPainter &p) { layout.draw(p, QPointF(50, 30)); });
    ASSERT_EQ(boxes.size(), s.size());
    // pdftotext lists vertical characters as single words; sort them down the column.
    QList<Box> sorted = boxes;
    // The order in the output is not relied on; sorting by the top edge restores the reading order
    // from the geometry alone.
    std::sort(sorted.begin(), sorted.end(), [](const Box &a, const Box &b) { return a.rect.top() < b.rect.top(); });
    QString readBack;
    for (int i = 0; i < sorted.size(); ++i) {
        readBack += sorted[i].text;
        // One column at the right edge of the container: x from 130 to 150.
        EXPECT_NEAR(sorted[i].rect.left(), 130, 0.5) << sorted[i].text.toStdString();
        EXPECT_NEAR(sorted[i].rect.right(), 150, 0.5) << sorted[i].text.toStdString();
        // The offset 30, the padding 5, then one cell per character: the fourth character (i = 3)
        // starts at 95.
        EXPECT_NEAR(sorted[i].rect.top(), 30 + 5 + 20 * i, 0.5) << sorted[i].text.toStdString();
    }
    EXPECT_EQ(readBack, s);
}

// nominalGlyph is nonzero where a vertical form took the place of the ordinary glyph, and 0 where
// the ordinary glyph is drawn.
TEST(TextLayout, VerticalFormsReplaceMarksThatTurnInVerticalText)
{
    TextLayout layout;
    layout.setOrientation(TextOrientation::Vertical);
    layout.setAttributedString(text(QStringLiteral("ーあ、（）")));
    // Keyed by character, which works because no character occurs twice in the text; a repeated
    // one would overwrite the earlier glyph.
    QHash<QChar, TextLayout::PlacedGlyph> byChar;
    for (const auto &g : layout.glyphs())
        byChar.insert(layout.attributedString().string().at(g.character), g);
    for (QChar c : QStringLiteral("ー、（）"))
        EXPECT_NE(byChar.value(c).nominalGlyph, 0u) << QString(c).toStdString();
    EXPECT_EQ(byChar.value(QChar(u'あ')).nominalGlyph, 0u);

    // Switched off by the attribute, the horizontal forms stay.
    AttributedString off = text(QStringLiteral("ー、"));
    // The range covers the whole text, so neither mark keeps the default setting.
    off.setVerticalGlyphForm(0, {0, off.length()});
    layout.setAttributedString(off);
    for (const auto &g : layout.glyphs())
        EXPECT_EQ(g.nominalGlyph, 0u);
    // Horizontal text never uses them.
    layout.setAttributedString(text(QStringLiteral("ー、（）")));
    // The new text has no attribute that switches the forms off, so the direction alone must do
    // it. It changes after the text was set, which also requires the layout to be worked out
    // again.
    layout.setOrientation(TextOrientation::Horizontal);
    for (const auto &g : layout.glyphs())
        EXPECT_EQ(g.nominalGlyph, 0u);
}

TEST(TextLayout, HorizontalTextInPdfReadsBackOnOneBaselineLeftToRight)
{
    const QString s = QStringLiteral("横書きの葉書");
    TextLayout layout;
    layout.setAttributedString(text(s));
    layout.setContainerSize(QSizeF(300, 100));
    const QList<Box> boxes = drawAndReadBack([&](QPainter &p) { layout.draw(p, QPointF(20, 40)); });
    // Neighbours on one baseline are joined into a single word, unlike the vertical case, where
    // each character is a word of its own.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, s);
    // The drawing offset 20 plus the padding 5.
    EXPECT_NEAR(boxes[0].rect.left(), 25, 0.5);
    // Six characters of 20 pt give 120; the padding is not part of the word.
    EXPECT_NEAR(boxes[0].rect.width(), 20 * s.size(), 0.5);
    EXPECT_NEAR(boxes[0].rect.top(), 40, 0.5);
}

TEST(TextLayout, VerticalLinesFollowRightToLeftAndLatinTurns)
{
    TextLayout layout;
    layout.setOrientation(TextOrientation::Vertical);
    layout.setAttributedString(text(QStringLiteral("一二三\n四ABC")));
    // Each line may run 200 along its column, and the columns share 100 across, so the page size
    // below has the two numbers swapped.
    layout.setContainerSize(QSizeF(200, 100));
    ASSERT_EQ(layout.lineCount(), 2);
    EXPECT_EQ(layout.pageSize(), QSizeF(100, 200));
    const auto glyphs = layout.glyphs();
    // Finds a glyph by its character index. In this text 0 to 2 are the first line, 3 is the line
    // break, 4 is 四 and 5 to 7 are ABC. If none is found, the failure is recorded and a default
    // glyph lets the test continue.
    auto glyphOf = [&](qsizetype index) {
        for (const auto &g : glyphs)
            if (g.character == index)
                return g;
        ADD_FAILURE() << "no glyph for " << index;
        return TextLayout::PlacedGlyph();
    };
    EXPECT_GT(glyphOf(0).position.x(), glyphOf(4).position.x()); // second line left of the first
    EXPECT_LT(glyphOf(0).position.y(), glyphOf(1).position.y()); // down the column
    EXPECT_FALSE(glyphOf(4).rotated);
    EXPECT_TRUE(glyphOf(5).rotated); // half-width Latin lies on its side
    EXPECT_LT(glyphOf(5).position.y(), glyphOf(6).position.y());
    // Page rectangles of lines: the first line is the right-most column.
    const QRectF first = layout.pageRectFromLineRect(layout.lines().at(0).rect);
    // The first line lies at the top in line coordinates, which becomes the right edge of the
    // page; its length of 200 becomes the height.
    EXPECT_NEAR(first.right(), 100, 1e-9);
    EXPECT_NEAR(first.height(), 200, 1e-9);
}

TEST(TextLayout, ContainersTakeWholeLinesAndReportHiddenCharacters)
{
    // 20-pt characters, 5-pt padding at both ends: 3 characters a line.
    const QString s = QStringLiteral("あいうえおかきく");
    // The eight characters make lines of 3, 3 and 2, together 60 high. A height of 40 holds two
    // lines, so 6 characters fit; 45 holds no more, because a line is taken whole or not at all.
    struct Case {
        QSizeF container;
        // Number of characters in the lines that fit; equal to the text length, 8, when nothing is
        // hidden.
        qsizetype fits;
        bool hidden;
        bool firstLineFits;
    } cases[] = {
        {{70, 1000}, 8, false, true},
        {{70, 40}, 6, true, true},  // two lines of 20
        {{70, 45}, 6, true, true},
        {{70, 19}, 0, true, false}, // not even the first line
        {{1000000, 1000000}, 8, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.container.height());
        // The container is in line coordinates, so the same numbers must hold in both directions.
        for (TextOrientation o : {TextOrientation::Horizontal, TextOrientation::Vertical}) {
            TextLayout layout;
            layout.setOrientation(o);
            layout.setAttributedString(text(s));
            layout.setContainerSize(c.container);
            EXPECT_EQ(layout.characterRangeThatFits(), (TextRange{0, c.fits}));
            // The first character left out follows directly on those that fit; when everything
            // fits, this is the length of the text.
            EXPECT_EQ(layout.firstUnlaidCharacterIndex(), c.fits);
            EXPECT_EQ(layout.hasHiddenCharacters(), c.hidden);
            EXPECT_EQ(layout.firstLineFits(), c.firstLineFits);
            // Reported even when the container is only 19 high, so a caller can learn how much
            // room the first line would need.
            EXPECT_NEAR(layout.firstLineHeight(), 20, 1e-6);
        }
    }
    TextLayout empty;
    // An empty text hides nothing, yet firstLineFits is false because there is no first line. The
    // two answers are therefore not opposites of each other.
    empty.setAttributedString(AttributedString());
    EXPECT_FALSE(empty.hasHiddenCharacters());
    EXPECT_EQ(empty.usedRect(), QRectF());
    EXPECT_EQ(empty.firstLineHeight(), 0);
    EXPECT_FALSE(empty.firstLineFits());
}

TEST(TextLayout, UsedRectCoversTheTextAndThePadding)
{
    TextLayout layout;
    layout.setAttributedString(text(QStringLiteral("あいう\nえ")));
    const QRectF u = layout.usedRect();
    EXPECT_NEAR(u.x(), 0, 1e-9);
    // The longest line decides the width: three cells of 20 and 5 pt padding at both ends give 70,
    // although the second line has one character.
    EXPECT_NEAR(u.width(), 3 * 20 + 10, 1e-6);
    EXPECT_NEAR(u.height(), 40, 1e-6);
    // A final line break adds an empty last line.
    layout.setAttributedString(text(QStringLiteral("あ\n")));
    EXPECT_EQ(layout.lineCount(), 2);
    EXPECT_NEAR(layout.usedRect().height(), 40, 1e-6);
    // The line break counts as a character that fits, so the range is 2 long and not 1.
    EXPECT_EQ(layout.characterRangeThatFits(), (TextRange{0, 2}));
}

// Compares the text of every line with the expected split, in both directions.
TEST(TextLayout, LineBreaksKeepJapaneseProhibitions)
{
    // Three 20-pt cells a line; a plain break would start a line with the mark.
    struct Case {
        // For "あいう。えお" a plain break after three cells would put 。 at the start of line two. The
        // character before it moves down as well, giving あい / う。え / お. An opening bracket is the
        // reverse: it may not end a line, so "あい（" loses the bracket to the next line.
        const char16_t *text;
        QStringList lines;
    } cases[] = {
        {u"あいう。えお", {QStringLiteral("あい"), QStringLiteral("う。え"), QStringLiteral("お")}},
        {u"あいう）えお", {QStringLiteral("あい"), QStringLiteral("う）え"), QStringLiteral("お")}},
        {u"あいうーえお", {QStringLiteral("あい"), QStringLiteral("うーえ"), QStringLiteral("お")}},
        {u"あいうゃえお", {QStringLiteral("あい"), QStringLiteral("うゃえ"), QStringLiteral("お")}},
        {u"あいゃうえお", {QStringLiteral("あいゃ"), QStringLiteral("うえお")}},
        {u"あい（うえお", {QStringLiteral("あい"), QStringLiteral("（うえ"), QStringLiteral("お")}},
        {u"あいうえおか", {QStringLiteral("あいう"), QStringLiteral("えおか")}},
    };
    for (const Case &c : cases) {
        const QString s = QString::fromUtf16(c.text);
        SCOPED_TRACE(s.toStdString());
        for (TextOrientation o : {TextOrientation::Horizontal, TextOrientation::Vertical}) {
            TextLayout layout;
            layout.setOrientation(o);
            layout.setAttributedString(text(s));
            // 60 pt for text after the padding, so three cells; the height is ample and plays no
            // part.
            layout.setContainerSize(QSizeF(70, 1000));
            QStringList got;
            for (int i = 0; i < layout.allLines().size(); ++i)
                got << lineText(layout, i);
            EXPECT_EQ(got, c.lines);
        }
    }
    // Latin words move to the next line whole; a word longer than a line is cut.
    TextLayout latin;
    latin.setAttributedString(text(QStringLiteral("ab cdefghijklmnopqrstuvwxyz"), 10));
    // Leaves 50 pt for text. The 24 letters of the second word need more than that, so the word
    // has to be cut, which makes at least three lines together with "ab ".
    latin.setContainerSize(QSizeF(60, 1000));
    ASSERT_GE(latin.allLines().size(), 3);
    // The space stays at the end of the first line and does not begin the next one.
    EXPECT_EQ(lineText(latin, 0), QStringLiteral("ab "));
    for (const auto &l : latin.allLines())
        EXPECT_LE(l.usedRect.width(), 60 + 1e-6);
    // The rules can also be asked for single characters; the arguments are UTF-32, hence the U
    // literals.
    EXPECT_TRUE(isLineStartProhibited(U'、'));
    EXPECT_FALSE(isLineStartProhibited(U'あ'));
    EXPECT_TRUE(isLineEndProhibited(U'「'));
}

TEST(TextLayout, ParagraphAttributesAlignAndSpaceLines)
{
    struct Case {
        TextAlignment alignment;
        // Expected left edge of the first character. The container leaves 120 for text and the
        // first line takes 40, so 80 are free: none before left-aligned text, 40 when centred and
        // 80 when right-aligned, each after the padding of 5.
        double x;
    } cases[] = {{TextAlignment::Left, 5}, {TextAlignment::Natural, 5}, {TextAlignment::Center, 5 + 40}, {TextAlignment::Right, 5 + 80}};
    for (const Case &c : cases) {
        AttributedString s = text(QStringLiteral("あい\nう"));
        // Range 0 to 2 is the first paragraph with its line break; the second paragraph keeps the
        // default style. Its line starts at 20 + 6 = 26.
        s.setParagraphStyle({c.alignment, 6}, {0, 3});
        TextLayout layout;
        layout.setAttributedString(s);
        layout.setContainerSize(QSizeF(130, 1000));
        const QRectF r = layout.boundingRectForCharacterRange({0, 1});
        EXPECT_NEAR(r.x(), c.x, 1e-6) << int(c.alignment);
        // The spacing of the first paragraph comes after its line.
        EXPECT_NEAR(layout.lines().at(1).rect.y(), 26, 1e-6);
    }
    // Justified lines fill the line except the paragraph's last.
    AttributedString j = text(QStringLiteral("あいうえおか"));
    j.setParagraphStyle({TextAlignment::Justified, 0}, {0, j.length()});
    TextLayout layout;
    layout.setAttributedString(j);
    // Six characters split into 4 and 2.
    layout.setContainerSize(QSizeF(90, 1000)); // 4 cells of 20 in 80
    ASSERT_EQ(layout.allLines().size(), 2);
    // usedRect includes the padding: 80 + 10 for the full line, and 2 * 20 + 10 = 50 for the last,
    // which must not be spread out.
    EXPECT_NEAR(layout.lines().at(0).usedRect.width(), 90, 1e-6);
    EXPECT_NEAR(layout.lines().at(1).usedRect.width(), 50, 1e-6);
}

TEST(TextLayout, CharacterAttributesChangeSizeKerningAndColour)
{
    AttributedString s = text(QStringLiteral("あいう"));
    // The edits touch one character each: 1 is twice as large, 0 has kerning and 2 is red.
    s.setFont(mincho(40), {1, 1});
    s.setKern(3, {0, 1});
    s.setForegroundColor(Color::fromRGB(1, 0, 0), {2, 1});
    TextLayout layout;
    layout.setAttributedString(s);
    EXPECT_NEAR(layout.firstLineHeight(), 40, 1e-6);        // the larger font sets the line
    // Kerning is added after the character that carries it, so it moves character 1 to 28.
    // Character 2 then follows 40 further on, at 68, the limit used for the pixels below.
    EXPECT_NEAR(layout.boundingRectForCharacterRange({1, 1}).x(), 5 + 20 + 3, 1e-6);
    EXPECT_NEAR(layout.boundingRectForCharacterRange({2, 1}).x(), 5 + 23 + 40, 1e-6);

    QImage image(120, 50, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&image);
        layout.draw(p, QPointF(0, 0));
    }
    int red = 0, black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Strong red is counted in red from x = 68 on, and in black when it lies left of the
            // third character, where no red is expected. The thresholds pass over the pale pixels
            // that smoothing leaves at the edges.
            if (c.red() > 200 && c.green() < 80)
                (x >= 68 ? red : black) += 1;
            else if (c.red() < 60 && c.green() < 60 && x >= 68)
                ADD_FAILURE() << "dark pixel in the red character at " << x << "," << y;
        }
    EXPECT_GT(red, 10);
    EXPECT_EQ(black, 0);
}

namespace {

// Draws at the origin on a white ground, so layout coordinates equal pixel coordinates and
// whatever is dark is ink.
QImage drawn(const TextLayout &layout, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    layout.draw(p, QPointF(0, 0));
    return image;
}

// Counts the pixels darker than mid-grey. QRect's bottom and right are inclusive, hence the <=.
// The area must lie inside the image, because pixel() is not valid outside it.
int darkPixels(const QImage &image, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

} // namespace

TEST(TextLayout, UnderlinesRunUnderTheirCharactersOrBesideAVerticalColumn)
{
    // Three 40 pt characters; the first two underlined.
    AttributedString s(QStringLiteral("一二三"));
    s.setFont(mincho(40), {0, 3});
    s.modifyAttributes({0, 2}, [](TextAttributes &a) { a.underlineStyle = 1; });
    TextLayout layout;
    // Without padding the characters cover x = 0 to 40, 40 to 80 and 80 to 120, and the probe
    // areas below are set a few pixels inside these limits.
    layout.setLineFragmentPadding(0);
    layout.setAttributedString(s);
    const TextLayout::Line line = layout.lines().first();
    // The line is expected an eighth of the font size under the baseline, 5 pt here; the probe
    // takes one pixel row more on either side to allow for rounding.
    const int below = int(line.baseline + 40.0 / 8);
    const QImage horizontal = drawn(layout, QSize(130, 60));
    // "一二三" leave the band under the baseline empty but for the line.
    EXPECT_GT(darkPixels(horizontal, QRect(2, below - 1, 76, 3)), 60);
    // x from 84 to 117 lies under the third character, which has no underline; any ink here would
    // mean the line runs on too far.
    EXPECT_EQ(darkPixels(horizontal, QRect(84, below - 1, 34, 3)), 0);

    // Vertical: the line runs down the column's right side, beside the first two.
    layout.setOrientation(TextOrientation::Vertical);
    // 130 along the column and 60 across it, so the page is 60 wide and 130 high.
    layout.setContainerSize(QSizeF(130, 60));
    const QSizeF page = layout.pageSize();
    const QImage vertical = drawn(layout, QSize(int(page.width()), 130));
    // The last pixel column of the page, 59. The probes take columns 57 to 59, first beside the
    // two underlined characters and then beside the third.
    const int right = int(page.width()) - 1;
    EXPECT_GT(darkPixels(vertical, QRect(right - 2, 2, 3, 76)), 60);
    EXPECT_EQ(darkPixels(vertical, QRect(right - 2, 84, 3, 34)), 0);
}

TEST(TextLayout, OutlinedCharactersAreHollowOrOutlinedOverTheirFill)
{
    // A black square: filled, its centre is dark; outlined only, light.
    auto centreOf = [](std::optional<double> stroke) {
        // Draws one character with the given stroke width and returns the grey value at its centre
        // with the count of dark pixels. No value means a plain fill, a positive width the outline
        // only, and a negative width both.
        AttributedString s(QStringLiteral("■"));
        s.setFont(mincho(60), {0, 1});
        s.modifyAttributes({0, 1}, [stroke](TextAttributes &a) {
            a.strokeWidth = stroke;
            a.strokeColor = Color::black();
        });
        TextLayout layout;
        layout.setLineFragmentPadding(0);
        layout.setAttributedString(s);
        // The box of the character, not of the image, gives the centre, so the probe follows the
        // character if the layout moves.
        const QRectF box = layout.boundingRectForCharacterRange({0, 1});
        const QImage image = drawn(layout, QSize(80, 80));
        return std::pair{qGray(image.pixel(box.center().toPoint())),
                         darkPixels(image, QRect(0, 0, 80, 80))};
    };
    const auto [filled, filledInk] = centreOf(std::nullopt);
    const auto [hollow, hollowInk] = centreOf(3.0);
    const auto [both, bothInk] = centreOf(-3.0);
    EXPECT_LT(filled, 80);
    EXPECT_GT(hollow, 200);
    EXPECT_GT(hollowInk, 50) << "the outline itself is drawn";
    // Hollow must mean less ink than the filled square, while the check before shows that
    // something was drawn at all.
    EXPECT_LT(hollowInk, filledInk);
    EXPECT_LT(both, 80);
    // An outline over the fill can only add ink at the edges, so the count may not fall below that
    // of the plain fill.
    EXPECT_GE(bothInk, filledInk);
}

TEST(TextLayout, MissingCharactersComeFromAFallbackFace)
{
    TextAttributes latinOnly;
    // A missing font becomes an invalid one here, which the next line reports, so the test does
    // not take the value of an empty optional.
    latinOnly.font = Font::withName(QStringLiteral("DejaVu Sans"), 12).value_or(Font());
    ASSERT_TRUE(latinOnly.font->isValid());
    TextLayout layout;
    layout.setAttributedString(AttributedString(QStringLiteral("Aかな"), latinOnly));
    const auto glyphs = layout.glyphs();
    ASSERT_EQ(glyphs.size(), 3);
    // Glyph 0 is the missing-character glyph in TrueType and OpenType fonts, so a nonzero value
    // shows that a real glyph was found.
    for (const auto &g : glyphs)
        EXPECT_NE(g.glyph, 0u);
    // Glyph 1 belongs to か, which must come from another font file than the one asked for.
    EXPECT_NE(glyphs[1].font.face().filePath, latinOnly.font->face().filePath);
}

TEST(AttributedString, RunsMergeAndReplacementsKeepNeighbouringAttributes)
{
    TextAttributes red, blue;
    red.foregroundColor = Color::fromRGB(1, 0, 0);
    blue.foregroundColor = Color::fromRGB(0, 0, 1);
    AttributedString s(QStringLiteral("abcdef"), red);
    // Splits the text into ab, cd and ef: red, blue, red.
    s.setAttributes(blue, {2, 2});
    ASSERT_EQ(s.runs().size(), 3);
    // Filled in by attributesAt with the extent of the run around the index: 3 lies in cd, so it
    // is location 2, length 2.
    TextRange effective;
    EXPECT_EQ(s.attributesAt(3, &effective), blue);
    EXPECT_EQ(effective, (TextRange{2, 2}));
    s.setAttributes(red, {2, 2});
    EXPECT_EQ(s.runs().size(), 1); // equal neighbours merge

    s.setAttributes(blue, {2, 2});
    // Three characters replace two, so the blue run grows to 2 to 4 and the text to 7 characters.
    s.replaceCharacters({2, 2}, QStringLiteral("XYZ")); // takes the first replaced character's attributes
    EXPECT_EQ(s.string(), QStringLiteral("abXYZef"));
    EXPECT_EQ(s.attributesAt(4), blue);
    // 7 is the length of the text at this point, so this appends; f is red and passes its colour
    // on.
    s.replaceCharacters({7, 0}, QStringLiteral("!")); // at the end: the character before
    EXPECT_EQ(s.attributesAt(7), red);
    // There is no character before, so a at the start lends its red. The rest moves up by one, and
    // blue now covers 3 to 5.
    s.replaceCharacters({0, 0}, QStringLiteral(">")); // at the start: the character after
    EXPECT_EQ(s.attributesAt(0), red);
    EXPECT_EQ(s.string(), QStringLiteral(">abXYZef!"));

    // "bXY" takes one red and two blue characters, so the cut through the blue run must leave two
    // runs.
    const AttributedString sub = s.attributedSubstring({2, 3});
    EXPECT_EQ(sub.string(), QStringLiteral("bXY"));
    EXPECT_EQ(sub.runs().size(), 2);
    // An index past the end is allowed and gives default attributes.
    EXPECT_EQ(s.attributesAt(100), TextAttributes());
    // Only characters 5 to 8 exist in this range; the text itself must not grow.
    s.setAttributes(blue, {5, 100}); // clipped to the text
    EXPECT_EQ(s.attributesAt(8), blue);
    EXPECT_EQ(s.length(), 9);
}

TEST(TextLayout, PointsAndCaretsMapToCharacterIndexes)
{
    for (TextOrientation o : {TextOrientation::Horizontal, TextOrientation::Vertical}) {
        SCOPED_TRACE(int(o));
        TextLayout layout;
        layout.setOrientation(o);
        // The indexes are あいう 0 to 2, え 3, the line break 4 and お 5; 6 is the end of the text.
        layout.setAttributedString(text(QStringLiteral("あいうえ\nお")));
        layout.setContainerSize(QSizeF(70, 200)); // lines あいう / え\n / お
        ASSERT_EQ(layout.lineCount(), 3);
        struct Case {
            // A point in line coordinates. A hit in the first half of a cell gives the index
            // before the character, a hit in the second half the one after. The first cell runs
            // from 5 to 25, so x = 6 gives 0 and x = 16, past the middle at 15, gives 1.
            QPointF linePoint;
            qsizetype index;
        } cases[] = {
            {{6, 10}, 0}, {{16, 10}, 1}, {{47, 10}, 2}, {{64, 10}, 3}, // the end of a wrapped line
            {{6, 30}, 3}, {{60, 30}, 4},                              // before the line break
            {{60, 50}, 6}, {{10, 190}, 5}, // below the last line: by the position along it
        };
        // Converting each point to page coordinates lets one table serve both directions.
        for (const Case &c : cases)
            EXPECT_EQ(layout.characterIndexForPoint(layout.pagePointFromLinePoint(c.linePoint)), c.index)
                << c.linePoint.x() << "," << c.linePoint.y();
        // Carets: before あ, after う is the start of the next line, after お.
        const QLineF start = layout.caretLine(0);
        EXPECT_EQ(start.p1(), layout.pagePointFromLinePoint(QPointF(5, 0)));
        EXPECT_EQ(start.p2(), layout.pagePointFromLinePoint(QPointF(5, 20)));
        // Index 3 is both the end of the wrapped first line and the start of the second; the caret
        // takes the second, so y is 20.
        EXPECT_EQ(layout.caretLine(3).p1(), layout.pagePointFromLinePoint(QPointF(5, 20)));
        EXPECT_EQ(layout.caretLine(4).p1(), layout.pagePointFromLinePoint(QPointF(25, 20)));
        // The end of the text: on the third line at y = 40, one cell after the padding.
        EXPECT_EQ(layout.caretLine(6).p1(), layout.pagePointFromLinePoint(QPointF(25, 40)));
    }
}

TEST(TextLayout, PrinterResolutionPdfKeepsTheBoxes)
{
    // Printing draws at the writer's own resolution with the painter scaled to points.
    const QString s = QStringLiteral("宛名（様）");
    TextLayout layout;
    layout.setOrientation(TextOrientation::Vertical);
    layout.setAttributedString(text(s));
    layout.setContainerSize(QSizeF(200, 40));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("print.pdf"));
    {
        // The block closes the painter and then the writer, in reverse order of declaration, so
        // the file is complete before pdftotext reads it.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QSizeF(100, 100) * 72 / 25.4, QPageSize::Point));
        // Without margins the painter's origin is the corner of the page, and the drawn positions
        // can be compared with those read back.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        // The writer counts in dots at its own resolution. Scaling by resolution / 72 makes one
        // unit a point, the unit the layout works in.
        painter.scale(writer.resolution() / 72.0, writer.resolution() / 72.0);
        layout.draw(painter, QPointF(10, 10));
    }
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // In vertical text each character comes back as a word of its own, so each is looked for
    // separately.
    for (QChar c : s)
        EXPECT_TRUE(out.contains(QStringLiteral(">%1</word>").arg(c))) << QString(c).toStdString();
    // The page area is 40 wide, drawn at x = 10, so the only column runs from 30 to 50. Both
    // spellings of its left edge are accepted, since rounding may give 29.9 or 30.0.
    EXPECT_TRUE(out.contains(QStringLiteral("xMin=\"30.0")) || out.contains(QStringLiteral("xMin=\"29.9"))) << out.toStdString();
}

TEST(TextLayout, EveryStandInFaceIsEmbeddedAsText)
{
    // When Qt's face and the shaped face differed, glyphs would be drawn as
    // outlines and read back as nothing.
    const char *names[] = {"Osaka", "HiraKakuProN-W3", "HiraginoSans-W6", "HiraMaruPro-W4", "Noto Serif CJK JP"};
    const QList<Box> boxes = drawAndReadBack([&](QPainter &p) {
        double y = 10;
        // Each name gets its own line, 30 pt apart, so that words of different fonts do not run
        // together.
        for (const char *n : names) {
            TextAttributes a;
            a.font = Font::withName(QString::fromUtf8(n), 12);
            // Leaves the callback only; the names after it are then not drawn and also fail the
            // checks below.
            ASSERT_TRUE(a.font.has_value()) << n;
            TextLayout layout;
            // The font's name is part of the drawn text, so the words read back show which face
            // failed.
            layout.setAttributedString(AttributedString(QStringLiteral("葉書%1").arg(QString::fromLatin1(n)), a));
            layout.draw(p, QPointF(10, y));
            y += 30;
        }
    });
    QStringList words;
    for (const Box &b : boxes)
        words << b.text;
    for (const char *n : names) {
        const QString expected = QStringLiteral("葉書%1").arg(QString::fromLatin1(n));
        // A name with spaces, such as "Noto Serif CJK JP", comes back as several words, so the
        // words joined with spaces are searched as well.
        EXPECT_TRUE(words.contains(expected) || words.join(QLatin1Char(' ')).contains(expected)) << n << ": " << words.join(QLatin1Char('|')).toStdString();
    }
}
