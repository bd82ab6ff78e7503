// The print settings a design carries: printer, paper and orientation, with
// the page-format text stored in the design file ("pagePrinterID") and the
// keyed-archive form ("NSPrintInfo") the item pasteboard carries. A plain
// value: the print window maps it to Qt's printer classes.
#pragma once
#include "Platform/Foundation/Error.h"

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <optional>

class KTDEPrintInfo {
public:
    enum Orientation { Portrait = 0, Landscape = 1 };

    QString printerName;
    QString paperName = QStringLiteral("Postcard");
    // The paper in points, as in portrait.
    QSizeF paperSize{283.46, 419.53};
    int orientation = Portrait;
    // Imageable-area margins in points.
    QMarginsF margins;

    // The paper as laid out (width and height swapped in landscape).
    QSizeF orientedPaperSize() const;

    // The page format as text (an XML property list of the paper, orientation,
    // margins and the printer it was set up for).
    QString pageFormatText() const;
    // Reads such a text into this value (a text naming no printer keeps the
    // printer); false (and nothing changed) for text that is not a page
    // format or holds sizes out of range.
    bool setPageFormatText(const QString &text);

    QVariantMap dictionary() const;
    static std::optional<KTDEPrintInfo> fromDictionary(const QVariantMap &dictionary);

    // Registers the "NSPrintInfo" keyed-archive coder (values of this type).
    static void registerArchiveCoder();

    bool operator==(const KTDEPrintInfo &o) const;
    bool operator!=(const KTDEPrintInfo &o) const { return !(*this == o); }
};

Q_DECLARE_METATYPE(KTDEPrintInfo)
