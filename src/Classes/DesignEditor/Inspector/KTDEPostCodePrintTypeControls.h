// The print-type buttons of postal codes: 0 digits only (the boxes are on
// the card), 1 digits and boxes, 2 one line with a hyphen; no button on for
// mixed items.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"

#include <functional>
#include <memory>

class QWidget;

namespace KTDEPostCodePrintTypeControls {

enum KTDEPostCodePrintType : qint64 {
    KTDEPostCodePrintTypeMix = -1,
    KTDEPostCodePrintTypeOnlyNumber = 0,
    KTDEPostCodePrintTypeRedFrame = 1,
    KTDEPostCodePrintTypeHyphen = 2,
};

// The three buttons on the page, named as given (in value order); a click
// calls onValue with the button's print type.
std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup>
newPrintTypeGroup(QWidget *page, const char *const names[3], std::function<void(qint64)> onValue);
// The print type of a postal code item (either kind), -1 for other items.
qint64 printTypeFromItem(const KTDEObject *item);

} // namespace KTDEPostCodePrintTypeControls
