// The document of one card, envelope or label design: the ordered item list
// (index 0 is the front-most item) and the layout size in millimetres, with
// its parts: the label sheet (labelSheet()), the design's sender, the change
// count (changes()), the store with the Quick Look images of the next save
// (store()), the print settings, the file, closing, and the flags that steer
// saving, closing and reverting. Every list operation registers its inverse
// with the document's undo manager (without an action name: the calling
// command names it).
//
// The parts come in their own files under Document/; the window controllers
// reach the document through KTDEDocumentWindowController.
#pragma once
#include "Classes/DesignEditor/Document/KTDEDocumentChanges.h"
#include "Classes/DesignEditor/Document/KTDEDocumentClosing.h"
#include "Classes/DesignEditor/Document/KTDEDocumentFile.h"
#include "Classes/DesignEditor/Document/KTDEDocumentFlags.h"
#include "Classes/DesignEditor/Document/KTDEDocumentLabelSheet.h"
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
    // Makes the Quick Look images of the next save (the store's setTumbnail,
    // setPreview)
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

    // ---- Label sheet (none for designs that are not label designs) and
    // the card-size checks.
    KTDEDocumentLabelSheet &labelSheet() { return m_labelSheet; }
    const KTDEDocumentLabelSheet &labelSheet() const { return m_labelSheet; }

    // ---- The change count and the content generation.
    KTDEDocumentChanges &changes() { return m_changes; }
    const KTDEDocumentChanges &changes() const { return m_changes; }
    // Menu validation by action name ("printDocument:", "saveDocument:", ...);
    // other actions answer the default.
    bool validateMenuItem(const QString &action, bool defaultAnswer = true) const;

    // ---- The file and the names.
    KTDEDocumentFile &file() { return m_file; }
    const KTDEDocumentFile &file() const { return m_file; }
    // The file was read: its path and type (KTDEDocumentFile::didOpenFile),
    // and the stored window frame applies.
    void didOpenFile(const QString &path, const QString &currentTypeName);

    // ---- Closing and reverting.
    KTDEDocumentClosing &closing() { return m_closing; }

    // ---- Reading and saving (the design store, with the stored rows and
    // the Quick Look images of the next save).
    KTDEDocumentStore &store() { return m_store; }
    const KTDEDocumentStore &store() const { return m_store; }

    // ---- Print settings (printer, paper, orientation).
    KTDEDocumentPrintSettings &printSettings() { return m_printSettings; }
    const KTDEDocumentPrintSettings &printSettings() const { return m_printSettings; }

    // ---- Flags that steer saving, closing and reverting.
    KTDEDocumentFlags &flags() { return m_flags; }
    const KTDEDocumentFlags &flags() const { return m_flags; }


private:
    void postInsertOrRemove();
    // A new label design's content replaces the items without undo steps.
    friend class KTDEDocumentLabelSheet;


    std::shared_ptr<KTDEDocument *> m_lifetime;
    vp::UndoManager m_undoManager;
    QList<KTDEDocumentWindowController *> m_windowControllers;
    QList<KTDEObjectRef> m_graphics;
    QSizeF m_layoutSize;
    KTDEDocumentFlags m_flags;
    KTDEDocumentSender m_sender;
    KTDEDocumentFile m_file;
    KTDEDocumentPrintSettings m_printSettings;
    KTDEDocumentClosing m_closing;
    KTDEDocumentStore m_store;
    KTDEDocumentLabelSheet m_labelSheet;
    KTDEDocumentChanges m_changes;
};
