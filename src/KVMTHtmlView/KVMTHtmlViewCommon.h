// What a message page may ask of the desktop: an error alert, and starting an
// installed application by its identifier with a list of arguments. Only the
// applications of the kit configuration's allow-list can be started, each by
// its own program path with the arguments as they are: no shell, no opener.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class KVMTHtmlViewCommon {
public:
    KVMTHtmlViewCommon() = delete;

    // A modal alert on the main thread (a caller on another thread waits for it).
    static void showErrorAlert(const QString &message);
    // Tests answer the alert themselves; null restores the real one.
    static void setAlertPresenter(std::function<void(const QString &)> presenter);

    // The identifiers the pages may start and their programs: the kit
    // configuration's "AllowedApplications" (identifier -> absolute path, or
    // a program name in the kit folder), else the main program alone.
    static QMap<QString, QString> allowedApplications();
    // The program of an allowed identifier that is installed and can run;
    // null otherwise.
    static QString copyAppPathForBundleIdentifier(const QString &bundleId);
    // jsonParamStr: empty, or a JSON array of texts.
    static bool startupApplicationParamJson(const QString &bundleId, const QString &jsonParamStr);
    static bool startupApplication(const QString &bundleId, const QStringList &params);
};
