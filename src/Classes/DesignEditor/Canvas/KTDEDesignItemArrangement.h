// The arrangement commands of one canvas's selection: deletion, z-order
// moves, alignment and distribution, moves to the sheet's edges, same size,
// natural size and the flips of pictures. It works on the selection of its
// item controller, which owns it; each command names its undo step.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QList>
#include <QRectF>

class KTDEDesignItemController;

class KTDEDesignItemArrangement {
public:
    explicit KTDEDesignItemArrangement(KTDEDesignItemController &items) : m_items(items) {}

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

private:
    const QList<KTDEObject *> &selected() const;
    QList<KTDEObject *> movableSelection() const;
    QRectF prv_outerBoundsForMove(KTDEObject *item) const;
    void distribute(bool horizontal);
    void alignEdge(bool horizontal, int which);
    void moveEach(int tag);
    void moveGraphicTo(KTDEObject *item, qsizetype index);

    KTDEDesignItemController &m_items;
};
