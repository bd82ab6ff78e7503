// The writing-direction and alignment buttons the text inspectors share.
// The alignment buttons show small line patterns drawn for the writing
// direction (lines flush left, centred, flush right, justified; in vertical
// writing top, centre, bottom, justified), with the alignment's name as
// tooltip and accessible name.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"

#include <QIcon>

#include <memory>

class QWidget;

namespace KTDETextDirectionButtons {
// The horizontal (0) and vertical (1) radio buttons, added to the row's layout.
std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> addDirectionButtons(QWidget *row);
// The left, centre, right and justified buttons, added to the row's layout;
// each stands for the paragraph alignment it sets (0, 2, 1, 3). They show
// the pictures of horizontal writing.
std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> addAlignmentButtons(QWidget *row);
// Gives the alignment buttons the pictures, names and image names
// ("deIS_TextAlign_RowLeft" ..., "deIS_TextAlign_ColTop" ...) of the
// direction, and enables them.
void showAlignmentLooks(KTDEInspectorMultipleValues::RadioGroup &group, bool vertical);
// The picture of a paragraph alignment (0 left, 1 right, 2 centre,
// 3 justified) in the direction, drawn at the size.
QIcon alignmentIcon(qint64 alignment, bool vertical, int size = 16);
} // namespace KTDETextDirectionButtons
