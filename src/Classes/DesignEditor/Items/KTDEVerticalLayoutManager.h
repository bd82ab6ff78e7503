// The layout of vertical text that the text area, the date item and the
// contact-field items draw with: a text layout in vertical orientation (lines
// top to bottom, following right to left) with two flags that callers set for
// the time of a drawing. The flags do not change the layout.
#pragma once

#include "Platform/Graphics/TextLayout.h"

class KTDEVerticalLayoutManager : public vp::TextLayout {
public:
    KTDEVerticalLayoutManager();

    bool isYokogumi() const { return m_isYokogumi; }
    void setYokogumi(bool on) { m_isYokogumi = on; }
    bool isAllCharHalfWidth() const { return m_isAllCharHalfWidth; }
    void setIsAllCharHalfWidth(bool on) { m_isAllCharHalfWidth = on; }

private:
    bool m_isYokogumi = false;
    bool m_isAllCharHalfWidth = false;
};
