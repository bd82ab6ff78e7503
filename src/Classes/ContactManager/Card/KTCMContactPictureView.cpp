// The contact picture on the card.
#include "KTCMContactPictureView.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "KTCMAbstractCardPanelViewController.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/DesignEditor/Inspector/KTDEImageView.h"
#include "Classes/SettingWindow/KTCMSettingPictureViewController.h"
#include "Classes/Util/KTImageUtil.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Image.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>

namespace {

// The user default holding the folder a picture was last chosen from.
const QString kPictureFolderKey = QStringLiteral("OPENDLG_IMG");

QString undoName(const char *key) { return vp::localizedString(QLatin1String(key), QStringLiteral("UndoStrings")); }

// A dropped or pasted file that may hold a picture: the first file, when it is
// a regular file of a known image type.
QString droppedImagePath(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty() || !data->urls().first().isLocalFile())
        return QString();
    const QFileInfo file(data->urls().first().toLocalFile());
    return file.isFile() && KTImageUtil::isSupportedImageFileType(file.suffix()) ? file.filePath() : QString();
}

// The contact's stored picture, decoded scaled to fit box (invalid: as
// stored) within the drawing layer's memory limit; a null image when there is
// none or it cannot be decoded.
QImage storedPicture(const ContactXMLItem *contact, const QSize &box = {})
{
    const QByteArray data = contact ? contact->picture() : QByteArray();
    if (data.isEmpty())
        return QImage();
    vp::ImageReadOptions options;
    options.maxPixelSize = box;
    const vp::Result<QImage> image = vp::ImageIO::readData(data, options);
    return image ? image.value() : QImage();
}

} // namespace

KTCMContactPictureView::KTCMContactPictureView(KTCMAbstractCardPanelViewController *editor, QWidget *parent)
    : QToolButton(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("picView"));
    setIconSize(QSize(96, 96));
    setFixedSize(104, 104);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QToolButton::clicked, this, &KTCMContactPictureView::performSettingPicture);
    // Drops are read as the design's picture well reads them: image data,
    // picture files, photo-panel photos, clip art, and files another
    // program is still writing (awaited under a sheet on the window). The
    // well itself is never shown here.
    m_dropReader = new KTDEImageView(this);
    m_dropReader->hide();
    connect(m_dropReader, &KTDEImageView::imageTaken, this, [this](const QImage &image) {
        if (!image.isNull())
            setPictureFromImage(image);
    });
}

void KTCMContactPictureView::synchronizePicture()
{
    const QList<ContactXMLItem *> contacts = m_editor->selectedItems();
    setEnabled(contacts.size() == 1);
    if (contacts.size() != 1) {
        setIcon(QIcon());
        return;
    }
    QImage image = storedPicture(contacts.first(), iconSize() * devicePixelRatio());
    if (image.isNull() || image.size().isEmpty()) {
        // The placeholder is looked up once, not on every refresh.
        static const QImage placeholder = [] {
            const QString path = vp::Paths::findResource(QStringLiteral("images/User.svg"));
            return path.isEmpty() ? QImage() : QImage(path);
        }();
        image = placeholder;
    }
    setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

QImage KTCMContactPictureView::scaledPicture(const QImage &image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return QImage();
    const double s = std::min({double(MaxPixels) / image.width(), double(MaxPixels) / image.height(), 1.0});
    const QSize size(std::max(1, int(image.width() * s)), std::max(1, int(image.height() * s)));
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);   // JPEG has no transparency
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(0, 0), size), image);
    return out;
}

