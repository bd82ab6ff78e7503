// Row backgrounds of the detail list: an expanded organization row and its
// members in their own colours (stronger while the list has the focus), a
// section row in the list's background (the floating colour while it stands
// at the top) with a 2-point grid line below; other rows as the style draws.
#pragma once

#include <QColor>

class QPainter;
class QRect;

class KTCMFlatTableRowView {
public:
    // Item types of the detail list's rows.
    enum ItemType { SectionRow = 0, OrganizationRow = 1, ContactRow = 2, MemberRow = 3 };

    void setBackgroundColorWithItemTypeIsAcitveIsExpanded(int itemType, bool isActive, bool isExpanded);
    QColor backgroundColor() const { return m_background; }
    // A section row is drawn group-style; floating while it is at the top.
    void setGroupRowStyle(bool group) { m_groupRow = group; }
    void setFloating(bool floating) { m_floating = floating; }
    void setGridColor(const QColor &grid) { m_grid = grid; }
    // Fills the row's rectangle; true when it drew (group-style or coloured rows).
    bool drawBackgroundInRect(QPainter *painter, const QRect &rect) const;

private:
    QColor m_background = Qt::transparent;
    QColor m_grid = Qt::gray;
    bool m_groupRow = false;
    bool m_floating = false;
};
