// The picture inspector's image well.
#include "Classes/DesignEditor/Inspector/KTDEImageView.h"

#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Canvas/KTDEProgressSheets.h"
#include "Classes/DesignEditor/Utils/KTDEDroppedPicture.h"
#include "Classes/DesignEditor/Utils/KTDETempImageController.h"
#include "Classes/Util/KTUnreadablePictureAlert.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Graphics/Image.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include <limits>

namespace {

// Takes a picture from a drop, the clipboard or a file path, decodes it in the background and
// shows it scaled to the well. Drops and pastes are first tested with canTake();
// updateImageAndSendActionWithPasteBoard() then picks the source. Results end in send(), which
// shows the picture and emits imageTaken, with a null image when reading failed.
// m_pictureGeneration lets only the latest decoding through, while m_promisedWait and
// m_promisedSheet belong to the one promised file being waited for.
QString photoPanelType() { return QString::fromLatin1(KTDEImageView::PhotoPanelPasteboardType); }
QString promisedType() { return QString::fromLatin1(KTDEImageView::PromisedFilePasteboardType); }

// The data is UTF-8 text with one URL a line, and the first absolute local path wins. Trimming
// also removes the carriage return of CRLF line ends. Whether the file exists is not asked, since
// its source may still be writing it.
QString promisedPath(const QMimeData *data)
{
    const QStringList lines = QString::fromUtf8(data->data(promisedType())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QUrl url(line.trimmed());
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isAbsolute())
            return url.toLocalFile();
    }
    return QString();
}

} // namespace

KTDEImageView::KTDEImageView(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("imageView"));
    setAcceptDrops(true);
    setAlignment(Qt::AlignCenter);
    // An explicit minimum takes the place of QLabel's own hint, which follows the pixmap; without
    // it a layout could not shrink the well below the picture last shown.
    setMinimumSize(160, 120);
    setFocusPolicy(Qt::ClickFocus);
    setFrameShape(QFrame::StyledPanel);
    // A white ground behind the picture, as on paper.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

KTDEImageView::~KTDEImageView()
{
    // Ends a pending wait and its sheet with the well. A decoding still running is not stopped;
    // its result finds the QPointer null and is dropped.
    cancelPromisedFile();
}

void KTDEImageView::cancelPromisedFile()
{
    if (m_promisedWait)
        m_promisedWait->cancel();
    m_promisedWait.reset();
    endPromisedFileSheet();
}

void KTDEImageView::endPromisedFileSheet()
{
    if (QWidget *sheet = m_promisedSheet) {
        // Cleared before close(), so a call arriving during the closing finds no sheet to close
        // again.
        m_promisedSheet = nullptr;
        sheet->close();
        sheet->deleteLater();
    }
}

void KTDEImageView::setImage(const QImage &image)
{
    // The full-size picture is kept, so each resize scales from it and not from an already reduced
    // copy. No signal goes out here; send() adds that.
    m_image = image;
    showScaled();
}

