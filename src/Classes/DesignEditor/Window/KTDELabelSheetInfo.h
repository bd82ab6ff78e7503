// The label-sheet definition of a label design (its dictionary form, in
// millimetres, portrait as stored) turned into the sheet the printer places
// labels on, in the orientation the paper is printed in. In landscape the
// sheet is turned a quarter: across and down, label width and height and the
// gaps are exchanged, the top margin is the stored left margin and the left
// margin is the space left on the far side.
#pragma once
#include "Platform/Print/LabelSheet.h"

#include <QVariantMap>

namespace KTDELabelSheetInfo {
// portrait: the orientation printed in; stored "printOrientation" is not read.
vp::LabelSheet sheetFromDictionary(const QVariantMap &dict, bool portrait);
// Whether the stored definition is landscape ("printOrientation" 1).
bool isStoredLandscape(const QVariantMap &dict);
}
