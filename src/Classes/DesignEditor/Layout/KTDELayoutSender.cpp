// The sender block of the layout engine (layout type 3): one character size
// for the block, parallel bands (address, organization and department, name
// with joint names, contact lines) in the order of the sender pattern, the
// postcode as text, then each band placed: the address by the address block,
// organization and names by the name block the recipient uses, the contact
// lines plain, joined in pairs or set across the column.
#include "Classes/DesignEditor/Layout/KTDELayoutCore.h"

#include "Classes/DesignEditor/Layout/KTDELayoutMetrics.h"
#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "Classes/DesignEditor/Layout/KTDENameText.h"

#include <algorithm>
#include <cmath>

namespace LT = KTDELayoutText;
using namespace KTDENameText;

namespace {

int cnt(const QString &s) { return LT::characterCount(s); }

// The result goes into qint16 fields, so the clamp keeps it between 0 and 32000, below the type's
// limit of 32767. Fractions are dropped: 17.9 gives 17, and a negative length gives 0.
qint16 whole(double v) { return qint16(std::clamp(std::floor(v), 0.0, 32000.0)); }

// The joint-name line counts of the block (see the fill percentage).
struct JointCounts {
    // J counts joint names that get a line of their own and JK the readings on those lines. U is 1
    // when the remaining names share one last line, UK when that line carries a reading, UZ when
    // it carries a zok text. Z0 is 1 for the zok text of entry 0, counted only with unionType 1.
    int J = 0, JK = 0, U = 0, UK = 0, UZ = 0, Z0 = 0;
};

// Works out how many lines the joint names will need before anything is placed, because both the
// fill percentage and the character size depend on it. With an organization present, printLine 1
// and 2 are treated like 3: a single joint name gets its own line and several share one.
JointCounts jointCounts(const Renmei &ren, const AtRenDispSb &sd, bool nextZok, bool hasOrganization)
{
    JointCounts c;
    auto hasName = [&](int i) { return i >= 0 && i < 5 && !ren.entries[i].ren.isEmpty(); };
    auto hasReading = [&](int i) { return i >= 0 && i < 5 && !ren.entries[i].kana.isEmpty(); };
    // k is the index of the second joint name to count. With unionType 1 counting starts at entry
    // 1, since entry 0 contributes only its zok text here; otherwise it starts at entry 0. If the
    // starting entry is empty, the joint line counts stay zero.
    int k = 0;
    if (sd.unionType == 1) {
        if (nextZok && hasName(0) && !ren.entries[0].zok.isEmpty())
            c.Z0 = 1;
        if (!hasName(1))
            return c;
        k = 2;
    } else {
        if (!hasName(0))
            return c;
        k = 1;
    }
    // Decides the last line, which begins with entry m - 1. If entry m is empty, entry m - 1
    // stands alone and counts as one more ordinary line; otherwise entry m - 1 and those after it
    // share the union line. Callers pass m from 1 to 4, so m - 1 is a valid index.
    auto unionRule = [&](int m) {
        if (!hasName(m)) {
            ++c.J;
            c.JK += hasReading(m - 1) ? 1 : 0;
            return;
        }
        c.U = 1;
        c.UK = hasReading(m) ? 1 : 0;
        if (nextZok)
            for (int i = m - 1; i < 5; ++i)
                if (!ren.entries[i].zok.isEmpty())
                    c.UZ = 1;
    };
    // Two names get their own lines before the union rule applies. With unionType 0, entries 0 to
    // 2 filled give J = 3 and U = 0; entries 0 to 3 filled give J = 2 and U = 1, as entries 2 and
    // 3 then share a line.
    if (sd.printLine == 1 && !hasOrganization) {
        c.J = 1;
        c.JK = hasReading(k - 1) ? 1 : 0;
        if (!hasName(k))
            return c;
        c.J = 2;
        c.JK += hasReading(k) ? 1 : 0;
        if (!hasName(k + 1))
            return c;
        unionRule(k + 2);
    } else if (sd.printLine == 2 && !hasOrganization) {
        c.J = 1;
        c.JK = hasReading(k - 1) ? 1 : 0;
        if (!hasName(k))
            return c;
        unionRule(k + 1);
    } else if (sd.printLine >= 1 && sd.printLine <= 3) {
        unionRule(k);
    }
    return c;
}

} // namespace

