// Where a drawing would put ink, found without drawing it: a paint device
// whose engine only tests what is drawn against a target rectangle. Shapes,
// lines, pictures and plain text count by their bounds (a stroke with room
// for its pen); glyphs the text layout draws count by their em boxes, taken
// from a text layer recorder of the device's own (TextLayer.h). Used before
// a fill is moved to the end of a PDF page (PageMarks.h), to know that
// nothing drawn after it comes near.
#pragma once

#include <QRectF>

#include <memory>

class QPaintDevice;

namespace vp {

class InkProbe {
public:
    // For drawing in the coordinates of like (its size and resolutions);
    // a drawing meets target (in those coordinates) when anything of it
    // comes within margin of it.
    InkProbe(const QPaintDevice &like, const QRectF &target, double margin);
    ~InkProbe();
    InkProbe(const InkProbe &) = delete;
    InkProbe &operator=(const InkProbe &) = delete;

    // The device to draw on.
    QPaintDevice *device();
    // Whether what was drawn so far meets the target.
    bool met() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vp
