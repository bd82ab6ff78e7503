#include "Classes/Common/KTAboutWindowController.h"

#include "KTCommon/KTCommonConfig.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

KTAboutWindowController *KTAboutWindowController::shared()
{
    static KTAboutWindowController *controller = new KTAboutWindowController;
    return controller;
}

KTAboutWindowController::KTAboutWindowController() = default;

QString KTAboutWindowController::versionString(const QString &shortVersion, const QString &build)
{
    return QStringLiteral("%1 (%2)").arg(shortVersion, build);
}

void KTAboutWindowController::build()
{
    auto *w = new QWidget(nullptr, Qt::Dialog);
    w->setObjectName(QStringLiteral("KTSplashWindow"));
    w->setWindowTitle(QStringLiteral("VarnoPellik について"));
    auto *layout = new QVBoxLayout(w);
    auto *icon = new QLabel(w);
    const QString iconPath = vp::Bundle::mainBundle().pathForResource(QStringLiteral("jp.co.tessaro.VarnoPellik"), QStringLiteral("svg"), QStringLiteral("linux"));
    if (!iconPath.isEmpty())
        icon->setPixmap(QIcon(iconPath).pixmap(128, 128));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto *name = new QLabel(QStringLiteral("VarnoPellik"), w);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    m_version = new QLabel(w);
    m_version->setObjectName(QStringLiteral("Version"));
    m_version->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_version);
    auto *buttons = new QHBoxLayout;
    auto *eula = new QPushButton(QStringLiteral("使用許諾契約"), w);
    connect(eula, &QPushButton::clicked, this, [] {
        const QString path = vp::Bundle::mainBundle().pathForResource(QStringLiteral("License"), QStringLiteral("pdf"));
        if (!path.isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    });
    m_update = new QPushButton(QStringLiteral("アップデート"), w);
    m_update->setObjectName(QStringLiteral("updateButton"));
    connect(m_update, &QPushButton::clicked, this, [] {
        const QUrl url = KTCommonConfig::sharedKTCommonConfig()->updatePageURL();
        if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
            QDesktopServices::openUrl(url);
    });
    auto *close = new QPushButton(QStringLiteral("閉じる"), w);
    connect(close, &QPushButton::clicked, w, &QWidget::close);
    buttons->addWidget(eula);
    buttons->addWidget(m_update);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    w->adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
    m_window = w;
}

void KTAboutWindowController::showWindow()
{
    if (!m_window)
        build();
    const vp::Bundle &bundle = vp::Bundle::mainBundle();
    m_version->setText(versionString(bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString(),
                                     bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleVersion")).toString()));
    m_update->setVisible(vp::UserDefaults::standard().boolForKey(QStringLiteral("NewVersionRelease")));
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void KTAboutWindowController::close()
{
    if (m_window)
        m_window->close();
}

QString KTAboutWindowController::versionText() const { return m_version ? m_version->text() : QString(); }
bool KTAboutWindowController::isUpdateButtonVisible() const { return m_update && !m_update->isHidden(); }
QWidget *KTAboutWindowController::window() const { return m_window; }
