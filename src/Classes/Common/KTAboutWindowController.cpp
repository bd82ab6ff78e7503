/*
 * Builds the about window on first demand and refreshes its changing parts at every later opening.
 * showWindow() is the way in: it calls build() when there is no window yet, then sets the version
 * text from the bundle and shows or hides the update button from a user default. The widget
 * members are filled by build() alone, so code that touches them has to come after it or test them
 * first. The two action buttons lead out of the program, one to the licence PDF and one to the
 * update page.
 */
#include "Classes/Common/KTAboutWindowController.h"

#include "KTCommon/KTCommonColorUtil.h"
#include "KTCommon/KTCommonConfig.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDesktopServices>
#include <QFrame>
#include <QPainter>
#include <QPixmap>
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
    // The controller is made on the first call and held by a plain static pointer, so no
    // destructor runs for it during static teardown, when the Qt application may already be gone.
    static KTAboutWindowController *controller = new KTAboutWindowController;
    return controller;
}

KTAboutWindowController::KTAboutWindowController() = default;

QString KTAboutWindowController::versionString(const QString &shortVersion, const QString &build)
{
    // The two-argument arg() fills both places in one pass, so a percent sign inside the first
    // value is not taken for a second placeholder. "3.1" and "204" give "3.1 (204)".
    return QStringLiteral("%1 (%2)").arg(shortVersion, build);
}

namespace {

// A coloured area of the window, filled and bordered with one colour.
QFrame *colouredBox(const QString &name, const QColor &colour, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(name);
    box->setAutoFillBackground(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, colour);
    box->setPalette(p);
    // The selector carries the object name because QLabel is itself a QFrame: a rule for plain
    // QFrame would also paint a border and background on the labels inside the box. The name given
    // must therefore work as a style sheet identifier.
    box->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %2; }").arg(name, colour.name()));
    return box;
}

} // namespace

QPixmap KTAboutWindowController::makerLogo(int size)
{
    // The maker's mark: two interlocking rings in a rounded square.
    QPixmap logo(size, size);
    // A new QPixmap holds undefined pixels. Clearing it first also leaves the corners outside the
    // rounded square transparent.
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    // Every measure is a fraction of the size, so the mark scales as a whole. At 40 the rings are
    // 16 wide and start at x 7.2 and 16.8, which makes them overlap by 6.4, with a pen of 2.8.
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2f, 0x4f, 0x7f));
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xff, 0xff, 0xff), s * 0.07));
    p.drawEllipse(QRectF(s * 0.18, s * 0.30, s * 0.40, s * 0.40));
    p.setPen(QPen(QColor(0xf2, 0xb1, 0x34), s * 0.07));
    p.drawEllipse(QRectF(s * 0.42, s * 0.30, s * 0.40, s * 0.40));
    return logo;
}

