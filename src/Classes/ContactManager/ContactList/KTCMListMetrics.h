// The fixed figures of the contact list: rows s + 5 points high for a font
// of s points with 8 points between rows, a page scroll of ten rows, header
// rows 32 points high, index-strip buttons of 20 by 20 in cells of 24 by 25,
// and a floating section header one row plus 7 points high.
#pragma once

struct KTCMListMetrics {
    static constexpr int headerHeight = 32;
    static constexpr int intercellHorizontal = 5;
    static constexpr int intercellVertical = 8;
    static constexpr int indexButtonSize = 20;
    static constexpr int indexCellWidth = indexButtonSize + 4;
    static constexpr int indexCellHeight = indexButtonSize + 5;
    static constexpr int rowHeight(int fontSize) { return fontSize + 5; }
    static constexpr int rowPitch(int fontSize) { return rowHeight(fontSize) + intercellVertical; }
    static constexpr int pageScroll(int fontSize) { return rowPitch(fontSize) * 10; }
    static constexpr int floatingHeaderHeight(int fontSize) { return rowPitch(fontSize) + 7; }
};
