// How an in-place text editor's layout container grows: the container size
// in line coordinates (along the lines, across them), which directions the
// editor may grow in, and the smallest and largest frame it may take (sheet
// points). The text area sets it whenever it fits its editor to its box.
#pragma once
#include "Platform/Graphics/TextLayout.h"

#include <QSizeF>

class KTDETextAreaEditorGeometry {
public:
    void setContainerSize(QSizeF lineSize) { m_containerSize = lineSize; }
    QSizeF containerSize() const { return m_containerSize; }
    void setHorizontallyResizable(bool on) { m_hResizable = on; }
    bool isHorizontallyResizable() const { return m_hResizable; }
    void setVerticallyResizable(bool on) { m_vResizable = on; }
    bool isVerticallyResizable() const { return m_vResizable; }
    void setMinSize(QSizeF size) { m_minSize = size; }
    void setMaxSize(QSizeF size) { m_maxSize = size; }
    QSizeF minSize() const { return m_minSize; }
    QSizeF maxSize() const { return m_maxSize; }

private:
    QSizeF m_containerSize{vp::TextLayout::LargeContainerExtent, vp::TextLayout::LargeContainerExtent};
    bool m_hResizable = false, m_vResizable = true;
    QSizeF m_minSize, m_maxSize;
};
