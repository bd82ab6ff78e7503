// The document controller: the document types of the bundle's Info.plist,
// document classes registered by name, opening (with held opens answered by
// a placeholder), untitled documents, the open documents and the recent
// documents kept in the user defaults.
//
// Types come from "CFBundleDocumentTypes": per entry "CFBundleTypeName",
// "CFBundleTypeExtensions", "NSDocumentClass" (the class name),
// "CFBundleTypeRole" ("Editor"/"Viewer"), "CFBundleTypeOSTypes".
//
// A document kind registers its class once, before documents are opened:
//   vp::DocumentController::registerDocumentClass("KTDEDocument",
//       [] { return new KTDEDocument; });
// The first controller made is the shared one; a subclass made first replaces
// the plain one.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QWidget;

namespace vp {

class Document;

struct DocumentType {
    QString name;
    QStringList extensions;
    QString className;
    QString role;
    QStringList osTypes;
};

class DocumentController : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<Document *()>;
    using OpenHandler = std::function<void(Document *document, bool alreadyOpen, const Error &error)>;

    // The "RecentDocuments" key of the user defaults: the paths, newest first.
    static constexpr const char *RecentDocumentsKey = "RecentDocuments";

    static DocumentController &shared();
    // Deletes the shared controller (tests); the next shared() makes a plain one.
    static void resetShared();

    explicit DocumentController(QObject *parent = nullptr);
    ~DocumentController() override;

    // Document classes by name. Registering a name again replaces its factory.
    static void registerDocumentClass(const QString &className, Factory factory);
    static bool isDocumentClassRegistered(const QString &className);
    // A new document of a registered class (its class name set), or null.
    static Document *makeDocumentOfClass(const QString &className);

    // Types: read from the main bundle on first use unless set here.
    void setDocumentTypes(const QList<DocumentType> &types);
    // Parses the "CFBundleDocumentTypes" of an information dictionary.
    static QList<DocumentType> documentTypesFromInfoDictionary(const QVariantMap &info);
    QList<DocumentType> documentTypes() const;
    // The first type declaring the extension (letter case ignored), or empty.
    QString typeForExtension(const QString &extension) const;
    // The type of a file from its extension; empty when no type declares it.
    virtual QString typeForPath(const QString &path) const;
    QString documentClassForType(const QString &type) const;
    QStringList fileExtensionsFromType(const QString &type) const;
    // The first declared extension of a type name; the name itself when it is
    // not a declared type (autosave copies carry the declared extension).
    QString extensionForFileType(const QString &type) const;
    // The first Editor type; the first type when none is an Editor.
    QString defaultType() const;

    // Documents.
    QList<Document *> documents() const;
    Document *documentForPath(const QString &path) const;
    // The document of the active window, else of the front window.
    Document *currentDocument() const;
    bool hasEditedDocuments() const;
    // Takes ownership; removes a placeholder first.
    virtual void addDocument(Document *document);
    virtual void removeDocument(Document *document);

    // Making documents.
    virtual Document *makeDocumentOfType(const QString &type, Error *error);
    virtual Document *makeDocument(const QString &path, const QString &type, Error *error);
    virtual Document *makeUntitledDocumentOfType(const QString &type, Error *error);
    // A new untitled document of the default type, added and shown.
    virtual Document *openUntitledDocument(bool display, Error *error);

    // Opening. The handler runs before this returns. A document already open
    // is shown and handed back with alreadyOpen true. While opens are held,
    // the first held open gets a new placeholder (when no document is open)
    // and later ones get no document, never an error.
    virtual void openDocument(const QString &path, bool display, const OpenHandler &handler);
    // The same, answering directly.
    virtual Document *openDocument(const QString &path, bool display, Error *error);
    void setHoldsOpens(bool hold);
    bool holdsOpens() const;
    // Makes the placeholder; default: a plain Document marked as placeholder.
    void setPlaceholderFactory(Factory factory);
    // Removes and closes every placeholder.
    void removePlaceholderDocuments();

    // Saving as the menu's Save and Save As do: the document's own command
    // when it has one, else in place, or through the save panel (untitled
    // documents, Save As) starting in savePanelDirectory(). True when saved;
    // false when the panel was cancelled or the save failed (the failure shown).
    virtual bool saveDocumentInteractively(Document *document, bool saveAs, QWidget *parent = nullptr);
    // Where save panels start (default: the documents folder); a save through
    // the panel moves it to the folder saved in.
    QString savePanelDirectory() const;
    void setSavePanelDirectory(const QString &folder);

    // Before a quit: each edited document, its window in front, asks whether
    // to save its changes (保存, 保存しない, キャンセル). False cancels the
    // quit: キャンセル was chosen, or a save did not happen.
    bool reviewUnsavedDocuments();
    // The same question for one edited document whose last window closes:
    // true when it may close (saved, or its changes let go), false when
    // キャンセル was chosen or the save did not happen. An unedited document
    // closes without a question.
    bool reviewChangesBeforeClosing(Document *document);
    // Stands in for the question (tests): 0 save, 1 don't save, 2 cancel.
    using SaveQuestion = std::function<int(Document *document)>;
    static void setSaveQuestion(SaveQuestion question);

    // Recent documents.
    QStringList recentDocumentPaths() const;
    virtual void noteNewRecentDocumentPath(const QString &path);
    virtual void clearRecentDocuments();
    int maximumRecentDocumentCount() const;
    void setMaximumRecentDocumentCount(int count);

signals:
    void documentAdded(vp::Document *document);
    void documentRemoved(vp::Document *document);
    void recentDocumentsChanged();

protected:
    // The opening itself, after the held-open rule: already open, type, make,
    // add, windows, recent list.
    virtual void openDocumentUnheld(const QString &path, bool display, const OpenHandler &handler);
    // The answer to a held open: a new placeholder when no document is open, else none.
    void answerHeldOpen(const OpenHandler &handler);

private:
    struct Impl;
    Impl *d;
};

} // namespace vp
