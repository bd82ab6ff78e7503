// Printing: what the library offers.
//   PrintInfo      paper, orientation, margins, scale, printer or file, job disposition
//   PageSource     a document's pages, drawn one at a time on any QPainter
//   PageRenderer   draws a page for printers, PDF, previews and images
//   PrintOperation one run to a PDF file, a printer queue or a preview
//   PrintJob       a run on a printer drawn a page per event-loop step
//   LabelSheet     sheet count, numbering and cells of label sheets
//   PrintPauses    the fixed waits of printing as settings
#pragma once
#include "Platform/Print/LabelSheet.h"
#include "Platform/Print/PageRenderer.h"
#include "Platform/Print/PrintInfo.h"
#include "Platform/Print/PrintJob.h"
#include "Platform/Print/PrintOperation.h"
#include "Platform/Print/PrintPauses.h"
