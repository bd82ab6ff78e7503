// Row backgrounds of the detail list.
#include "Classes/ContactManager/Common/KTCMFlatTableRowView.h"

#include "KTCommon/KTCommonColorUtil.h"

#include <QPainter>

// Chooses a row's background and paints it. The colour set here counts only for rows not in group
// style, as drawBackgroundInRect looks at m_groupRow first. A collapsed organization row and a
// plain contact row become transparent, which also resets a colour left from an earlier use of the
// object.
void KTCMFlatTableRowView::setBackgroundColorWithItemTypeIsAcitveIsExpanded(int itemType, bool isActive,
                                                                            bool isExpanded)
{
    if (itemType == OrganizationRow && isExpanded)
        m_background = isActive ? KTCommonColorUtil::flatTableRowViewParentActiveBackgroundColor()
                                : KTCommonColorUtil::flatTableRowViewParentInactiveBackgroundColor();
    else if (itemType == MemberRow)
        m_background = isActive ? KTCommonColorUtil::flatTableRowViewChildActiveBackgroundColor()
                                : KTCommonColorUtil::flatTableRowViewChildInactiveBackgroundColor();
    else
        m_background = Qt::transparent;
}

bool KTCMFlatTableRowView::drawBackgroundInRect(QPainter *painter, const QRect &rect) const
{
    painter->save();
    if (m_groupRow) {
        QColor fill = KTCommonColorUtil::deteilListViewBackgroundColor();
        if (m_floating) {
            fill = KTCommonColorUtil::contactFloatingSectionViewColor();
            // Partly see-through, so rows scrolling beneath a floating section still show.
            fill.setAlphaF(0.8f);
        }
        painter->fillRect(rect, fill);
        painter->setPen(QPen(m_grid, 2));
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    } else if (m_background.alpha() > 0) {
        painter->fillRect(rect, m_background);
    }
    painter->restore();
    // Repeats the conditions of the two branches above; a new branch that paints must be added
    // here too, or the caller is told that nothing was drawn.
    return m_groupRow || m_background.alpha() > 0;
}
