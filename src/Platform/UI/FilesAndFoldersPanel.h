// An open panel in which files and folders can be chosen together, as the
// platform's open panel does when it may choose directories: Qt's own file
// panel in its multiple-files mode, except that 開く with a folder among the
// chosen entries takes the entries instead of opening the folder. A
// double-click on a folder still goes into it.
#pragma once

#include <QFileDialog>
#include <QList>
#include <QUrl>

namespace vp {

class FilesAndFoldersPanel : public QFileDialog {
    Q_OBJECT
public:
    FilesAndFoldersPanel(QWidget *parent, const QString &title, const QString &folder);

    // The chosen files and folders after the panel was accepted.
    QList<QUrl> chosenUrls() const { return m_chosen; }

    void accept() override;

private:
    QList<QUrl> m_chosen;
};

} // namespace vp
