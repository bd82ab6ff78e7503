// The document of one card, envelope or label design: the ordered item list
// (index 0 is the front-most item), the layout size in millimetres, the label
// sheet definition of a label design, the design's sender, the Quick Look
// images for the next save and the flags that steer saving, closing and
// reverting. Every list operation registers its inverse with the document's
// undo manager (without an action name: the calling command names it).
//
// Saving, reading, printing and the window come in their own files; the
// window controllers reach the document through KTDEDocumentWindowController.
#pragma once
#include "Classes/DesignEditor/Document/KTDEPrintInfo.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/UndoManager.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class KTDEDesignViewInterface;
class KTDEDocument;
class KTDEPictureDataCache;
class KTDEDesignMigrationManager;
namespace vp {
class ManagedObjectContext;
class ManagedObject;
}

// The kinds of save (the platform's save operations).
enum class KTDESaveOperation {
    Save,            // to the document's own file (or a first save)
    SaveAs,          // to a new file that becomes the document's file
    SaveTo,          // a copy; the document keeps its file
    Autosave,        // an autosave elsewhere
    AutosaveInPlace, // an autosave to the document's own file
};

// What the document asks of each of its window controllers.
class KTDEDocumentWindowController {
public:
    virtual ~KTDEDocumentWindowController() = default;
    virtual void invalidateGraphic(KTDEObject *) {}
    virtual void resizeLayoutViewWithScrollObject(KTDEObject *) {}
    virtual void checkPrintableArea() {}
    virtual KTDEDesignViewInterface *designView() const { return nullptr; }
    virtual bool isEditMode() const { return false; }
    virtual bool isInQuickHelp() const { return false; }
    virtual bool isWindowFullScreen() const { return false; }
    virtual bool validatePrintDocument() const { return true; }
    virtual bool validateNetPrintDocument() const { return true; }
    // Makes the Quick Look images of the next save (setTumbnail, setPreview)
    // and answers true; false leaves it to the document, which draws them
    // itself (KTDEQuickLook).
    virtual bool createImagesForQuickLook(KTDEDocument &) { return false; }
    // Writes the window frame and zoom into the window status row.
    virtual void saveWindowStatus(vp::ManagedObject &) {}
    // Told before a save (ends text editing and temporary modes).
    virtual void documentWillSaveWithSaveOperation(KTDEDocument &, KTDESaveOperation) {}
};

// The design window's frame and zoom as the design keeps them.
struct KTDEWindowLayoutStatus {
    double x = 0, y = 0, width = 0, height = 0;
    qint64 zoom = 0;
    bool hasPosition = false; // x and y are valid
};

// Items that print a sender adopt this (the sender block and the sender
// postal code).
class KTDESenderProtocol {
public:
    virtual ~KTDESenderProtocol() = default;
    virtual qint64 senderID() const = 0;
    virtual void setSenderID(qint64 senderID) = 0;
};

class KTDEDocument {
public:
    static constexpr const char *ObjectInsertOrRemoveNotification = "KTDEObjectInsertOrRemove";
    static constexpr const char *LayoutRectDidChangeNotification = "KTDEDocumentLayoutRectDidChangeNotification";
    static constexpr const char *WillCloseNotification = "KTDEDocumentWillClose";
    // The change kind sent after a save or a revert (the count is cleared).
    static constexpr int ChangeCleared = 2;
    static constexpr int ChangeDone = 0;
    static constexpr int ChangeUndone = 1;

    KTDEDocument();
    virtual ~KTDEDocument();
    KTDEDocument(const KTDEDocument &) = delete;
    KTDEDocument &operator=(const KTDEDocument &) = delete;

    vp::UndoManager *undoManager() { return &m_undoManager; }
    // Items hold this weakly, so their link ends with the document.
    std::weak_ptr<KTDEDocument *> lifetimeToken() const { return m_lifetime; }

