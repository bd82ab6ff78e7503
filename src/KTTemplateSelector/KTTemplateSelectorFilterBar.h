// The template selector's filter row: the keyword list (in a popover under
// its button), the photo-count filter menu and the search field with its
// completions. Each change goes into the filter manager and the window is
// told to show the filtered list.
#pragma once

#include "KTCommon/KTPair.h"
#include "KTTemplateSelectorCatalogue.h"
#include "KTTemplateSelectorFilter.h"
#include "KTThumbnailCollection/KTKeywordListViewController.h"

#include <QStringList>

#include <functional>

inline const QString KTPhotoTemplateFilterAllIdentifier = QStringLiteral("KTPhotoTemplateFilterAllIdentifier");
inline const QString KTPhotoTemplateFilterHasPhotoIdentifier = QStringLiteral("KTPhotoTemplateFilterHasPhotoIdentifier");
inline const QString KTPhotoTemplateFilterNoneIdentifier = QStringLiteral("KTPhotoTemplateFilterNoneIdentifier");

class KTKeywordListButton;
class QCompleter;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QStringListModel;
class QToolButton;
class QWidget;

class KTTemplateSelectorFilterBar : public KTKeywordListViewControllerDelegate {
public:
    struct Hooks {
        std::function<void()> didUpdateFilter;
        // Before the first run nothing is reported or shown anew.
        std::function<bool()> isWindowLoaded;
    };
    // The widgets are children of window; categoryModel is the window's.
    KTTemplateSelectorFilterBar(QWidget *window, KTTemplateSelectorFilterManager &filters,
                                const KTTemplateSelectorCategoryModel &categoryModel, Hooks hooks);

    // The photo filter menu's items as title and identifier, in menu order:
    // the hidden current choice, the photo-count sub-menu, no photo, a
    // separator (two empty texts) and all templates.
    static const QList<KTPair<QString>> &photoTemplateFilterMenus();

    QHBoxLayout *filterRow() const { return m_filterRow; }
    QLineEdit *searchTextField() const { return m_searchTextField; }
    QStringList completionList() const { return m_completeList; }

    // A new category: its keywords and photo counts, no completions yet.
    void categoryDidChange();
    // Clears every filter; the keyword and photo filters show only where
    // filtersShown (the greeting categories).
    void setupFilterControl(bool filtersShown);
    void resetFilter();
    void updateKeywordListButtonTitle();
    void keywordListButtonAction();
    void keywordListView_didChangedKeyword(KTKeywordListViewController *list, const QString &keyword) override;
    // kind: 0 all, 1 count, 2 any photo, 3 no photo.
    void photoTemplateFilterChosen(int kind, int numberPhotos, const QString &title);
    // The search field's clear button and a search cancelled.
    void cancelButtonAction();

private:
    void setupPhotoFilterNumberMenu();
    void textFieldDidChange(const QString &text);
    void setCompleteListFromSearchString(const QString &text);

    QWidget *m_window;
    KTTemplateSelectorFilterManager &m_filters;
    const KTTemplateSelectorCategoryModel &m_categoryModel;
    Hooks m_hooks;
    QStringList m_completeList;
    QHBoxLayout *m_filterRow;
    KTKeywordListButton *m_keywordListButton;
    QWidget *m_keywordListPopover;
    KTKeywordListViewController *m_keywordListViewController;
    QToolButton *m_photoTemplateFilterPopUpButton;
    QMenu *m_photoFilterMenu;
    QMenu *m_photoFilterSubMenu;
    QLineEdit *m_searchTextField;
    QCompleter *m_completer;
    QStringListModel *m_completionModel;
};
