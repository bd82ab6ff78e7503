// The floating section header of a sectioned outline: a row laid over the
// top of the list that shows the title of the section the topmost visible
// row belongs to, pushed up by the next section's header row as that one
// scrolls in. The outline's owner answers the section questions; the
// geometry comes from the outline's own rows, the top row and the one after
// it, never from a scan of the data.
#pragma once

#include <QModelIndex>
#include <QSizeF>
#include <QWidget>

class QTreeView;

// What the outline's data side answers for the floating header.
class KTCMFloatingSectionSource {
public:
    virtual ~KTCMFloatingSectionSource() = default;
    virtual bool hasSection() const = 0;
    // Is the row a section header row?
    virtual bool isHeader(const QModelIndex &row) const = 0;
    // The title of the section the row belongs to ("" for none).
    virtual QString titleForSectionHeaderOfItem(const QModelIndex &row) const = 0;
};

// Row geometry of the floating header, read from the outline.
class KTCMFloatingOutlineRowViewUtil {
public:
    // The row at the outline's top edge (invalid when none).
    static QModelIndex topRow(const QTreeView *outline);
    // The row after the top row (invalid when none).
    static QModelIndex nextTopRow(const QTreeView *outline);
    // True when the row is the top row and the top edge cuts it.
    static bool isIntersectTopBorder(const QTreeView *outline, const QModelIndex &row);
};

class KTCMFloatingOutlineRowView : public QWidget {
    Q_OBJECT
public:
    // Lays itself over the outline's rows; the source is not owned.
    KTCMFloatingOutlineRowView(QTreeView *outline, KTCMFloatingSectionSource *source);
    QTreeView *outlineView() const { return m_outline; }
    // Where the title stands inside the view.
    void setOffset(QSizeF offset) { m_offset = offset; }
    QSizeF offset() const { return m_offset; }
    // The top row found by the last height computation.
    QModelIndex lastTopRow() const { return m_lastTopRow; }
    // The title of the top row's section ("" when none).
    QString title() const;
    // Shows the header when the list has sections and places it for the
    // present scroll position: the outline's width, the computed height.
    void updateFrame();
    // One full row, or less while the next section's header row pushes it
    // up; 0 when no row stands at the top or the list is at its very top.
    int calculateViewHeight();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawBackGround(QPainter &painter);
    void drawForeGround(QPainter &painter);

    QTreeView *m_outline;
    KTCMFloatingSectionSource *m_source;
    QPersistentModelIndex m_lastTopRow;
    QSizeF m_offset{15, 4.5};
};
