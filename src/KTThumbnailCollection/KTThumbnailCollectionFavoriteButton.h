// The favourite star of the thumbnail cells. Of its four pictures exactly one
// shows: the filled or the empty star by the item's mark, each in a plain
// variant and in a highlighted one for a cell drawn on the selection colour.
// A redraw shows the right picture at once; a click (the mark already
// toggled) changes it with a fade of fadeDuration() on the program's clock,
// before the new mark goes to the model. The empty star shows only while the
// pointer is over its cell: it fades in when the pointer comes and out when
// it leaves, over hoverFadeDuration() on the same clock.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPersistentModelIndex>
#include <QTimer>

class LayerImageView;
class QAbstractItemView;
class QWidget;
class QPainter;

class KTThumbnailCollectionFavoriteButton : public QObject {
    Q_OBJECT
public:
    explicit KTThumbnailCollectionFavoriteButton(QAbstractItemView *view);

    // The picture shown for the mark on a highlighted ground or a plain one.
    static QString imagePathFor(bool isFavorite, bool highlighted);
    // The fade of a click; 800 ms unless set (0: none).
    static qint64 fadeDuration();
    static void setFadeDuration(qint64 msecs);

    // Draws the star of the cell at index into rect: the picture of its
    // mark, blended from the picture of the other mark while a fade runs.
    void draw(QPainter &painter, const QRect &rect, const QModelIndex &index, bool isFavorite, bool highlighted,
              LayerImageView &images) const;
    // The user clicked the star of the cell: the picture fades over.
    void sendAction(const QModelIndex &index);
    // How far the cell's fade has come, 0 to 1; 1 when none runs.
    double fadeProgress(const QModelIndex &index) const;

    // The pointer came over the cell or left it (the view's viewport tells).
    void mouseEntered(const QModelIndex &index);
    void mouseExited(const QModelIndex &index);
    // How much the cell's empty star shows, 0 to 1, by the clock.
    double hoverOpacity(const QModelIndex &index) const;
    // The fade of the pointer's coming and going; 250 ms unless set (0: none).
    static qint64 hoverFadeDuration();
    static void setHoverFadeDuration(qint64 msecs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct HoverFade {
        double from = 0;
        double to = 0;
        QDateTime start;
    };
    static double opacityOf(const HoverFade &fade);
    void startHoverFade(const QModelIndex &index, double to);
    void pointerAt(const QPoint &position);
    void tick();

    QAbstractItemView *m_view;
    // The viewport the filter watches, kept apart from the view: it still
    // sends events while the view is being destroyed, when the view may no
    // longer be asked for it.
    QWidget *m_viewport;
    QPersistentModelIndex m_fading;
    QDateTime m_fadeStart;
    // The cells whose empty star shows or fades, and the cell under the pointer.
    QHash<QPersistentModelIndex, HoverFade> m_hover;
    QPersistentModelIndex m_pointerOver;
    // Repaints the fading cell while the fade runs (the progress itself
    // comes from the clock).
    QTimer m_repaint;
};
