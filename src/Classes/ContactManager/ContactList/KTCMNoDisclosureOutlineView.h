// The outline of the detail list: no disclosure triangles (an organization
// opens and closes through the badge on its row), an organization row keeps
// its members selected with it, the arrow keys collapse a multiple selection
// to one row, and Delete and Backspace ask for the delete command.
#pragma once

#include <QPolygonF>
#include <QRectF>
#include <QTreeView>

#include <functional>

// The member-count badge of an organization row: the count, and a small
// triangle at its right end pointing right (collapsed) or down (expanded).
struct KTCMDLDisclosureCell {
    static QRectF imageRectForBounds(const QRectF &b);
    static QRectF titleRectForBounds(const QRectF &b);
    static QPolygonF triangle(const QRectF &bounds, bool expanded);
    // The badge's title: the count below 10000, else "…".
    static QString title(qsizetype members);
    // The badge's frame at the right end of a row (its width fits the title).
    static QRectF badgeRect(const QRect &row, const QFontMetrics &metrics, const QString &title);
    static void draw(QPainter *painter, const QRectF &frame, const QString &title, bool expanded, bool selected,
                     const QFont &font);
};

class KTCMNoDisclosureOutlineView : public QTreeView {
    Q_OBJECT
public:
    explicit KTCMNoDisclosureOutlineView(QWidget *parent = nullptr);
    // Whether a row may be selected (section rows may not); by default every row.
    void setShouldSelect(std::function<bool(const QModelIndex &)> f) { m_shouldSelect = std::move(f); }
    // The visible rows, top to bottom.
    QList<QModelIndex> visibleRows() const;
    // Every row shown, as whole-row runs under each parent.
    void selectAll() override;
    // Lays the rows out with the model told so (its flags need not read
    // every contact).
    void doItemsLayout() override;

signals:
    void deleteRequested();
    // A double click below the rows (adds a contact).
    void doubleClickedOutsideRows();
    // A click on an organization row's badge.
    void badgeClicked(const QModelIndex &row);

protected:
    // A change of many rows' values repaints what is on screen.
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    // So does a change of the selection over many rows.
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    // The accessibility layer hears of the selection's first cell without a
    // list of every selected cell (KTCMRowRangeRepaint).
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {}
    // Row backgrounds: an expanded organization and its members in their
    // own colours (stronger while the list has the focus), section rows in
    // the list's background with a 2-point grid line below.
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool collapseSelectionWithArrow(bool up);
    std::function<bool(const QModelIndex &)> m_shouldSelect;
};
