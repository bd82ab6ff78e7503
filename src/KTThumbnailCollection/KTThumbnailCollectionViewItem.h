// The thumbnail cell of the catalogue browsers, drawn by a delegate over a
// list model: the picture (decoded off the main thread), the title (on up to
// two lines under the picture, cut with an ellipsis only when it needs more;
// editable in place with F2; the end of an edit is posted), and the favourite star,
// shown on a favourite always and on any other cell while the pointer is
// over it (its highlighted variant on a selected cell); a click on the star
// toggles the item's mark, the star fading over to its new picture. Header rows (a
// section's name) span the whole width.
#pragma once

#include "KTCommon/KTNotMultipleSelectKeyDownCollectionView.h"
#include "LayerImageView.h"

#include <QListView>
#include <QStyledItemDelegate>

// Roles a catalogue model answers for the cells.
enum KTThumbnailCollectionRole {
    KTThumbnailImagePathRole = Qt::UserRole + 1, // QString
    KTThumbnailIsHeaderRole,                     // bool
    KTThumbnailIsFavoriteRole,                   // bool, settable
    KTThumbnailShowsFavoriteButtonRole,          // bool
};

inline const QString KTThumbnailCollectionViewItemDoubleClick = QStringLiteral("KTThumbnailCollectionViewItemDoubleClick");
inline const QString KTThumbnailCollectionViewItemRightClickNotification =
    QStringLiteral("KTThumbnailCollectionViewItemRightClickNotification");
inline const QString KTThumbnailCollectionViewItemTextDidEndEditingNotification =
    QStringLiteral("KTThumbnailCollectionViewItemTextDidEndEditingNotification");
inline const QString KTThumbnailCollectionViewItemUserInfoKeyItem = QStringLiteral("KTThumbnailCollectionViewItemUserInfoKeyItem");
inline const QString KTCollectionViewReturnKeyNotificationName = QStringLiteral("KTCollectionViewReturnKeyNotificationName");
// The screen point of a right click (QPoint) in its notification.
inline const QString KTThumbnailCollectionViewItemUserInfoKeyGlobalPosition =
    QStringLiteral("KTThumbnailCollectionViewItemUserInfoKeyGlobalPosition");

class KTThumbnailCollectionFavoriteButton;

class KTThumbnailCollectionViewItem : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit KTThumbnailCollectionViewItem(QListView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The side of the square cells.
    void setItemSide(int side) { m_side = side; }
    int itemSide() const { return m_side; }
    static constexpr int kHeaderHeight = 40;
    static constexpr int kTitleLines = 2;
    // The height under the picture that takes two lines of the title in the
    // application's font.
    static int titleHeight();
    // Where the star, the picture and the title sit in a cell.
    static QRect favoriteButtonRect(const QRect &cell);
    static QRect imageRect(const QRect &cell);
    static QRect titleRect(const QRect &cell);
    // The lines a title is drawn in at that width and font: broken where the
    // text allows (between any two Japanese characters), at most maxLines,
    // the last one ending in an ellipsis only when the rest does not fit.
    static QStringList titleLines(const QString &title, const QFont &font, int width, int maxLines = kTitleLines);
    LayerImageView &images() { return m_images; }
    KTThumbnailCollectionFavoriteButton *favoriteButton() const { return m_favoriteButton; }

private:
    QListView *m_view;
    KTThumbnailCollectionFavoriteButton *m_favoriteButton;
    int m_side = 160;
    mutable LayerImageView m_images;
};

// The catalogue grid: Return posts a notification instead of moving on,
// Shift with an arrow never extends the selection (the shared guard of its
// base), a double click on a cell posts the double-click notification with
// the row, and a right click or a Control-click on a cell posts the
// right-click notification with the row and the click's place on the screen
// (the view shows no context menu of its own: the listener decides).
class KTCollectionView : public KTNotMultipleSelectKeyDownCollectionView {
    Q_OBJECT
public:
    explicit KTCollectionView(QWidget *parent = nullptr);

protected:
    // The arrows go from thumbnail to thumbnail over the section headers:
    // Left and Right to the previous and next one in reading order (on to
    // the next line and section), Up and Down to the one nearest in x on the
    // nearest line above or below.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
