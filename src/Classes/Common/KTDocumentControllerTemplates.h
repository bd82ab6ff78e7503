// New designs for the document controller: a template chosen in the
// template selector, or the blank design the program ships, opens as a new
// untitled design of the current design type (the file itself is never
// written back), once the program's fonts are in place. A missing or
// unreadable file is told to the user.
#pragma once

#include <QString>

#include <functional>

class KTDocumentController;
class QObject;

namespace vp {
class Document;
class Error;
} // namespace vp

class KTDocumentControllerTemplates {
public:
    // Opens its designs through `controller`, which owns it.
    explicit KTDocumentControllerTemplates(KTDocumentController &controller) : m_controller(controller) {}

    // File ▸ 新規デザイン…: without a template selector, the blank postcard.
    // The chosen design opens once the program's fonts are in place, and
    // `done` gets it, or null (the user was told why, or chose nothing).
    using DesignHandler = std::function<void(vp::Document *design)>;
    void newDesignDocument(QObject *sender, DesignHandler done = {});
    // The blank design: "free.xml" for label-like kinds, else the blank postcard.
    vp::Document *openWhitePaper(bool labelLike);
    // The blank designs' folder (the "Templates" folder of the resources).
    static QString blankTemplateDirectory();
    // Opens a template file as a new untitled design and shows it. Callers
    // wait for the program's fonts first, as newDesignDocument does.
    vp::Document *readDesignDocument(const QString &path, bool deployAddressItemOnLabel);
    // A new untitled design read from the file, not yet registered; null with the error.
    vp::Document *makeUntitledDesignDocumentOfURL(const QString &path, const QString &type, vp::Error *error);
    // Stands in for the alerts of the template opening (tests): message, information.
    using Alert = std::function<void(const QString &message, const QString &information)>;
    void setAlert(Alert alert) { m_alert = std::move(alert); }

private:
    void alert(const QString &message, const QString &information);

    KTDocumentController &m_controller;
    Alert m_alert;
};
