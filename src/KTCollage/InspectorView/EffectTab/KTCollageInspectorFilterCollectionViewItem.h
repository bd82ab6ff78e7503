// A filter preview cell of the effect tab: picture and title on the
// collage's item colours, in the highlight pair while chosen.
#pragma once

#include "KTCommon/KTHighlightCollectionViewItem.h"

class KTCollageInspectorFilterCollectionViewItem : public KTHighlightCollectionViewItem {
    Q_OBJECT
public:
    explicit KTCollageInspectorFilterCollectionViewItem(QObject *parent = nullptr);
};
