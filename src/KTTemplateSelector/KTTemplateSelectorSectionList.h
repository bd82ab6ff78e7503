// The template selector's list: the subcategory table (the favourites row
// first) beside the thumbnail list in subcategory sections, kept in step
// both ways (a row scrolls to its section, scrolling moves the row), the
// "no favourites" note in place of an empty favourites list, and the cell
// size slider.
#pragma once

#include "KTTemplateSelectorCatalogue.h"
#include "KTTemplateSelectorFilter.h"

#include <QItemSelectionModel>
#include <QPointer>

#include <functional>
#include <memory>

class KTCollectionView;
class KTCollectionViewWindowController;
class KTTemplateSelectorDataSource;
class KTThumbnailCollectionViewItem;
class KTThumbnailRequest;
class QLabel;
class QLineEdit;
class QListWidget;
class QSlider;
class QSplitter;
class QStackedWidget;

inline constexpr double kTemplateSelectorConstrainMinCoordinate = 100.0;
inline constexpr double kTemplateSelectorConstrainMaxCoordinate = 300.0;

class KTTemplateSelectorSectionList {
public:
    struct Hooks {
        // The picture of a cell and whether it offers the favourite button.
        std::function<QString(const std::shared_ptr<KTTemplateData> &, bool *)> imageForItem;
        // The selected template may have changed.
        std::function<void()> selectionChanged;
    };
    // The widgets are children of window; searchTextField is the filter row's.
    KTTemplateSelectorSectionList(KTCollectionViewWindowController &window, KTTemplateSelectorDataListManager &lists,
                                  QLineEdit *searchTextField, Hooks hooks);

    QSplitter *splitter() const { return m_splitter; }
    QSlider *sizeSlider() const { return m_sizeSlider; }
    KTCollectionView *collectionView() const { return m_collectionView; }
    QListWidget *subCategoryTableView() const { return m_subCategoryTableView; }
    std::shared_ptr<KTTemplateData> selectedItem() const;

    // A new category: its subcategory rows and all its templates (the
    // window has set up the index paths of the sections).
    void setupSubCategories(const QStringList &subCategories);
    // Shows the list the filters leave, from its top, its first item selected.
    void didUpdateFilter();
    void didSelectSubCategory();
    void sizeSliderAction(int value);
    // A thumbnail arrived: its cell is drawn anew if the list shows it.
    void reloadItemOfRequest(const KTThumbnailRequest *request);

private:
    void updateTemplateNotFavorite();
    void updateSubCategory();
    void showTemplateList(bool shown);
    void selectFirstItem();
    void scrollSelectedSection();
    void boundsDidChange();
    void applyItemSize();
    void showSections();
    void watchSelection();

    KTCollectionViewWindowController &m_window;
    KTTemplateSelectorDataListManager &m_lists;
    QLineEdit *m_searchTextField;
    Hooks m_hooks;
    bool m_scrollingToSection = false;
    bool m_updatingSubCategories = false;
    int m_beforeSelectedRow = -1;
    double m_resizeValue = 160;
    QSplitter *m_splitter;
    QListWidget *m_subCategoryTableView;
    QStackedWidget *m_listStack;
    KTCollectionView *m_collectionView;
    KTTemplateSelectorDataSource *m_templateSelecterDataSource;
    KTThumbnailCollectionViewItem *m_cellDelegate;
    QLabel *m_nonFavoriteImage;
    QSlider *m_sizeSlider;
    QPointer<QItemSelectionModel> m_watchedSelection;
};
