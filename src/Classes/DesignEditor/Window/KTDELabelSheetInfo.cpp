// Label-sheet definitions to printable sheets.
#include "Classes/DesignEditor/Window/KTDELabelSheetInfo.h"

namespace KTDELabelSheetInfo {

bool isStoredLandscape(const QVariantMap &dict) { return dict.value(QStringLiteral("printOrientation")).toInt() == 1; }

vp::LabelSheet sheetFromDictionary(const QVariantMap &dict, bool portrait)
{
    auto d = [&](const char *key) { return dict.value(QString::fromLatin1(key)).toDouble(); };
    auto n = [&](const char *key) { return dict.value(QString::fromLatin1(key)).toInt(); };
    vp::LabelSheet s;
    s.skips = n("numberOfSkipLabels");
    s.copies = dict.contains(QStringLiteral("numberOfLabelCopies")) ? n("numberOfLabelCopies") : 1;
    s.vertical = portrait;
    if (portrait) {
        s.across = n("numberOfHorizontalLabels");
        s.down = n("numberOfVerticalLabels");
        s.labelWidth = d("labelWidth");
        s.labelHeight = d("labelHeight");
        s.horizontalSpacing = d("labelHorizontalSpacing");
        s.verticalSpacing = d("labelVertilcalSpacing");
        s.paperTopMargin = d("paperTopMargin");
        s.paperLeftMargin = d("paperLeftMargin");
        return s;
    }
    s.across = n("numberOfVerticalLabels");
    s.down = n("numberOfHorizontalLabels");
    s.labelWidth = d("labelHeight");
    s.labelHeight = d("labelWidth");
    s.horizontalSpacing = d("labelVertilcalSpacing");
    s.verticalSpacing = d("labelHorizontalSpacing");
    s.paperTopMargin = d("paperLeftMargin");
    const double paperWidth = d("paperHeight");
    s.paperLeftMargin = paperWidth - d("paperTopMargin") - s.across * s.labelWidth - (s.across - 1) * s.horizontalSpacing;
    return s;
}

} // namespace KTDELabelSheetInfo
