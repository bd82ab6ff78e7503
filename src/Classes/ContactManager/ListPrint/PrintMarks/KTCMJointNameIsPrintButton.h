// KTCMJointNameIsPrintButton: the print switch of a joint name on the
// contact card, drawn with the print-mark images.
#pragma once

#include "KTCMPrintCheckboxCell.h"

class KTCMJointNameIsPrintButton : public KTCMPrintCheckboxCell
{
    Q_OBJECT
public:
    using KTCMPrintCheckboxCell::KTCMPrintCheckboxCell;
};
