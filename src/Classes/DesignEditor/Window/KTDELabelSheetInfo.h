// The label-sheet definition of a label design (its dictionary form, in
// millimetres, portrait as stored) turned into the sheet the printer places
// labels on, in the orientation the paper is printed in. The turned geometry
// is the definition's own orientation-aware view (KTDEFlippableLabelProperties).
#pragma once
#include "Platform/Print/LabelSheet.h"

#include <QVariantMap>

namespace KTDELabelSheetInfo {
// portrait: the orientation printed in; stored "printOrientation" is not read.
vp::LabelSheet sheetFromDictionary(const QVariantMap &dict, bool portrait);
// Whether the stored definition is landscape ("printOrientation" 1).
bool isStoredLandscape(const QVariantMap &dict);
// The definition's fit test: the labels fit the paper (1 mm of overhang
// tolerated on each axis).
bool labelsFitPaper(const QVariantMap &dict);
}
