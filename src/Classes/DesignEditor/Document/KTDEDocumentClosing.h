// A design document's part in closing and reverting: the window's close
// question and its usage report, the close itself, and reading the file again
// in place of the items. The document owns one (KTDEDocument::closing()).
#pragma once
#include "Platform/Foundation/Error.h"

#include <QString>

class KTDEDocument;

class KTDEDocumentClosing {
public:
    explicit KTDEDocumentClosing(KTDEDocument &document) : m_document(document) {}
    KTDEDocumentClosing(const KTDEDocumentClosing &) = delete;
    KTDEDocumentClosing &operator=(const KTDEDocumentClosing &) = delete;

    // The window's close question starts: answers false (and changes
    // nothing) while an earlier question is still open; otherwise remembers
    // whether the window showed unsaved changes.
    bool shouldCloseWindowController(bool windowShowsEdited);
    // Its answer: when the design closes and it is new or the question left
    // its edited state as it was, the close usage report goes out. Ends the
    // question.
    void documentShouldClose(bool shouldClose, bool windowShowsEditedNow);
    // The design closes: "KTDEDocumentWillClose", then every undo action goes.
    void willClose();
    // The usage report of revert and version browsing; frontWindowKind is the
    // usage-report value of the front window.
    void revertVersionOperationAPI(const QString &frontWindowKind) const;
    // Reads the file again in place of the items (flagged as a revert). When
    // the read fails the items the document had stay, and the error is given.
    bool revertToContentsOfURL(const QString &path, const QString &typeName, vp::Error *error);

private:
    KTDEDocument &m_document;
    bool m_closeQuestionHadUnsavedChanges = false;
};
