// Text layout over HarfBuzz. Steps: split the text into paragraphs; cut each
// paragraph into segments of one font, one colour and one orientation;
// shape each segment (top to bottom with the vertical features for upright
// characters of vertical text, left to right otherwise); group glyphs into
// clusters; break lines greedily at the line-break opportunities that ICU and
// the Japanese rules allow; stack lines until the container is full.
#include "Platform/Graphics/TextLayout.h"

#include "FontEngine.h"
#include "Platform/Graphics/GlyphBatch.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPen>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

namespace vp {

// Tells whether c may not open a line. shapeParagraph() asks this about the character after a
// possible break and withdraws the break if the answer is yes, so 、 or a small ッ stays with the
// character before it.
bool isLineStartProhibited(char32_t c)
{
    static const std::u32string set = U"、。，．,.・：；？！:;?!)]}）〕］｝〉》」』】〙〗〟’”｠»ゝゞーァィゥェォッャュョヮヵヶぁぃぅぇぉっゃゅょゎゕゖㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ々〻‐゠–〜～‼⁇⁈⁉ヽヾ…‥";
    return set.find(c) != std::u32string::npos;
}

// The counterpart for the end of a line: asked about the character before a possible break, so an
// opening bracket such as 「 moves down together with the text it opens.
bool isLineEndProhibited(char32_t c)
{
    static const std::u32string set = U"([{（〔［｛〈《「『【〘〖〝‘“｟«";
    return set.find(c) != std::u32string::npos;
}

namespace {

bool isParagraphSeparator(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029);
}

// Reads the character at UTF-16 index i and sets units to the number of code units it takes, which
// callers add to step on. A surrogate without its partner is returned as its own value with units
// 1, so a walk over malformed text still advances. i must be below s.size().
char32_t codePointAt(const QString &s, qsizetype i, int *units)
{
    const QChar c = s.at(i);
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, s.at(i + 1));
    }
    *units = 1;
    return c.unicode();
}

// Faces that stand in for characters the chosen font lacks.
const QList<Font> &fallbackFonts()
{
    // Built once, on first use, and kept until the program ends. The order of the names is the
    // order of preference, since callers take the first face that has the character. The size of
    // 12 is a placeholder: a segment resizes the font it picks to the size of the text.
    static const QList<Font> fonts = [] {
        QList<Font> out;
        for (const char *n : {"IPAMincho", "IPAGothic", "Noto Sans CJK JP", "Noto Serif CJK JP", "DejaVu Sans"})
            if (std::optional<Font> f = Font::withName(QString::fromLatin1(n), 12))
                out.append(*f);
        return out;
    }();
    return fonts;
}

// Glyph 0 is the font's "missing" glyph, so a mapping to it counts as not having the character. A
// null face has no characters.
bool faceHasCharacter(const detail::ShapingFace *sf, char32_t c)
{
    hb_codepoint_t g = 0;
    return sf && hb_font_get_nominal_glyph(sf->hbFont, c, &g) && g != 0;
}

// Whether a character has its own vertical form in the face (so it stays
// upright in vertical text rather than being turned).
bool hasVerticalForm(const detail::ShapingFace *sf, char32_t c)
{
    // The lock covers both the lookup and the shaping below, because the cache is shared by all
    // threads that lay out text. The key holds the face's address, so an answer stays right only
    // while that address stands for the same face.
    static QMutex mutex;
    static QHash<QPair<const void *, char32_t>, bool> cache;
    QMutexLocker lock(&mutex);
    const auto key = qMakePair(static_cast<const void *>(sf), c);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    hb_codepoint_t nominal = 0;
    bool result = false;
    if (hb_font_get_nominal_glyph(sf->hbFont, c, &nominal)) {
        // Shapes the single character top to bottom with the vertical features on and compares the
        // outcome with the plain glyph from the character map. A different glyph means the font
        // substituted a vertical form; the same glyph, or more than one glyph, counts as having
        // none.
        hb_buffer_t *buf = hb_buffer_create();
        const uint32_t text[1] = {uint32_t(c)};
        hb_buffer_add_utf32(buf, text, 1, 0, 1);
        hb_buffer_set_direction(buf, HB_DIRECTION_TTB);
        hb_buffer_guess_segment_properties(buf);
        hb_feature_t features[2];
        hb_feature_from_string("vert", -1, &features[0]);
        hb_feature_from_string("vrt2", -1, &features[1]);
        hb_shape(sf->hbFont, buf, features, 2);
        unsigned n = 0;
        hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buf, &n);
        result = n == 1 && info[0].codepoint != nominal;
        hb_buffer_destroy(buf);
    }
    cache.insert(key, result);
    return result;
}

// A stretch [start, end) of the whole text, in UTF-16 units, that one HarfBuzz call can shape. In
// horizontal text upright and rotated are both false; in vertical text exactly one of them is
// true. face is the one the characters were found in, which may belong to a fallback font, and
// font always goes with it.
struct Segment {
    qsizetype start = 0, end = 0;
    Font font;
    const detail::ShapingFace *face = nullptr;
    Color color = Color::black();
    double kern = 0;
    bool upright = false;   // vertical text, shaped top to bottom
    bool rotated = false;   // vertical text, shaped left to right and turned
    bool verticalForms = true;
    double ascender = 0, descender = 0, leading = 0;
};