// Sizes the whole block from one character size c: every band thickness is a percentage weight of
// c, and the weights add up to S, so c follows from the available width divided by S. Counting
// therefore has to come before sizing, and sizing before placing. R is the full block area; b
// refers to the shared character buffer, so fields cleared here stay cleared for the code that
// runs afterwards.
void KTDELayoutCore::makeSendNameChar(const AtRect &R)
{
    AtLayChar &b = context().charBuf();
    AtLayParam &P = m_param;
    const bool V = m_layoutDir == Vertical;
    const double W = R.width(), H = R.height();

    // 1. Early exits and preparation.
    if ((b.name.isEmpty() && b.kaisha.isEmpty()) || P.jSendPattern == 5)
        return;
    if (P.fntSendSameFont == 1)
        for (int part = 1; part <= 3; ++part)
            setLayoutFont(GetLayoutFont(0), part);
    b.keisho.clear();
    b.busho2.clear();
    if (P.sendZipPos == 2)
        b.zip.clear();
    {
        int hyphens = 0;
        for (QChar ch : b.zip)
            if (LT::isHyphen(ch.unicode()))
                ++hyphens;
        // Keeps the postcode only if at least seven characters besides hyphens remain. "123-4567"
        // has 8 characters and 1 hyphen, so 8 is not below 8 and it stays; "123-456" has 7 and is
        // dropped.
        if (cnt(b.zip) < hyphens + 7)
            b.zip.clear();
    }
    QString l1 = b.adrs1, l2 = b.adrs2, l3 = b.adrs3;
    // Without a first address line the postcode and the other address lines are dropped too. A
    // later step places the postcode relative to the first address line, so it relies on that line
    // being there.
    if (l1.isEmpty()) {
        b.zip.clear();
        l2.clear();
        l3.clear();
    } else {
        if (P.mAdrsNumDisp.prefDisp == 1)
            l1 = LT::omitPrefecture(l1);
        LT::rebalanceAndSplit(l1, l2, l3, V, P.mAdrsNumDisp.adrs1Num, P.mAdrsNumDisp.numHyphen,
                              P.mAdrsNumDisp.prefDisp);
    }
    const AtRenDispSb &sd = P.mRenmeiDisp.send;
    NameBlock nb;
    nb.sender = true;
    nb.part = 2;
    nb.rd = sd;
    if (!b.name.isEmpty())
        separateRenmei(b.renmei, nb.ren, true);
    // Joint names are pruned before separateSeimei and separateSeimeiKana receive them, and before
    // jointCounts counts them. Pruning later would reserve lines for text that is not to be
    // printed.
    if (sd.printLine == 4)
        nb.ren = Renmei{};
    else if (P.mRenmeiDisp.printZok != 1)
        for (RenmeiSb &e : nb.ren.entries)
            e.zok.clear();
    separateSeimei(b.name, nb.ren, nb.sei);
    separateSeimeiKana(b.nameKana, nb.ren, nb.sei);
    // Clearing the readings at this point also makes NK, JK and UK zero, so no space is reserved
    // for them.
    if (P.mRenmeiDisp.printKana != 1) {
        for (RenmeiSb &e : nb.ren.entries)
            e.kana.clear();
        for (SeimeiSb &e : nb.sei.entries)
            e.seiKana.clear(), e.meiKana.clear();
    }
    nb.name = b.name;
    nb.param = P;
    nb.k = checkKaisha(b, b.name, nb.param);
    const KaishaLines &k = nb.k;

    // 2. Postcode band.
    AtRect Rp = R;
    QString zip;
    double zipPercent = 10;
    if (!b.zip.isEmpty()) {
        zip = LT::normalizePostCode(b.zip, nullptr, true, true);
        if (V && P.sendZipPat == 1) {
            Rp.top = R.top + 0.10 * H;
        } else if (V) {
            zipPercent = zip.trimmed().size() == 3 ? 10 : 20;
            Rp.top = R.top + zipPercent / 100 * H;
        } else if (P.sendZipPos != 3) {
            Rp.left = R.left + 0.225 * W;
        } else if (P.jSendPattern == 1 || P.jSendPattern == 2) {
            Rp.top = R.top + 0.10 * H;
        }
    }

    // 3. Address weights and 4. counts.
    qint16 w[3] = {0, 0, 0};
    if (!l1.isEmpty())
        convertAddressLines(l1, l2, l3, V, w);
    // Address weights are in half lines: a weight of 2 is one full line. With A = 3, N counts one
    // line because A / 2 is an integer division, while aW below uses 1.5 lines, for example 105
    // with a weight of 70.
    const int A = w[0] + w[1] + w[2];
    const SeimeiSb &e0 = nb.sei.entries[0];
    const int NK = (!e0.seiKana.isEmpty() || !e0.meiKana.isEmpty()) ? 1 : 0;
    const int K = k.kaisha.isEmpty() ? 0 : 1, B = k.busho1.isEmpty() ? 0 : 1, Y = k.yakushoku.isEmpty() ? 0 : 1;
    // A joined pair counts as one line only if both of its texts are filled; otherwise each filled
    // text counts by itself. makeSendContactLines builds its lines by the same rule, so the two
    // must be changed together or the band thickness will no longer match the lines in it.
    int T = 0;
    for (int pair = 0; pair < 2; ++pair) {
        const bool a = !b.tel[2 * pair].text.isEmpty(), c = !b.tel[2 * pair + 1].text.isEmpty();
        const qint16 join = pair == 0 ? b.telJoin12 : b.telJoin34;
        T += (a && c) ? (join == 1 ? 1 : 2) : int(a) + int(c);
    }
    const JointCounts jc = jointCounts(nb.ren, sd, P.mRenmeiDisp.nextZok == 1, K > 0);
    const int N = A / 2 + jc.J + jc.U + jc.Z0 + jc.UZ + K + B + Y + T + NK + jc.JK;

    // 5. Fill percentage.
    const double L = V ? Rp.width() : Rp.height();
    // A block with few lines uses only part of the width across the lines, so that its bands stay
    // close together. With N = 2 and L = 200, u is (74 * 200 + 99) / 100 = 148.99, and Ru is Rp
    // narrowed by about 25.5 on both sides.
    const double pct = N <= 0 ? 31 : N == 1 ? 54 : N == 2 ? 74 : N == 3 ? 91 : 100;
    const double u = (pct * L + 99) / 100;
    AtRect Ru = Rp;
    if (V) {
        Ru.left += (L - u) / 2;
        Ru.right -= (L - u) / 2;
    } else {
        Ru.top += (L - u) / 2;
        Ru.bottom -= (L - u) / 2;
    }
    // The upper limit for the character size is a fifth of the full block, measured on R and not
    // on the part left by the postcode.
    const double cap = 0.2 * (V ? W : H);

    // 6. Size weights and the character size.
    const int pattern = std::clamp<int>(P.jSendPattern, 1, 4);
    const double lineW = (jc.J > 0 && sd.onlyLine == 2) ? 90 : 100;
    const double unionW = (jc.U > 0 && sd.unionLine == 2) ? std::floor(lineW * 90 / 100) : lineW;
    const int g = int(A > 0) + int(K > 0) + int(T > 0);
    const double aW = (pattern == 4 ? 83.0 : 70.0) * A / 2;
    const double kW = K ? (pattern == 4 ? 167 : pattern == 3 ? 100 : (P.mKaishaDisp.kaishaSize == 1 ? 70 : 100)) : 0;
    const double bW = B ? (pattern == 4   ? (P.mKaishaDisp.bushoSize == 1 ? 83 : 100)
                           : pattern == 3 ? (P.mKaishaDisp.bushoSize == 1 ? 70 : 100)
                                          : (P.mKaishaDisp.bushoSize == 1 ? kW * 0.8 : kW))
                        : 0;
    const double yW = Y ? (pattern == 4 ? 83 : 60) : 0;
    const double tW = T * (pattern == 4 ? 83 : 65);
    const double gapW = pattern <= 2 ? 30 : 60;
    const double z0W = std::floor(lineW * 80 / 100), uzW = std::floor(unionW * 80 / 100);
    // The leading 100 is the main name. Example for pattern 1 with A = 4, one contact line, no
    // organization, and no joint names, title or readings: 100 + 140 + 65 + 2 gaps of 30 = 365. In
    // a vertical block with W = 200, N = 3 gives u = 182.99, so c would be 50.1, but the cap
    // reduces it to 40.
    const double S = 100 + jc.J * lineW + jc.U * unionW + jc.Z0 * z0W + jc.UZ * uzW + aW + kW + bW + yW + tW +
                     g * gapW + NK * 50 + jc.JK * std::floor(lineW / 2) + jc.UK * std::floor(unionW / 2);
    const double c = std::max(0.0, std::min(cap, u * 100 / S));
    const double tA = aW * c / 100, tK = kW * c / 100, tB = bW * c / 100, tT = tW * c / 100, gap = gapW * c / 100;
    const double tY = yW * c / 100;
    // The name band also holds the title, the readings, the joint names and their zok texts. A
    // term added to S for any of these has to be added here as well, or the bands will no longer
    // add up to the total behind c.
    const double tN = c + tY + jc.J * lineW * c / 100 + jc.U * unionW * c / 100 + NK * 50 * c / 100 +
                      jc.JK * lineW * c * 50 / 10000 + jc.UK * unionW * c * 50 / 10000 + jc.Z0 * z0W * c / 100 +
                      jc.UZ * uzW * c / 100;

    // 7. Bands from the start edge (the right edge or the top; pattern 4 the
    // left edge or the bottom).
    struct Band {
        AtRect *rect;
        double thickness;
        bool gapAfter;
    };
    // Each order entry points to one of these rectangles, and the loop below fills them through
    // the pointers. A band of zero thickness still gets a rectangle.
    AtRect rAdrs{}, rOrg{}, rDept{}, rName{}, rTel{};
    std::vector<Band> order;
    switch (pattern) {
    case 1:
        order = {{&rAdrs, tA, A > 0}, {&rOrg, tK, false}, {&rDept, tB, K > 0}, {&rTel, tT, T > 0}, {&rName, tN, false}};
        break;
    case 2:
        order = {{&rAdrs, tA, A > 0}, {&rOrg, tK, false}, {&rDept, tB, K > 0}, {&rName, tN, T > 0}, {&rTel, tT, false}};
        break;
    case 3:
        order = {{&rOrg, tK, false}, {&rDept, tB, K > 0}, {&rName, tN, A > 0}, {&rAdrs, tA, T > 0}, {&rTel, tT, false}};
        break;
    default:
        // Pattern 4 lists its bands from the opposite edge, so the organization, listed last, ends
        // up nearest the right edge or the top. Without an organization the address comes first
        // instead, and the title's share is taken off the name band.
        if (K)
            order = {{&rName, tN, T > 0}, {&rTel, tT, A > 0}, {&rAdrs, tA, true}, {&rDept, tB, false}, {&rOrg, tK, false}};
        else
            order = {{&rAdrs, tA, T > 0}, {&rTel, tT, true}, {&rName, tN - tY, false}, {&rDept, 0, false}, {&rOrg, 0, false}};
        break;
    }
    double total = 0;
    for (const Band &band : order)
        total += band.thickness + (band.gapAfter ? gap : 0);
    if (!order.empty() && order.back().gapAfter)
        total -= gap;
    // Centers the bands when the cap has kept c small. In the example above the bands and gaps
    // take 56 + 12 + 26 + 12 + 40 = 146 of 182.99, so the first band starts about 18.5 in from the
    // edge.
    const double o = (u - total) / 2;
    const bool fromFarEdge = pattern == 4;
    double at = o;
    for (const Band &band : order) {
        AtRect r = Ru;
        if (V && !fromFarEdge) {
            r.right = Ru.right - at;
            r.left = r.right - band.thickness;
        } else if (V) {
            r.left = Ru.left + at;
            r.right = r.left + band.thickness;
        } else if (!fromFarEdge) {
            r.top = Ru.top + at;
            r.bottom = r.top + band.thickness;
        } else {
            r.bottom = Ru.bottom - at;
            r.top = r.bottom - band.thickness;
        }
        *band.rect = atRectClamp(r, Ru);
        at += band.thickness + (band.gapAfter ? gap : 0);
    }

    // 8. The postcode as text.
    if (!zip.isEmpty()) {
        context().setCurrentPart(0);
        InitLayoutData(Horizontal);
        // The strip of the first address line, cut from the address band in proportion to its
        // weight: with weights 2, 2, 1 and a band 100 wide, it is the outer 40. AtRect values are
        // given in the order top, left, bottom, right. The test on A prevents a division by zero.
        const AtRect line1 = V ? AtRect{rAdrs.top, rAdrs.right - (A ? w[0] * rAdrs.width() / A : 0), rAdrs.bottom, rAdrs.right}
                               : AtRect{rAdrs.top, rAdrs.left, rAdrs.top + (A ? w[0] * rAdrs.height() / A : 0), rAdrs.right};
        const QString units = V && P.sendZipPat != 1 ? zip : zip.trimmed();
        // Packs the postcode as UTF-16 units, two to a 32-bit word with the earlier one in the
        // high half: '1' and '2' give 0x00310032. Positions past the end become 0, and the record
        // has room for eight units. In the untrimmed form leading or trailing spaces keep their
        // positions.
        auto packed = [&](int i) { return i < units.size() ? quint32(units.at(i).unicode()) : 0u; };
        AtLayData digits;
        digits.ctrl.code = (packed(0) << 16) | packed(1);
        digits.ctrl.value = qint64((packed(2) << 16) | packed(3));
        digits.ctrl.aux1 = (packed(4) << 16) | packed(5);
        digits.ctrl.aux2 = (packed(6) << 16) | packed(7);
        const bool mark = GetSendZipMark() == 1;
        AtLayData control;
        AtLayData area;
        if (V && P.sendZipPat != 1) {
            control.ctrl = {AtLayZipTextVertical, units.size(), 2u, 0u};
            area.rect = {R.top, line1.left, R.top + zipPercent / 100 * H, line1.right};
        } else {
            const QString measured = (mark ? QStringLiteral("〒") : QString()) + units;
            double size = 0;
            AtRect zr;
            if (!V && P.sendZipPos == 3) {
                // The size of the address characters; above the address band.
                int cells[3];
                AtPoint cell = addressCell(rAdrs, A, false, cells, nullptr);
                size = GetFontSize(cell, 0, true);
                const double width = GetStringWidth(measured, {}, size, 0);
                // The text box is 5 percent of H high. For patterns 1 and 2 it starts at the top
                // of the 10 percent strip reserved above the address; otherwise it ends directly
                // at the top edge of the address band.
                const double top = pattern <= 2 ? rAdrs.top - 0.10 * H : rAdrs.top - 0.05 * H;
                zr = {top, rAdrs.left, top + 0.05 * H, rAdrs.left + width};
            } else {
                const double limit = V ? 0.6 * W : 0.2 * W;
                zr = V ? AtRect{R.top, line1.left, R.top + 0.1 * H, line1.right}
                       : (P.sendZipPos == 1 ? AtRect{line1.top, R.left, line1.bottom, R.left + 0.2 * W}
                                            : AtRect{R.top, R.left, R.bottom, R.left + 0.2 * W});
                // The starting size allows each character twice its equal share of the limit, as
                // digits are usually narrower than a full cell. The loop then takes off 0.1 at a
                // time until the measured text fits. It stops at size 1 or after 2000 steps, so it
                // ends even if the text never fits.
                AtPoint cell{2 * limit / std::max<qsizetype>(1, measured.size()), zr.height()};
                size = GetFontSize(cell, 0, true);
                for (int guard = 0; guard < 2000 && GetStringWidth(measured, {}, size, 0) > limit && size > 1.0; ++guard)
                    size -= 0.1;
                const double width = GetStringWidth(measured, {}, size, 0);
                const double mid = (zr.left + zr.right) / 2;
                zr.left = mid - width / 2;
                zr.right = mid + width / 2;
                // Centering on the first address line can push the text over the side of the
                // block, since that line may be narrow. The box is then moved back inside with its
                // width unchanged.
                if (V && zr.left < R.left) {
                    zr.right += R.left - zr.left;
                    zr.left = R.left;
                } else if (V && zr.right > R.right) {
                    zr.left -= zr.right - R.right;
                    zr.right = R.right;
                }
            }
            // The size entry goes in ahead of the three postcode entries, which follow as control,
            // area and digits.
            addSizeAtLayDataToLayoutArray(size);
            control.ctrl = {AtLayZipTextHorizontal, units.size(), mark ? 1u : 2u, 0u};
            area.rect = zr;
        }
        m_entries.add(control);
        m_entries.add(area);
        m_entries.add(digits);
    }

    // 9. Address.
    if (!l1.isEmpty() && A > 0) {
        context().setCurrentPart(1);
        SetAdrsData(rAdrs, w[0], w[1], w[2], V);
    }

    // 10. Organization, department, title and names through the name block.
    context().setCurrentPart(2);
    InitLayoutData(m_layoutDir);
    AtRect deptCopy = rDept;
    double fpoint4 = 0, delta4 = 0;
    // The organization has to be done first: this call is given the addresses of fpoint4 and
    // delta4, and MakeShimeiBlock takes both afterwards.
    MakeKaishaBlock(nb, rOrg, rDept, deptCopy, &fpoint4, &delta4, V);
    // With no organization band to line up with, the names start one thirtieth of the name band in
    // from its start; a band 300 long gives 10.
    if (tK == 0) {
        if (V)
            deptCopy.top = rName.top + (rName.bottom - rName.top) / 30;
        else
            deptCopy.left = rName.left + (rName.right - rName.left) / 30;
    }
    MakeShimeiBlock(nb, rName, deptCopy, Y ? (pattern == 4 ? 83 : 60) : 0, fpoint4, &delta4, V);

    // 11. Contact lines.
    if (tT > 0)
        makeSendContactLines(rTel, V ? rName.top : rName.left, V);
}

