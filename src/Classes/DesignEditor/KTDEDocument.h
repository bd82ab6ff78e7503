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
#include "Classes/DesignEditor/Document/KTDEDocumentClosing.h"
#include "Classes/DesignEditor/Document/KTDEDocumentFile.h"
#include "Classes/DesignEditor/Document/KTDEDocumentFlags.h"
#include "Classes/DesignEditor/Document/KTDEDocumentPrintSettings.h"
#include "Classes/DesignEditor/Document/KTDEDocumentSender.h"
#include "Classes/DesignEditor/Document/KTDEDocumentStore.h"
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

    // ---- The design's sender.
    KTDEDocumentSender &sender() { return m_sender; }
    const KTDEDocumentSender &sender() const { return m_sender; }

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

    // ---- The file and the names.
    KTDEDocumentFile &file() { return m_file; }
    const KTDEDocumentFile &file() const { return m_file; }
    // The file was read: its path and type (KTDEDocumentFile::didOpenFile),
    // and the stored window frame applies.
    void didOpenFile(const QString &path, const QString &currentTypeName);

    // ---- Closing and reverting.
    KTDEDocumentClosing &closing() { return m_closing; }

    // ---- Reading and saving (the design store).
    KTDEDocumentStore &store() { return m_store; }
    const KTDEDocumentStore &store() const { return m_store; }
    bool readFromURL(const QString &path, const QString &typeName, vp::Error *error)
    {
        return m_store.readFromURL(path, typeName, error);
    }
    bool writeSafelyToURL(const QString &path, const QString &typeName, KTDESaveOperation operation,
                          vp::Error *error)
    {
        return m_store.writeSafelyToURL(path, typeName, operation, error);
    }
    // The stored rows (after a read or a save), or none.
    vp::ManagedObjectContext *managedObjectContext() const { return m_store.managedObjectContext(); }
    // Makes a label sheet read from a label-layout file (skip and copy keys
    // added) this new design's sheet: the printer and paper remembered for
    // label designs, the file's print orientation, the label as the layout
    // size (turned in landscape).
    void readFromLabelLayoutXML(const QVariantMap &labelSheet);

    // ---- Print settings (printer, paper, orientation).
    KTDEDocumentPrintSettings &printSettings() { return m_printSettings; }
    const KTDEDocumentPrintSettings &printSettings() const { return m_printSettings; }

    // ---- Quick Look images for the next save.
    QByteArray thumbnail() const { return m_thumbnail; }
    void setTumbnail(const QByteArray &data) { m_thumbnail = data; }
    QByteArray preview() const { return m_preview; }
    void setPreview(const QByteArray &data) { m_preview = data; }

    // ---- Flags that steer saving, closing and reverting.
    KTDEDocumentFlags &flags() { return m_flags; }
    const KTDEDocumentFlags &flags() const { return m_flags; }


private:
    void postInsertOrRemove();
    // The store sets the change count a read leaves (migrated or fonts replaced).
    friend class KTDEDocumentStore;


    std::shared_ptr<KTDEDocument *> m_lifetime;
    vp::UndoManager m_undoManager;
    QList<KTDEDocumentWindowController *> m_windowControllers;
    QList<KTDEObjectRef> m_graphics;
    QSizeF m_layoutSize;
    std::optional<QVariantMap> m_labelLayoutInfoDict;
    QByteArray m_thumbnail, m_preview;
    KTDEDocumentFlags m_flags;
    KTDEDocumentSender m_sender;
    KTDEDocumentFile m_file;
    qint64 m_changeCount = 0;
    KTDEDocumentPrintSettings m_printSettings;
    KTDEDocumentClosing m_closing;
    KTDEDocumentStore m_store;
    quint64 m_contentGeneration = 1;
};