    // ---- Window controllers (not owned; the first one is the design window).
    void addWindowController(KTDEDocumentWindowController *controller);
    void removeWindowController(KTDEDocumentWindowController *controller);
    const QList<KTDEDocumentWindowController *> &windowControllers() const { return m_windowControllers; }
    // The design view of the first window controller, or none.
    KTDEDesignViewInterface *designView() const;

    // ---- Item list.
    const QList<KTDEObjectRef> &graphics() const { return m_graphics; }
    void insertGraphicAtIndex(const KTDEObjectRef &item, qsizetype index);
    void removeGraphicAtIndex(qsizetype index);
    void removeGraphic(KTDEObject *item);
    void moveGraphicToIndex(KTDEObject *item, qsizetype index);
    void replaceItemAtIndexWith(qsizetype index, const KTDEObjectRef &item);
    void setGraphics(const QList<KTDEObjectRef> &items);
    void invalidateGraphic(KTDEObject *item);
    qsizetype indexOfGraphic(const KTDEObject *item) const;
    // The items of the class T or a subclass of it, in list order.
    template <typename T>
    QList<std::shared_ptr<T>> graphicsWithClass() const
    {
        QList<std::shared_ptr<T>> out;
        for (const KTDEObjectRef &g : m_graphics)
            if (auto t = std::dynamic_pointer_cast<T>(g))
                out.append(t);
        return out;
    }
    void initAsTemplate();
    // Draws the items from the back (last index) to the front (index 0) on
    // any painter; view is the canvas, or nullptr for printing and export.
    void drawGraphics(QPainter &painter, KTDEDesignViewInterface *view = nullptr) const;

    // ---- Sizes.
    QSizeF layoutSize() const { return m_layoutSize; }
    void setLayoutSize(QSizeF mm);
    // Without the layout-change notification (the read walk).
    void setLayoutSizeNoNotification(QSizeF mm) { m_layoutSize = mm; }
    // Paper size of the print settings in points (set by the print settings).
    QSizeF documentSize() const { return m_documentSize; }
    void setDocumentSize(QSizeF points) { m_documentSize = points; }

    // ---- Sender id.
    qint64 senderID() const { return m_senderID; }
    void setSenderID(qint64 id) { m_senderID = id; }
    // Chooses the sender id from the stored item rows (in sequence order):
    // each row may hold "senderItems" and "senderPostCodeItems", lists of
    // stored sender rows with "senderID".
    void setingSenderID(const QVariantList &rows);
    bool checkSenderIdWithItemObjectHasSenderItem(const QVariantList &senderRows, bool *hasSenderItem);
    void changeSenderID(KTDESenderProtocol *senderItem);
    void changeSenderIDInGroup(KTDEObject *group, qint64 senderID);

    // ---- Label sheet (nil for designs that are not label designs).
    const std::optional<QVariantMap> &labelLayoutInfoDict() const { return m_labelLayoutInfoDict; }
    void setLabelLayoutInfoDict(const std::optional<QVariantMap> &dict);
    // Without an undo step (the read walk).
    void setLabelLayoutInfoDictNoUndo(const std::optional<QVariantMap> &dict) { m_labelLayoutInfoDict = dict; }
    bool isLabelDesign() const { return m_labelLayoutInfoDict.has_value(); }
    // A label design's default content: postal code, address and name of the
    // addressee inside a 5 mm margin (nothing on labels under 30 x 20 mm).
    void initAsEmptyLabelDesign();

    // ---- State.
    void updateChangeCount(int kind);
    qint64 changeCount() const { return m_changeCount; }
    // Grows with every change of the design (never goes back), so cached
    // renderings know when they are stale.
    quint64 contentGeneration() const { return m_contentGeneration; }
    bool isDocumentEdited() const { return m_changeCount != 0; }
    // Menu validation by action name ("printDocument:", "saveDocument:", ...);
    // other actions answer the default.
    bool validateMenuItem(const QString &action, bool defaultAnswer = true) const;
    bool isNotPostCardOrLabelLayout(const KTDEDocument *document) const;
    static bool isPostCardSizeWithDoc(const KTDEDocument *document);