struct Glyph {
    quint32 id = 0;
    double xOffset = 0, yOffset = 0; // points, y up (HarfBuzz's sense)
    double advance = 0;              // along the line, points
};

// The smallest unit that layout moves, measures or hit-tests: the characters [start, end) that
// shaping tied to one group of glyphs. A ligature of "fi" is one cluster of two characters and one
// glyph, so no line break or caret falls inside it. segment and firstGlyph are indexes into the
// lists of the owning Paragraph.
struct Cluster {
    qsizetype start = 0, end = 0;
    int segment = 0;
    int firstGlyph = 0, glyphCount = 0;
    double advance = 0;  // glyph advances plus kerning
    bool whitespace = false;
    bool separator = false;
    bool breakBefore = false;
};

// Start and end are indexes into the whole text, not offsets within the paragraph, and so are
// those of its segments and clusters. The two empty values give a line its height when it has no
// clusters to measure.
struct Paragraph {
    qsizetype start = 0, end = 0;       // end includes the separator
    ParagraphStyle style;
    QList<Segment> segments;
    QList<Glyph> glyphs;
    QList<Cluster> clusters;
    double emptyThickness = 0, emptyAscender = 0;
};

// One line in line coordinates: x runs along the line and y across the lines, whatever the
// orientation. clusterX has one entry for each of the clusterCount clusters, trailing blanks and
// the line break included, and already contains alignment and justification.
struct LaidLine {
    int paragraph = 0;
    int firstCluster = 0, clusterCount = 0;
    QList<double> clusterX;  // along the line
    double thickness = 0, ascender = 0, width = 0, startX = 0, y = 0;
    qsizetype start = 0, end = 0;
};

// Creating an ICU break iterator is costly and an iterator holds the text it walks, so each thread
// keeps its own. Returns null if ICU cannot create one; lines are then cut between clusters
// wherever they overflow.
icu::BreakIterator *lineBreaker()
{
    thread_local std::unique_ptr<icu::BreakIterator> it = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> b(icu::BreakIterator::createLineInstance(icu::Locale("ja"), status));
        if (U_FAILURE(status))
            b.reset();
        return b;
    }();
    return it.get();
}

} // namespace

// Holds the inputs and two levels of cached results. Shaping feeds the lines, so dropping the
// shape drops the lines too, while a new container size or padding drops just the lines. The
// getters that need results call layout() first, which refills these fields through the pointer,
// so even a const call can write here.
struct TextLayout::Impl {
    AttributedString text;
    TextOrientation orientation = TextOrientation::Horizontal;
    QSizeF container{LargeContainerExtent, LargeContainerExtent};
    double padding = 5.0;
    std::optional<Font> defaultFont;

    // Shaping results (depend on text, orientation, default font).
    bool shaped = false;
    QList<Paragraph> paragraphs;
    // Line results (depend also on the container).
    bool laidOut = false;
    QList<LaidLine> all;
    int fitting = 0;
    QList<Line> allPublic, fittingPublic;
    QRectF used;

    bool vertical() const { return orientation == TextOrientation::Vertical; }
    // Resolved on first need and then kept, so the system font at 12 points becomes the default
    // font unless setDefaultFont() has set or later sets another.
    Font baseFont()
    {
        if (!defaultFont)
            defaultFont = Font::systemFont(12);
        return *defaultFont;
    }
    void invalidateShape() { shaped = false; laidOut = false; }
    void invalidateLines() { laidOut = false; }
    void shape();
    void shapeParagraph(Paragraph &p);
    void layout();
};

// Cuts the text into paragraphs and shapes each. For "ab\n" the loop yields [0, 3) and the empty
// [3, 3). An empty text yields no paragraphs and therefore no lines.
void TextLayout::Impl::shape()
{
    if (shaped)
        return;
    shaped = true;
    paragraphs.clear();
    const QString &s = text.string();
    if (s.isEmpty())
        return;
    qsizetype start = 0;
    // A text ending in a line break ends with an empty paragraph: its empty last line.
    for (qsizetype i = 0; i <= s.size(); ++i) {
        if (i == s.size()) {
            Paragraph p;
            p.start = start;
            p.end = s.size();
            paragraphs.append(p);
            break;
        }
        if (isParagraphSeparator(s.at(i))) {
            // A carriage return followed by a line feed is one separator; taken singly, the pair
            // would produce an extra empty paragraph.
            qsizetype end = i + 1;
            if (s.at(i) == QLatin1Char('\r') && end < s.size() && s.at(end) == QLatin1Char('\n'))
                ++end;
            Paragraph p;
            p.start = start;
            p.end = end;
            paragraphs.append(p);
            start = end;
            // The loop's own increment then lands on the first character of the next paragraph.
            i = end - 1;
        }
    }
    for (Paragraph &p : paragraphs)
        shapeParagraph(p);
}

