/*
 * Builds small window-modal sheets with a message and a progress bar, and places them over their
 * parent's window when shown. The bar starts with a fixed range and becomes indeterminate when
 * windowDidLoad is called. The two derived sheets supply only an object name and a localized
 * message.
 */
#include "Classes/DesignEditor/Canvas/KTDEProgressSheets.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/WindowPlacement.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

KTDEProgressSheet::KTDEProgressSheet(const QString &objectName, const QString &message, QWidget *parent)
    : QWidget(parent, Qt::Sheet | Qt::Dialog), m_progress(new QProgressBar(this))
{
    setObjectName(objectName);
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(message, this));
    layout->addWidget(m_progress);
    m_progress->setRange(0, 1); // still until the sheet is shown
    m_progress->setTextVisible(false);
}

void KTDEProgressSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Without a parent the sheet stays where it is.
    if (QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect over = owner->geometry();
        const QRect frame = frameGeometry();
        const QPoint at(over.center().x() - frame.width() / 2, over.top() + 24);
        // Moves by the distance between the wanted and the present frame corner. For an owner
        // centred at x 500 with its top at 100, a frame 300 wide goes to (350, 124).
        move(pos() + (at - frame.topLeft()));
        vp::placeOnScreen(this);
    }
}

void KTDEProgressSheet::windowDidLoad()
{
    if (m_progress)
        m_progress->setRange(0, 0); // indeterminate: it animates
}

KTPhotoDragDrop::KTPhotoDragDrop(QWidget *parent)
    : KTDEProgressSheet(QStringLiteral("KTPhotoDragDrop"), vp::localizedString(QStringLiteral("KTPhotoDragDropMessage")),
                        parent)
{
}

KTTempImageDownloadWindowController::KTTempImageDownloadWindowController(QWidget *parent)
    : KTDEProgressSheet(QStringLiteral("KTTempImageDownloadWindow"),
                        vp::localizedString(QStringLiteral("KTTempImageDownloadMessage")), parent)
{
}
