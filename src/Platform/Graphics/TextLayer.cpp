#include "Platform/Graphics/TextLayer.h"

#include <QHash>
#include <QMutex>

namespace vp {
namespace {

// The recorders by device; print runs may draw on other threads.
QMutex &registryLock()
{
    static QMutex m;
    return m;
}

QHash<const QPaintDevice *, TextLayerRecorder *> &registry()
{
    static QHash<const QPaintDevice *, TextLayerRecorder *> r;
    return r;
}

} // namespace

TextLayerRecorder::TextLayerRecorder(const QPaintDevice *device) : m_device(device), m_pages(1)
{
    QMutexLocker lock(&registryLock());
    registry().insert(device, this);
}

TextLayerRecorder::~TextLayerRecorder()
{
    QMutexLocker lock(&registryLock());
    if (registry().value(m_device) == this)
        registry().remove(m_device);
}

TextLayerRecorder *TextLayerRecorder::forDevice(const QPaintDevice *device)
{
    QMutexLocker lock(&registryLock());
    return registry().value(device, nullptr);
}

void TextLayerRecorder::newPage()
{
    if (m_sink) {
        m_sink(m_pages.last());
        m_pages.last().clear();
        return;
    }
    // A finished page keeps no room to grow: a run holds every page's glyphs until its end.
    m_pages.last().squeeze();
    m_pages.append(QList<TextLayerGlyph>());
}

void TextLayerRecorder::finishPages()
{
    if (m_sink) {
        m_sink(m_pages.last());
        m_pages.last().clear();
    }
}

void TextLayerRecorder::add(TextLayerGlyph glyph)
{
    m_pages.last().append(std::move(glyph));
}

} // namespace vp
