// The flat column header of the contact lists: 32 points high, titles in
// the 11-point system font in grey blue.
#pragma once

class QHeaderView;

class KTCMFlatTableHeaderCell {
public:
    static constexpr int cellHeight = 32;
    // Gives every column of the header the flat look; the titles stay the columns' own.
    static void prepareWithColumn(QHeaderView *header);
};
