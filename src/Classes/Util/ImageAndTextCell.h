// Cells of the lists' columns, as item delegates: text with a leading image,
// text or a separator line, and a clickable cell that cycles through titled states.
#pragma once

#include <QImage>
#include <QStringList>
#include <QStyledItemDelegate>

// Text with a leading image (3 points from the left edge, centred vertically).
class ImageAndTextCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ImageAndTextCell(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}

    const QImage &image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    // A new cell holding the same image.
    ImageAndTextCell *copy(QObject *parent = nullptr) const;

    // x + 3, y + ceil((cell height - image height) / 2), the image's size; empty without image.
    QRectF imageFrameForCellFrame(const QRectF &cellFrame) const;
    // The text part: the frame minus (image width + 3) at its left.
    QRectF textFrameForCellFrame(const QRectF &cellFrame) const;
    // The text cell's size plus the image width and 3.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QImage m_image;
};

// Text, or (when isLine) a grey separator line across the middle of the cell.
class KTTextOrLineCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit KTTextOrLineCell(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}
    bool isLine() const { return m_isLine; }
    void setIsLine(bool line) { m_isLine = line; }
    bool isOverWrite() const { return m_isOverWrite; }
    void setIsOverWrite(bool overWrite) { m_isOverWrite = overWrite; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_isLine = false;
    bool m_isOverWrite = false;
};

// A cell whose value is a state number: -1 (shown with the exceptional title)
// or an index into the titles. A completed click inside an enabled cell moves
// to the next state, round to the first.
class KTMultipleStateCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit KTMultipleStateCell(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}

    const QStringList &titleArray() const { return m_titleArray; }
    void setTitleArray(const QStringList &titles) { m_titleArray = titles; }
    const QString &exceptionalTitle() const { return m_exceptionalTitle; }
    void setExceptionalTitle(const QString &title) { m_exceptionalTitle = title; }
    bool isPressed() const { return m_isPressed; }
    void setIsPressed(bool pressed) { m_isPressed = pressed; }

    // The exceptional title for -1; null without titles or outside them.
    QString stringForDisplayTitle(qint64 state) const;
    // The next state after a click (state + 1 modulo the number of titles).
    qint64 nextState(qint64 state) const;

    // Archiving keeps only the titles ("titleArray"); reading resets the pressed flag.
    QVariantMap encode() const;
    void decode(const QVariantMap &archive);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    QStringList m_titleArray;
    QString m_exceptionalTitle;
    bool m_isPressed = false;
};

// A pop-up button drawn in a column header, 3 points in from the left and 10 narrower.
class KTColumnHeaderPopUpButtonCell {
public:
    static QRectF popUpFrameForHeaderFrame(const QRectF &frame) { return QRectF(frame.x() + 3, frame.y(), frame.width() - 10, frame.height()); }
    // Draws the pop-up button with its title in the header frame.
    static void drawWithFrame(QPainter *painter, const QRectF &frame, const QString &title, const QWidget *header);
};