void TextLayout::Impl::shapeParagraph(Paragraph &p)
{
    const QString &s = text.string();
    const Font base = baseFont();
    // The empty paragraph after a final line break has no character of its own, so it takes the
    // attributes of the text's last character. The text is not empty here, because shape() returns
    // early in that case.
    const TextAttributes firstAttrs = text.attributesAt(p.start < s.size() ? p.start : std::max<qsizetype>(0, s.size() - 1));
    p.style = firstAttrs.paragraphStyle.value_or(ParagraphStyle());
    {
        // The font that gives an empty line its height. If the requested font is not valid, the
        // default font stands in, at the requested size where that is positive.
        const Font f = firstAttrs.font && firstAttrs.font->isValid() ? *firstAttrs.font
                                                                     : base.withSize(firstAttrs.font && firstAttrs.font->pointSize() > 0
                                                                                         ? firstAttrs.font->pointSize()
                                                                                         : base.pointSize());
        p.emptyThickness = f.lineHeight();
        p.emptyAscender = f.ascender();
    }

    // Segments: one font, colour, kern and orientation each.
    qsizetype i = p.start;
    while (i < p.end) {
        int units = 1;
        const char32_t c = codePointAt(s, i, &units);
        const TextAttributes a = text.attributesAt(i);
        Segment seg;
        seg.start = i;
        seg.font = a.font.value_or(base);
        if (!seg.font.isValid())
            seg.font = base.withSize(seg.font.pointSize() > 0 ? seg.font.pointSize() : base.pointSize());
        seg.face = detail::shapingFace(seg.font.face());
        const bool separator = isParagraphSeparator(s.at(i));
        // Spaces, control characters and separators never cause a change of font: they draw
        // nothing, and switching would split a segment for no gain. If no fallback face has the
        // character either, the chosen font is kept.
        if (!separator && !faceHasCharacter(seg.face, c) && c > 0x20) {
            for (const Font &fb : fallbackFonts()) {
                const detail::ShapingFace *ff = detail::shapingFace(fb.face());
                if (faceHasCharacter(ff, c)) {
                    seg.font = fb.withSize(seg.font.pointSize());
                    seg.face = ff;
                    break;
                }
            }
        }
        seg.color = a.foregroundColor.value_or(Color::black());
        seg.kern = a.kern.value_or(0);
        seg.verticalForms = a.verticalGlyphForm.value_or(1) != 0;
        // Returns 0 for horizontal text, 1 for upright and 2 for turned characters, following
        // Unicode's vertical orientation. A kanji gives 1 and a Latin letter 2. The long vowel
        // mark ー is of the kind that needs a vertical form: it gives 1 if forms are wanted and the
        // face has one, else 2. It reads seg.face, so the fallback must have been settled before
        // it is called.
        auto classify = [&](char32_t ch) {
            if (!vertical())
                return 0;
            const int vo = u_getIntPropertyValue(UChar32(ch), UCHAR_VERTICAL_ORIENTATION);
            if (vo == U_VO_ROTATED)
                return 2;
            if (vo == U_VO_TRANSFORMED_ROTATED)
                return seg.verticalForms && seg.face && hasVerticalForm(seg.face, ch) ? 1 : 2;
            return 1;
        };
        const int cls = classify(c);
        seg.upright = cls == 1;
        seg.rotated = cls == 2;
        // Extend while the attributes, font and orientation stay the same.
        qsizetype j = i + units;
        // The range over which the attributes stay the same. Inside it the font, size, colour and
        // kerning cannot change, so the loop below has to compare just the face, the orientation
        // and whether the character is a separator.
        TextRange run;
        text.attributesAt(i, &run);
        while (j < p.end) {
            int u2 = 1;
            const char32_t c2 = codePointAt(s, j, &u2);
            if (j >= run.end())
                break;
            // Keeps a line break in a segment of its own, which lets the shaping step treat the
            // segment as a separator by looking at its first character.
            if (isParagraphSeparator(s.at(j)) != separator)
                break;
            // Resolves the face for this character the same way as for the segment's first one. If
            // the two ways differed, a character could be shaped with a face that does not have
            // it.
            const Font wanted = a.font && a.font->isValid() ? *a.font : base;
            const detail::ShapingFace *want = detail::shapingFace(wanted.face());
            const detail::ShapingFace *chosen = want;
            if (!faceHasCharacter(want, c2) && c2 > 0x20 && !isParagraphSeparator(s.at(j))) {
                for (const Font &fb : fallbackFonts()) {
                    const detail::ShapingFace *ff = detail::shapingFace(fb.face());
                    if (faceHasCharacter(ff, c2)) {
                        chosen = ff;
                        break;
                    }
                }
            }
            // The face is compared first because classify() answers for seg.face; it is reached
            // only when that is also this character's face.
            if (chosen != seg.face || classify(c2) != cls)
                break;
            j += u2;
        }
        seg.end = j;
        seg.ascender = seg.font.ascender();
        seg.descender = seg.font.descender();
        seg.leading = seg.font.leading();
        p.segments.append(seg);
        i = j;
    }

    // Shape every segment.
    for (int si = 0; si < p.segments.size(); ++si) {
        const Segment &seg = p.segments[si];
        if (!seg.face)
            continue;
        const bool sep = isParagraphSeparator(s.at(seg.start));
        hb_buffer_t *buf = hb_buffer_create();
        // HarfBuzz gets the whole text with the segment marked as the part to shape. It can then
        // see the neighbouring characters as context, and the cluster values it returns are
        // indexes into the whole text, which is why they are used as Cluster::start unchanged.
        hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t *>(s.utf16()), int(s.size()), unsigned(seg.start),
                            int(seg.end - seg.start));
        // Turned characters are shaped left to right like horizontal text; glyphs() does the
        // turning when it places them. As neither direction runs backwards, cluster values never
        // decrease within a segment, which the computation of cluster ends below depends on.
        hb_buffer_set_direction(buf, seg.upright ? HB_DIRECTION_TTB : HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buf);
        // Set after the guess, which would otherwise leave the language of the user's locale.
        // Fonts that hold several regional shapes of a character choose by language.
        hb_buffer_set_language(buf, hb_language_from_string("ja", -1));
        hb_feature_t features[4];
        int nf = 0;
        if (seg.upright) {
            // HarfBuzz applies vertical forms to top-to-bottom text by itself, so turning them off
            // takes an explicit zero; leaving the feature out would not do it.
            const char *on = seg.verticalForms ? "vert" : "vert=0";
            const char *on2 = seg.verticalForms ? "vrt2" : "vrt2=0";
            hb_feature_from_string(on, -1, &features[nf++]);
            hb_feature_from_string(on2, -1, &features[nf++]);
        }
        hb_shape(seg.face->hbFont, buf, features, unsigned(nf));
        unsigned n = 0;
        hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buf, &n);
        hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buf, &n);
        // Converts HarfBuzz units to points. With 1000 positions to the em and a size of 12, an
        // advance of 500 becomes 6 points.
        const double k = seg.font.pointSize() / seg.face->positionsPerEm;
        int clusterStartIndex = int(p.clusters.size());
        for (unsigned g = 0; g < n; ++g) {
            Glyph gl;
            gl.id = info[g].codepoint;
            gl.xOffset = pos[g].x_offset * k;
            gl.yOffset = pos[g].y_offset * k;
            // HarfBuzz counts y upwards, so moving down a column gives a negative advance.
            // Negating it makes advances positive along the line in both orientations, and the
            // line breaking need not know which one it has.
            gl.advance = seg.upright ? -pos[g].y_advance * k : pos[g].x_advance * k;
            const qsizetype cl = qsizetype(info[g].cluster);
            // Glyphs that share a cluster value are collected in one cluster. The first test
            // starts a new one at the beginning of each segment, so a cluster never spans two
            // fonts.
            if (p.clusters.size() == clusterStartIndex || p.clusters.last().start != cl) {
                Cluster c;
                c.start = cl;
                c.segment = si;
                c.firstGlyph = int(p.glyphs.size());
                p.clusters.append(c);
            }
            Cluster &c = p.clusters.last();
            if (sep) {
                gl.advance = 0; // the line break takes no room and draws nothing
                gl.id = 0;
            }
            p.glyphs.append(gl);
            c.glyphCount++;
            c.advance += gl.advance;
        }
        hb_buffer_destroy(buf);
        // Cluster ends, kerning and kinds.
        for (qsizetype ci = clusterStartIndex; ci < p.clusters.size(); ++ci) {
            Cluster &c = p.clusters[ci];
            // HarfBuzz reports just where a cluster starts; it ends where the next one starts or,
            // for the last, where the segment ends. The clusters of later segments are not in the
            // list yet, so the last one found here is the last of this segment.
            c.end = ci + 1 < p.clusters.size() ? p.clusters[ci + 1].start : seg.end;
            c.separator = sep;
            // Kerning is added once to each cluster and not to its glyphs. It moves the clusters
            // that follow, while the glyphs within a cluster keep the spacing the font gave them.
            if (!sep)
                c.advance += seg.kern;
            const QChar ch = s.at(c.start);
            c.whitespace = ch.isSpace() && !sep;
        }
    }

    // Line-break opportunities: ICU's rules, then the Japanese prohibitions.
    const qsizetype len = p.end - p.start;
    // Indexed by the offset from the paragraph's start. Entry 0 stays false, so a paragraph's
    // first cluster is never marked as a place to break before.
    QList<bool> canBreak(len + 1, false);
    if (icu::BreakIterator *bi = lineBreaker()) {
        // Wraps the characters of s without copying them, so s must not change while the iterator
        // walks. The offsets that come back count from p.start.
        icu::UnicodeString us(false, reinterpret_cast<const UChar *>(s.utf16() + p.start), int32_t(len));
        bi->setText(us);
        for (int32_t b = bi->first(); b != icu::BreakIterator::DONE; b = bi->next())
            if (b > 0 && b < len)
                canBreak[b] = true;
        bi->setText(icu::UnicodeString());
    }
    for (qsizetype b = 1; b < len; ++b) {
        if (!canBreak[b])
            continue;
        int u = 1;
        const char32_t next = codePointAt(s, p.start + b, &u);
        // The character before the break may take two units; stepping back from its low surrogate
        // lets codePointAt() read it whole.
        qsizetype prevIndex = p.start + b - 1;
        if (prevIndex > p.start && s.at(prevIndex).isLowSurrogate())
            --prevIndex;
        const char32_t prev = codePointAt(s, prevIndex, &u);
        if (isLineStartProhibited(next) || isLineEndProhibited(prev))
            canBreak[b] = false;
    }
    // Looks at cluster starts alone, so an opportunity that falls inside a cluster is dropped.
    for (Cluster &c : p.clusters)
        c.breakBefore = canBreak[c.start - p.start];
}

