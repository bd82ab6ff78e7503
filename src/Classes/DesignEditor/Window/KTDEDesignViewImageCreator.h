// JPEG pictures of a design's sheet at a resolution for the JPEG export and
// for sharing, drawn through the print renderer from print copies, bound to
// the contact the window shows. In secret mode the items bound to
// addressees are left out (the Quick Look images are KTDEQuickLook's).
#pragma once
#include <QByteArray>
#include <QImage>

class ContactXMLItem;
class KTDEDocument;

namespace KTDEDesignViewImageCreator {

// The sheet at dpi, less a border of ceil(dpi / 72 x 0.5) pixels on each
// side (the sheet's edge), recorded at dpi. A null image without a layout.
QImage sheetImage(const KTDEDocument &document, double dpi, const ContactXMLItem *contact, bool secret);
// The same as JPEG data at a quality of 0 to 1 (1 the best); empty on failure.
QByteArray createJpegImageData(const KTDEDocument &document, double quality, double dpi,
                               const ContactXMLItem *contact = nullptr, bool secret = false);

} // namespace KTDEDesignViewImageCreator
