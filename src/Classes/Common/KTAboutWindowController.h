// The about window: the product icon, the version "short (build)", the
// licence button and, while a newer version is announced, the update button.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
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

private:
    KTAboutWindowController();
    void build();
    QPointer<QWidget> m_window;
    QLabel *m_version = nullptr;
    QPushButton *m_update = nullptr;
};
