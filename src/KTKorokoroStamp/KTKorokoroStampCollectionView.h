// The stamp grid of one page: rows × columns cells, at most one selected.
// A click or an arrow key chooses a cell; Shift- and Ctrl-clicks and arrows
// with Shift are ignored, so the grid never holds more than one selection.
#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;
class KTKorokoroStampPreviewCollectionViewItem;

class KTKorokoroStampCollectionView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHorizontalSpacing = 6;
    explicit KTKorokoroStampCollectionView(QWidget *parent = nullptr);

    // Cells laid out in at most `rows` rows of `columns`.
    void setGrid(int count, int rows, int columns);
    int numberOfItems() const { return int(m_items.size()); }
    KTKorokoroStampPreviewCollectionViewItem *itemAtIndex(int index) const;

    // -1: none.
    int selectedIndex() const { return m_selectedIndex; }
    void selectItemAtIndex(int index);
    void deselectAll();
    bool allowsEmptySelection() const { return m_allowsEmptySelection; }
    void setAllowsEmptySelection(bool allows) { m_allowsEmptySelection = allows; }

Q_SIGNALS:
    // The user chose the cell.
    void didSelectItemAtIndex(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void userSelect(int index);

    QGridLayout *m_grid;
    QList<KTKorokoroStampPreviewCollectionViewItem *> m_items;
    int m_columns = 1;
    int m_selectedIndex = -1;
    bool m_allowsEmptySelection = true;
};