    // ---- Files.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &path) { m_fileName = path; }
    QString fileType() const { return m_fileType; }
    void setFileType(const QString &type) { m_fileType = type; }
    // After a file was read: files whose extension is not exactly "vrd29"
    // become untitled documents named after the old file.
    void didOpenFile(const QString &path, const QString &currentTypeName);
    QString defaultDraftName() const;
    QString migratedDisplayName() const { return m_migratedDisplayName; }
    void setMigratedDisplayName(const QString &name) { m_migratedDisplayName = name; }
    // The document type name of the current design files: the declared type
    // ("CFBundleDocumentTypes" of the application's Info.plist) whose
    // extensions hold "vrd29"; empty when none does.
    static QString currentVersionDocumentTypeName();

    // ---- Closing and reverting (Document/KTDEDocumentClosing.cpp).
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

    // ---- File side (KTDEDocumentFile.cpp).
    // Reads a design file: the current version, an older one through the
    // migration, or a label-layout XML file (an empty label design). The
    // document is filled only when the whole read succeeds.
    // A design using a font that is not installed asks once whether its
    // items may take the system font (and the design opens as changed); a
    // refusal fails the open with error 128 of "KTErrorDomain" ("url": the
    // file). Without a confirmation set the fonts are replaced.
    bool readFromURL(const QString &path, const QString &typeName, vp::Error *error);
    using MissingFontConfirmation = std::function<bool()>;
    static void setMissingFontConfirmation(MissingFontConfirmation confirmation);
    static MissingFontConfirmation &missingFontConfirmation();
    // Told after an open how many of the design's pictures could not be
    // decoded (their items stay, without a picture).
    using UnreadablePicturesNotice = std::function<void(int count)>;
    static void setUnreadablePicturesNotice(UnreadablePicturesNotice notice);
    // Saves: rebuilds the stored graph from the items, writes the metadata
    // and the Quick Look images and writes the store (atomically). A
    // failure leaves the file as it was and answers false with the error.
    // SaveTo writes a copy and keeps the document's own file.
    bool writeSafelyToURL(const QString &path, const QString &typeName, KTDESaveOperation operation,
                          vp::Error *error);
    // The design prints an addressee (a top-level addressee item of exactly
    // one of the addressee classes): only such a design can become the usual one.
    bool isExistEnableAccessoryViewItem() const;
    // The free space a save needs: the size of the current file plus 1.5 MiB.
    static quint64 detectedFileSize(const QString &targetPath, const QString &originalContentsPath);
    // The stored rows (after a read or a save), or none.
    vp::ManagedObjectContext *managedObjectContext() const { return m_context.get(); }
    // Makes a label sheet read from a label-layout file (skip and copy keys
    // added) this new design's sheet: the printer and paper remembered for
    // label designs, the file's print orientation, the label as the layout
    // size (turned in landscape).
    void readFromLabelLayoutXML(const QVariantMap &labelSheet);
    // The migration manager for the next read (a template's is set by the
    // document controller before the read); the read clears it.
    void setMigrationManager(std::unique_ptr<KTDEDesignMigrationManager> manager);
    KTDEDesignMigrationManager *migrationManager() const { return m_migrationManager.get(); }
    // The design window status row of the context, made when missing.
    void setDefaultValues(vp::ManagedObjectContext &context);
    // The stored window status (the first row): false without a record to
    // fill or without a row. A design migrated on opening gets 900 x 582.
    bool loadDesignWindowStatus(KTDEWindowLayoutStatus *status) const;
    // The document's user-defaults print record ("KTDEDesignPrintInfo" or
    // "KTDELabelDesignPrintInfo") written after each successful save.
    static QString printInfoDefaultsKey(bool labelDesign);