// Breaks the shaped paragraphs into lines and stacks them. It calls shape() before checking its
// own flag, and returns at once if both results are current. Everything here is in line
// coordinates, so the container's width is the length of a line in vertical text too.
void TextLayout::Impl::layout()
{
    shape();
    if (laidOut)
        return;
    laidOut = true;
    all.clear();
    allPublic.clear();
    fittingPublic.clear();
    fitting = 0;
    used = QRectF();
    const double lineLength = container.width();
    // The padding is taken from both ends: a container 100 wide with a padding of 5 leaves 90 for
    // text. A container narrower than its padding leaves 0, and each line then still takes at
    // least one cluster.
    const double avail = std::max(0.0, lineLength - 2 * padding);
    const double extent = container.height();

    for (int pi = 0; pi < paragraphs.size(); ++pi) {
        const Paragraph &p = paragraphs[pi];
        const int nc = int(p.clusters.size());
        // Appends the line made of clusters [from, to) of this paragraph. With from equal to to it
        // makes an empty line, whose height comes from the paragraph's own font.
        auto makeLine = [&](int from, int to) {
            LaidLine l;
            l.paragraph = pi;
            l.firstCluster = from;
            l.clusterCount = to - from;
            l.start = from < nc ? p.clusters[from].start : p.end;
            l.end = to < nc ? p.clusters[to].start : p.end;
            if (to - from == 0) {
                l.thickness = p.emptyThickness;
                l.ascender = p.emptyAscender;
            }
            // Thickness and ascender from the segments on the line.
            int lastSeg = -1;
            for (int ci = from; ci < to; ++ci) {
                const Cluster &c = p.clusters[ci];
                if (c.segment == lastSeg)
                    continue;
                lastSeg = c.segment;
                const Segment &sg = p.segments[c.segment];
                l.thickness = std::max(l.thickness, sg.ascender + sg.descender + sg.leading);
                l.ascender = std::max(l.ascender, sg.ascender);
            }
            // Width without trailing blanks and the line break.
            int last = to - 1;
            while (last >= from && (p.clusters[last].whitespace || p.clusters[last].separator))
                --last;
            double w = 0;
            for (int ci = from; ci <= last; ++ci)
                w += p.clusters[ci].advance;
            l.width = w;
            // Alignment.
            const bool lastOfParagraph = to >= nc || (to < nc && p.clusters[to - 1].separator);
            double offset = 0;
            const double extra = avail - w;
            switch (p.style.alignment) {
            case TextAlignment::Right: offset = extra; break;
            case TextAlignment::Center: offset = extra / 2; break;
            default: break;
            }
            if (lineLength >= LargeContainerExtent && p.style.alignment != TextAlignment::Left
                && p.style.alignment != TextAlignment::Natural && p.style.alignment != TextAlignment::Justified)
                offset = std::max(0.0, offset);
            l.startX = padding + offset;
            double gap = 0;
            // The free space is shared among the gaps between visible clusters. With 90 available,
            // a width of 84 and four visible clusters, each of the three gaps gets 2. A line with
            // one visible cluster has no gap and is left alone, which also avoids dividing by
            // zero.
            if (p.style.alignment == TextAlignment::Justified && !lastOfParagraph && last > from && extra > 0)
                gap = extra / (last - from);
            double x = l.startX;
            for (int ci = from; ci < to; ++ci) {
                l.clusterX.append(x);
                // No gap is added from the last visible cluster on, so trailing blanks follow it
                // directly and the visible text ends at the edge.
                x += p.clusters[ci].advance + (ci < last ? gap : 0);
            }
            if (gap > 0)
                l.width = avail;
            all.append(l);
        };

        if (nc == 0) {
            makeLine(0, 0);
            continue;
        }
        int lineStart = 0;
        double x = 0;
        // The latest opportunity seen on the current line, or -1 if there has been none.
        int lastBreak = -1;
        for (int ci = 0; ci < nc; ++ci) {
            const Cluster &c = p.clusters[ci];
            if (ci > lineStart && c.breakBefore)
                lastBreak = ci;
            // Blanks and line breaks may hang past the edge and do not start a new line. Their
            // advance still counts in x, so the next visible cluster sees the space as used up.
            const bool hangs = c.whitespace || c.separator;
            // The test against lineStart gives every line at least one cluster, even one wider
            // than the container, so the loop cannot stall. The small tolerance keeps rounding
            // from pushing out text that fits exactly.
            if (!hangs && ci > lineStart && x + c.advance > avail + 1e-9) {
                // Without an opportunity on the line, the cut falls right before the cluster that
                // overflows.
                const int breakAt = lastBreak > lineStart ? lastBreak : ci;
                makeLine(lineStart, breakAt);
                lineStart = breakAt;
                lastBreak = -1;
                x = 0;
                // The clusters from the break up to ci already belong to the new line, so their
                // widths and opportunities are counted again. With avail 50 and "aa bbb" at 10
                // each, the last b overflows at 60; the line breaks before the first b, and x
                // restarts at 30.
                for (int k = lineStart; k <= ci; ++k) {
                    x += p.clusters[k].advance;
                    if (k > lineStart && p.clusters[k].breakBefore)
                        lastBreak = k;
                }
                continue;
            }
            x += c.advance;
        }
        makeLine(lineStart, nc);
    }

    // Stack the lines and find those that fit.
    double y = 0;
    bool stillFits = true;
    for (int li = 0; li < all.size(); ++li) {
        LaidLine &l = all[li];
        l.y = y;
        Line pub;
        pub.characters = {l.start, l.end - l.start};
        pub.rect = QRectF(0, y, lineLength, l.thickness);
        // The rectangle of the text with the padding on both ends, so a left-aligned line starts
        // at 0.
        pub.usedRect = QRectF(l.startX - padding, y, l.width + 2 * padding, l.thickness);
        pub.baseline = l.ascender;
        allPublic.append(pub);
        // The lines that fit are a prefix of the whole list: after the first that does not, a
        // thinner one further on is not taken either. With lines of 15, a spacing of 2 and an
        // extent of 40, the lines start at 0, 17 and 34; the third would end at 49, so two fit.
        if (stillFits && y + l.thickness <= extent + 1e-9) {
            fitting = li + 1;
            fittingPublic.append(pub);
            used = used.isNull() ? pub.usedRect : used.united(pub.usedRect);
        } else {
            stillFits = false;
        }
        // Spacing is added after the fit test, so the space below the last line is not needed for
        // it to fit.
        y += l.thickness + paragraphs[l.paragraph].style.lineSpacing;
    }
}

