// The text layer of a PDF being drawn: every character the text layout
// draws on a device that has a recorder, with where it stands on its page,
// so that the PDF can carry a text layer of its own once it is written
// (columns of vertical text read top to bottom, characters of any plane; see
// Platform/Print/PdfTextLayer.h). Drawing code finds the recorder by its
// device; the print run makes it, tells it where pages begin and writes it.
#pragma once

#include <QList>
#include <QString>
#include <QTransform>

#include <functional>

class QPaintDevice;

namespace vp {

struct TextLayerGlyph {
    QString text;          // the characters the glyph stands for
    // Glyph space (one unit an em, y up) to the device's coordinates. A
    // vertical glyph's origin is the lower left corner of its cell, a
    // horizontal one's the left end of its baseline.
    QTransform placement;
    bool vertical = false; // upright in a vertical line
    double advance = 1;    // along the line, in ems
    int group = 0;         // the text block it belongs to (an item's layout)
};

class TextLayerRecorder {
public:
    // Records what is drawn on device from now on, onto its first page.
    explicit TextLayerRecorder(const QPaintDevice *device);
    ~TextLayerRecorder();
    TextLayerRecorder(const TextLayerRecorder &) = delete;
    TextLayerRecorder &operator=(const TextLayerRecorder &) = delete;

    // The recorder of a device, or null.
    static TextLayerRecorder *forDevice(const QPaintDevice *device);

    // What follows goes onto the next page.
    void newPage();
    // A number for the next text block drawn.
    int newGroup() { return ++m_groups; }
    void add(TextLayerGlyph glyph);
    // The pages recorded (with a page sink: only the page being drawn).
    const QList<QList<TextLayerGlyph>> &pages() const { return m_pages; }

    // Hands each finished page to sink instead of keeping it, so that a long
    // run holds the glyphs of one page at a time; finishPages() hands over
    // the page being drawn when the run ends.
    using PageSink = std::function<void(const QList<TextLayerGlyph> &page)>;
    void setPageSink(PageSink sink) { m_sink = std::move(sink); }
    void finishPages();

private:
    const QPaintDevice *m_device;
    QList<QList<TextLayerGlyph>> m_pages;
    PageSink m_sink;
    int m_groups = 0;
};

} // namespace vp
