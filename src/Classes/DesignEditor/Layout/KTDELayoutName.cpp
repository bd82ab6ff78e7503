// The recipient name block of the layout engine: the item rectangle divided
// into an organization block and a name block, the organization name with
// its departments, and the name lines with joint names, job title and
// honorifics, all sized from character cells of the blocks.
#include "Classes/DesignEditor/Layout/KTDELayoutCore.h"

#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "Classes/DesignEditor/Layout/KTDENameText.h"

#include <algorithm>

using namespace KTDENameText;

namespace {

int cnt(const QString &s) { return KTDELayoutText::characterCount(s); }
// A character count where one character counts as two cells.
int cells2(const QString &s)
{
    const int c = cnt(s);
    return c == 1 ? 2 : c;
}
// Half-width units of a name part.
int units(const QString &s)
{
    // One and two characters both give 4, three give 6; an empty part gives 0 and takes no room in
    // the line length.
    const int c = cnt(s);
    return c == 0 ? 0 : c == 1 ? 4 : 2 * c;
}

// Geometry along and across the lines of one writing direction.
struct Geo {
    bool vert;
    double cross(const AtRect &r) const { return std::max(0.0, vert ? r.width() : r.height()); }
    double along(const AtRect &r) const { return std::max(0.0, vert ? r.height() : r.width()); }
    double start(const AtRect &r) const { return vert ? r.top : r.left; }
    double end(const AtRect &r) const { return vert ? r.bottom : r.right; }
    // The opposite edge stays and no order is checked: a start set past the end makes along()
    // return 0.
    void setStart(AtRect &r, double v) const { (vert ? r.top : r.left) = v; }
    void setEnd(AtRect &r, double v) const { (vert ? r.bottom : r.right) = v; }
    // The band of the block at a distance from its reading start (the right
    // edge in vertical writing, the top in horizontal writing).
    AtRect band(const AtRect &block, double offset, double thickness) const
    {
        // The extent along the line is the block's own. In vertical writing, a right edge of 100
        // with offset 10 and thickness 20 gives right 90 and left 70.
        AtRect r = block;
        if (vert) {
            r.right = block.right - offset;
            r.left = r.right - std::max(0.0, thickness);
        } else {
            r.top = block.top + offset;
            r.bottom = r.top + std::max(0.0, thickness);
        }
        return r;
    }
    // The first (reading start) or second half across.
    AtRect half(const AtRect &r, bool first) const
    {
        const double t = cross(r) / 2;
        return band(r, first ? 0 : t, t);
    }
    AtPoint cell(double alongLen, double crossLen) const
    {
        return vert ? AtPoint{crossLen, alongLen} : AtPoint{alongLen, crossLen};
    }
    double pitch(const AtPoint &box) const { return vert ? box.height : box.width; }
};

AtPoint scaled(const AtPoint &p, double f) { return {p.width * f, p.height * f}; }

// The font size found for a cell, and the cell's length along the line, which is the advance from
// one character to the next.
struct Measured {
    double size = 0, pitch = 0;
};

} // namespace

