// The Quick Look images of a design: the page drawn through the same item
// drawing as printing (each item on the painter it is given), at 144 dpi for
// the thumbnail and 300 dpi for the preview, as JPEG of the best quality.
// Always drawn in secret mode: the items that print an addressee's data
// (address, name, postal code, customer barcode, single contact fields)
// are left out, so no file browser shows a contact.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class KTDEDocument;
class QPainter;

namespace KTDEQuickLook {

inline constexpr double kThumbnailDPI = 144;
inline constexpr double kPreviewDPI = 300;

// The design's layout rectangle drawn at dpi, white behind the items, with a
// border of ceil(dpi / 72 * 0.5) pixels cut away on every side.
QImage renderImage(const KTDEDocument &document, double dpi);
// What draws the items onto the white image, the painter's units already
// points from the layout's corner. The design window installs the print
// renderer's drawing, so that the program's saves draw as printing does;
// without one (a design saved with no window library) the items are drawn
// here, in the same order and with the same items left out.
using ItemPainter = std::function<void(const KTDEDocument &document, QPainter &painter)>;
void setItemPainter(ItemPainter painter);
// Draws the items as Quick Look shows them, on a painter set up as above.
void drawItems(const KTDEDocument &document, QPainter &painter);
// renderImage as JPEG data (quality 100, the resolution recorded).
QByteArray jpegData(const KTDEDocument &document, double dpi);
// Both images of a save from one drawing: the preview drawn at 300 dpi and
// the thumbnail scaled down from it (drawn by itself when the preview is
// too large to draw). Either is empty when it cannot be made.
struct Images {
    QByteArray thumbnail, preview;
};
Images jpegImages(const KTDEDocument &document);

// The classes left out in secret mode.
bool isSecretItemClass(const QString &className);

// Metadata helpers: the classic non-keyed archive whose root is the image
// data, and the image of such an archive (none when it holds no image).
QByteArray archivedImageData(const QByteArray &jpeg);
std::optional<QImage> imageFromArchivedData(const QByteArray &archive);

} // namespace KTDEQuickLook
