// The text layer of a PDF made by Qt's PDF engine, written by us: Qt's own
// cannot say that a column of Japanese is vertical (text extraction then reads
// across the columns), and it maps glyphs to characters of the basic plane
// only (a character such as 𠮷 drawn from a fallback font has no text). The
// glyphs Qt drew stay as they are, marked as standing for no text; beside
// them every recorded character is set again as invisible text in a font of
// our own, vertical columns in vertical writing mode (Identity-V), with a
// map to every character it stands for. The PDF is changed by an
// incremental update appended to it, the standard way of amending a PDF.
#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Graphics/PageMarks.h"
#include "Platform/Graphics/TextLayer.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <memory>

namespace vp {
namespace pdf {
class Source;
class Update;
} // namespace pdf

// The text layer built page by page while a run draws: each finished page
// becomes its compressed text stream at once, kept in a private file, so
// that a long run holds no more than the characters it has met.
class PdfTextLayerBuilder {
public:
    // For pages that Qt draws at resolution (dots per inch) with layout.
    PdfTextLayerBuilder(const QPageLayout &layout, int resolution);
    ~PdfTextLayerBuilder();
    PdfTextLayerBuilder(PdfTextLayerBuilder &&) noexcept;
    PdfTextLayerBuilder &operator=(PdfTextLayerBuilder &&) noexcept;

    // The glyphs of the next page, in the order of the pages, and the fills
    // drawn over Qt's drawing of it (Platform/Graphics/PageMarks.h).
    void addPage(const QList<TextLayerGlyph> &glyphs, const QList<PageFill> &fills = {});
    // Appends the layer to the finished pdf. Pages without text or fills are
    // left as they are; false (and the PDF left as it was) when the PDF is
    // not one this can read.
    bool appendTo(QByteArray &pdf, Error *error = nullptr) const;
    // The same for a PDF file.
    bool appendToFile(const QString &path, Error *error = nullptr) const;

private:
    bool appendLayer(const pdf::Source &pdf, pdf::Update &update, Error *error) const;
    struct PageText;
    struct Private;
    std::unique_ptr<Private> d;
};

class PdfTextLayer {
public:
    // Appends the recorded layer to pdf, drawn by Qt at resolution (dots per
    // inch) with layout. Pages without recorded text are left as they are;
    // false (and nothing appended) when the PDF is not one this can read.
    static bool append(QByteArray &pdf, const TextLayerRecorder &layer, const QPageLayout &layout, int resolution,
                       Error *error = nullptr);
    // The same for a PDF file.
    static bool appendToFile(const QString &path, const TextLayerRecorder &layer, const QPageLayout &layout,
                             int resolution, Error *error = nullptr);
};

} // namespace vp
