// The image well of the picture inspector: it shows the selected picture
// and takes a new one dropped on it (image data, a picture file, a photo of
// the photo panel, or a file another program is still writing, awaited
// under a sheet on the window), pasted into
// it (Edit > Paste or its own menu while it has the focus), and sends the
// picture it took to the inspector (imageTaken). Pictures are decoded on a
// worker thread within the pixel budget, so the window stays responsive; a
// drop or paste that holds no readable picture is explained on the window
// and sends a null image: the inspector then shows the current picture again.
#pragma once
#include "Platform/UI/Commands.h"
#include "Classes/DesignEditor/Utils/KTDEDropData.h"
#include "Platform/Foundation/Error.h"

#include <QImage>
#include <QLabel>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class KTDETempImageController;
class QMimeData;

class KTDEImageView : public QLabel, public vp::CommandTarget {
    Q_OBJECT
public:
    // Drag types of the photo panel and of promised files, as the canvas
    // takes them.
    static constexpr const char *PhotoPanelPasteboardType = KTDEDropData::PhotoPanelType;
    static constexpr const char *PromisedFilePasteboardType = KTDEDropData::PromisedFileType;

    explicit KTDEImageView(QWidget *parent = nullptr);
    ~KTDEImageView() override;

    void setImage(const QImage &image);
    QImage image() const { return m_image; }

    // The first of the data's file URLs that names an existing file that is
    // not a folder; empty otherwise.
    static QString imageFilePathFromPasteboard(const QMimeData *data);
    // Whether the data offers something the well takes.
    static bool canTake(const QMimeData *data);
    // Loads the picture the data carries, shows it and sends it (a promised
    // file after it is complete).
    void updateImageAndSendActionWithPasteBoard(const QMimeData *data);
    void updateImageWithFilePath(const QString &path);
    // Clip art of the clip-art browser (an item id on the pasteboard): its
    // file is fetched (a download behind a sheet when it is not on disk)
    // and taken like a dropped file.
    static bool hasClipArt(const QMimeData *data);
    void takeClipArt(const QMimeData *data);
    // A picture file, decoded within Qt's default allocation limit (scaled
    // down when larger) and cut to the largest picture an item keeps; null
    // for a file that holds no readable picture (the reason in error). Meant
    // for a worker thread.
    static QImage readPicture(const QString &path, vp::Error *error = nullptr);

    // Gives up waiting for a promised file (the well is about to show
    // other pictures, which the file must not replace).
    void cancelPromisedFile();
    // Poll interval of the wait for a promised file (tests set it small).
    void setPromisedFilePollMs(int ms) { m_promisedFilePollMs = ms; }
    // How long the wait for a promised file lasts on vp::Clock before the
    // well gives up and shows its picture again.
    void setPromisedFileTimeoutMs(qint64 ms) { m_promisedFileTimeoutMs = ms; }
    // The sheet shown on the window while a promised file is awaited, or null.
    QWidget *promisedFileSheet() const { return m_promisedSheet; }

    void paste();
    vp::CommandResponse validateCommand(const QString &command, QAction *action) override;
    bool performCommand(const QString &command, QAction *action) override;

signals:
    void imageTaken(const QImage &image);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Decodes on a worker thread, then shows and sends the picture (or the
    // alert and a null image) unless a later picture was asked for.
    using PictureSource = std::function<std::optional<QImage>(vp::Error *)>;
    void takePictureInBackground(PictureSource source);
    bool acceptsDrops() const;
    void send(const QImage &image);
    void showScaled();

    QImage m_image;
    void endPromisedFileSheet();

    std::shared_ptr<KTDETempImageController> m_promisedWait;
    QPointer<QWidget> m_promisedSheet;
    quint64 m_pictureGeneration = 0;
    int m_promisedFilePollMs = 100;
    qint64 m_promisedFileTimeoutMs = 120100;
};
