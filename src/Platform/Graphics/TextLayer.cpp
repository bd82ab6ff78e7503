#include "Platform/Graphics/TextLayer.h"

#include "DeviceRegistry.h"

namespace vp {

using Registry = DeviceRegistry<TextLayerRecorder>;

TextLayerRecorder::TextLayerRecorder(const QPaintDevice *device) : m_device(device), m_pages(1)
{
    Registry::add(device, this);
}

TextLayerRecorder::~TextLayerRecorder() { Registry::remove(m_device, this); }

TextLayerRecorder *TextLayerRecorder::forDevice(const QPaintDevice *device) { return Registry::find(device); }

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
