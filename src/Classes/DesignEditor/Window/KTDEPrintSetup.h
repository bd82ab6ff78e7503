// Builds the rendering view of a print request and runs it: the print info
// of a design (its paper, or the label sheet's), the card view with one page
// per addressee or the label view with its sheet count, and a run to a PDF
// file. The design window, the command-line renderer and the image exports
// all print through here.
#pragma once
#include "Classes/DesignEditor/Window/KTDEMultiRenderingView.h"
#include "Classes/DesignEditor/Window/KTDERenderingView.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Print/PrintInfo.h"

#include <memory>

class ContactXMLItem;
class KTDEDocument;

namespace KTDEPrintSetup {

// The paper of the design: the label sheet's paper for a label design, else
// its layout size; the design's printer; no margins, scale 1.
vp::PrintInfo printInfoForDocument(const KTDEDocument &document);

// A new rendering view for the addressees (in print order). Cards get
// `pages` pages (the print settings decide: one per addressee, or 1); label
// designs get their sheet count. None, with *error, for a label sheet that
// cannot be printed.
std::unique_ptr<KTDERenderingView> newPrintView(KTDEDocument &document, const QList<ContactXMLItem *> &addressees,
                                                qint64 pages, const KTDERenderingInfo &geometry,
                                                vp::Error *error = nullptr);

// One page per addressee (or label sheets) to a PDF file; an empty list
// prints the design once without an addressee.
bool printToPdf(KTDEDocument &document, const QList<ContactXMLItem *> &addressees, const QString &path,
                vp::Error *error = nullptr, int *pagesWritten = nullptr);

} // namespace KTDEPrintSetup
