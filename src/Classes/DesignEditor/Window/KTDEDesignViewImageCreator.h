// JPEG pictures of a design's sheet at a resolution for the JPEG export and
// for sharing, drawn through the print renderer from print copies, bound to
// the contact the window shows. In secret mode the items bound to
// addressees are left out. The Quick Look images (KTDEQuickLook) draw their
// items here too, so every picture of a design is the print's drawing.
#pragma once
#include <QByteArray>
#include <QImage>

class ContactXMLItem;
class KTDEDocument;
class QPainter;

namespace KTDEDesignViewImageCreator {

// The sheet at dpi, less a border of ceil(dpi / 72 x 0.5) pixels on each
// side (the sheet's edge), recorded at dpi. A null image without a layout.
QImage sheetImage(const KTDEDocument &document, double dpi, const ContactXMLItem *contact, bool secret);
// The same as JPEG data at a quality of 0 to 1 (1 the best); empty on failure.
QByteArray createJpegImageData(const KTDEDocument &document, double quality, double dpi,
                               const ContactXMLItem *contact = nullptr, bool secret = false);
// The Quick Look drawing of the items (KTDEQuickLook::ItemPainter) through
// the print renderer: the addressee's items are left out and a group that
// holds automatic items shows its other members.
void drawQuickLookItems(const KTDEDocument &document, QPainter &painter);

} // namespace KTDEDesignViewImageCreator
