// Drawing that is the same on every page of a run, kept once in the PDF: a
// run draws it on pages of its own first (what lies below each page's own
// drawing, and what lies above it); those pages become form XObjects that
// every other page draws before and after its own content, and they leave
// the page tree. A thousand cards with the same pictures and shapes then
// hold them once instead of a thousand times.
//
// The PDF is amended by an incremental update, like its text layer.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QString>

namespace vp {

class PdfSharedForms {
public:
    // belowPage and abovePage are 0-based positions in the page tree (-1:
    // none). False, with the PDF left as it was, when it is not one this can
    // read; the run must then not use the PDF, as its template pages would
    // still stand among the pages.
    static bool apply(QByteArray &pdf, int belowPage, int abovePage, Error *error = nullptr);
    // The same for a PDF file; the update only adds to the file's end.
    static bool applyToFile(const QString &path, int belowPage, int abovePage, Error *error = nullptr);
};

} // namespace vp
