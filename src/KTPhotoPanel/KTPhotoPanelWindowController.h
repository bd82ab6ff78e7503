// The photo panel: the user's pictures to pick from. The desktop keeps no
// photo library of its own, so the panel browses the user's Pictures folder
// (a file panel that stays open beside the windows); each photo chosen is
// passed to the delegate, which places it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include <QFileDialog>

class KTPhotoPanelWindowController : public QObject {
    Q_OBJECT
public:
    static KTPhotoPanelWindowController *sharedInstance();

    // Called with the path of each photo chosen.
    using Delegate = std::function<void(const QString &imagePath)>;
    void setDelegate(Delegate delegate, const QObject *owner);
    const QObject *delegateOwner() const { return m_owner; }

    // Shows the panel without holding up the other windows.
    void showWindow();
    QFileDialog *window() const { return m_window; }

    // The folder the panel opens in: the user's Pictures folder, else the home folder.
    static QString picturesDirectory();
    // Hands a chosen file to the delegate (the panel's double-click).
    void chooseFile(const QString &path);

private:
    explicit KTPhotoPanelWindowController(QObject *parent) : QObject(parent) {}
    QPointer<QFileDialog> m_window;
    Delegate m_delegate;
    QPointer<const QObject> m_owner;
};
