// The writing-direction and alignment buttons the text inspectors share.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"

#include <memory>

class QWidget;

namespace KTDETextDirectionButtons {
// The horizontal (0) and vertical (1) radio buttons, added to the row's layout.
std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> addDirectionButtons(QWidget *row);
// The left, centre, right and justified buttons, added to the row's layout;
// each stands for the paragraph alignment it sets (0, 2, 1, 3).
std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> addAlignmentButtons(QWidget *row);
} // namespace KTDETextDirectionButtons