// Settles names, honorifics and organization lines first, then cuts the area into bands, and last
// hands a NameBlock to MakeKaishaBlock and MakeShimeiBlock. These run in that order because the
// first moves the start of rB2 and fills fpoint4 and delta4, which the second reads. With neither
// a name nor a company the method returns before any of this is set up.
void KTDELayoutCore::makeAdrsNameChar(const AtRect &area)
{
    const Geo g{m_layoutDir == Vertical};
    const AtLayChar &b = context().charBuf();
    AtLayParam P = m_param; // the preparation adjusts a few fields for this layout only
    const AtRenDispSb &rd = P.mRenmeiDisp.adrs;

    Renmei ren;
    if (!b.name.isEmpty())
        separateRenmei(b.renmei, ren, true);
    // With printLine 4 the joint names are emptied before separateSeimei takes ren as input, so no
    // later step reserves a line for them.
    if (rd.printLine == 4)
        for (RenmeiSb &e : ren.entries)
            e.ren.clear(), e.zok.clear();
    Seimei sei;
    separateSeimei(b.name, ren, sei);
    QString name = b.name;
    // A name that yields no surname counts as no name: the default honorific, the joint names and
    // the return below go by this copy, not by b.name.
    if (!name.isEmpty() && sei.entries[0].sei.isEmpty())
        name.clear();
    if (name.isEmpty()) {
        sei = Seimei{};
        ren = Renmei{};
    }
    if (name.isEmpty() && b.kaisha.isEmpty())
        return;

    QString keisho = b.keisho;
    if (keisho.isEmpty())
        keisho = !name.isEmpty()         ? P.mNameDisp.nameKeisho
                 : !b.yakushoku.isEmpty() ? P.mNameDisp.yakuKeisho
                                          : P.mNameDisp.kaishaKeisho;
    // A text beginning with 無 (none) asks for no honorific. The test follows the defaults, so it
    // works for them too.
    if (keisho.startsWith(QChar(u'無')))
        keisho.clear();
    QString renKeisho = b.renKeisho;
    // Position 1 sets one honorific for all names, which MakeShimeiBlock stretches over the name
    // lines, so the joint names' own ones are dropped. Otherwise a joint name without one takes
    // renKeisho.
    if (P.mNameDisp.keishoPos == 1) {
        for (RenmeiSb &e : ren.entries)
            e.zok.clear();
    } else {
        if (renKeisho.isEmpty())
            renKeisho = P.mNameDisp.nameKeisho;
        if (renKeisho.startsWith(QChar(u'無')))
            renKeisho.clear();
        for (RenmeiSb &e : ren.entries) {
            if (!e.ren.isEmpty() && e.zok.isEmpty())
                e.zok = renKeisho;
            if (e.zok.startsWith(QChar(u'無')))
                e.zok.clear();
        }
    }
    KaishaLines k = checkKaisha(b, name, P);
    const auto &kd = P.mKaishaDisp;

    // ---- Division of the rectangle.
    const double W = g.cross(area);
    // With unionType 1 the first joint name moves up to the name line, so the joint lines are
    // counted from entry 1.
    const int firstJoint = rd.unionType == 1 ? 1 : 0;
    const bool jointLine = !ren.entries[0].ren.isEmpty() && (rd.unionType != 1 || !ren.entries[1].ren.isEmpty());
    const bool single = firstJoint + 1 >= 5 || ren.entries[firstJoint + 1].ren.isEmpty();
    AtRect rOrg = area, rB1 = area, rB2 = area, rName = area;
    double ratio = 0;
    const bool hasOrg = !k.kaisha.isEmpty();
    if (hasOrg) {
        const double K = kd.kaishaSize == 1 ? 67 : 100;
        const double D = kd.bushoSize == 1 ? K * 80 / 100 : K;
        const bool b1 = !k.busho1.isEmpty(), b2 = !k.busho2.isEmpty();
        const double O = K + (b1 ? D : 0) + (b2 ? D : 0);
        int n = 2 + int(b1) + int(b2);
        double T = 0;
        if (!k.yakushoku.isEmpty()) {
            // The job title gets thickness of its own for yakuPos 3, or for yakuPos 1 with more
            // than 6 characters. Otherwise T is 0, but the title still counts in n and so raises
            // the share of the rectangle that is filled.
            T = (kd.yakuPos == 3 || (kd.yakuPos == 1 && cnt(k.yakushoku) > 6)) ? K * 80 / 100 : 0;
            ++n;
        }
        double N = 100 + T;
        if (jointLine) {
            N += (rd.onlyLine == 2 && single) ? 90 : (rd.unionLine == 2 && !single) ? 90 : 100;
            ++n;
        }
        // Two lines fill 49 percent of the thickness, three 67, four 83, five or more all of it.
        const double Pc = n - 2 == 0 ? 49 : n - 2 == 1 ? 67 : n - 2 == 2 ? 83 : 100;
        const double S = std::min(W, (Pc * W + 99) / 100);
        const double Q = O + N + 7;
        // Example with W = 100, company 100, one department at 80 and a name: O = 180, N = 100, Q
        // = 287 and S = 67.99. The organization gets about 42.6, the gap 1.7, the name 23.7, and
        // the rest becomes two margins of about 16.
        const double orgT = S * O / Q, gapT = S * 7 / Q, nameT = S * N / Q;
        const double margin = (W - (orgT + gapT + nameT)) / 2;
        const AtRect orgBlock = g.band(area, margin, orgT);
        rName = g.band(area, margin + orgT + gapT, nameT);
        const double tk = orgT * K / O, t1 = b1 ? orgT * D / O : 0, t2 = b2 ? orgT * D / O : 0;
        rOrg = atRectClamp(g.band(orgBlock, 0, tk), orgBlock);
        rB1 = atRectClamp(g.band(orgBlock, tk, t1), orgBlock);
        rB2 = atRectClamp(g.band(orgBlock, tk + t1, t2), orgBlock);
        ratio = T;
    } else {
        k.yakushoku.clear();
        // Percent of the thickness: 31 for the name alone; 54, 74 and 91 with one, two and three
        // joint lines. printLine 3 stays at 54 because its joint names share one line.
        double H = 31;
        if (jointLine) {
            const bool one = firstJoint + 1 < 5 && !ren.entries[firstJoint + 1].ren.isEmpty();
            const bool two = one && firstJoint + 2 < 5 && !ren.entries[firstJoint + 2].ren.isEmpty();
            switch (rd.printLine) {
            case 3: H = 54; break;
            case 2: H = one ? 74 : 54; break;
            case 1: H = two ? 91 : one ? 74 : 54; break;
            default: H = 31; break;
            }
        }
        const double t = std::min(W, (H * W + 99) / 100);
        rName = g.band(area, (W - t) / 2, t);
        // MakeShimeiBlock takes the start of its lines from rB2; here that is the name band's own
        // start, so no indent results.
        rB2 = rName;
    }

    NameBlock nb;
    nb.sei = sei;
    nb.ren = ren;
    nb.k = k;
    nb.name = name;
    nb.keisho = keisho;
    nb.renKeisho = renKeisho;
    nb.rd = rd;
    nb.param = P;
    InitLayoutData(m_layoutDir);
    // Size and pitch for the job-title line, filled by MakeKaishaBlock. They stay 0 without a
    // company, but then yakushoku was cleared above and there is no title line.
    double fpoint4 = 0, delta4 = 0;
    MakeKaishaBlock(nb, rOrg, rB1, rB2, &fpoint4, &delta4, g.vert);
    MakeShimeiBlock(nb, rName, rB2, ratio, fpoint4, &delta4, g.vert);
}

// Spans the entries added since index from, lowest start to highest end along the line. Entries of
// kind 0 are passed over; if nothing remains the result is {0, 0}, which placeReading takes as no
// extent.
std::pair<double, double> KTDELayoutCore::usedExtent(size_t from, bool isVert) const
{
    double lo = 0, hi = 0;
    bool any = false;
    for (size_t i = from; i < m_entries.array().size(); ++i) {
        const AtLayData &e = m_entries.array()[i];
        if (e.kind == 0)
            continue;
        const double a = isVert ? e.rect.top : e.rect.left, b = isVert ? e.rect.bottom : e.rect.right;
        lo = any ? std::min(lo, a) : a;
        hi = any ? std::max(hi, b) : b;
        any = true;
    }
    return {lo, hi};
}

