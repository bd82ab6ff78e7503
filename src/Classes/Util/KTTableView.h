// Shared behaviour of the program's lists: keyboard moves with Home, End, Page
// Up and Page Down that carry an open cell editor along, the rows a menu command
// applies to, the row under a mouse event, editing tests and the height a table
// needs; KTTableView (a table that can ignore the left and right arrows) and
// KTTableViewUtil (the lists' standard sort descriptor).
#pragma once

#include "Platform/Store/SortDescriptor.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTableView>

#include <functional>
#include <optional>

class QMouseEvent;

// Function-key characters of key events (the first character of the event).
enum KTFunctionKey : char16_t {
    KTUpArrowFunctionKey = 0xF700,
    KTDownArrowFunctionKey = 0xF701,
    KTLeftArrowFunctionKey = 0xF702,
    KTRightArrowFunctionKey = 0xF703,
    KTHomeFunctionKey = 0xF729,
    KTBeginFunctionKey = 0xF72A,
    KTEndFunctionKey = 0xF72B,
    KTPageUpFunctionKey = 0xF72C,
    KTPageDownFunctionKey = 0xF72D,
};
// The function-key character of a Qt key (0 for other keys).
char16_t KTFunctionKeyForQtKey(int key);

// What a list's delegate may answer; an empty answer means "not asked".
class KTTableViewDelegate {
public:
    virtual ~KTTableViewDelegate() = default;
    virtual std::optional<bool> tableViewShouldSelectRow(QTableView *, int) { return std::nullopt; }
    virtual std::optional<double> tableViewHeightOfRow(QTableView *, int) { return std::nullopt; }
};

// Operations on any table. The delegate is the one given, else the one of a
// KTTableView. The row clicked for a context menu is the table's property
// "ktClickedRow" (-1 or missing for none); the spacing between rows is the
// property "ktIntercellSpacingHeight" (0 when missing).
namespace KTCMDefaultScroll {
// True when the key was handled and must not be passed on.
bool applyDefaultScroll(QTableView *table, char16_t key, int topRowIndex, KTTableViewDelegate *delegate = nullptr);
// Starts editing the cell with its whole text selected.
void editAtRow(QTableView *table, int row, int column);
QList<int> userSelectionIndexes(const QTableView *table);
int userSelectionIndex(const QTableView *table);
// The row under a mouse event given in window coordinates; -1 when none.
int rowAtEvent(const QTableView *table, const QPointF &windowPosition);
int rowAtEvent(const QTableView *table, const QMouseEvent *event);
// Cell hit-test parts (platform values); 5 is the content and trackable area,
// the pop-up button part of a combo-box cell.
enum KTCellHitResult : int {
    KTCellHitNone = 0,
    KTCellHitContentArea = 1,
    KTCellHitEditableTextArea = 2,
    KTCellHitTrackableArea = 4,
};
// A click whose hit test answers exactly 5 (on the pop-up button part) starts no text editing.
bool shouldEditComboBoxCell(int hitTestResult);
// A single left-button release while the event loop runs normally (not while
// tracking a drag) blocks editing, so one click only selects.
bool shouldBlockEditingCellWithEvent(bool leftMouseUp, int clickCount, bool defaultRunLoopMode = true);
double minimumHeight(QTableView *table, KTTableViewDelegate *delegate = nullptr);
void sizeHeightToFit(QTableView *table, KTTableViewDelegate *delegate = nullptr);

// The first visible row and the number of visible rows.
std::pair<int, int> prv_getVisibleRowRange(const QTableView *table);
void prv_selectRowByIndex(QTableView *table, int row);
void prv_scrollByScreenSize(QTableView *table, bool down);
int prv_selectableTopRowIndex(QTableView *table, int top, int bottom, KTTableViewDelegate *delegate = nullptr);
int prv_selectableBottomRowIndex(QTableView *table, int bottom, int top, KTTableViewDelegate *delegate = nullptr);
} // namespace KTCMDefaultScroll

class KTTableView : public QTableView {
    Q_OBJECT
public:
    explicit KTTableView(QWidget *parent = nullptr);

    bool isIgnoreRightAndLeftArrowFunctionKey() const { return m_ignoreArrows; }
    void setIsIgnoreRightAndLeftArrowFunctionKey(bool ignore) { m_ignoreArrows = ignore; }
    KTTableViewDelegate *tableDelegate() const { return m_delegate; }
    void setTableDelegate(KTTableViewDelegate *delegate) { m_delegate = delegate; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool m_ignoreArrows = false;
    KTTableViewDelegate *m_delegate = nullptr;
};

class KTTableViewUtil {
public:
    KTTableViewUtil() = delete;
    // An ascending descriptor for the key with the locale-aware text comparison.
    static vp::SortDescriptor standardSortDescriptorWithKey(const QString &key);
    static QList<vp::SortDescriptor> standardSortDescriptorsWithKey(const QString &key);
};
