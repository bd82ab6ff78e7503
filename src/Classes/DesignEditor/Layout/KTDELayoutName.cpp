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
    void setStart(AtRect &r, double v) const { (vert ? r.top : r.left) = v; }
    void setEnd(AtRect &r, double v) const { (vert ? r.bottom : r.right) = v; }
    // The band of the block at a distance from its reading start (the right
    // edge in vertical writing, the top in horizontal writing).
    AtRect band(const AtRect &block, double offset, double thickness) const
    {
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

struct Measured {
    double size = 0, pitch = 0;
};

} // namespace

void KTDELayoutCore::makeAdrsNameChar(const AtRect &area)
{
    const Geo g{m_layoutDir == Vertical};
    const AtLayChar &b = currentLayoutCharBuf();
    _AtLayParam P = m_param; // the preparation adjusts a few fields for this layout only
    const AtRenDispSb &rd = P.mRenmeiDisp.adrs;

    Renmei ren;
    if (!b.name.isEmpty())
        separateRenmei(b.renmei, ren, true);
    if (rd.printLine == 4)
        for (RenmeiSb &e : ren.entries)
            e.ren.clear(), e.zok.clear();
    Seimei sei;
    separateSeimei(b.name, ren, sei);
    QString name = b.name;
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
    if (keisho.startsWith(QChar(u'無')))
        keisho.clear();
    QString renKeisho = b.renKeisho;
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
            T = (kd.yakuPos == 3 || (kd.yakuPos == 1 && cnt(k.yakushoku) > 6)) ? K * 80 / 100 : 0;
            ++n;
        }
        double N = 100 + T;
        if (jointLine) {
            N += (rd.onlyLine == 2 && single) ? 90 : (rd.unionLine == 2 && !single) ? 90 : 100;
            ++n;
        }
        const double Pc = n - 2 == 0 ? 49 : n - 2 == 1 ? 67 : n - 2 == 2 ? 83 : 100;
        const double S = std::min(W, (Pc * W + 99) / 100);
        const double Q = O + N + 7;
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
        rB2 = rName;
    }

    InitLayoutData(m_layoutDir);
    auto measure = [&](AtPoint cell) {
        const double size = GetFontSize(cell, 0, true);
        return Measured{size, g.pitch(cell)};
    };
    auto place = [&](const QString &text, const AtRect &r, const Measured &m, int mode, int chrmax) {
        if (text.isEmpty())
            return;
        SetNameData(text, r, m.size, qint16(mode), qint16(std::clamp(m.pitch, 0.0, 32000.0)),
                    qint16(std::clamp(chrmax, 0, 32000)), g.vert);
    };

    // ---- Organization block.
    Measured title4{};
    if (hasOrg) {
        int ck = cnt(k.kaisha);
        const int c1 = cnt(k.busho1), c2 = cnt(k.busho2);
        const int u1 = 2 * c1 + (c1 ? 3 : 0), u2 = 2 * c2 + (c2 ? 4 : 0), ub = std::max(u1, u2);
        const int uk = 2 * ck + (ck ? 2 : 0), umax = std::max(uk, ub);
        if (umax > 0) {
            const AtPoint orgCell = g.cell(g.along(rOrg) * 2 / umax, g.cross(rOrg));
            const Measured mo = measure(orgCell);
            g.setStart(rOrg, g.start(rOrg) + mo.pitch);
            g.setStart(rB1, g.start(rB1) + (c2 ? 1.5 : 2) * mo.pitch);
            g.setStart(rB2, g.start(rB2) + 2 * mo.pitch);
            const Measured md = measure(scaled(orgCell, 0.8));
            title4 = md;
            if (ck >= 5 && ck <= 7)
                for (const QString &word : companyTypeWords())
                    if (k.kaisha.startsWith(word)) {
                        const Measured mw = measure(scaled(orgCell, 0.8));
                        AtRect wr = rOrg;
                        g.setEnd(wr, g.start(rOrg) + 4 * mw.pitch);
                        place(word, atRectClamp(wr, area), mw, 5, 4);
                        k.kaisha = k.kaisha.mid(word.size());
                        g.setStart(rOrg, g.end(wr));
                        ck -= 4;
                        break;
                    }
            AtRect r = rOrg;
            g.setEnd(r, g.start(rOrg) + ck * mo.pitch);
            place(k.kaisha, atRectClamp(r, area), mo, 5, ck);
            const Measured mdep = kd.bushoSize == 1 ? md : mo;
            for (auto [text, rect] : {std::pair{k.busho1, rB1}, std::pair{k.busho2, rB2}}) {
                if (text.isEmpty())
                    continue;
                AtRect rr = rect;
                g.setEnd(rr, g.start(rect) + cnt(text) * mdep.pitch);
                place(text, atRectClamp(rr, area), mdep, 5, cnt(text));
            }
        }
    }

    // ---- Name block.
    const AtRect nameBlock = rName;
    if (k.mYakushoku.isEmpty())
        g.setStart(rName, g.start(rB2));
    bool shared = false;
    if (rd.unionType == 1 && !ren.entries[0].ren.isEmpty() && !name.isEmpty()) {
        SeimeiSb &e0 = sei.entries[0];
        e0.sei = joined(e0.sei, e0.mei);
        e0.mei = joined(sei.entries[1].sei, sei.entries[1].mei);
        for (int i = 1; i < 5; ++i)
            sei.entries[i] = sei.entries[i + 1];
        sei.entries[5] = {};
        for (int i = 0; i < 4; ++i)
            ren.entries[i] = ren.entries[i + 1];
        ren.entries[4] = {};
        shared = true;
    }
    int J = 0;
    while (J < 5 && !ren.entries[J].ren.isEmpty())
        ++J;
    int own = 0, joinedCount = 0;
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
    if (joinedCount > 0)
        for (int i = own; i < J; ++i) {
            if (ren.entries[i].zok.isEmpty())
                break;
            renKeisho = ren.entries[i].zok;
        }

    // Shares and lines across the block.
    const double jS = (own > 0 && rd.onlyLine == 2) ? 90 : 100;
    const double jJ = rd.unionLine == 2 ? std::floor(jS * 90 / 100) : jS;
    const bool titleLine = !k.yakushoku.isEmpty();
    const double total = 100 + ratio + own * jS + (joinedCount ? jJ : 0);
    const double unit = g.cross(rName) * 100 / total;
    std::vector<double> thick;
    if (titleLine)
        thick.push_back(std::floor(ratio * unit / 100));
    const size_t nameIndex = thick.size();
    thick.push_back(100 * unit / 100);
    for (int i = 0; i < own; ++i)
        thick.push_back(std::floor(jS * unit / 100));
    if (joinedCount)
        thick.push_back(std::floor(jJ * unit / 100));
    double sum = 0;
    for (double t : thick)
        sum += t;
    std::vector<AtRect> lines;
    double offset = (g.cross(rName) - sum) / 2;
    for (double t : thick) {
        lines.push_back(atRectClamp(g.band(rName, offset, t), nameBlock));
        offset += t;
    }

    // Lengths in half-width units.
    const SeimeiSb &e0 = sei.entries[0];
    int lineLen = (shared && (own + joinedCount) > 0) ? units(e0.sei) + units(e0.mei) + 2
                                                       : units(e0.sei) + (e0.mei.isEmpty() ? 2 : units(e0.mei) + 1);
    int prevSei = units(e0.sei);
    for (int i = 1; i <= own; ++i) {
        const SeimeiSb &e = sei.entries[i];
        const int su = e.sei.isEmpty() ? prevSei : units(e.sei);
        lineLen = std::max(lineLen, su + (e.mei.isEmpty() ? 2 : units(e.mei) + 1));
        prevSei = su;
    }
    if (!k.mKaisha.isEmpty())
        lineLen = std::max(lineLen, 2 * cnt(k.mKaisha));
    if (!k.mBusho.isEmpty())
        lineLen = std::max(lineLen, 2 * cnt(k.mBusho));
    int hl = cnt(keisho);
    if (P.mNameDisp.keishoPos == 2)
        for (int i = 0; i < 3; ++i)
            hl = std::max(hl, cnt(ren.entries[i].zok));
    const double honorUnits = hl * 2 * (P.mNameDisp.keishoSize == 1 ? 90 : 100);
    const double totalUnits = lineLen * 100 + honorUnits + (hl > 0 ? 100 : 0);
    if (totalUnits <= 0)
        return;

    AtRect &nameLine = lines[nameIndex];
    // A title before the name takes its share of the line.
    AtRect titleRect{};
    QString titleFirst, titleSecond;
    if (!k.mYakushoku.isEmpty()) {
        const int tc = cnt(k.mYakushoku);
        int tu = 2 * tc;
        const QString torishimariyaku = QStringLiteral("取締役");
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
        double weight = (tu % 2 == 0 ? tu + 1 : tu) * 67.0;
        if (weight * 100 / (weight + totalUnits) > 30)
            weight = totalUnits * 3 / 7;
        const double titleLen = g.along(nameLine) * weight / (weight + totalUnits);
        titleRect = nameLine;
        g.setEnd(titleRect, g.start(nameLine) + titleLen);
        for (size_t i = nameIndex; i < lines.size(); ++i)
            g.setStart(lines[i], g.start(nameLine) + titleLen);
    }

    // Fonts.
    const AtPoint nameCell = g.cell(g.along(nameLine) * 200 / totalUnits, g.cross(nameLine));
    const Measured mN = measure(nameCell);
    const AtPoint ownCell = (rd.onlyLine == 2 && own > 0) ? scaled(nameCell, 0.9) : nameCell;
    const Measured mO = measure(ownCell);
    const Measured mJ = rd.unionLine == 2 ? measure(scaled(ownCell, 0.9)) : mO;
    const Measured mH = P.mNameDisp.keishoSize == 1 ? measure(scaled(nameCell, 0.9)) : mN;
    const double ph = mH.pitch;

    // The honorific column at the end of every line.
    std::vector<AtRect> honor(lines.size()), namePart(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        honor[i] = lines[i];
        g.setStart(honor[i], g.end(lines[i]) - hl * ph);
        namePart[i] = lines[i];
        g.setEnd(namePart[i], g.start(honor[i]) - ph / 2);
    }

    // What stands in the name's place, and the title.
    if (!k.mKaisha.isEmpty())
        place(k.mKaisha, namePart[nameIndex], mN, 5, 3);
    if (!k.mBusho.isEmpty()) {
        AtRect r = namePart[nameIndex];
        g.setStart(r, g.end(r) - mN.pitch * cnt(k.mBusho));
        place(k.mBusho, atRectClamp(r, nameBlock), mN, 5, cnt(k.mBusho));
    }
    if (titleLine) {
        AtRect r = lines[0];
        g.setEnd(r, g.start(r) + cnt(k.yakushoku) * title4.pitch);
        place(k.yakushoku, atRectClamp(r, nameBlock), title4, 5, cnt(k.yakushoku));
    }
    if (!k.mYakushoku.isEmpty()) {
        const int kk = titleFirst.isEmpty() ? cnt(k.mYakushoku) : 3;
        const Measured mT = measure(g.cell(2 * g.along(titleRect) / (2 * kk + 1), g.cross(nameLine) / 2));
        g.setEnd(titleRect, g.end(titleRect) - mO.pitch / 2);
        if (titleFirst.isEmpty()) {
            place(k.mYakushoku, titleRect, mT, 5, cnt(k.mYakushoku) + 1);
        } else {
            place(titleFirst, g.half(titleRect, true), mT, 3, 3);
            place(titleSecond, g.half(titleRect, false), mT, 3, 3);
        }
    }
    if (name.isEmpty()) {
        place(keisho, honor[nameIndex], mH, 2, hl);
        return;
    }

    // Lines of names.
    const int baseGivenMode = rd.renmeiPos == 4 ? 6 : rd.renmeiPos;
    AtRect prevGiven{};
    int prevC = 0;
    bool havePrevGiven = false;
    for (int li = 0; li <= own; ++li) {
        const size_t L = nameIndex + size_t(li);
        const SeimeiSb &e = sei.entries[li];
        const Measured &m = li == 0 ? mN : mO;
        const int givenMode = (li == 0 && J == 0 && !e.mei.isEmpty()) ? 3 : baseGivenMode;
        const QString lineKeisho = li == 0 ? keisho : ren.entries[li - 1].zok;
        if (e.sei.isEmpty() && e.mei.isEmpty())
            break;
        if (e.sei.isEmpty()) {
            if (havePrevGiven) {
                AtRect r = lines[L];
                g.setStart(r, g.start(prevGiven));
                g.setEnd(r, g.end(prevGiven));
                place(e.mei, r, m, givenMode, prevC);
            }
        } else {
            int c = e.mei.isEmpty() ? 0 : cells2(e.mei);
            for (int f = li + 1; f <= own && sei.entries[f].sei.isEmpty() && !sei.entries[f].mei.isEmpty(); ++f)
                c = std::max(c, cells2(sei.entries[f].mei));
            const int s = cells2(e.sei);
            const AtRect &part = namePart[L];
            const double len = g.along(part);
            if (c > 0) {
                const bool sharedLine = shared && li == 0;
                const int t = c + s + (sharedLine ? 1 : 0);
                const double free = len - m.pitch * t;
                const double gap = sharedLine ? free / t : (t < 6 ? free / t : (free - m.pitch / 2) / t);
                AtRect seiR = part, givR = part;
                g.setEnd(seiR, g.start(part) + s * m.pitch + (s - 1) * gap);
                g.setStart(givR, g.end(part) - (c * m.pitch + (c - 1) * gap));
                if (sharedLine) {
                    AtRect dot = part;
                    g.setStart(dot, g.end(seiR));
                    g.setEnd(dot, g.start(givR));
                    place(QStringLiteral("・"), dot, m, 2, 2);
                }
                place(e.sei, atRectClamp(seiR, nameBlock), m, 3, s);
                place(e.mei, atRectClamp(givR, nameBlock), m, givenMode, c);
                prevGiven = givR;
                prevC = c;
                havePrevGiven = true;
            } else {
                QString only = e.sei;
                if (cnt(only) > 1 && rd.OnlySei == 1)
                    only += QLatin1Char(' ');
                place(only, part, m, 4, cells2(only));
            }
        }
        if (!lineKeisho.isEmpty()) {
            AtRect hr = honor[L];
            if (li == 0 && P.mNameDisp.keishoPos == 1 && own > 0) {
                // One honorific for every name: its cell spans the name lines.
                const AtRect &lastLine = lines[nameIndex + size_t(own)];
                if (g.vert)
                    hr.left = lastLine.left;
                else
                    hr.bottom = lastLine.bottom;
            }
            place(lineKeisho, hr, mH, 2, hl);
        }
    }

    // The joined line.
    if (joinedCount > 0) {
        const size_t L = lines.size() - 1;
        QStringList parts;
        int number = 0;
        for (int i = own + 1; i <= J; ++i) {
            const QString p = joined(sei.entries[i].sei, sei.entries[i].mei);
            if (p.isEmpty())
                continue;
            parts << p;
            number += cnt(p);
        }
        number += std::max(0, int(parts.size()) - 1);
        if (number > 0) {
            AtRect part = namePart[L];
            g.setStart(part, g.start(part) + 0.2 * g.along(lines[L]));
            Measured mc = measure(g.cell(g.along(part) / number, g.cross(part)));
            if (mJ.size < mc.size)
                mc = mJ;
            double pos = g.end(part) - number * mc.pitch;
            for (qsizetype i = 0; i < parts.size(); ++i) {
                AtRect r = part;
                g.setStart(r, pos);
                g.setEnd(r, pos + cnt(parts[i]) * mc.pitch);
                place(parts[i], r, mc, 1, cnt(parts[i]));
                pos += cnt(parts[i]) * mc.pitch;
                if (i + 1 < parts.size()) {
                    AtRect d = part;
                    g.setStart(d, pos);
                    g.setEnd(d, pos + mc.pitch);
                    place(QStringLiteral("・"), d, mc, 1, 1);
                    pos += mc.pitch;
                }
            }
            if (P.mNameDisp.keishoPos == 2)
                place(renKeisho, honor[L], mH, 2, hl);
        }
    }
}
