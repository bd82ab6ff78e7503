// The selection model of one design canvas: the selected items in selection
// order, undoable selection changes announced to the canvas's observers, the
// unions and centre of the selection, and the item list changes the canvas
// forwards to the document. It never draws; it asks the canvas to redraw what
// changed. Its arrangement commands (z-order, alignment, sizes, deletion) are
// a part of their own (KTDEDesignItemArrangement).
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QList>
#include <QRectF>
#include <memory>

class KTDEDocument;
class KTDEDesignView;
class KTDEDesignItemArrangement;

class KTDEDesignItemController {
public:
    // Posted with the canvas's item host as sender after every change.
    static constexpr const char *SelectionDidChangeNotification = "KTDEDesignViewSelectionDidChange";

    explicit KTDEDesignItemController(KTDEDesignView *view = nullptr, KTDEDocument *document = nullptr);
    ~KTDEDesignItemController();

    KTDEDocument *document() const { return m_document; }
    void setDocument(KTDEDocument *document);
    KTDEDesignView *view() const { return m_view; }
    void setView(KTDEDesignView *view) { m_view = view; }
    bool isEditMode() const { return m_isEditMode; }
    void setIsEditMode(bool on) { m_isEditMode = on; }
    KTDEDesignItemArrangement &arrangement() const { return *m_arrangement; }

    // The document's item list (front-most first).
    QList<KTDEObject *> graphics() const;
    const QList<KTDEObject *> &selectedGraphics() const { return m_selected; }
    vp::UndoManager *documentUndoManager() const;

    // ---- Selection (every effective change is undoable and announced).
    bool canSelectGraphic(KTDEObject *item) const;
    bool isGraphicSelected(const KTDEObject *item) const { return m_selected.contains(const_cast<KTDEObject *>(item)); }
    void selectGraphic(KTDEObject *item);
    void deselectGraphic(KTDEObject *item);
    void toggleSelection(KTDEObject *item);
    void selectGraphics(const QList<KTDEObject *> &items);
    void deselectGraphics(const QList<KTDEObject *> &items);
    void clearSelection();
    // The selection set aside and put back around a save, outside the undo
    // history (no step, no action name): the items put back are those of the
    // list the canvas still shows.
    QList<KTDEObject *> setSelectionAside();
    void putSelectionBack(const QList<KTDEObject *> &items);
    void selectAll();
    void deselectAll() { clearSelection(); }
    // Forgets items that left the document, without undo.
    void dropSelectedGraphic(KTDEObject *item) { m_selected.removeAll(item); }
    // The selection sorted by list index, front-most first.
    QList<KTDEObject *> orderedSelectedGraphics() const;
    QRectF graphicsUnionRect() const;
    QRectF selectedGraphicsUnionRect(bool allSelected) const;
    // The mean of the selected items' centres; the origin for none.
    QPointF centerForSelectedGraphics() const;
    // Tells the canvas's observers (notification and signal) that the selection changed.
    void postSelectionDidChange();

    // ---- Item list changes (forwarded to the document).
    void insertItemAtIndex(qsizetype index, const KTDEObjectRef &item);
    void replaceItemAtIndex(qsizetype index, const KTDEObjectRef &item);
    void removeGraphic(KTDEObject *item);

    // The undo action name from the "UndoStrings" table.
    static QString undoString(const QString &key);
    // Names the document's current undo step with undoString(key).
    void nameAction(const QString &key);

private:
    bool prv_selectGraphicMain(KTDEObject *item);
    bool prv_deselectGraphicMain(KTDEObject *item);
    void registerSelectionUndo(std::function<void()> inverse);

    KTDEDesignView *m_view = nullptr;
    KTDEDocument *m_document = nullptr;
    QList<KTDEObject *> m_selected;
    bool m_isEditMode = false;
    std::unique_ptr<KTDEDesignItemArrangement> m_arrangement;
};