bool KTCMContactPictureView::setPictureFromFile(const QString &path)
{
    // Decoded at the stored picture's size within the drawing layer's memory
    // limit; an unreadable file does nothing, one too large says so.
    vp::Error error;
    const QImage image = KTImageUtil::makeNewImageFromFile(path, QSize(MaxPixels, MaxPixels), &error);
    if (image.isNull() && error.code() == vp::ImageIO::FileReadTooLargeError) {
        auto *box = new QMessageBox(QMessageBox::Warning, QString(), vp::presentableDescription(error), QMessageBox::Ok, window());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    return !image.isNull() && setPictureFromImage(image);
}

bool KTCMContactPictureView::setPictureFromImage(const QImage &image)
{
    const QList<ContactXMLItem *> contacts = m_editor->selectedItems();
    const QImage picture = scaledPicture(image);
    if (contacts.size() != 1 || picture.isNull())
        return false;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPEG", 90))
        return false;
    vp::UndoManager *undo = m_editor->currentDoc() ? m_editor->currentDoc()->undoManager() : nullptr;
    if (undo) {
        undo->beginUndoGrouping();
        undo->setActionName(undoName("KTCM Set Picture"));
    }
    contacts.first()->setValueForKey(jpeg, QStringLiteral("picture"));
    if (undo)
        undo->endUndoGrouping();
    synchronizePicture();
    return true;
}

void KTCMContactPictureView::performRemovePicture()
{
    ContactXMLItem *contact = m_editor->selectedItems().size() == 1 ? m_editor->selectedItem() : nullptr;
    // Nothing to remove leaves no undo step.
    if (!contact || contact->picture().isEmpty())
        return;
    vp::UndoManager *undo = m_editor->currentDoc() ? m_editor->currentDoc()->undoManager() : nullptr;
    if (undo) {
        undo->beginUndoGrouping();
        undo->setActionName(undoName("KTCM Del Picture"));
    }
    contact->setValueForKey(QVariant(), QStringLiteral("picture"));
    if (undo)
        undo->endUndoGrouping();
    synchronizePicture();
}

void KTCMContactPictureView::copyPicture()
{
    const ContactXMLItem *contact = m_editor->selectedItems().size() == 1 ? m_editor->selectedItem() : nullptr;
    const QImage image = storedPicture(contact);
    if (!image.isNull())
        QGuiApplication::clipboard()->setImage(image);
}

void KTCMContactPictureView::cutPicture()
{
    const ContactXMLItem *contact = m_editor->selectedItems().size() == 1 ? m_editor->selectedItem() : nullptr;
    if (!contact || contact->picture().isEmpty())
        return;
    copyPicture();
    performRemovePicture();
}

bool KTCMContactPictureView::pastePicture()
{
    if (!isEnabled())
        return false;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    if (data->hasUrls()) {
        const QString path = droppedImagePath(data);
        return !path.isEmpty() && setPictureFromFile(path);
    }
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        return !image.isNull() && setPictureFromImage(image);
    }
    return false;
}

void KTCMContactPictureView::keyPressEvent(QKeyEvent *event)
{
    if (isEnabled() && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        performRemovePicture();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void KTCMContactPictureView::performSettingPicture()
{
    ContactXMLItem *contact = m_editor->selectedItems().size() == 1 ? m_editor->selectedItem() : nullptr;
    if (!contact)
        return;
    // The picture-setting view in a transient popup below the picture; it
    // closes itself when a button was used or the user clicked elsewhere.
    auto *popover = new KTCMSettingPictureViewController(this);
    popover->deleteButton()->setEnabled(!contact->picture().isEmpty());
    QPointer<KTCMContactPictureView> self(this);
    connect(popover->deleteButton(), &QPushButton::clicked, popover, [self, popover] {
        popover->close();
        if (self)
            self->performRemovePicture();
    });
    connect(popover->selectButton(), &QPushButton::clicked, popover, [self, popover] {
        popover->close();
        if (self)
            self->clickSetPicture();
    });
    m_popover = popover;
    popover->showTransientBelow(this);
}

void KTCMContactPictureView::clickSetPicture()
{
    // Starts in the folder a picture was last chosen from, and remembers
    // the folder the panel ends in.
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    QStringList patterns;
    for (const QString &type : KTImageUtil::filters())
        if (!type.contains(QLatin1Char('/')))
            patterns << QStringLiteral("*.") + type;
    QFileDialog panel(window(), QString(), defaults.stringForKey(kPictureFolderKey),
                      QStringLiteral("画像 (%1)").arg(patterns.join(QLatin1Char(' '))));
    panel.setObjectName(QStringLiteral("ContactPictureOpenPanel"));
    panel.setFileMode(QFileDialog::ExistingFile);
    const bool chosen = panel.exec() == QDialog::Accepted && !panel.selectedFiles().isEmpty();
    defaults.setString(panel.directory().absolutePath(), kPictureFolderKey);
    if (chosen)
        setPictureFromFile(panel.selectedFiles().first());
}

void KTCMContactPictureView::dragEnterEvent(QDragEnterEvent *event)
{
    if (isEnabled() && KTDEImageView::canTake(event->mimeData()))
        event->acceptProposedAction();
}

void KTCMContactPictureView::dragMoveEvent(QDragMoveEvent *event)
{
    if (isEnabled() && KTDEImageView::canTake(event->mimeData()))
        event->acceptProposedAction();
}

void KTCMContactPictureView::dropEvent(QDropEvent *event)
{
    if (!isEnabled() || !KTDEImageView::canTake(event->mimeData()))
        return;
    event->acceptProposedAction();
    m_dropReader->updateImageAndSendActionWithPasteBoard(event->mimeData());
}
