// The tabs of the picture inspector: the row of tabs for one selected item
// (picture, mask, adjustments, filter), the row for several (no picture
// tab), the mask inspector's second row under its line, and the page stack
// they choose from. The picture page leaves the stack while several items
// are selected and comes back at its place for one.
#pragma once
#include <QString>

class KTDEImageInspectorController;
class KTTabSegmentedControl;
class QFrame;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

class KTDEImageInspectorPages {
public:
    static const QString kSelectTab;
    static const QString kMaskTab;
    static const QString kAdjustTab;
    static const QString kFilterTab;

    explicit KTDEImageInspectorPages(KTDEImageInspectorController &inspector) : m_inspector(inspector) {}
    ~KTDEImageInspectorPages();
    KTDEImageInspectorPages(const KTDEImageInspectorPages &) = delete;
    KTDEImageInspectorPages &operator=(const KTDEImageInspectorPages &) = delete;

    // The rows of tabs, added to the layout.
    void buildTabs(QVBoxLayout *content);
    // The page stack with the four pages, added to the layout.
    void buildPages(QVBoxLayout *content, QWidget *select, QWidget *mask, QWidget *adjust, QWidget *filter);

    // The tabs of one selected item and of several.
    void updateImageSelectionTabItem();
    bool hasImageSelectionTabItem() const;
    void selectSegment(KTTabSegmentedControl *sender);
    // Shows the mask tab (after a mask was set or taken off).
    void selectMaskTab();

    QStackedWidget *tabView() const { return m_tabView; }
    KTTabSegmentedControl *tabSegmentedControl() const { return m_tabSegmentedControl; }
    KTTabSegmentedControl *tabSegmentedControlForMultipleSelection() const { return m_tabSegmentedControlForMultipleSelection; }
    KTTabSegmentedControl *lowerSegmentedControl() const { return m_lowerSegmentedControl; }
    QFrame *maskHorizontalLine() const { return m_maskHorizontalLine; }

private:
    KTDEImageInspectorController &m_inspector;
    QStackedWidget *m_tabView = nullptr;
    KTTabSegmentedControl *m_tabSegmentedControl = nullptr;
    KTTabSegmentedControl *m_tabSegmentedControlForMultipleSelection = nullptr;
    KTTabSegmentedControl *m_lowerSegmentedControl = nullptr;
    QFrame *m_maskHorizontalLine = nullptr;
    // The picture-selection page, kept while it is out of the tab view.
    QWidget *m_imageSelectionTabItem = nullptr;
    int m_imageSelectionTabItemIndex = 0;
};
