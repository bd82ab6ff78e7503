// The preview step of a design-only order: the rendered preview image, drawn
// to the view's height and centred; Next goes on to the estimate, Cancel
// back. An image that cannot be read leaves the view empty; Next stays.
#pragma once

#include "KTNetPrint/KTNPStepView.h"

#include <QImage>

class KTNetPrintDesignPreviewImageView : public QWidget {
    Q_OBJECT
public:
    explicit KTNetPrintDesignPreviewImageView(QWidget *parent = nullptr);
    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }
    // Where the image is drawn in bounds of this size: scaled to the full
    // height and centred across, cut at the sides when wider.
    static QRectF imageRectInBounds(const QSizeF &imageSize, const QSizeF &bounds);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};

class KTNetPrintDesignPreviewViewController : public KTNPStepView {
    Q_OBJECT
public:
    explicit KTNetPrintDesignPreviewViewController(const QString &imagePath, QWidget *parent = nullptr);
    KTNetPrintDesignPreviewImageView *designPreviewView() const { return m_view; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_designImagePath;
    KTNetPrintDesignPreviewImageView *m_view = nullptr;
};