TextLayout::TextLayout() : d(std::make_unique<Impl>()) {}
TextLayout::~TextLayout() = default;

void TextLayout::setAttributedString(const AttributedString &text)
{
    d->text = text;
    d->invalidateShape();
}

const AttributedString &TextLayout::attributedString() const
{
    return d->text;
}

// The orientation decides how characters are divided into segments and shaped, so a change
// discards the shaping too. The container is kept as it is, since its size is given in line
// coordinates.
void TextLayout::setOrientation(TextOrientation orientation)
{
    if (d->orientation != orientation) {
        d->orientation = orientation;
        d->invalidateShape();
    }
}

TextOrientation TextLayout::orientation() const
{
    return d->orientation;
}

void TextLayout::setContainerSize(const QSizeF &size)
{
    if (d->container != size) {
        d->container = size;
        d->invalidateLines();
    }
}

QSizeF TextLayout::containerSize() const
{
    return d->container;
}

// The container as it lies on the page. In vertical text the lines run down the page, so width and
// height change places.
QSizeF TextLayout::pageSize() const
{
    return d->vertical() ? d->container.transposed() : d->container;
}

void TextLayout::setLineFragmentPadding(double padding)
{
    if (d->padding != padding) {
        d->padding = padding;
        d->invalidateLines();
    }
}