// Derives one cell from the longest line and sets company and departments from it. MakeShimeiBlock
// depends on two side effects: the start of rB2 is moved in, and for a recipient fpoint4 and
// delta4 receive the 80 percent cell.
void KTDELayoutCore::MakeKaishaBlock(NameBlock &nb, AtRect &rOrg, AtRect &rB1, AtRect &rB2, double *fpoint4,
                                     double *delta4, bool isVert)
{
    KaishaLines &k = nb.k;
    if (k.kaisha.isEmpty())
        return;
    const Geo g{isVert};
    const bool S = nb.sender;
    const AtRect area{std::min(rOrg.top, std::min(rB1.top, rB2.top)), std::min(rOrg.left, std::min(rB1.left, rB2.left)),
                      std::max(rOrg.bottom, std::max(rB1.bottom, rB2.bottom)),
                      std::max(rOrg.right, std::max(rB1.right, rB2.right))};
    auto measure = [&](AtPoint cell) {
        const double size = GetFontSize(cell, nb.part, true);
        return Measured{size, g.pitch(cell)};
    };
    // The limits keep both numbers inside qint16. The cast drops the fraction: a pitch of 12.7 is
    // passed on as 12, while the rectangles are built with 12.7.
    auto place = [&](const QString &text, const AtRect &r, const Measured &m, int chrmax) {
        if (!text.isEmpty())
            SetNameData(text, r, m.size, 5, qint16(std::clamp(m.pitch, 0.0, 32000.0)),
                        qint16(std::clamp(chrmax, 0, 32000)), isVert);
    };
    int ck = cnt(k.kaisha);
    const int c1 = cnt(k.busho1), c2 = cnt(k.busho2);
    // Lengths in half-width units: two per character plus room for the indents set below. For a
    // recipient with 8 company characters and a 6-character department 1, uk = 18 and u1 = 15, so
    // umax is 18.
    const int u1 = 2 * c1 + (c1 ? (S ? 2 : 3) : 0), u2 = 2 * c2 + (c2 ? (S ? 2 : 4) : 0), ub = std::max(u1, u2);
    const int uk = 2 * ck + (ck && !S ? 2 : 0), umax = std::max(uk, ub);
    if (umax <= 0)
        return;
    // Two units make one character. With a length of 180 and umax 18 the pitch is 20; the
    // recipient's company then starts at 20 and its 8 characters end at 180.
    const AtPoint orgCell = g.cell(g.along(rOrg) * 2 / umax, g.cross(rOrg));
    const Measured mo = measure(orgCell);
    Measured mdep = mo;
    if (S) {
        // Both department lines begin one character after department 1's start.
        const double from = g.start(rB1) + mo.pitch;
        // Measured before the starts move below, since g.along(rB1) shrinks with them.
        if (g.cross(rB1) != g.cross(rOrg))
            mdep = measure(g.cell(g.along(rB1) / (umax / 2.0 + 1), g.cross(rB1)));
        g.setStart(rB1, from);
        g.setStart(rB2, from);
    } else {
        g.setStart(rOrg, g.start(rOrg) + mo.pitch);
        g.setStart(rB1, g.start(rB1) + (c2 ? 1.5 : 2) * mo.pitch);
        g.setStart(rB2, g.start(rB2) + 2 * mo.pitch);
        const Measured md = measure(scaled(orgCell, 0.8));
        if (fpoint4)
            *fpoint4 = md.size;
        if (delta4)
            *delta4 = md.pitch;
        if (nb.param.mKaishaDisp.bushoSize == 1)
            mdep = md;
    }
    // A company type word opening a name of 5 to 7 characters is set at 80 percent: with 6
    // characters the line takes 4 * 0.8 + 2 = 5.2 cells instead of 6. The fixed 4 here and below
    // relies on words of four characters.
    if (ck >= 5 && ck <= 7)
        for (const QString &word : companyTypeWords())
            if (k.kaisha.startsWith(word)) {
                const Measured mw = measure(scaled(orgCell, 0.8));
                AtRect wr = rOrg;
                g.setEnd(wr, g.start(rOrg) + 4 * mw.pitch);
                place(word, atRectClamp(wr, area), mw, 4);
                k.kaisha = k.kaisha.mid(word.size());
                g.setStart(rOrg, g.end(wr));
                ck -= 4;
                break;
            }
    AtRect r = rOrg;
    g.setEnd(r, g.start(rOrg) + ck * mo.pitch);
    place(k.kaisha, atRectClamp(r, area), mo, ck);
    // The rectangles are copied into the list here, so they carry the starts set above.
    for (auto [text, rect] : {std::pair{k.busho1, rB1}, std::pair{k.busho2, rB2}}) {
        if (text.isEmpty())
            continue;
        AtRect rr = rect;
        g.setEnd(rr, g.start(rect) + cnt(text) * mdep.pitch);
        place(text, atRectClamp(rr, area), mdep, cnt(text));
    }
}

