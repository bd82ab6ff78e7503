#include "KTStartPanel/KTStartPanel.h"

#include "Platform/UI/Commands.h"
#include "Platform/UI/DocumentController.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The panel's window: a main window so it carries the menu bar.
class StartPanelWindow : public QMainWindow {
public:
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        QMainWindow::closeEvent(event);
        if (event->isAccepted() && onClose)
            onClose();
    }
};

QPushButton *commandButton(const QString &title, const QString &command, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(command);
    QObject::connect(button, &QPushButton::clicked, button, [command] { vp::CommandRouter::shared().perform(command); });
    return button;
}

} // namespace

KTStartPanel::KTStartPanel(QObject *parent) : QObject(parent) {}

KTStartPanel::~KTStartPanel()
{
    if (m_window)
        delete m_window.data();
}

QWidget *KTStartPanel::window() const { return m_window; }
bool KTStartPanel::isVisible() const { return m_window && m_window->isVisible(); }

void KTStartPanel::showStartPanel(int displayType)
{
    Q_UNUSED(displayType);
    if (!m_window) {
        auto *w = new StartPanelWindow;
        w->setObjectName(QStringLiteral("KTStartPanel"));
        w->setWindowTitle(QStringLiteral("VarnoPellik"));
        w->onClose = [this] { emit windowClosed(); };
        vp::CommandRouter::shared().installMenuBar(w);
        auto *central = new QWidget(w);
        auto *layout = new QVBoxLayout(central);
        // The address-book list's commands and the design list's.
        auto *books = new QHBoxLayout;
        books->addWidget(new QLabel(QStringLiteral("住所録"), central));
        books->addWidget(commandButton(QStringLiteral("新規住所録"), QStringLiteral("newDocument:"), central));
        books->addWidget(commandButton(QStringLiteral("住所録を開く…"), QStringLiteral("openAddressDocument:"), central));
        layout->addLayout(books);
        auto *designs = new QHBoxLayout;
        designs->addWidget(new QLabel(QStringLiteral("デザイン"), central));
        designs->addWidget(commandButton(QStringLiteral("新規デザイン…"), QStringLiteral("newDesignDocument:"), central));
        designs->addWidget(commandButton(QStringLiteral("デザインを開く…"), QStringLiteral("openDesignDocument:"), central));
        layout->addLayout(designs);
        layout->addWidget(commandButton(QStringLiteral("開く…"), QStringLiteral("openDocument:"), central));
        layout->addWidget(new QLabel(QStringLiteral("最近使ったファイル"), central));
        m_recent = new QListWidget(central);
        m_recent->setObjectName(QStringLiteral("recentDocuments"));
        connect(m_recent, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
            emit fileSelected(item->data(Qt::UserRole).toString());
        });
        layout->addWidget(m_recent);
        w->setCentralWidget(central);
        w->resize(520, 360);
        m_window = w;
        connect(&vp::DocumentController::shared(), &vp::DocumentController::recentDocumentsChanged, this,
                &KTStartPanel::reloadRecent);
    }
    reloadRecent();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void KTStartPanel::reloadRecent()
{
    if (!m_recent)
        return;
    m_recent->clear();
    for (const QString &path : vp::DocumentController::shared().recentDocumentPaths()) {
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