// Makes the widgets once and leaves the window hidden. The window has no parent and is not set to
// delete itself on close, so closing just hides it and the next showWindow() finds the same
// widgets again.
void KTAboutWindowController::build()
{
    // A panel with a shadow and no opaque frame of its own: its three boxes draw it.
    auto *w = new QWidget(nullptr, Qt::Dialog);
    w->setObjectName(QStringLiteral("KTSplashWindow"));
    w->setWindowTitle(QStringLiteral("VarnoPellik について"));
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_topBox = colouredBox(QStringLiteral("topBox"), KTCommonColorUtil::aboutPanelTopBoxColor(), w);
    auto *top = new QVBoxLayout(m_topBox);
    auto *icon = new QLabel(m_topBox);
    icon->setObjectName(QStringLiteral("VarnoIconImage"));
    const QString iconPath = vp::Bundle::mainBundle().pathForResource(QStringLiteral("jp.co.tessaro.VarnoPellik"), QStringLiteral("svg"), QStringLiteral("linux"));
    if (!iconPath.isEmpty())
        icon->setPixmap(QIcon(iconPath).pixmap(128, 128));
    icon->setAlignment(Qt::AlignCenter);
    top->addWidget(icon);
    auto *name = new QLabel(QStringLiteral("VarnoPellik"), m_topBox);
    name->setAlignment(Qt::AlignCenter);
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);
    top->addWidget(name);
    m_version = new QLabel(m_topBox);
    m_version->setObjectName(QStringLiteral("Version"));
    m_version->setAlignment(Qt::AlignCenter);
    top->addWidget(m_version);
    layout->addWidget(m_topBox);

    // darker(115) divides the brightness by 1.15, so the line follows any change of the bottom
    // box's colour. The box has no contents to give it a height, hence the fixed one below.
    m_separatorBox = colouredBox(QStringLiteral("sepalaterBox"), KTCommonColorUtil::aboutPanelBottomBoxColor().darker(115), w);
    m_separatorBox->setFixedHeight(2);
    layout->addWidget(m_separatorBox);

    m_bottomBox = colouredBox(QStringLiteral("bottomBox"), KTCommonColorUtil::aboutPanelBottomBoxColor(), w);
    auto *buttons = new QHBoxLayout(m_bottomBox);
    auto *logo = new QLabel(m_bottomBox);
    logo->setObjectName(QStringLiteral("MorvekLogoImage"));
    logo->setPixmap(makerLogo(40));
    buttons->addWidget(logo);
    auto *eula = new QPushButton(QStringLiteral("使用許諾契約"), m_bottomBox);
    eula->setObjectName(QStringLiteral("eulaButton"));
    connect(eula, &QPushButton::clicked, this, &KTAboutWindowController::eulaButtonPushed);
    m_update = new QPushButton(QStringLiteral("アップデート"), m_bottomBox);
    m_update->setObjectName(QStringLiteral("updateButton"));
    connect(m_update, &QPushButton::clicked, this, [] {
        // The address is read at the click, not when the button is made, so a page set later still
        // counts. An empty address or one with another scheme, such as file, opens nothing.
        const QUrl url = KTCommonConfig::sharedKTCommonConfig()->updatePageURL();
        if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
            QDesktopServices::openUrl(url);
    });
    auto *close = new QPushButton(QStringLiteral("閉じる"), m_bottomBox);
    connect(close, &QPushButton::clicked, w, &QWidget::close);
    buttons->addStretch();
    buttons->addWidget(eula);
    buttons->addWidget(m_update);
    buttons->addWidget(close);
    layout->addWidget(m_bottomBox);
    // The size must be settled before the move, which subtracts half of it. In an available area
    // of 1920 by 1080 at the origin, a window of 400 by 300 lands at 959 - 199 = 760 and 539 - 149
    // = 390.
    w->adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
    m_window = w;
}

QString KTAboutWindowController::licensePath()
{
    return vp::Bundle::mainBundle().pathForResource(QStringLiteral("License"), QStringLiteral("pdf"));
}

// Passing an empty function brings the desktop's viewer back, since eulaButtonPushed() tests the
// opener before each use.
void KTAboutWindowController::setURLOpener(URLOpener opener) { m_openURL = std::move(opener); }

void KTAboutWindowController::eulaButtonPushed()
{
    const QString path = licensePath();
    if (path.isEmpty())
        return;
    const QUrl url = QUrl::fromLocalFile(path);
    if (m_openURL)
        m_openURL(url);
    else
        QDesktopServices::openUrl(url);
}

void KTAboutWindowController::showWindow()
{
    if (!m_window)
        build();
    const vp::Bundle &bundle = vp::Bundle::mainBundle();
    m_version->setText(versionString(bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString(),
                                     bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleVersion")).toString()));
    // Read at each opening, so a version announced since the last one makes the button appear
    // without rebuilding the window.
    m_update->setVisible(vp::UserDefaults::standard().boolForKey(QStringLiteral("NewVersionRelease")));
    m_window->show();
    // show() alone does not bring forward a window that is already open behind others: raise()
    // restacks it and activateWindow() asks for the keyboard.
    m_window->raise();
    m_window->activateWindow();
}

void KTAboutWindowController::close()
{
    if (m_window)
        m_window->close();
}

QString KTAboutWindowController::versionText() const { return m_version ? m_version->text() : QString(); }
// isHidden() looks at the button's own flag. isVisible() would also be false whenever the window
// itself is closed, whatever was decided for the button.
bool KTAboutWindowController::isUpdateButtonVisible() const { return m_update && !m_update->isHidden(); }
QWidget *KTAboutWindowController::window() const { return m_window; }
