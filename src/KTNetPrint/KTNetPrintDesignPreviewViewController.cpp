// The preview step and its image view.
#include "KTNetPrint/KTNetPrintDesignPreviewViewController.h"

#include "KTNetPrint/KTNetPrintStrings.h"

#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

KTNetPrintDesignPreviewImageView::KTNetPrintDesignPreviewImageView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("designPreviewView"));
    setMinimumSize(200, 140);
}

void KTNetPrintDesignPreviewImageView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

QRectF KTNetPrintDesignPreviewImageView::imageRectInBounds(const QSizeF &imageSize, const QSizeF &bounds)
{
    if (imageSize.height() <= 0)
        return QRectF();
    const double scale = bounds.height() / imageSize.height();
    const double width = imageSize.width() * scale;
    return QRectF(bounds.width() * 0.5 - width * 0.5, 0, width, bounds.height());
}

void KTNetPrintDesignPreviewImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (!m_image.isNull()) {
        painter.setClipRect(rect());
        painter.drawImage(imageRectInBounds(m_image.size(), size()), m_image);
    }
    painter.setClipping(false);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

KTNetPrintDesignPreviewViewController::KTNetPrintDesignPreviewViewController(const QString &imagePath, QWidget *parent)
    : KTNPStepView(parent), m_designImagePath(imagePath)
{
    setObjectName(QStringLiteral("KTNetPrintDesignPreviewViewController"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(KTNetPrintText("KTDesignPreviewDescription"), this));
    m_view = new KTNetPrintDesignPreviewImageView(this);
    layout->addWidget(m_view, 1);
    addButtonRow(true);
    QImageReader reader(m_designImagePath);
    m_view->setImage(reader.read()); // an unreadable file shows no image
}

void KTNetPrintDesignPreviewViewController::showEvent(QShowEvent *event)
{
    KTNPStepView::showEvent(event);
    // No control takes the keyboard focus here.
    if (QWidget *focus = window()->focusWidget())
        focus->clearFocus();
    setFocusPolicy(Qt::NoFocus);
}