double TextLayout::lineFragmentPadding() const
{
    return d->padding;
}

void TextLayout::setDefaultFont(const Font &font)
{
    d->defaultFont = font;
    d->invalidateShape();
}

// The range starts at 0 and reaches the end of the last fitting line, its line break included. Its
// end is thus where a following container would take up the text.
TextRange TextLayout::characterRangeThatFits() const
{
    d->layout();
    if (d->fitting == 0)
        return {0, 0};
    return {0, d->all[d->fitting - 1].end};
}

qsizetype TextLayout::firstUnlaidCharacterIndex() const
{
    return characterRangeThatFits().end();
}

// A text ending in a line break hides nothing when merely its empty last line fails to fit,
// because the line before already reaches the end of the text.
bool TextLayout::hasHiddenCharacters() const
{
    d->layout();
    if (d->text.isEmpty())
        return false;
    return d->fitting == 0 || firstUnlaidCharacterIndex() < d->text.length();
}

QRectF TextLayout::usedRect() const
{
    d->layout();
    return d->used;
}

int TextLayout::lineCount() const
{
    d->layout();
    return d->fitting;
}

const QList<TextLayout::Line> &TextLayout::lines() const
{
    d->layout();
    return d->fittingPublic;
}

const QList<TextLayout::Line> &TextLayout::allLines() const
{
    d->layout();
    return d->allPublic;
}

// Works in line coordinates and on the lines that fit; the result is null if the range touches
// none of them. Whole clusters count, so half of a ligature gives the rectangle of all of it, and
// a range over several lines gives one rectangle around all the pieces.
QRectF TextLayout::boundingRectForCharacterRange(TextRange range) const
{
    d->layout();
    QRectF out;
    for (int li = 0; li < d->fitting; ++li) {
        const LaidLine &l = d->all[li];
        const Paragraph &p = d->paragraphs[l.paragraph];
        for (int k = 0; k < l.clusterCount; ++k) {
            const Cluster &c = p.clusters[l.firstCluster + k];
            if (c.end <= range.location || c.start >= range.end())
                continue;
            if (range.length == 0 && !(c.start <= range.location && range.location < c.end))
                continue;
            const QRectF r(l.clusterX[k], l.y, c.advance, l.thickness);
            out = out.isNull() ? r : out.united(r);
        }
    }
    return out;
}