// Plans the lines across the block, then derives the name cell from the longest line, and places
// text last. The percentages that reserve room and those that scale the fonts have to agree.
// nb.sei and nb.ren are shifted in place when a joint name moves to the name line; keisho and
// renKeisho change as local copies.
void KTDELayoutCore::MakeShimeiBlock(NameBlock &nb, AtRect &rName, AtRect &rB2, double ratio, double fpoint4,
                                     double *delta4, bool isVert)
{
    const Geo g{isVert};
    const bool S = nb.sender;
    Seimei &sei = nb.sei;
    Renmei &ren = nb.ren;
    KaishaLines &k = nb.k;
    const AtRenDispSb &rd = nb.rd;
    const AtLayParam &P = nb.param;
    const auto &kd = P.mKaishaDisp;
    const QString &name = nb.name;
    QString keisho = nb.keisho, renKeisho = nb.renKeisho;
    const bool hasOrg = !k.kaisha.isEmpty();

    auto measure = [&](AtPoint cell) {
        const double size = GetFontSize(cell, nb.part, true);
        return Measured{size, g.pitch(cell)};
    };
    auto place = [&](const QString &text, const AtRect &r, const Measured &m, int mode, int chrmax) {
        if (text.isEmpty())
            return;
        SetNameData(text, r, m.size, qint16(mode), qint16(std::clamp(m.pitch, 0.0, 32000.0)),
                    qint16(std::clamp(chrmax, 0, 32000)), g.vert);
    };

    // 1. Where the lines begin.
    const AtRect nameBlock = rName;
    if (S) {
        // Without a title in the line, the sender's name is set in twice as far as rB2: a block
        // start of 10 and an rB2 start of 14 give 18. The inner maximum keeps the upper bound from
        // falling below the lower one, which std::clamp does not allow.
        const double from = k.mYakushoku.isEmpty() ? 2 * g.start(rB2) - g.start(rName) : g.start(rB2);
        g.setStart(rName, std::clamp(from, g.start(nameBlock), std::max(g.start(nameBlock), g.end(nameBlock))));
    } else if (k.mYakushoku.isEmpty()) {
        g.setStart(rName, g.start(rB2));
    }

    // 2. The first joint name on the name line.
    bool shared = false;
    if (rd.unionType == 1 && !ren.entries[0].ren.isEmpty() && !name.isEmpty()) {
        SeimeiSb &e0 = sei.entries[0];
        const SeimeiSb &e1 = sei.entries[1];
        // The whole main name becomes the surname part and the joint name the given part, so the
        // line code below can set a dot between them. The order matters, because e0.mei is
        // overwritten next.
        e0.sei = joined(e0.sei, e0.mei);
        e0.mei = joined(e1.sei, e1.mei);
        e0.seiKana = joined(e0.seiKana, e0.meiKana);
        e0.meiKana = joined(e1.seiKana, e1.meiKana);
        if (S)
            keisho = ren.entries[0].zok;
        // Joint name i has its text in sei.entries[i] and its relation in ren.entries[i - 1]. Both
        // lists move down by one so that this pairing holds for the loops below.
        for (int i = 1; i < 5; ++i)
            sei.entries[i] = sei.entries[i + 1];
        sei.entries[5] = {};
        for (int i = 0; i < 4; ++i)
            ren.entries[i] = ren.entries[i + 1];
        ren.entries[4] = {};
        shared = true;
    }

    // 3. Joint-name lines.
    int J = 0;
    while (J < 5 && !ren.entries[J].ren.isEmpty())
        ++J;
    int own = 0, joinedCount = 0;
    // The first own names get a line each, the others share one joined line. With printLine 2, J =
    // 3 gives 1 own and 2 joined; with printLine 1, J = 4 gives 2 and 2. With a company there is
    // one joint line at most.
    if (hasOrg || rd.printLine == 3) {
        own = J == 1 ? 1 : 0;
        joinedCount = J >= 2 ? J : 0;
    } else if (rd.printLine == 2) {
        own = J <= 2 ? J : 1;
        joinedCount = J <= 2 ? 0 : J - 1;
    } else if (rd.printLine == 1) {
        own = J <= 3 ? J : 2;
        joinedCount = J <= 3 ? 0 : J - 2;
    }
    // The joined line ends in a single honorific: the last one found before a gap among its
    // entries.
    if (!S && joinedCount > 0)
        for (int i = own; i < J; ++i) {
            if (ren.entries[i].zok.isEmpty())
                break;
            renKeisho = ren.entries[i].zok;
        }
    const bool nextZok = P.mRenmeiDisp.nextZok == 1;
    // Sender: relations on lines of their own, under the shared name line
    // and under the joined line.
    const bool relation0 = S && shared && nextZok && !keisho.isEmpty();
    bool relationJoined = false;
    if (S && nextZok && joinedCount > 0)
        for (int i = own; i < J; ++i)
            relationJoined = relationJoined || !ren.entries[i].zok.isEmpty();

    // 4. Shares across the block and 5. the lines in reading order.
    auto hasReading = [](const SeimeiSb &e) { return !e.seiKana.isEmpty() || !e.meiKana.isEmpty(); };
    // The joined line is 90 percent of an own line when unionLine is 2, so 90 becomes 81. The same
    // factors scale the cells in step 8.
    const double jS = (own > 0 && rd.onlyLine == 2) ? 90 : 100;
    const double jJ = rd.unionLine == 2 ? std::floor(jS * 90 / 100) : jS;
    const bool titleLine = !k.yakushoku.isEmpty();
    const bool readJoined = joinedCount > 0 && hasReading(sei.entries[own + 1]);
    // Shares across: 100 for the name line, half a line for a reading, 80 percent of a line for a
    // relation. A name and one own line without readings give 200, so a block 60 across has a unit
    // of 30, the name line's thickness.
    double total = 100 + ratio + (hasReading(sei.entries[0]) ? 50 : 0) + own * jS + (joinedCount ? jJ : 0) +
                   (readJoined ? std::floor(jJ / 2) : 0) + (relation0 ? 80 : 0) +
                   (relationJoined ? std::floor(jJ * 80 / 100) : 0);
    for (int i = 1; i <= own; ++i)
        if (hasReading(sei.entries[i]))
            total += std::floor(jS / 2);
    const double unit = g.cross(rName) * 100 / total;
    enum Kind { Title, Reading, Name, Relation };
    struct Line {
        Kind kind;
        int entry; // 0 the name line, 1.. own lines, own + 1 the joined line
        double thickness;
        AtRect rect{};
    };
    std::vector<Line> lines;
    const double readingT = std::floor(std::floor(jJ / 2) * unit / 100);
    if (titleLine)
        lines.push_back({Title, 0, std::floor(ratio * unit / 100)});
    auto addNameLine = [&](int entry, double share) {
        if (hasReading(sei.entries[entry]))
            lines.push_back({Reading, entry, readingT});
        // The name line keeps its fraction while the others are rounded down; what the rounding
        // leaves over is halved by the centring offset below.
        lines.push_back({Name, entry, entry == 0 ? share * unit / 100 : std::floor(share * unit / 100)});
    };
    addNameLine(0, 100);
    if (relation0)
        lines.push_back({Relation, 0, std::floor(80 * unit / 100)});
    for (int i = 1; i <= own; ++i)
        addNameLine(i, jS);
    if (joinedCount) {
        if (readJoined)
            lines.push_back({Reading, own + 1, readingT});
        lines.push_back({Name, own + 1, std::floor(jJ * unit / 100)});
        if (relationJoined)
            lines.push_back({Relation, own + 1, std::floor(std::floor(jJ * 80 / 100) * unit / 100)});
    }
    double sum = 0;
    for (const Line &l : lines)
        sum += l.thickness;
    double offset = (g.cross(rName) - sum) / 2;
    for (Line &l : lines) {
        l.rect = atRectClamp(g.band(rName, offset, l.thickness), nameBlock);
        offset += l.thickness;
    }
    // The result points into lines, which must not grow from here on. Reading and relation lines
    // may be missing, so nullptr is a normal answer; the name line was added unconditionally.
    auto lineOf = [&](Kind kind, int entry) -> Line * {
        for (Line &l : lines)
            if (l.kind == kind && l.entry == entry)
                return &l;
        return nullptr;
    };
    Line &nameLine = *lineOf(Name, 0);

    // 6. Length of the lines in half-width units.
    const SeimeiSb &e0 = sei.entries[0];
    // Family and given name are parted by 1 unit, so two and two characters give 4 + 4 + 1 = 9. A
    // shared line with joint lines below it reckons 2 units for the dot.
    int lineLen = (shared && (own + joinedCount) > 0) ? units(e0.sei) + units(e0.mei) + 2
                                                       : units(e0.sei) + (e0.mei.isEmpty() ? 2 : units(e0.mei) + 1);
    int prevSei = units(e0.sei);
    for (int i = 1; i <= own; ++i) {
        const SeimeiSb &e = sei.entries[i];
        // A given name without a surname is set under the one above, so its line needs the width
        // of the surname above as well.
        const int su = e.sei.isEmpty() ? prevSei : units(e.sei);
        lineLen = std::max(lineLen, su + (e.mei.isEmpty() ? 2 : units(e.mei) + 1));
        prevSei = su;
    }
    if (!k.mKaisha.isEmpty())
        lineLen = std::max(lineLen, 2 * cnt(k.mKaisha));
    if (!k.mBusho.isEmpty())
        lineLen = std::max(lineLen, 2 * cnt(k.mBusho));
    int hl = 0;
    double honorUnits = 0;
    if (S) {
        // The lines share one honorific column of hl characters. A character costs 160 units for
        // the sender and 180 or 200 for a recipient, the scales mH is measured with. A relation on
        // a line of its own needs no room here.
        hl = relation0 ? 0 : cnt(keisho);
        for (int i = 0; i < own; ++i)
            hl = std::max(hl, cnt(ren.entries[i].zok));
        honorUnits = hl * 160.0;
    } else {
        hl = cnt(keisho);
        if (P.mNameDisp.keishoPos == 2)
            for (int i = 0; i < 3; ++i)
                hl = std::max(hl, cnt(ren.entries[i].zok));
        honorUnits = hl * 2 * (P.mNameDisp.keishoSize == 1 ? 90 : 100);
    }
    // Hundredths of a half-width unit, with half a character as the gap to the honorific: 9 units
    // and one full-size honorific character make 900 + 200 + 100 = 1200.
    const double totalUnits = lineLen * 100 + honorUnits + (hl > 0 ? 100 : 0);
    if (totalUnits <= 0)
        return;

    // 7. A title before the name takes its share of the line.
    AtRect titleRect{};
    QString titleFirst, titleSecond;
    if (!k.mYakushoku.isEmpty()) {
        const int tc = cnt(k.mYakushoku);
        int tu = 2 * tc;
        const QString torishimariyaku = QStringLiteral("取締役");
        // A longer title that begins or ends with 取締役 is set as two parts side by side, 代表取締役 as
        // 代表 and 取締役, and then counts as three characters, or 6 units.
        if (kd.yakuPos == 1 && tc > 3) {
            if (k.mYakushoku.startsWith(torishimariyaku)) {
                titleFirst = torishimariyaku;
                titleSecond = k.mYakushoku.mid(3);
            } else if (k.mYakushoku.endsWith(torishimariyaku)) {
                titleFirst = k.mYakushoku.left(k.mYakushoku.size() - 3);
                titleSecond = torishimariyaku;
            }
            if (!titleFirst.isEmpty())
                tu = 6;
        }
        // The extra unit is space towards the name: 6 units weigh 7 * 67 = 469, 28 percent beside
        // a total of 1200. Four unsplit characters weigh 603, or 33 percent, and are cut to 1200 *
        // 3 / 7, which is 30 percent of the line.
        double weight = (tu % 2 == 0 ? tu + 1 : tu) * 67.0;
        if (weight * 100 / (weight + totalUnits) > 30)
            weight = totalUnits * 3 / 7;
        const double titleLen = g.along(nameLine.rect) * weight / (weight + totalUnits);
        titleRect = nameLine.rect;
        g.setEnd(titleRect, g.start(nameLine.rect) + titleLen);
        for (Line &l : lines)
            if (l.kind != Title)
                g.setStart(l.rect, g.start(nameLine.rect) + titleLen);
    }

    // 8. Fonts.
    const AtPoint nameCell = g.cell(g.along(nameLine.rect) * 200 / totalUnits, g.cross(nameLine.rect));
    const Measured mN = measure(nameCell);
    const AtPoint ownCell = (rd.onlyLine == 2 && own > 0) ? scaled(nameCell, 0.9) : nameCell;
    const Measured mO = measure(ownCell);
    const Measured mJ = rd.unionLine == 2 ? measure(scaled(ownCell, 0.9)) : mO;
    // These scales repeat those in honorUnits; if they differed, name part and honorific column
    // would no longer fill the line as reckoned.
    const Measured mH = S                                 ? measure(scaled(nameCell, 0.8))
                        : P.mNameDisp.keishoSize == 1 ? measure(scaled(nameCell, 0.9))
                                                          : mN;
    const int honorMode = S ? 1 : 2;
    const double ph = mH.pitch;

    // 9. The honorific column at the end of every line.
    auto honorOf = [&](const AtRect &r) {
        AtRect h = r;
        g.setStart(h, g.end(r) - hl * ph);
        return h;
    };
    auto namePartOf = [&](const AtRect &r) {
        AtRect n = r;
        g.setEnd(n, g.end(r) - hl * ph - ph / 2);
        return n;
    };
    // A reading over the extent its name's characters took (sender).
    auto placeReading = [&](const QString &reading, Line *readingLine, size_t from, const Measured &nameFont) {
        // from is the entry count noted before the name was placed, so this has to be called
        // directly after that place(); entries added in between would widen the extent.
        if (reading.isEmpty() || !readingLine || from >= m_entries.array().size())
            return;
        const auto [lo, hi] = usedExtent(from, g.vert);
        const int n = cnt(reading);
        if (hi <= lo || n == 0)
            return;
        Measured m = measure(g.cell((hi - lo) / n, g.cross(readingLine->rect)));
        m.size = std::min(m.size, nameFont.size / 2);
        AtRect r = readingLine->rect;
        g.setStart(r, lo);
        g.setEnd(r, hi);
        place(reading, atRectClamp(r, nameBlock), m, 3, n);
    };

    // 10. What stands in the name's place, and the title.
    const AtRect namePart0 = namePartOf(nameLine.rect);
    if (!k.mKaisha.isEmpty())
        place(k.mKaisha, namePart0, mN, 5, 3);
    if (!k.mBusho.isEmpty()) {
        AtRect r = namePart0;
        g.setStart(r, g.end(r) - mN.pitch * cnt(k.mBusho));
        place(k.mBusho, atRectClamp(r, nameBlock), mN, 5, cnt(k.mBusho));
    }
    if (titleLine) {
        // A recipient's title takes the 80 percent cell from MakeKaishaBlock. A sender's is 60
        // percent of the name cell, and its pitch is handed back through delta4.
        Measured title{fpoint4, delta4 ? *delta4 : 0};
        if (S) {
            title = measure(scaled(nameCell, 0.6));
            if (delta4)
                *delta4 = title.pitch;
        }
        AtRect r = lineOf(Title, 0)->rect;
        g.setEnd(r, g.start(r) + cnt(k.yakushoku) * title.pitch);
        place(k.yakushoku, atRectClamp(r, nameBlock), title, 5, cnt(k.yakushoku));
    }
    if (!k.mYakushoku.isEmpty()) {
        const int kk = titleFirst.isEmpty() ? cnt(k.mYakushoku) : 3;
        // Reckons half a character more than the title has, and half the line across so that two
        // parts fit side by side: 3 characters in a length of 70 give a pitch of 20.
        const Measured mT = measure(g.cell(2 * g.along(titleRect) / (2 * kk + 1), g.cross(nameLine.rect) / 2));
        if (delta4)
            *delta4 = mT.pitch;
        // Shortened after measuring, so the gap to the name does not shrink the title's font.
        g.setEnd(titleRect, g.end(titleRect) - mO.pitch / 2);
        if (titleFirst.isEmpty()) {
            place(k.mYakushoku, titleRect, mT, 5, cnt(k.mYakushoku) + 1);
        } else {
            place(titleFirst, g.half(titleRect, true), mT, 3, 3);
            place(titleSecond, g.half(titleRect, false), mT, 3, 3);
        }
    }
    if (name.isEmpty()) {
        place(keisho, honorOf(nameLine.rect), mH, honorMode, hl);
        return;
    }

    // 11. Lines of names.
    const int baseGivenMode = rd.renmeiPos == 4 ? 6 : rd.renmeiPos;
    AtRect prevGiven{};
    int prevC = 0;
    bool havePrevGiven = false;
    for (int li = 0; li <= own; ++li) {
        Line &line = *lineOf(Name, li);
        Line *readingLine = lineOf(Reading, li);
        const SeimeiSb &e = sei.entries[li];
        const Measured &m = li == 0 ? mN : mO;
        // Without joint names the given name is set in mode 3 like the surname; otherwise
        // renmeiPos decides, with 4 turned into mode 6.
        const int givenMode = (li == 0 && J == 0 && !e.mei.isEmpty()) ? 3 : baseGivenMode;
        const QString lineKeisho = li == 0 ? (relation0 ? QString() : keisho) : ren.entries[li - 1].zok;
        if (e.sei.isEmpty() && e.mei.isEmpty())
            break;
        const AtRect part = namePartOf(line.rect);
        if (e.sei.isEmpty()) {
            // The given name takes the extent and cell count of the last one set beside a surname,
            // so that the two line up.
            if (havePrevGiven) {
                AtRect r = line.rect;
                g.setStart(r, g.start(prevGiven));
                g.setEnd(r, g.end(prevGiven));
                const size_t from = m_entries.array().size();
                place(e.mei, r, m, givenMode, prevC);
                placeReading(e.meiKana, readingLine, from, m);
            }
        } else {
            // Horizontal writing sets a one-character given name in one cell:
            // its gap to the honorific is then that of every other name.
            auto givenCells = [&](const QString &t) { return g.vert ? cells2(t) : cnt(t); };
            int c = e.mei.isEmpty() ? 0 : givenCells(e.mei);
            // Following lines without a surname reuse this extent, so their longest given name
            // decides: 2 here and 3 below give c = 3.
            for (int f = li + 1; f <= own && sei.entries[f].sei.isEmpty() && !sei.entries[f].mei.isEmpty(); ++f)
                c = std::max(c, givenCells(sei.entries[f].mei));
            const int s = cells2(e.sei);
            const double len = g.along(part);
            if (c > 0) {
                const bool sharedLine = shared && li == 0;
                // The dot of a shared line counts as a cell. On other lines of six or more cells,
                // half a pitch is held back before the free room is shared out.
                const int t = c + s + (sharedLine ? 1 : 0);
                const double free = len - m.pitch * t;
                const double spread = sharedLine ? free / t : (t < 6 ? free / t : (free - m.pitch / 2) / t);
                // Spreading fills the line, but the name's glyphs never stand
                // further apart than the honorific's glyph stands from the
                // name (half its pitch). Cells are the whole-point pitch and
                // glyphs sit centred in them; a two-character part spread
                // over its cells adds twice the pitch's fraction to its gap.
                // The surname keeps the start, the given name the end, and
                // what the cap leaves lies between them.
                const double cell = std::trunc(m.pitch);
                // With both pitches 20.5 and both sizes 20 this is 10.25 + 0.25 - 0 - 1 = 9.5. The
                // maximum below keeps the cap at 0 or more; spread itself can be negative on a
                // line that is too short, and the cells then move closer together.
                const double honorApart = ph / 2 + (ph - mH.size) / 2 - (cell - m.size) / 2 - 2 * (m.pitch - cell);
                const double gap = std::min(spread, std::max(0.0, honorApart));
                AtRect seiR = part, givR = part;
                g.setEnd(seiR, g.start(part) + s * m.pitch + (s - 1) * gap);
                g.setStart(givR, g.end(part) - (c * m.pitch + (c - 1) * gap));
                int surnameCells = s;
                if (!g.vert && !sharedLine) {
                    // Horizontal writing sets the family name one full-width
                    // space before the given name wherever the line leaves
                    // room, so that the gaps between family name, given name
                    // and honorific are the same on every card.
                    surnameCells = cnt(e.sei);
                    const double surname = surnameCells * m.pitch + (surnameCells - 1) * gap;
                    // The maximum stops the surname from starting before the part when the line is
                    // full; the space to the given name shrinks instead.
                    const double end = std::max(g.start(part) + surname, g.start(givR) - m.pitch);
                    g.setStart(seiR, end - surname);
                    g.setEnd(seiR, end);
                }
                if (sharedLine) {
                    AtRect dot = part;
                    g.setStart(dot, g.end(seiR));
                    g.setEnd(dot, g.start(givR));
                    place(QStringLiteral("・"), dot, m, 2, 2);
                }
                size_t from = m_entries.array().size();
                place(e.sei, atRectClamp(seiR, nameBlock), m, 3, surnameCells);
                placeReading(e.seiKana, readingLine, from, m);
                from = m_entries.array().size();
                place(e.mei, atRectClamp(givR, nameBlock), m, givenMode, c);
                placeReading(e.meiKana, readingLine, from, m);
                prevGiven = givR;
                prevC = c;
                havePrevGiven = true;
            } else {
                QString only = e.sei;
                if (cnt(only) > 1 && rd.OnlySei == 1)
                    only += QLatin1Char(' ');
                const size_t from = m_entries.array().size();
                place(only, part, m, 4, cells2(only));
                placeReading(e.seiKana, readingLine, from, m);
            }
        }
        if (!lineKeisho.isEmpty()) {
            AtRect hr = honorOf(line.rect);
            if (!S && li == 0 && P.mNameDisp.keishoPos == 1 && own > 0) {
                // One honorific for every name: its cell spans the name lines.
                const AtRect &lastLine = lineOf(Name, own)->rect;
                // Lines advance to the left in vertical writing and downwards in horizontal
                // writing. With position 1 the joint names' own honorifics were emptied
                // beforehand, so the column is free for this one.
                if (g.vert)
                    hr.left = lastLine.left;
                else
                    hr.bottom = lastLine.bottom;
            }
            place(lineKeisho, hr, mH, honorMode, hl);
        }
        if (li == 0 && relation0) {
            // The shared joint name's relation on its own line, under the name's end.
            const AtRect rr = lineOf(Relation, 0)->rect;
            const int n = cnt(keisho);
            // At most the honorific's pitch, and less when n characters would not fit the line.
            const Measured mr = measure(g.cell(std::min(g.along(rr) / std::max(1, n), mH.pitch), g.cross(rr)));
            AtRect r = rr;
            g.setStart(r, std::max(g.start(rr), g.end(part) - n * mr.pitch));
            g.setEnd(r, g.end(part));
            place(keisho, atRectClamp(r, nameBlock), mr, 1, n);
        }
    }

    // 12. The joined line.
    if (joinedCount > 0) {
        Line &line = *lineOf(Name, own + 1);
        Line *readingLine = lineOf(Reading, own + 1);
        Line *relationLine = lineOf(Relation, own + 1);
        struct Entry {
            QString text, relation, reading;
        };
        std::vector<Entry> parts;
        for (int i = own + 1; i <= J; ++i) {
            const SeimeiSb &e = sei.entries[i];
            const QString p = joined(e.sei, e.mei);
            if (!p.isEmpty())
                parts.push_back({p, ren.entries[i - 1].zok, joined(e.seiKana, e.meiKana)});
        }
        int number = 0, relationChars = 0;
        for (const Entry &p : parts) {
            number += cnt(p.text);
            relationChars += cnt(p.relation);
        }
        number += std::max(0, int(parts.size()) - 1);
        if (number > 0) {
            AtRect part = namePartOf(line.rect);
            g.setStart(part, g.start(part) + 0.2 * g.along(line.rect));
            const bool inline_ = S && P.mRenmeiDisp.printZok != 2 && !relationLine && relationChars > 0;
            Measured mc = measure(g.cell(g.along(part) / number, g.cross(part)));
            if (mJ.size < mc.size)
                mc = mJ;
            Measured mr = mH;
            if (inline_) {
                // Each name followed by its relation; the group shrinks to fit.
                const double needed = ph * relationChars + mc.pitch * number;
                // With ph 10, 4 relation characters, pitch 20 and number 8, 200 is needed. In a
                // part of 160, f = 0.8 gives pitches of 16 and 8, and 128 + 32 = 160.
                if (needed > g.along(part) && needed > 0) {
                    const double f = g.along(part) / needed;
                    mc = measure(g.cell(mc.pitch * f, g.cross(part)));
                    mr = measure(g.cell(ph * f, g.cross(part)));
                }
            }
            const double length = number * mc.pitch + (inline_ ? relationChars * mr.pitch : 0);
            // The group ends at the part's end. pos has to advance by the same pieces that length
            // counts: names, relations and the dots included in number.
            double pos = g.end(part) - length;
            std::vector<std::pair<double, double>> spans;
            for (size_t i = 0; i < parts.size(); ++i) {
                const Entry &p = parts[i];
                AtRect r = part;
                g.setStart(r, pos);
                g.setEnd(r, pos + cnt(p.text) * mc.pitch);
                const size_t from = m_entries.array().size();
                place(p.text, r, mc, 1, cnt(p.text));
                if (S)
                    placeReading(p.reading, readingLine, from, mc);
                spans.push_back({g.start(r), g.end(r)});
                pos += cnt(p.text) * mc.pitch;
                if (inline_ && !p.relation.isEmpty()) {
                    AtRect z = part;
                    g.setStart(z, pos);
                    g.setEnd(z, pos + cnt(p.relation) * mr.pitch);
                    place(p.relation, z, mr, 1, cnt(p.relation));
                    pos += cnt(p.relation) * mr.pitch;
                }
                if (i + 1 < parts.size()) {
                    AtRect d = part;
                    g.setStart(d, pos);
                    g.setEnd(d, pos + mc.pitch);
                    place(QStringLiteral("・"), d, mc, 1, 1);
                    pos += mc.pitch;
                }
            }
            if (relationLine) {
                // The relations under their names, all at the smallest size that fits each.
                Measured small{1e9, 1e9};
                // Each relation is fitted to the extent of its name, and the smallest result
                // serves the whole line. Empty relations are passed over before the division by n.
                for (size_t i = 0; i < parts.size(); ++i) {
                    const int n = cnt(parts[i].relation);
                    if (n == 0)
                        continue;
                    const Measured m =
                        measure(g.cell((spans[i].second - spans[i].first) / n, g.cross(relationLine->rect)));
                    if (m.size < small.size)
                        small = m;
                }
                for (size_t i = 0; i < parts.size(); ++i) {
                    const int n = cnt(parts[i].relation);
                    if (n == 0)
                        continue;
                    AtRect r = relationLine->rect;
                    // Aligned to the name's end, but held at its start when the relation would
                    // reach further back.
                    g.setStart(r, std::max(spans[i].first, spans[i].second - n * small.pitch));
                    g.setEnd(r, spans[i].second);
                    place(parts[i].relation, atRectClamp(r, nameBlock), small, 1, n);
                }
            }
            // A recipient's joined names get no honorifics one by one; the renKeisho chosen in
            // step 3 stands once for the line.
            if (!S && P.mNameDisp.keishoPos == 2)
                place(renKeisho, honorOf(line.rect), mH, 2, hl);
        }
    }
}