    // ---- Print settings (KTDEDocumentPrintSettings.cpp).
    const KTDEPrintInfo &printInfo() const { return m_printInfo; }
    // Undoable; the first window controller checks the printable area.
    void setPrintInfo(const KTDEPrintInfo &info);
    // Undoable, without the printable-area check.
    void setPrintInfoThisSide(const KTDEPrintInfo &info);
    // Selects the printer the page format names when the system has it.
    void applyPrintSetting();
    // The print info from the remembered printer and paper of this kind of
    // design ("KTDEDesignPrintInfo" / "KTDELabelDesignPrintInfo").
    void setUserDefaultsPrintInfo();
    // The print info from the stored page format and paper name, each
    // falling back to the remembered ones.
    void initPageSettingPrintInfo();
    // A card design's orientation follows its layout: landscape when wider than high.
    int orientationForLayout() const;
    // The printer the user printed on, kept for the next save (no undo step).
    void rememberChosenPrinter(const QString &printerName);
    // A card design's print paper becomes its layout size (setLayoutSize).
    void updatePrintPaperForLayout();
    // The printers the system offers (replaceable for tests).
    using PrinterLookup = std::function<bool(const QString &printerName)>;
    static void setPrinterLookup(PrinterLookup lookup);

    // ---- Quick Look images for the next save.
    QByteArray thumbnail() const { return m_thumbnail; }
    void setTumbnail(const QByteArray &data) { m_thumbnail = data; }
    QByteArray preview() const { return m_preview; }
    void setPreview(const QByteArray &data) { m_preview = data; }

    // ---- Flags.
    bool isUsuallyUsedDesignFile() const { return m_isUsuallyUsedDesignFile; }
    void setIsUsuallyUsedDesignFile(bool on) { m_isUsuallyUsedDesignFile = on; }
    bool shouldDiscardWindowPosition() const { return m_shouldDiscardWindowPosition; }
    bool isMigrationDone() const { return m_isMigrationDone; }
    void setIsMigrationDone(bool on) { m_isMigrationDone = on; }
    bool ignoresSaveDocumentAction() const { return m_ignoresSaveDocumentAction; }
    void setIgnoresSaveDocumentAction(bool on) { m_ignoresSaveDocumentAction = on; }
    bool inDuplicate() const { return m_inDuplicate; }
    void setInDuplicate(bool on) { m_inDuplicate = on; }
    bool isClosing() const { return m_isClosing; }
    void setIsClosing(bool on) { m_isClosing = on; }
    bool isInRevert() const { return m_isInRevert; }
    void setIsInRevert(bool on) { m_isInRevert = on; }
    bool isNewDesign() const { return m_isNewDesign; }
    void setIsNewDesign(bool on) { m_isNewDesign = on; }

    // The user-defaults default sender ("KTDefaultSender", 0 when absent).
    static qint64 defaultSenderID();

private:
    void postInsertOrRemove();
    bool makeQuickLookImages();


    std::shared_ptr<KTDEDocument *> m_lifetime;
    vp::UndoManager m_undoManager;
    QList<KTDEDocumentWindowController *> m_windowControllers;
    QList<KTDEObjectRef> m_graphics;
    QSizeF m_layoutSize;
    QSizeF m_documentSize;
    std::optional<QVariantMap> m_labelLayoutInfoDict;
    QByteArray m_thumbnail, m_preview;
    bool m_isUsuallyUsedDesignFile = false;
    bool m_shouldDiscardWindowPosition = true;
    bool m_isMigrationDone = false;
    bool m_ignoresSaveDocumentAction = false;
    bool m_inDuplicate = false;
    bool m_isClosing = false;
    bool m_isInRevert = false;
    bool m_isNewDesign = false;
    bool m_closeQuestionHadUnsavedChanges = false;
    qint64 m_senderID = 0;
    QString m_migratedDisplayName;
    QString m_fileName;
    QString m_fileType;
    qint64 m_changeCount = 0;
    std::shared_ptr<vp::ManagedObjectContext> m_context;
    std::unique_ptr<KTDEPictureDataCache> m_pictureCache;
    std::unique_ptr<KTDEDesignMigrationManager> m_migrationManager;
    KTDEPrintInfo m_printInfo;
    quint64 m_contentGeneration = 1;
    quint64 m_quickLookGeneration = 0;
};
