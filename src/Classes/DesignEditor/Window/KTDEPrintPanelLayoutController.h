// The accessory of the print dialog: the print position (a shift of the
// whole print, in millimetres) with alignment buttons and a small picture of
// the paper with the layout at that offset; kept in the user defaults
// ("KTPrintPosition_x", "KTPrintPosition_y", single precision).
#pragma once
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QWidget>
#include <memory>

class KTDEDocument;
class QDoubleSpinBox;
class QCheckBox;
class QLabel;
namespace vp {
class UserDefaults;
}

class KTDEPrintPanelLayoutController : public QWidget {
    Q_OBJECT
public:
    explicit KTDEPrintPanelLayoutController(QWidget *parent = nullptr);

    void setDocument(KTDEDocument *document);
    KTDEDocument *document() const;
    // The paper the print goes on, points.
    void setPaperSize(QSizeF points) { m_paperSize = points; }
    QSizeF paperSize() const { return m_paperSize; }
    bool hasLabelLayoutInfo() const;

    // The offset in points (the rendering geometry's print position).
    QPointF printPosition() const;
    QPointF printPositionInMM() const;
    void setPrintPositionX(double mm);
    void setPrintPositionY(double mm);
    void loadPrintPosition(vp::UserDefaults &defaults);
    bool savePrintPosition(vp::UserDefaults *defaults) const;

    void printTopClicked();
    void printVCenterClicked();
    void printBottomClicked();
    void printLeftClicked();
    void printHCenterClicked();
    void printRightClicked();

    // The picture: the paper centred in a grey square 80 points larger than
    // its longer side, the layout as a translucent black rectangle.
    QImage redrawPrintLayoutImage();
    const QImage &printLayoutImage() const { return m_image; }

    // The print settings shown with the position: whether each addressee gets
    // a page (changeable only when the target is selectable), the mode and
    // the page count of the run.
    void showPrintSettings(bool selectable, bool usingContacts, bool quickPrint, qint64 pages);
    bool isUsingContactsChecked() const;

signals:
    void printPositionChanged();
    void usingContactsToggled(bool on);

private:
    QSizeF layoutSizeInPoints(bool forPicture) const;

    std::weak_ptr<KTDEDocument *> m_document;
    QSizeF m_paperSize = QSizeF(595.28, 841.89);
    // The offset as typed or loaded; the fields show it rounded.
    QPointF m_positionMM;
    QDoubleSpinBox *m_x;
    QDoubleSpinBox *m_y;
    QLabel *m_imageView;
    QCheckBox *m_usingContacts;
    QLabel *m_pages;
    QImage m_image;
};