// Places up to four contact lines in their band, in one of two ways. If no pair is joined and no
// line is side-arranged, titles and values form two columns aligned to the start; otherwise title
// and value become one string aligned to the end. nameStart is the start of the name band along
// the writing direction, and unpaired lines begin there too.
void KTDELayoutCore::makeSendContactLines(const AtRect &bandIn, double nameStart, bool V)
{
    const AtLayChar &b = context().charBuf();
    const AtLayParam &P = m_param;
    auto along = [&](const AtRect &r) { return std::max(0.0, V ? r.height() : r.width()); };
    auto cross = [&](const AtRect &r) { return std::max(0.0, V ? r.width() : r.height()); };
    if (cross(bandIn) <= 0)
        return;
    context().setCurrentPart(3);
    const bool join12 = !b.tel[0].text.isEmpty() && !b.tel[1].text.isEmpty() && b.telJoin12 == 1;
    const bool join34 = !b.tel[2].text.isEmpty() && !b.tel[3].text.isEmpty() && b.telJoin34 == 1;
    // One side-arranged line is enough to put all lines into joined mode. The setting has no
    // effect in horizontal layout.
    bool side = false;
    for (const AtTelLine &t : b.tel)
        side = side || (V && !t.text.isEmpty() && t.sideArrange == 1);
    AtRect band = bandIn;
    auto alignWithName = [&] {
        if (V)
            band.top = std::clamp(nameStart, bandIn.top, bandIn.bottom);
        else
            band.left = std::clamp(nameStart, bandIn.left, bandIn.right);
    };
    // The line rectangle at a distance across the band.
    auto lineRect = [&](double offset, double pitch) {
        AtRect r = band;
        if (V) {
            r.right = band.right - offset;
            r.left = r.right - pitch;
        } else {
            r.top = band.top + offset;
            r.bottom = r.top + pitch;
        }
        return r;
    };

    if (!join12 && !join34 && !side) {
        // Plain: a title column and the values one cell after it.
        alignWithName();
        int lines = 0, tl = 0, vl = 0;
        QString values[4];
        for (int i = 0; i < 4; ++i) {
            if (b.tel[i].text.isEmpty())
                continue;
            LT::convertLine(values[i], b.tel[i].text, V, P.mAdrsNumDisp.telFaxNum, 2, 4, true);
            ++lines;
            tl = std::max(tl, cnt(b.tel[i].title));
            vl = std::max(vl, cnt(values[i]));
        }
        if (lines == 0)
            return;
        const double pitch = cross(band) / lines;
        // One cell size serves all lines, based on the longest title, one empty cell and the
        // longest value. With a title of 3, a value of 12 and a length of 320, there are 16 cells
        // of 20; the title area takes 60 and values start at 80, even on lines with a shorter
        // title.
        const double cellAlong = along(band) / std::max(1, tl + 1 + vl);
        AtPoint cell = V ? AtPoint{pitch, cellAlong} : AtPoint{cellAlong, pitch};
        const double size = GetFontSize(cell, 3, true);
        const qint16 chrsize = whole(V ? cell.height : pitch);
        InitLayoutData(m_layoutDir);
        double lineAt = (cross(band) - pitch * lines) / 2;
        for (int i = 0; i < 4; ++i) {
            if (values[i].isEmpty())
                continue;
            const AtRect r = lineRect(lineAt, pitch);
            AtRect title = r, value = r;
            if (V) {
                title.bottom = title.top + tl * cellAlong;
                value.top = title.bottom + cellAlong;
            } else {
                title.right = title.left + tl * cellAlong;
                value.left = title.right + cellAlong;
            }
            if (!b.tel[i].title.isEmpty())
                SetNameData(b.tel[i].title, title, size, 3, chrsize, qint16(tl), V);
            SetNameData(values[i], value, size, 1, chrsize, qint16(vl), V);
            lineAt += pitch;
        }
        return;
    }

    // Joined mode: each line is its title, a space and its value; a joined
    // pair shares one line, its first member before the second.
    struct Member {
        QString text;
        bool side = false;
        bool firstOfPair = false;
    };
    std::vector<std::vector<Member>> rows;
    for (int i = 0; i < 4; ++i) {
        const AtTelLine &t = b.tel[i];
        if (t.text.isEmpty())
            continue;
        Member m;
        const QString raw = t.title + QLatin1Char(' ') + t.text;
        m.side = V && t.sideArrange == 1;
        // A side-arranged member keeps its raw text, while the others have title and value
        // converted together as one line.
        if (m.side)
            m.text = raw;
        else
            LT::convertLine(m.text, raw, V, P.mAdrsNumDisp.telFaxNum, 2, 4, true);
        const bool second = (i == 1 && join12) || (i == 3 && join34);
        m.firstOfPair = (i == 0 && join12) || (i == 2 && join34);
        // A join requires both texts to be filled, so the first member was added just before and
        // the last row is its own.
        if (second && !rows.empty())
            rows.back().push_back(m);
        else
            rows.push_back({m});
    }
    if (rows.empty())
        return;
    int f = 0, m = 0;
    // f becomes the longest first member of a pair, m the longest of all other members, including
    // lines that belong to no pair.
    for (const auto &row : rows)
        for (const Member &mem : row)
            (mem.firstOfPair ? f : m) = std::max(mem.firstOfPair ? f : m, cnt(mem.text));
    // Joined pairs keep the full length of the band, as two members and a space of two cells must
    // fit in it.
    if (!join12 && !join34)
        alignWithName();
    const int cells = (join12 || join34) ? f + 2 + m : m;
    const double pitch = cross(band) / double(rows.size());
    const double cellAlong = along(band) / std::max(1, cells);
    AtPoint cell = V ? AtPoint{pitch, cellAlong} : AtPoint{cellAlong, pitch};
    const double size = GetFontSize(cell, 3, true);
    const double cellLen = V ? cell.height : cell.width;
    const double sideCell = 1.15 * cellLen;
    // Side-arranged runs are measured at the size of their taller cell, without the percentage.
    AtPoint sideBox{pitch, sideCell};
    const double sideSize = GetFontSize(sideBox, 3, false);
    auto extentOf = [&](const Member &mem) {
        return mem.side ? GetStringWidth(mem.text, {}, sideSize, 3) : cnt(mem.text) * cellLen;
    };
    double longest = 0;
    // First members end two cells before the longest of the others, so that the pairs line up
    // across rows. With f = m = 14 and cells of 10 in a band of 300, second members cover 160 to
    // 300 and first members 0 to 140.
    for (const auto &row : rows)
        for (const Member &mem : row)
            if (!mem.firstOfPair)
                longest = std::max(longest, extentOf(mem));
    const double end = V ? band.bottom : band.right;
    const int mode = V ? (side ? 6 : 1) : 6;
    const qint16 chrsize = whole(cellLen);
    InitLayoutData(m_layoutDir);
    double lineAt = (cross(band) - pitch * double(rows.size())) / 2;
    for (const auto &row : rows) {
        const AtRect r = lineRect(lineAt, pitch);
        for (const Member &mem : row) {
            const double memberEnd = mem.firstOfPair ? end - longest - 2 * cellLen : end;
            const int chrmax = mem.firstOfPair ? f : m;
            AtRect area = r;
            if (mem.side) {
                // The area is one taller cell per character, counted back from the member's end
                // and cut off at the start of the band. These members go to addJoinedContact
                // rather than SetNameData.
                const double len = cnt(mem.text) * sideCell;
                area.bottom = memberEnd;
                area.top = std::max(band.top, memberEnd - len);
                m_entries.addJoinedContact(mem.text, area, pitch, sideCell);
                continue;
            }
            if (V) {
                area.bottom = memberEnd;
                // The area is sized for the longest member of its column, not for this text, so
                // areas in the same column share their start and end.
                area.top = std::max(band.top, memberEnd - chrmax * cellLen);
            } else {
                area.right = memberEnd;
                area.left = std::max(band.left, memberEnd - chrmax * cellLen);
            }
            SetNameData(mem.text, area, size, qint16(mode), chrsize, qint16(chrmax), V);
        }
        lineAt += pitch;
    }
}
