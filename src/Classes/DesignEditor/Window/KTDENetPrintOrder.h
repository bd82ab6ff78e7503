// The design window's side of an online print order: what the print-order
// window asks of it (the images of the order, their counts and paths). The
// images come from a KTDEJpegCreatorForNetPrint whose private folder lives
// until the order window closes.
#pragma once
#include "Platform/Foundation/Error.h"

#include <QList>
#include <QStringList>

class KTDEDesignWindowController;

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
