// The two waiting screens of the print-order window, with no behaviour of
// their own: while the preview of a design-only order is rendered, and
// while the rendered images are grouped into orders (Cancel interrupts).
#pragma once

#include "KTNetPrint/KTNPStepView.h"

class KTNPOnlyBackDesignOutputViewController : public KTNPStepView {
    Q_OBJECT
public:
    explicit KTNPOnlyBackDesignOutputViewController(QWidget *parent = nullptr);
};

class KTNPDesignImageSummaryViewController : public KTNPStepView {
    Q_OBJECT
public:
    explicit KTNPDesignImageSummaryViewController(QWidget *parent = nullptr);
};
