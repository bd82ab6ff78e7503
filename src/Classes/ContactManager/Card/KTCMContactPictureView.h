// The contact's picture on the card: shows the picture of the one selected
// contact (or the "User" placeholder), sets it from a chosen image file or
// from whatever picture drop the design canvas takes (image data, files,
// promised files behind a waiting sheet, photos, clip art) — scaled down to at most 300 pixels a side and stored as JPEG — and
// removes it, each in a named undo step.
#pragma once

#include <QPointer>
#include <QToolButton>

class KTCMAbstractCardPanelViewController;
class KTDEImageView;

class KTCMContactPictureView : public QToolButton {
    Q_OBJECT
public:
    static constexpr int MaxPixels = 300;

    explicit KTCMContactPictureView(KTCMAbstractCardPanelViewController *editor, QWidget *parent = nullptr);

    void synchronizePicture();
    // Both answer whether the picture was stored.
    bool setPictureFromFile(const QString &path);
    bool setPictureFromImage(const QImage &image);
    void performRemovePicture();
    // The edit commands on the picture: cut and copy put it on the clipboard;
    // paste takes the first file of the clipboard or its picture.
    void copyPicture();
    void cutPicture();
    bool pastePicture();
    // The picture as stored: the image scaled to fit MaxPixels, never enlarged.
    static QImage scaledPicture(const QImage &image);
    // The picture-setting popup of the last click, while it is open.
    QWidget *settingPopover() const { return m_popover; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // A click on the picture: the picture-setting popup.
    void performSettingPicture();
    // Its choose button: an open panel for an image file.
    void clickSetPicture();

    KTCMAbstractCardPanelViewController *m_editor;
    KTDEImageView *m_dropReader;
    QPointer<QWidget> m_popover;
};
