// The design window's side of an online print order. The print-order
// window (a later part of the program) drives it through these operations
// and hears back through KTDENetPrintOrderWindow; the images come from a
// KTDEJpegCreatorForNetPrint whose private folder lives until the order
// window closes.
#pragma once
#include "Platform/Foundation/Error.h"

#include <QList>
#include <QStringList>

class KTDEDesignWindowController;

// What the design window tells the print-order window.
class KTDENetPrintOrderWindow {
public:
    virtual ~KTDENetPrintOrderWindow() = default;
    virtual void didOutputOneDesign() = 0;
    virtual void failureOutputDesign(const vp::Error &error) = 0;
    virtual void didEndUnitOrder() = 0;
};

// What the print-order window asks of the design window.
class KTDENetPrintOrderHost {
public:
    virtual ~KTDENetPrintOrderHost() = default;
    // An order with addresses: the address side of this window for its print
    // list, and the design side of another window when one is given.
    virtual bool startOutputDesign(KTDEDesignWindowController *designSide, int paperType) = 0;
    // A design-only order.
    virtual bool outputDesignPreviewImage(int paperType) = 0;
    virtual qint64 outputDesignCount(bool withDesign, int paperType, KTDEDesignWindowController *designSide) = 0;
    virtual void summaryDesignImageByOrder(bool withDesign) = 0;
    virtual QList<QStringList> outputDesignImagePaths(bool withDesign) = 0;
    virtual QStringList outputDesignOnlyImagePaths() = 0;
    virtual void interruptionOutputDesign() = 0;
    // The order window closed: its images and their folder go.
    virtual void netPrintWindowDidClose() = 0;
};
