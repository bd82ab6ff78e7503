// The window in which the user picks an earlier version of a document: a
// list of the versions by their titles (their dates), newest first, with
// OK and Cancel. The address book and the design show the same one.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace vp {

struct VersionChoice {
    QString title; // what the list shows
    QString path;  // the version's file
};

class VersionChooser {
public:
    // The dialog's object name, and its list's, for whoever looks for them.
    static constexpr const char *DialogName = "VersionChooser";
    static constexpr const char *ListName = "VersionList";

    // Shows the choices (the first one selected) over parent and answers
    // the path of the chosen one, or an empty string when cancelled.
    // A double click on a version chooses it.
    static QString choose(QWidget *parent, const QString &windowTitle, const QList<VersionChoice> &choices);
};

} // namespace vp