void KTDEImageView::showScaled()
{
    if (m_image.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    // Leaves 8 pixels free in each direction: contents of 160 by 120 give 152 by 112, and an 800
    // by 600 picture is shown at 149 by 112. The lower bound of 1 by 1 keeps a tiny well from
    // asking for a negative size. Small pictures are enlarged.
    const QSize room = contentsRect().size() - QSize(8, 8);
    setPixmap(QPixmap::fromImage(
        m_image.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void KTDEImageView::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showScaled();
}

QString KTDEImageView::imageFilePathFromPasteboard(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    // The first existing file wins; remote URLs, folders and missing files are passed over, so a
    // folder followed by a picture file gives the file.
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.exists() && !info.isDir())
            return info.absoluteFilePath();
    }
    return QString();
}

bool KTDEImageView::canTake(const QMimeData *data)
{
    if (!data)
        return false;
    // These formats are accepted on their presence alone; a promised file may still turn out to
    // have no usable path.
    if (KTDEDroppedPicture::isOffered(data) || data->hasFormat(photoPanelType()) || data->hasFormat(promisedType()) || hasClipArt(data))
        return true;
    // A file counts only when it exists and is no folder.
    return !imageFilePathFromPasteboard(data).isEmpty();
}

QImage KTDEImageView::readPicture(const QString &path, vp::Error *error)
{
    // Within Qt's default allocation limit: a picture whose pixels would not
    // fit is decoded scaled down to fit (never allocated whole); the item
    // then keeps at most kMaxImageSide pixels a side.
    vp::ImageReadOptions options;
    options.maxDecodedBytes = vp::ImageReadOptions::DefaultMaxDecodedBytes;
    const vp::Result<QImage> read = vp::ImageIO::read(path, options);
    if (!read.ok())
        vp::setError(error, read.error());
    return read.ok() ? KTDEImage::limitedImage(read.value()) : QImage();
}

void KTDEImageView::takePictureInBackground(PictureSource source)
{
    // Only the latest picture asked for is shown, whatever order the
    // decodings end in.
    const quint64 generation = ++m_pictureGeneration;
    QPointer<KTDEImageView> self(this);
    // The outer function decodes and touches no widget; the function it returns does the work on
    // the well. The source therefore has to hold copies of what it reads.
    vp::runInBackground(this, [self, generation, source = std::move(source)]() -> std::function<void()> {
        vp::Error error;
        const std::optional<QImage> image = source(&error);
        return [self, generation, image, error] {
            // If picture 5 is asked for while 4 is still decoding, 4 is dropped whenever it ends,
            // without an alert or a signal.
            if (!self || generation != self->m_pictureGeneration)
                return;
            if (!image || image->isNull())
                KTUnreadablePictureAlert::show(self, error);
            // A failed decoding is sent as well, as a null image that empties the well and tells
            // the listeners.
            self->send(image ? *image : QImage());
        };
    });
}

bool KTDEImageView::acceptsDrops() const
{
    if (!isEnabled())
        return false;
    // Refused while a modal panel or sheet runs over the window.
    QWidget *modal = QApplication::activeModalWidget();
    // A modal window that contains the well itself does not block drops.
    return !modal || modal == window();
}

void KTDEImageView::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrops() && canTake(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KTDEImageView::dragMoveEvent(QDragMoveEvent *event)
{
    // Tested again on each move, as a modal window may open in the middle of a drag.
    if (acceptsDrops() && canTake(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KTDEImageView::dropEvent(QDropEvent *event)
{
    if (!acceptsDrops() || !canTake(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    updateImageAndSendActionWithPasteBoard(event->mimeData());
}

void KTDEImageView::updateImageAndSendActionWithPasteBoard(const QMimeData *data)
{
    if (!data)
        return;
    // The order sets the preference when data offers several formats: an offered picture, an
    // existing file, a promised file, the photo panel, then clip art.
    if (KTDEDroppedPicture::isOffered(data)) {
        // Taken out of the mime data now, since that belongs to the drag or the clipboard and may
        // be gone when the decoding runs.
        const KTDEDroppedPicture picture = KTDEDroppedPicture::fromMimeData(data);
        takePictureInBackground([picture](vp::Error *error) { return picture.decode(error); });
    } else if (const QString path = imageFilePathFromPasteboard(data); !path.isEmpty()) {
        updateImageWithFilePath(path);
    } else if (data->hasFormat(promisedType())) {
        const QString path = promisedPath(data);
        if (path.isEmpty()) {
            send(QImage());
            return;
        }
        // The source is still writing the file: wait for it off the GUI
        // thread, then take it.
        cancelPromisedFile();
        auto wait = std::make_shared<KTDETempImageController>();
        wait->setPollIntervalMs(m_promisedFilePollMs);
        // Bounded by the time-out on the program's clock alone, whatever
        // the poll interval.
        wait->setTimeoutMs(m_promisedFileTimeoutMs);
        wait->setMaxPolls(std::numeric_limits<int>::max());
        wait->setImagePath(path);
        m_promisedWait = wait;
        // The window takes nothing else while the sheet is up.
        auto *sheet = new KTPhotoDragDrop(window());
        m_promisedSheet = sheet;
        sheet->show();
        sheet->windowDidLoad();
        QPointer<KTDEImageView> self(this);
        // Started last, because the callback ends the sheet and needs m_promisedSheet to be set. A
        // time-out passes an empty path on, which empties the well.
        wait->executeTaskAfterReadableFile([self, path](bool ready) {
            if (!self)
                return;
            self->endPromisedFileSheet();
            self->updateImageWithFilePath(ready ? path : QString());
        });
    } else if (data->hasFormat(photoPanelType())) {
        const QString path = KTDEDropData::photoPanelPath(data);
        // An empty path is ignored here and leaves the picture as it is, unlike a promised file
        // without a path.
        if (!path.isEmpty())
            updateImageWithFilePath(path);
    } else if (hasClipArt(data)) {
        takeClipArt(data);
    }
}

void KTDEImageView::updateImageWithFilePath(const QString &path)
{
    if (path.isEmpty()) {
        // Makes a decoding still under way stale, so it cannot put its picture into the well after
        // it was emptied.
        ++m_pictureGeneration;
        send(QImage());
        return;
    }
    takePictureInBackground([path](vp::Error *error) -> std::optional<QImage> {
        const QImage image = readPicture(path, error);
        return image.isNull() ? std::nullopt : std::optional<QImage>(image);
    });
}

void KTDEImageView::send(const QImage &image)
{
    // Shown before the signal, so listeners find the well already holding the new picture.
    setImage(image);
    emit imageTaken(image);
}

void KTDEImageView::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (isEnabled() && canTake(data))
        updateImageAndSendActionWithPasteBoard(data);
}

vp::CommandResponse KTDEImageView::validateCommand(const QString &command, QAction *)
{
    if (command != QLatin1String("paste:"))
        return vp::CommandResponse::NotHandled;
    // The same tests as in paste(), so the command is enabled just when pasting would take
    // something.
    return isEnabled() && canTake(QGuiApplication::clipboard()->mimeData()) ? vp::CommandResponse::Enabled
                                                                            : vp::CommandResponse::Disabled;
}

bool KTDEImageView::performCommand(const QString &command, QAction *)
{
    if (command != QLatin1String("paste:"))
        return false;
    paste();
    // True even if the clipboard held nothing usable: the command was recognised and needs no
    // other handler.
    return true;
}

void KTDEImageView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *pasteItem = menu.addAction(QStringLiteral("ペースト"));
    pasteItem->setObjectName(QStringLiteral("paste:"));
    pasteItem->setEnabled(validateCommand(QStringLiteral("paste:"), pasteItem) == vp::CommandResponse::Enabled);
    // exec() returns null when the menu is dismissed, which never equals the entry. paste() tests
    // the clipboard again, as it may have changed while the menu was open.
    if (menu.exec(event->globalPos()) == pasteItem)
        paste();
}
