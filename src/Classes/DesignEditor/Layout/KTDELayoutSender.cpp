// The sender block of the layout engine (layout type 3): one character size
// for the block, parallel bands (address, organization and department, name
// with joint names, contact lines) in the order of the sender pattern, the
// postcode as text, then each band placed.
#include "Classes/DesignEditor/Layout/KTDELayoutCore.h"

#include "Classes/DesignEditor/Layout/KTDELayoutMetrics.h"
#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "Classes/DesignEditor/Layout/KTDENameText.h"

#include <algorithm>

namespace LT = KTDELayoutText;
using namespace KTDENameText;

namespace {

int cnt(const QString &s) { return LT::characterCount(s); }

} // namespace

void KTDELayoutCore::makeSendNameChar(const AtRect &R)
{
    AtLayChar &b = currentLayoutCharBuf();
    _AtLayParam &P = m_param;
    const bool V = m_layoutDir == Vertical;
    const double W = R.width(), H = R.height();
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
        if (cnt(b.zip) < hyphens + 7)
            b.zip.clear();
    }
    QString l1 = b.adrs1, l2 = b.adrs2, l3 = b.adrs3;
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
    Renmei ren;
    if (!b.name.isEmpty())
        separateRenmei(b.renmei, ren, true);
    if (sd.printLine == 4)
        ren = Renmei{};
    else if (P.mRenmeiDisp.printZok != 1)
        for (RenmeiSb &e : ren.entries)
            e.zok.clear();
    Seimei sei;
    separateSeimei(b.name, ren, sei);
    if (P.mRenmeiDisp.printKana == 1)
        separateSeimeiSub(b.nameKana, sei.entries[0].seiKana, sei.entries[0].meiKana);
    _AtLayParam local = P;
    const KaishaLines k = checkKaisha(b, b.name, local);

    // Postcode band.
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

    // Address weights and counts.
    qint16 w[3] = {0, 0, 0};
    if (!l1.isEmpty())
        convertAddressLines(l1, l2, l3, V, w);
    const int A = w[0] + w[1] + w[2];
    const int NK = (!sei.entries[0].seiKana.isEmpty() || !sei.entries[0].meiKana.isEmpty()) ? 1 : 0;
    const int K = k.kaisha.isEmpty() ? 0 : 1, B = k.busho1.isEmpty() ? 0 : 1, Y = k.yakushoku.isEmpty() ? 0 : 1;
    int T = 0;
    for (int pair = 0; pair < 2; ++pair) {
        const bool a = !b.tel[2 * pair].text.isEmpty(), c = !b.tel[2 * pair + 1].text.isEmpty();
        const qint16 join = pair == 0 ? b.telJoin12 : b.telJoin34;
        T += (a && c) ? (join == 1 ? 1 : 2) : int(a) + int(c);
    }
    int J = 0;
    while (J < 5 && !ren.entries[J].ren.isEmpty())
        ++J;
    const int N = A / 2 + J + K + B + Y + T + NK;

    // Fill percentage, character size and band thicknesses.
    const double L = V ? Rp.width() : Rp.height();
    const double pct = N == 0 ? 31 : N == 1 ? 54 : N == 2 ? 74 : N == 3 ? 91 : 100;
    const double u = (pct * L + 99) / 100;
    AtRect Ru = Rp;
    if (V) {
        Ru.left += (L - u) / 2;
        Ru.right -= (L - u) / 2;
    } else {
        Ru.top += (L - u) / 2;
        Ru.bottom -= (L - u) / 2;
    }
    const double cap = 0.2 * (V ? W : H);
    const int pattern = std::clamp<int>(P.jSendPattern, 1, 4);
    const double lineW = (J > 0 && sd.onlyLine == 2) ? 90 : 100;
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
    const double S = 100 + J * lineW + aW + kW + bW + yW + tW + g * gapW + NK * 50;
    const double c = std::min(cap, u * 100 / S);
    const double tA = aW * c / 100, tK = kW * c / 100, tB = bW * c / 100, tT = tW * c / 100, gap = gapW * c / 100;
    const double tN = c + yW * c / 100 + J * lineW * c / 100 + NK * 50 * c / 100;
    const double total = tA + tK + tB + tT + tN + g * gap;
    const double o = (u - total) / 2;

    // Bands in writing order from the start edge (the right edge or the top;
    // pattern 4 from the far edge).
    struct Band {
        AtRect *rect;
        double thickness;
        bool gapAfter;
    };
    AtRect rAdrs{}, rOrg{}, rDept{}, rName{}, rTel{};
    std::vector<Band> order;
    switch (pattern) {
    case 1: order = {{&rAdrs, tA, A > 0}, {&rOrg, tK, false}, {&rDept, tB, K > 0}, {&rTel, tT, T > 0}, {&rName, tN, false}}; break;
    case 2: order = {{&rAdrs, tA, A > 0}, {&rOrg, tK, false}, {&rDept, tB, K > 0}, {&rName, tN, T > 0}, {&rTel, tT, false}}; break;
    case 3: order = {{&rOrg, tK, false}, {&rDept, tB, K > 0}, {&rName, tN, A > 0}, {&rAdrs, tA, T > 0}, {&rTel, tT, false}}; break;
    default: order = {{&rOrg, tK, false}, {&rDept, tB, K > 0}, {&rAdrs, tA, A > 0}, {&rTel, tT, T > 0}, {&rName, tN, false}}; break;
    }
    double at = o;
    for (const Band &band : order) {
        AtRect r = Ru;
        if (V) {
            r.right = Ru.right - at;
            r.left = r.right - band.thickness;
        } else {
            r.top = Ru.top + at;
            r.bottom = r.top + band.thickness;
        }
        *band.rect = atRectClamp(r, Ru);
        at += band.thickness + (band.gapAfter ? gap : 0);
    }

    // Postcode as text.
    if (!zip.isEmpty()) {
        setCurrentPart(0);
        InitLayoutData(Horizontal);
        const AtRect line1 = V ? AtRect{rAdrs.top, rAdrs.right - (A ? w[0] * rAdrs.width() / A : 0), rAdrs.bottom, rAdrs.right}
                               : AtRect{rAdrs.top, rAdrs.left, rAdrs.top + (A ? w[0] * rAdrs.height() / A : 0), rAdrs.right};
        const QString units = zip.trimmed();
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
            const double limit = V ? 0.6 * W : 0.2 * W;
            AtRect zr = V ? AtRect{R.top, line1.left, R.top + 0.1 * H, line1.right}
                          : AtRect{line1.top, R.left, line1.bottom, R.left + 0.2 * W};
            AtPoint cell{2 * limit / std::max<qsizetype>(1, measured.size()), zr.height()};
            double size = GetFontSize(cell, 0, true);
            for (int guard = 0; guard < 2000 && GetStringWidth(measured, {}, size, 0) > limit && size > 1.0; ++guard)
                size -= 0.1;
            const double width = GetStringWidth(measured, {}, size, 0);
            const double mid = (zr.left + zr.right) / 2;
            zr.left = mid - width / 2;
            zr.right = mid + width / 2;
            if (V && zr.left < R.left) {
                zr.right += R.left - zr.left;
                zr.left = R.left;
            } else if (V && zr.right > R.right) {
                zr.left -= zr.right - R.right;
                zr.right = R.right;
            }
            addSizeAtLayDataToLayoutArray(size);
            control.ctrl = {AtLayZipTextHorizontal, units.size(), mark ? 1u : 2u, 0u};
            area.rect = zr;
        }
        AddLayoutArray(control);
        AddLayoutArray(area);
        AddLayoutArray(digits);
    }

    // Address.
    if (!l1.isEmpty() && A > 0) {
        setCurrentPart(1);
        SetAdrsData(rAdrs, w[0], w[1], w[2], V);
    }

    // Organization, department, title and names.
    setCurrentPart(2);
    InitLayoutData(m_layoutDir);
    auto along = [&](const AtRect &r) { return V ? r.height() : r.width(); };
    auto cross = [&](const AtRect &r) { return V ? r.width() : r.height(); };
    // A text set at the pitch of its line's cell from a start along the line;
    // returns where it ends.
    auto pitchOf = [&](const AtRect &r, int n) {
        AtPoint cell = V ? AtPoint{cross(r), std::min(cross(r), along(r) / std::max(1, n))}
                         : AtPoint{std::min(cross(r), along(r) / std::max(1, n)), cross(r)};
        const double size = GetFontSize(cell, 2, true);
        return std::pair<double, double>(size, V ? cell.height : cell.width);
    };
    auto placeAt = [&](const QString &text, AtRect r, double from, double size, double pitch) {
        const int n = cnt(text);
        if (n == 0 || cross(r) <= 0)
            return from;
        const double startAt = V ? r.top : r.left;
        const double end = std::min(from + n * pitch, V ? r.bottom : r.right);
        if (V) {
            r.top = std::max(startAt, from);
            r.bottom = std::max(r.top, end);
        } else {
            r.left = std::max(startAt, from);
            r.right = std::max(r.left, end);
        }
        SetNameData(text, r, size, 5, qint16(std::clamp(pitch, 0.0, 32000.0)), qint16(n), V);
        return end;
    };
    auto startOf = [&](const AtRect &r) { return V ? r.top : r.left; };
    if (K) {
        const auto [size, pitch] = pitchOf(rOrg, cnt(k.kaisha) + 1);
        placeAt(k.kaisha, rOrg, startOf(rOrg) + pitch, size, pitch);
        if (B) {
            const auto [dsize, dpitch] = pitchOf(rDept, cnt(k.busho1) + 2);
            placeAt(k.busho1, rDept, startOf(rDept) + pitch, dsize, dpitch);
        }
    }
    // The name band: title, reading, the name line, joint names, in writing order.
    double offset = 0;
    auto nextLine = [&](double thickness) {
        AtRect r = rName;
        if (V) {
            r.right = rName.right - offset;
            r.left = r.right - thickness;
        } else {
            r.top = rName.top + offset;
            r.bottom = r.top + thickness;
        }
        offset += thickness;
        return atRectClamp(r, rName);
    };
    const SeimeiSb &e0 = sei.entries[0];
    const int nameCells = cnt(e0.sei) + (e0.mei.isEmpty() ? 0 : 1 + cnt(e0.mei));
    if (Y) {
        const AtRect r = nextLine(yW * c / 100);
        const auto [size, pitch] = pitchOf(r, cnt(k.yakushoku) + 2);
        placeAt(k.yakushoku, r, startOf(r) + pitch, size, pitch);
    }
    const AtRect readingLine = NK ? nextLine(50 * c / 100) : AtRect{};
    const AtRect nameLine = nextLine(c);
    const auto [nsize, npitch] = pitchOf(nameLine, std::max(nameCells + 2, 6));
    const double nameStart = startOf(nameLine) + npitch;
    double givenStart = nameStart;
    if (!k.mKaisha.isEmpty() || !k.mBusho.isEmpty()) {
        placeAt(k.mKaisha.isEmpty() ? k.mBusho : k.mKaisha, nameLine, nameStart, nsize, npitch);
    } else {
        const double seiEnd = placeAt(e0.sei, nameLine, nameStart, nsize, npitch);
        givenStart = seiEnd + npitch;
        placeAt(e0.mei, nameLine, givenStart, nsize, npitch);
        if (NK) {
            // Readings over the name parts, at half the name's size at most.
            const auto [rsize, rpitch] = pitchOf(readingLine, 2 * std::max(1, cnt(e0.seiKana) + cnt(e0.meiKana)));
            const double size = std::min(rsize, nsize / 2);
            const double rp = std::min(rpitch, npitch / 2);
            placeAt(e0.seiKana, readingLine, nameStart, size, rp);
            placeAt(e0.meiKana, readingLine, givenStart, size, rp);
        }
    }
    for (int i = 0; i < J; ++i) {
        const AtRect r = nextLine(lineW * c / 100);
        const SeimeiSb &e = sei.entries[i + 1];
        const double size = lineW < 100 ? nsize * 0.9 : nsize, pitch = lineW < 100 ? npitch * 0.9 : npitch;
        double end;
        if (e.sei.isEmpty()) {
            end = placeAt(e.mei, r, givenStart, size, pitch); // under the sender's given name
        } else {
            end = placeAt(e.sei, r, nameStart, size, pitch);
            end = placeAt(e.mei, r, end + pitch, size, pitch);
        }
        if (!ren.entries[i].zok.isEmpty())
            placeAt(ren.entries[i].zok, r, end + pitch, size * 0.8, pitch * 0.8);
    }

    // Contact lines: a title column and the values one cell after it.
    if (T > 0 && cross(rTel) > 0) {
        setCurrentPart(3);
        InitLayoutData(m_layoutDir);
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
        const double pitch = cross(rTel) / std::max(1, lines);
        const double cellAlong = along(rTel) / std::max(1, tl + 1 + vl);
        AtPoint cell = V ? AtPoint{pitch, cellAlong} : AtPoint{cellAlong, pitch};
        const double size = GetFontSize(cell, 3, true);
        const double step = V ? cell.height : cell.width;
        double lineAt = 0;
        for (int i = 0; i < 4; ++i) {
            if (values[i].isEmpty())
                continue;
            AtRect r = rTel;
            if (V) {
                r.right = rTel.right - lineAt;
                r.left = r.right - pitch;
            } else {
                r.top = rTel.top + lineAt;
                r.bottom = r.top + pitch;
            }
            AtRect title = r, value = r;
            if (V) {
                title.bottom = title.top + tl * cellAlong;
                value.top = title.bottom + cellAlong;
            } else {
                title.right = title.left + tl * cellAlong;
                value.left = title.right + cellAlong;
            }
            if (!b.tel[i].title.isEmpty())
                SetNameData(b.tel[i].title, title, size, 3, qint16(std::clamp(step, 0.0, 32000.0)), qint16(tl), V);
            SetNameData(values[i], value, size, 1, qint16(std::clamp(step, 0.0, 32000.0)), qint16(vl), V);
            lineAt += pitch;
        }
    }
}
