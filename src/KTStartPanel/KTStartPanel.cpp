/*
 * Owns the start panel's window and keeps its list of recent documents in step with the document
 * controller. The window is built on demand and deletes itself when closed; guarded pointers to it
 * and to the recent list then become null, which the other methods test before use. File choices
 * and the closing of the window leave as signals.
 */
#include "KTStartPanel/KTStartPanel.h"

#include "KTStartPanel/KTStartPanelViewController.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/DocumentController.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMainWindow>

namespace {

// The panel's window: a main window so it carries the menu bar.
class KTStartPanelWindowController : public QMainWindow {
public:
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // The base class decides first, since a refused close must not be reported.
        QMainWindow::closeEvent(event);
        if (event->isAccepted() && onClose)
            onClose();
    }
};

} // namespace

KTStartPanel::KTStartPanel(QObject *parent) : QObject(parent) {}

KTStartPanel::~KTStartPanel()
{
    // Deleting the window sends no close event, so windowClosed is not emitted here.
    if (m_window)
        delete m_window.data();
}

QMainWindow *KTStartPanel::window() const { return m_window; }
bool KTStartPanel::isVisible() const { return m_window && m_window->isVisible(); }

void KTStartPanel::didSelectFromTableCell(const QString &path)
{
    if (!path.isEmpty())
        emit fileSelected(path);
}

void KTStartPanel::showStartPanel(int displayType)
{
    if (m_window) {
        // A panel already shown stays on its page.
        if (displayType == FirstPage) {
            m_window->show();
            m_window->raise();
            m_window->activateWindow();
        }
        // The other display types leave an existing panel as it is, without raising it.
        return;
    }
    auto *w = new KTStartPanelWindowController;
    w->setObjectName(QStringLiteral("KTStartPanel"));
    w->setWindowTitle(QStringLiteral("VarnoPellik"));
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The close callback belongs to the window, so it checks that the panel still exists.
    QPointer<KTStartPanel> self(this);
    w->onClose = [self] {
        if (self)
            emit self->windowClosed();
    };
    vp::CommandRouter::shared().installMenuBar(w);
    auto *first = new KTStartPanelViewController(w);
    first->openFile = [this](const QString &path) { didSelectFromTableCell(path); };
    first->pageShown = [w] {
        if (!w->isActiveWindow()) {
            w->raise();
            w->activateWindow();
        }
    };
    // Must be set before reloadRecent, which does nothing without a list.
    m_recent = first->recentList();
    w->setCentralWidget(first);
    w->resize(640, 520);
    m_window = w;
    // The window is the context, so the connection ends with it and a rebuilt panel does not
    // reload twice.
    connect(&vp::DocumentController::shared(), &vp::DocumentController::recentDocumentsChanged, w,
            [this] { reloadRecent(); });
    reloadRecent();
    w->show();
    // Any value other than 1 or 2 stays on the first page.
    if (displayType == DesignPage)
        first->performSegue(QString::fromLatin1(KTStartPanelViewController::kDesignSegueIdentifierName), this);
    else if (displayType == PrintOrderPage)
        first->performSegue(QString::fromLatin1(KTStartPanelViewController::kNetPrintViewSegueIdentifierName), this);
    else {
        w->raise();
        w->activateWindow();
    }
}

void KTStartPanel::reloadRecent()
{
    if (!m_recent)
        return;
    m_recent->clear();
    for (const QString &path : vp::DocumentController::shared().recentDocumentPaths()) {
        // Giving the list as parent appends the item, which keeps the controller's order. The text
        // drops the last extension, "a.b.vrd" becoming "a.b", so the full path travels in the
        // tooltip and user data.
        auto *item = new QListWidgetItem(QFileInfo(path).completeBaseName(), m_recent);
        item->setToolTip(path);
        item->setData(Qt::UserRole, path);
    }
}

void KTStartPanel::closeStartPanel()
{
    if (m_window && m_window->isVisible())
        m_window->close();
}
