/*
 * Sets the four colours of the shared highlight cell once at construction, a text and background
 * pair for each of its two states; all other behaviour is inherited from
 * KTHighlightCollectionViewItem.
 */
#include "KTCollage/InspectorView/EffectTab/KTCollageInspectorFilterCollectionViewItem.h"

#include "KTCollage/Common/KTCollageAssets.h"

KTCollageInspectorFilterCollectionViewItem::KTCollageInspectorFilterCollectionViewItem(QObject *parent)
    : KTHighlightCollectionViewItem(parent)
{
    using namespace KTCollageAssetsColor;
    setTextColor(collageInspectorFilterCollectionViewItemTextColor());
    setHightlightTextColor(collageInspectorFilterCollectionViewItemHighlightTextColor());
    setBackgroundColor(collageInspectorFilterCollectionViewItemBackgroundColor());
    setHightlightBackgroundColor(collageInspectorFilterCollectionViewItemHighlightBackgroundColor());
}
