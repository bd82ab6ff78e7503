// The collage's open panel for photos: photos and folders together for the
// strip, one photo for a frame. It starts in the folder the last panel was
// left in (the pictures folder at first); a test may replace the panel.
#pragma once

#include <QList>
#include <QPointer>
#include <QUrl>

#include <functional>

class QWidget;

struct KTCollageOpenPanelRequest {
    bool allowsFolders = false;
    bool allowsMultipleSelection = false;
};

class KTCollageOpenPanel {
public:
    using Runner = std::function<QList<QUrl>(QWidget *parent, const KTCollageOpenPanelRequest &request, QUrl *folder)>;
    static void setRunner(Runner runner);

    QUrl openPanelURL() const { return m_openPanelURL; }
    // The pictures folder when no panel has been run yet.
    void startInPicturesFolderIfUnset();
    void setParent(QWidget *parent) { m_parent = parent; }
    // The chosen files and folders; empty when cancelled.
    QList<QUrl> run(const KTCollageOpenPanelRequest &request);

private:
    QUrl m_openPanelURL;
    QPointer<QWidget> m_parent;
};
