// A collection cell that paints its background and title in one pair of
// colours, and in a second pair while selected. Set on a list view as its
// item delegate; setting a colour repaints nothing by itself.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class KTHighlightCollectionViewItem : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit KTHighlightCollectionViewItem(QObject *parent = nullptr);

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &c) { m_textColor = c; }
    QColor hightlightTextColor() const { return m_hightlightTextColor; }
    void setHightlightTextColor(const QColor &c) { m_hightlightTextColor = c; }
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &c) { m_backgroundColor = c; }
    QColor hightlightBackgroundColor() const { return m_hightlightBackgroundColor; }
    void setHightlightBackgroundColor(const QColor &c) { m_hightlightBackgroundColor = c; }

    // The colours a cell takes in the given selection state.
    QColor backgroundColorFor(bool selected) const { return selected ? m_hightlightBackgroundColor : m_backgroundColor; }
    QColor textColorFor(bool selected) const { return selected ? m_hightlightTextColor : m_textColor; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QColor m_textColor;
    QColor m_hightlightTextColor;
    QColor m_backgroundColor;
    QColor m_hightlightBackgroundColor;
};