// Taken from all lines, so the height is known even when the first line does not fit.
double TextLayout::firstLineHeight() const
{
    d->layout();
    if (d->text.isEmpty() || d->all.isEmpty())
        return 0;
    return d->all.first().thickness;
}

bool TextLayout::firstLineFits() const
{
    return !d->text.isEmpty() && lineCount() > 0 && firstLineHeight() <= usedRect().height() + 1e-9;
}

// In vertical text the first line stands at the right edge and later ones follow to its left, so
// the distance across the lines is subtracted from the container's height. With a height of 200,
// the line point (10, 20) becomes (180, 10) on the page.
QPointF TextLayout::pagePointFromLinePoint(const QPointF &p) const
{
    if (!d->vertical())
        return p;
    return QPointF(d->container.height() - p.y(), p.x());
}

// The extra subtraction of the height turns the rectangle's far edge into its left edge. With a
// container height of 200, a rectangle at (10, 20) of 100 by 15 becomes one at (165, 10) of 15 by
// 100.
QRectF TextLayout::pageRectFromLineRect(const QRectF &r) const
{
    if (!d->vertical())
        return r;
    return QRectF(d->container.height() - r.y() - r.height(), r.x(), r.height(), r.width());
}

// Finds the insertion index nearest to a point on the page. Points above the first line or beyond
// the last fitting one count as on that line, and a point in the spacing between two lines belongs
// to the earlier one.
qsizetype TextLayout::characterIndexForPoint(const QPointF &pagePoint) const
{
    d->layout();
    if (d->fitting == 0)
        return 0;
    // Into line coordinates.
    const QPointF p = d->vertical() ? QPointF(pagePoint.y(), d->container.height() - pagePoint.x()) : pagePoint;
    int li = 0;
    while (li + 1 < d->fitting && p.y() >= d->all[li + 1].y)
        ++li;
    const LaidLine &l = d->all[li];
    const Paragraph &para = d->paragraphs[l.paragraph];
    for (int k = 0; k < l.clusterCount; ++k) {
        const Cluster &c = para.clusters[l.firstCluster + k];
        // A point past the end of the text lands before the line break; the index after it would
        // belong to the next line.
        if (c.separator)
            return c.start;
        // The near half of a cluster gives the position before it; the far half passes on to the
        // next cluster.
        if (p.x() < l.clusterX[k] + c.advance / 2)
            return c.start;
    }
    // After the line's last character; a wrapped line ends before its successor's first.
    if (l.clusterCount > 0 && li + 1 < int(d->all.size()) && d->all[li + 1].paragraph == l.paragraph) {
        const Cluster &last = para.clusters[l.firstCluster + l.clusterCount - 1];
        return last.end;
    }
    return l.end;
}

// Gives the caret in page coordinates: a stroke across the line, which is upright in horizontal
// text and level in vertical text.
QLineF TextLayout::caretLine(qsizetype index) const
{
    d->layout();
    const double padding = d->padding;
    QLineF lineCoords;
    bool found = false;
    for (int li = 0; li < d->fitting && !found; ++li) {
        const LaidLine &l = d->all[li];
        const Paragraph &para = d->paragraphs[l.paragraph];
        const bool lastLine = li + 1 == d->fitting;
        // An index where one line ends and the next begins belongs to the next line. The end
        // counts as inside for the last fitting line, which has no successor here, and for an
        // empty line, which has no other index.
        const bool inLine = (index >= l.start && index < l.end) || (index == l.end && (lastLine || l.start == l.end));
        if (!inLine)
            continue;
        double x = l.startX;
        for (int k = 0; k < l.clusterCount; ++k) {
            const Cluster &c = para.clusters[l.firstCluster + k];
            if (c.start >= index)
                break;
            x = l.clusterX[k] + c.advance;
            if (c.separator)
                x = l.clusterX[k];
        }
        lineCoords = QLineF(x, l.y, x, l.y + l.thickness);
        found = true;
    }
    if (!found) {
        // For an index outside the lines that fit, the caret goes to the start of the last fitting
        // line, or has no length if there is none.
        const double y = d->fitting > 0 ? d->all[d->fitting - 1].y : 0;
        const double t = d->fitting > 0 ? d->all[d->fitting - 1].thickness : 0;
        lineCoords = QLineF(padding, y, padding, y + t);
    }
    return QLineF(pagePointFromLinePoint(lineCoords.p1()), pagePointFromLinePoint(lineCoords.p2()));
}

