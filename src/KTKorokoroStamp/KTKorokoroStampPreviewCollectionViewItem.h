// One cell of the stamp grid, 50 × 50 points: the stamp's picture and a
// selection frame shown only while the cell is selected.
#pragma once

#include <QImage>
#include <QWidget>

class QFrame;

class KTKorokoroStampPreviewCollectionViewItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemSide = 50;

    explicit KTKorokoroStampPreviewCollectionViewItem(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QFrame *itemViewBox() const { return m_itemViewBox; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    bool m_selected = false;
    QFrame *m_itemViewBox;
};
