// Collection view helpers: an item that recolours itself when selected and a
// view whose arrow keys never extend the selection.
#pragma once

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QWidget>

class KTHighlightCollectionViewItem : public QWidget {
    Q_OBJECT
public:
    explicit KTHighlightCollectionViewItem(QWidget *parent = nullptr);

    QLabel *textField() const { return m_textField; }
    bool isSelected() const { return m_selected; }

    // Applies both colours once the item's view is ready.
    void viewDidLoad();
    void setSelected(bool selected);
    void updateBackgroundColor();
    void updateTextColor();

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &v) { m_textColor = v; }
    QColor hightlightTextColor() const { return m_hightlightTextColor; }
    void setHightlightTextColor(const QColor &v) { m_hightlightTextColor = v; }
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &v) { m_backgroundColor = v; }
    QColor hightlightBackgroundColor() const { return m_hightlightBackgroundColor; }
    void setHightlightBackgroundColor(const QColor &v) { m_hightlightBackgroundColor = v; }

private:
    QLabel *m_textField;
    bool m_selected = false;
    QColor m_textColor;
    QColor m_hightlightTextColor;
    QColor m_backgroundColor;
    QColor m_hightlightBackgroundColor;
};

// Shift with an arrow key is dropped; every other key is handled as usual.
class KTNotMultipleSelectKeyDownCollectionView : public QListView {
    Q_OBJECT
public:
    explicit KTNotMultipleSelectKeyDownCollectionView(QWidget *parent = nullptr) : QListView(parent) {}

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A search field whose text and placeholder stay at the left edge.
class KTAlignLeftSearchFieldCell : public QLineEdit {
    Q_OBJECT
public:
    explicit KTAlignLeftSearchFieldCell(QWidget *parent = nullptr);
};
