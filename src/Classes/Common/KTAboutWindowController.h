// The about window: three coloured boxes (the top one with the product icon
// and the version "short (build)", a separator, the bottom one with the
// maker's mark, the licence button and, while a newer version is announced,
// the update button).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QFrame;
class QLabel;
class QPixmap;
class QPushButton;
class QWidget;

class KTAboutWindowController : public QObject {
    Q_OBJECT
public:
    static KTAboutWindowController *shared();

    // Fills the version and shows the window in front (centred once, when made).
    void showWindow();
    void close();
    QWidget *window() const;
    QString versionText() const;
    bool isUpdateButtonVisible() const;

    // "%1 (%2)" of the short version and the build number.
    static QString versionString(const QString &shortVersion, const QString &build);
    // The licence agreement "License.pdf" of the resources, or empty.
    static QString licensePath();
    // Opens the licence with the desktop's viewer; nothing when it is missing.
    void eulaButtonPushed();
    // Stands in for the desktop's viewer (tests).
    using URLOpener = std::function<void(const QUrl &)>;
    void setURLOpener(URLOpener opener);
    // The maker's mark, drawn at the given size.
    static QPixmap makerLogo(int size);

private:
    KTAboutWindowController();
    void build();
    QPointer<QWidget> m_window;
    QLabel *m_version = nullptr;
    QFrame *m_topBox = nullptr;
    QFrame *m_separatorBox = nullptr;
    QFrame *m_bottomBox = nullptr;
    URLOpener m_openURL;
    QPushButton *m_update = nullptr;
};