// Converts the fitting lines to glyphs in page coordinates, before any drawing origin is added.
// Line breaks and blanks give no entry, but a blank's width is already contained in the positions
// of the clusters after it.
QList<TextLayout::PlacedGlyph> TextLayout::glyphs() const
{
    d->layout();
    QList<PlacedGlyph> out;
    const bool vertical = d->vertical();
    const double H = d->container.height();
    for (int li = 0; li < d->fitting; ++li) {
        const LaidLine &l = d->all[li];
        const Paragraph &p = d->paragraphs[l.paragraph];
        for (int k = 0; k < l.clusterCount; ++k) {
            const Cluster &c = p.clusters[l.firstCluster + k];
            if (c.separator)
                continue;
            const Segment &seg = p.segments[c.segment];
            double pen = l.clusterX[k];
            for (int g = 0; g < c.glyphCount; ++g) {
                const Glyph &gl = p.glyphs[c.firstGlyph + g];
                PlacedGlyph pg;
                pg.glyph = gl.id;
                pg.character = c.start;
                pg.font = seg.font;
                pg.advance = gl.advance;
                // The first glyph of a cluster carries its whole text and the others none, so
                // characters are not repeated when the texts are gathered.
                if (g == 0)
                    pg.text = d->text.string().mid(c.start, c.end - c.start);
                if (!vertical) {
                    pg.position = QPointF(pen + gl.xOffset, l.y + l.ascender - gl.yOffset);
                    pg.textOrigin = QPointF(pen, l.y + l.ascender);
                } else {
                    // The middle of the column on the page; upright and turned characters are both
                    // centred on it.
                    const double centerX = H - (l.y + l.thickness / 2);
                    if (seg.upright) {
                        pg.upright = true;
                        // For top-to-bottom text HarfBuzz's offsets lead from the top centre of
                        // the cell to the glyph's ordinary origin. The y offset points up and is
                        // usually negative, so subtracting it moves the origin down from the pen.
                        pg.position = QPointF(centerX + gl.xOffset, pen - gl.yOffset);
                        pg.textOrigin = QPointF(centerX, pen + gl.advance / 2);
                        // Records the plain glyph where shaping replaced it with another. This
                        // needs a cluster of one character and one glyph, as otherwise there is no
                        // single glyph to compare.
                        if (c.glyphCount == 1 && seg.face) {
                            int units = 1;
                            const char32_t ch = codePointAt(d->text.string(), c.start, &units);
                            hb_codepoint_t nominal = 0;
                            if (c.end - c.start == units && hb_font_get_nominal_glyph(seg.face->hbFont, ch, &nominal)
                                && nominal != gl.id)
                                pg.nominalGlyph = nominal;
                        }
                    } else {
                        // After a clockwise quarter turn the ascender points right and the
                        // descender left. With 10 and 2 the baseline lies 4 left of the centre,
                        // and the glyph box reaches 6 to each side. The offsets turn as well: up
                        // becomes right, and along the line becomes down.
                        const double baseX = centerX - (seg.ascender - seg.descender) / 2;
                        pg.position = QPointF(baseX + gl.yOffset, pen + gl.xOffset);
                        pg.textOrigin = QPointF(baseX, pen);
                        pg.rotated = true;
                    }
                }
                if (!c.whitespace)
                    out.append(pg);
                pen += gl.advance;
            }
        }
    }
    return out;
}

void TextLayout::draw(QPainter &painter, const QPointF &origin) const
{
    GlyphBatch batch;
    batch.add(*this, origin);
    batch.draw(painter);
    drawUnderlines(painter, origin);
}

// Draws one stroke for each stretch where an underlined run and a line overlap. Without an
// underlined run it returns before asking for the lines.
void TextLayout::drawUnderlines(QPainter &painter, const QPointF &origin) const
{
    const AttributedString &text = attributedString();
    const QList<AttributedString::Run> runs = text.runs();
    if (std::none_of(runs.begin(), runs.end(), [](const AttributedString::Run &r) {
            return r.attributes.underlineStyle.value_or(0) != 0;
        }))
        return;
    const bool vertical = d->vertical();
    painter.save();
    for (const Line &line : lines()) {
        qsizetype lineEnd = line.characters.end();
        // The line break itself has no glyph to underline.
        if (lineEnd > line.characters.location && text.string().at(lineEnd - 1) == QLatin1Char('\n'))
            --lineEnd;
        for (const AttributedString::Run &run : runs) {
            if (run.attributes.underlineStyle.value_or(0) == 0)
                continue;
            const qsizetype from = std::max(run.range.location, line.characters.location);
            const qsizetype to = std::min(run.range.end(), lineEnd);
            if (to <= from)
                continue;
            // The range lies within one line, so the rectangle is a single strip whose left and
            // right give the ends of the stroke.
            const QRectF glyphs = boundingRectForCharacterRange({from, to - from});
            if (glyphs.isEmpty())
                continue;
            const double size = run.attributes.font ? run.attributes.font->pointSize() : 12;
            // A sixteenth of the size, so 1 point at size 16, but not below 0.5, which keeps the
            // line visible under small text.
            const double thickness = std::max(0.5, size / 16);
            // Horizontal text: under the baseline. Vertical text: along the
            // right side of the column, where Japanese side lines go.
            const double across = vertical ? line.rect.top() + thickness / 2
                                           : line.rect.top() + line.baseline + size / 8;
            const QLineF inLine(glyphs.left(), across, glyphs.right(), across);
            // The origin is a page offset, so it is added after the conversion from line
            // coordinates.
            const QLineF onPage(pagePointFromLinePoint(inLine.p1()) + origin,
                                pagePointFromLinePoint(inLine.p2()) + origin);
            painter.setPen(QPen(run.attributes.foregroundColor.value_or(Color::black()).toQColor(), thickness));
            painter.drawLine(onPage);
        }
    }
    painter.restore();
}

} // namespace vp
