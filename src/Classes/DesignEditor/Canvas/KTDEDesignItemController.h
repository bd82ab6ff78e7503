// The selection model and arrangement engine of one design canvas: the
// selected items in selection order, undoable selection changes, z-order
// moves, alignment and distribution, moves to the sheet's edges, same size,
// natural size, flips of pictures and deletion. It never draws; it asks the
// canvas to redraw what changed.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QList>
#include <QRectF>

class KTDEDocument;
class KTDEDesignView;

class KTDEDesignItemController {
public:
    explicit KTDEDesignItemController(KTDEDesignView *view = nullptr, KTDEDocument *document = nullptr);

    KTDEDocument *document() const { return m_document; }
    void setDocument(KTDEDocument *document);
    KTDEDesignView *view() const { return m_view; }
    void setView(KTDEDesignView *view) { m_view = view; }
    bool isEditMode() const { return m_isEditMode; }
    void setIsEditMode(bool on) { m_isEditMode = on; }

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
    void selectAll();
    void deselectAll() { clearSelection(); }
    // Forgets items that left the document, without undo.
    void dropSelectedGraphic(KTDEObject *item) { m_selected.removeAll(item); }
    // The selection sorted by list index, front-most first.
    QList<KTDEObject *> orderedSelectedGraphics() const;
    QRectF graphicsUnionRect() const;
    QRectF selectedGraphicsUnionRect(bool allSelected) const;

    // ---- Item list changes (forwarded to the document).
    void insertItemAtIndex(qsizetype index, const KTDEObjectRef &item);
    void replaceItemAtIndex(qsizetype index, const KTDEObjectRef &item);
    void removeGraphic(KTDEObject *item);

    // ---- Commands.
    // type 0 deletes, any other value cuts.
    void deleteWithType(int type);
    void bringToFullFront();
    void bringToFront();
    void sendToBack();
    void sendToFullBack();
    // Usage-reporting twins of the menu.
    void bringToFullFrontMenu();
    void bringToFrontMenu();
    void sendToBackMenu();
    void sendToFullBackMenu();
    // Tags: 0 top, 1 vertical centre, 2 bottom, 3 distribute vertically,
    // 7 left, 8 horizontal centre, 9 right, 10 distribute horizontally.
    // Distribution needs at least two movable items and is refused otherwise.
    void alignItemTo(int tag);
    void alignItemToMenu(int tag);
    // Tags: 0 top, 1 bottom, 2 vertical middle, 7 left, 8 right, 9 horizontal middle.
    void moveItemTo(int tag);
    void moveItemToMenu(int tag);
    void makeSameWidth();
    void makeSameHeight();
    void makeNaturalSize();
    void flipVertical();
    void flipHrizonal();

    // The align and move steps (no undo name, no report).
    void alignLeft();
    void alignRight();
    void alignTop();
    void alignBottom();
    void alignHorizontalCenter();
    void alignVerticalCenter();
    void alignHorizontalCenterJustify();
    void alignVerticalCenterJustify();
    void moveLeft() { moveEach(7); }
    void moveRight() { moveEach(8); }
    void moveTop() { moveEach(0); }
    void moveBottom() { moveEach(1); }
    void moveHCenter() { moveEach(9); }
    void moveVCenter() { moveEach(2); }

    // The undo action name from the "UndoStrings" table.
    static QString undoString(const QString &key);

private:
    bool prv_selectGraphicMain(KTDEObject *item);
    bool prv_deselectGraphicMain(KTDEObject *item);
    QRectF prv_outerBoundsForMove(KTDEObject *item) const;
    QList<KTDEObject *> movableSelection() const;
    void registerSelectionUndo(std::function<void()> inverse);
    void nameAction(const QString &key);
    void postSelectionDidChange();
    void distribute(bool horizontal);
    void alignEdge(bool horizontal, int which);
    void moveEach(int tag);
    void moveGraphicTo(KTDEObject *item, qsizetype index);

    KTDEDesignView *m_view = nullptr;
    KTDEDocument *m_document = nullptr;
    QList<KTDEObject *> m_selected;
    bool m_isEditMode = false;
};
