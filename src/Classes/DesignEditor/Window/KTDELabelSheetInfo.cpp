// Label-sheet definitions to printable sheets, through the orientation-aware
// view of the definition.
#include "Classes/DesignEditor/Window/KTDELabelSheetInfo.h"

#include "Classes/DesignEditor/Document/KTDELabelProperties.h"

namespace KTDELabelSheetInfo {

bool isStoredLandscape(const QVariantMap &dict) { return dict.value(QStringLiteral("printOrientation")).toInt() == 1; }

vp::LabelSheet sheetFromDictionary(const QVariantMap &dict, bool portrait)
{
    KTDEFlippableLabelProperties view;
    KTDELabelProperties &definition = view.delegatedProperty();
    definition.loadFromDictionaryPresentation(dict);
    view.setIsVertical(portrait);
    vp::LabelSheet s;
    s.vertical = portrait;
    s.skips = int(definition.numberOfSkipLabels());
    s.copies = int(definition.numberOfLabelCopies());
    s.across = int(view.numberOfHorizontalLabels());
    s.down = int(view.numberOfVerticalLabels());
    s.labelWidth = view.labelWidth();
    s.labelHeight = view.labelHeight();
    s.horizontalSpacing = view.labelHorizontalSpacing();
    s.verticalSpacing = view.labelVertilcalSpacing();
    s.paperTopMargin = view.paperTopMargin();
    // A turned sheet places its columns from the paper's right edge, where
    // the first labels lie.
    s.paperLeftMargin = portrait ? view.paperLeftMargin() : view.paperRightMargin();
    return s;
}

bool labelsFitPaper(const QVariantMap &dict)
{
    KTDELabelProperties definition;
    definition.loadFromDictionaryPresentation(dict);
    definition.updateIsValidLabelSize();
    return definition.verifyLabelSize();
}

} // namespace KTDELabelSheetInfo
