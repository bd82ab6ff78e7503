// The print-position accessory of the print dialog.
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"

#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
// Lets the user place the layout on the paper with two spin boxes or six alignment buttons, and
// draws the result as a small picture. The position is kept in millimetres; sizes and drawing use
// points, converted on the way. A spin box edit stores its value, redraws and emits
// printPositionChanged, while buttons and stored defaults go through the two position setters,
// which do the same. The contacts check box and page count only display what showPrintSettings()
// is given, and a user's toggle goes out as a signal.
QString text(const char *key) { return vp::localizedString(QString::fromLatin1(key)); }
}

KTDEPrintPanelLayoutController::KTDEPrintPanelLayoutController(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KTDEPrintPanelLayoutController"));
    setWindowTitle(text("VarnoPellik"));
    auto *grid = new QGridLayout(this);
    auto spin = [this](const char *name) {
        auto *s = new QDoubleSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        // Negative values are allowed because centring or right and bottom alignment gives one
        // when the layout is larger than the paper: 148 mm on 100 mm centres at -24.
        s->setRange(-1000, 1000);
        s->setDecimals(1);
        s->setSingleStep(0.5);
        s->setSuffix(QStringLiteral(" mm"));
        const bool isX = QLatin1String(name) == QLatin1String("printPositionX");
        // Connected after the range and decimals are set. The handler draws into m_imageView,
        // which the constructor creates later, so no value may change before then.
        connect(s, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this, isX](double v) {
            if (isX)
                m_positionMM.setX(v);
            else
                m_positionMM.setY(v);
            redrawPrintLayoutImage();
            emit printPositionChanged();
        });
        return s;
    };
    m_x = spin("printPositionX");
    m_y = spin("printPositionY");
    grid->addWidget(new QLabel(QStringLiteral("X"), this), 0, 0);
    grid->addWidget(m_x, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y"), this), 1, 0);
    grid->addWidget(m_y, 1, 1);
    const struct {
        const char *name, *label;
        void (KTDEPrintPanelLayoutController::*action)();
    } buttons[] = {{"printTop", "PrintPositionTop", &KTDEPrintPanelLayoutController::printTopClicked},
                   {"printVCenter", "PrintPositionVCenter", &KTDEPrintPanelLayoutController::printVCenterClicked},
                   {"printBottom", "PrintPositionBottom", &KTDEPrintPanelLayoutController::printBottomClicked},
                   {"printLeft", "PrintPositionLeft", &KTDEPrintPanelLayoutController::printLeftClicked},
                   {"printHCenter", "PrintPositionHCenter", &KTDEPrintPanelLayoutController::printHCenterClicked},
                   {"printRight", "PrintPositionRight", &KTDEPrintPanelLayoutController::printRightClicked}};
    int i = 0;
    for (const auto &b : buttons) {
        auto *button = new QPushButton(text(b.label), this);
        button->setObjectName(QString::fromLatin1(b.name));
        // Copied because the lambda outlives both the loop variable and the local buttons array.
        const auto action = b.action;
        connect(button, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
        // Three buttons to a row below the spin boxes: index 4, printHCenter, lands in row 3,
        // column 1.
        grid->addWidget(button, 2 + i / 3, i % 3);
        ++i;
    }
    m_imageView = new QLabel(this);
    m_imageView->setObjectName(QStringLiteral("printImageView"));
    grid->addWidget(m_imageView, 0, 3, 4, 1);
    m_usingContacts = new QCheckBox(text("PrintTargetEachAddressee"), this);
    m_usingContacts->setObjectName(QStringLiteral("printTarget"));
    connect(m_usingContacts, &QCheckBox::toggled, this, &KTDEPrintPanelLayoutController::usingContactsToggled);
    m_pages = new QLabel(this);
    m_pages->setObjectName(QStringLiteral("pageCount"));
    grid->addWidget(m_usingContacts, 4, 0, 1, 3);
    grid->addWidget(m_pages, 4, 3);
}

void KTDEPrintPanelLayoutController::setDocument(KTDEDocument *document)
{
    m_document = document ? document->lifetimeToken() : std::weak_ptr<KTDEDocument *>();
}

KTDEDocument *KTDEPrintPanelLayoutController::document() const
{
    const auto d = m_document.lock();
    return d ? *d : nullptr;
}

bool KTDEPrintPanelLayoutController::hasLabelLayoutInfo() const
{
    KTDEDocument *d = document();
    return d && d->labelSheet().isLabelDesign();
}

QPointF KTDEPrintPanelLayoutController::printPositionInMM() const { return m_positionMM; }

QPointF KTDEPrintPanelLayoutController::printPosition() const
{
    return QPointF(KTDEUtil::convertPoint(m_positionMM.x()), KTDEUtil::convertPoint(m_positionMM.y()));
}

void KTDEPrintPanelLayoutController::setPrintPositionX(double mm)
{
    m_x->setValue(mm);
    // The spin box rounds to one decimal and its handler stores that, so the exact value is put
    // back afterwards: 12.34 shows as 12.3 but stays 12.34 here. When the shown value changes,
    // printPositionChanged is emitted twice, first with the rounded position.
    m_positionMM.setX(mm);
    redrawPrintLayoutImage();
    emit printPositionChanged();
}

void KTDEPrintPanelLayoutController::setPrintPositionY(double mm)
{
    m_y->setValue(mm);
    m_positionMM.setY(mm);
    redrawPrintLayoutImage();
    emit printPositionChanged();
}

void KTDEPrintPanelLayoutController::loadPrintPosition(vp::UserDefaults &defaults)
{
    // Setting X emits before Y is loaded, so a listener briefly sees the new X with the old Y.
    setPrintPositionX(defaults.floatForKey(QStringLiteral("KTPrintPosition_x")));
    setPrintPositionY(defaults.floatForKey(QStringLiteral("KTPrintPosition_y")));
}

bool KTDEPrintPanelLayoutController::savePrintPosition(vp::UserDefaults *defaults) const
{
    if (!defaults)
        return false;
    defaults->setFloat(float(m_positionMM.x()), QStringLiteral("KTPrintPosition_x"));
    defaults->setFloat(float(m_positionMM.y()), QStringLiteral("KTPrintPosition_y"));
    return true;
}

// A label design takes its size from the label's paper entries, any other design from the
// document's layout size. With no document the result is an invalid QSizeF, not a zero one.
QSizeF KTDEPrintPanelLayoutController::layoutSizeInPoints(bool forPicture) const
{
    KTDEDocument *d = document();
    if (!d)
        return {};
    if (const auto &label = d->labelSheet().labelLayoutInfoDict()) {
        QSizeF s(KTDEUtil::convertPoint(label->value(QStringLiteral("paperWidth")).toDouble()),
                 KTDEUtil::convertPoint(label->value(QStringLiteral("paperHeight")).toDouble()));
        // Only the picture asks for the turned size: with orientation 1, a 100 by 148 sheet is
        // drawn 148 by 100, while the alignment buttons measure it unturned.
        if (forPicture && label->value(QStringLiteral("printOrientation")).toInt() == 1)
            s.transpose();
        return s;
    }
    return QSizeF(KTDEUtil::convertPoint(d->layoutSize().width()), KTDEUtil::convertPoint(d->layoutSize().height()));
}

void KTDEPrintPanelLayoutController::printTopClicked() { setPrintPositionY(0); }
void KTDEPrintPanelLayoutController::printLeftClicked() { setPrintPositionX(0); }
void KTDEPrintPanelLayoutController::printVCenterClicked()
{
    // Worked out in points, then turned back to millimetres: a 148 mm high layout on 297 mm paper
    // gets Y = 74.5.
    setPrintPositionY(KTDEUtil::convertMm(m_paperSize.height() * 0.5 - layoutSizeInPoints(false).height() * 0.5));
}
void KTDEPrintPanelLayoutController::printBottomClicked()
{
    setPrintPositionY(KTDEUtil::convertMm(m_paperSize.height() - layoutSizeInPoints(false).height()));
}
void KTDEPrintPanelLayoutController::printHCenterClicked()
{
    setPrintPositionX(KTDEUtil::convertMm(m_paperSize.width() * 0.5 - layoutSizeInPoints(false).width() * 0.5));
}
void KTDEPrintPanelLayoutController::printRightClicked()
{
    setPrintPositionX(KTDEUtil::convertMm(m_paperSize.width() - layoutSizeInPoints(false).width()));
}

QImage KTDEPrintPanelLayoutController::redrawPrintLayoutImage()
{
    const QSizeF P = m_paperSize;
    // A square on the longer edge plus 80 leaves at least 40 points around the paper in either
    // orientation, so a layout slightly off the paper still shows. For 595 by 842 the side is 922
    // and the paper starts at 163.5, 40.
    const double side = (P.width() >= P.height() ? P.width() : P.height()) + 80;
    QImage image(QSize(int(std::ceil(side)), int(std::ceil(side))), QImage::Format_ARGB32_Premultiplied);
    image.fill(palette().color(QPalette::Window));
    QPainter p(&image);
    const QRectF paper(QPointF(side / 2 - P.width() / 2, side / 2 - P.height() / 2), P);
    p.fillRect(paper, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(paper);
    const QSizeF L = layoutSizeInPoints(true);
    const QPointF O = printPosition();
    // y down here: the layout sits O.y below the paper's top.
    const QRectF layout(QPointF(paper.x() + O.x(), paper.y() + O.y()), L);
    // Translucent, so the paper's edge stays visible beneath a layout that overhangs it.
    p.fillRect(layout, QColor(0, 0, 0, 77));
    p.drawRect(layout);
    // Painting ends before the image is shared with m_image and the pixmap.
    p.end();
    m_image = image;
    m_imageView->setPixmap(QPixmap::fromImage(image.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return image;
}

void KTDEPrintPanelLayoutController::showPrintSettings(bool selectable, bool usingContacts, bool quickPrint,
                                                       qint64 pages)
{
    // Keeps setChecked() from emitting toggled, which would pass a programmatic update on as
    // usingContactsToggled, as if the user had clicked. It lasts until the function returns.
    const QSignalBlocker block(m_usingContacts);
    m_usingContacts->setChecked(usingContacts);
    m_usingContacts->setEnabled(selectable);
    m_pages->setText((quickPrint ? text("PrintModeQuick") + QStringLiteral("  ") : QString()) +
                     text("PrintPageCount").arg(pages));
}

bool KTDEPrintPanelLayoutController::isUsingContactsChecked() const { return m_usingContacts->isChecked(); }
