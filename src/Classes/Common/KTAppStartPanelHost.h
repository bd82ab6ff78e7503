// The start panel as the application shows it: made on first showing, a
// file chosen in it opens (and closes the panel once it is open), and it is
// dropped once its window has closed.
#pragma once

#include <QPointer>
#include <QString>

class KTStartPanel;
class QObject;

class KTAppStartPanelHost {
public:
    // The panel is a child of owner.
    explicit KTAppStartPanelHost(QObject *owner) : m_owner(owner) {}

    void showStartPanel(int displayType);
    void closeStartPanel();
    void didSelectFileFromStartPanel(const QString &path);
    void didCloseStartPanelWindow();

private:
    QObject *m_owner;
    QPointer<KTStartPanel> m_startPanel;
};
