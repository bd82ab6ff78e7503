// The template selector's filter row: building it, the keyword popover,
// the photo filter menu, the search field and its completions.
#include "KTTemplateSelectorFilterBar.h"

#include "KTCommon/KTAlignLeftSearchFieldCell.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "KTTemplateSelectorReport.h"
#include "KTTemplateSelectorStrings.h"
#include "KTThumbnailCollection/KTKeywordButton.h"
#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"
#include "Platform/UI/WindowPlacement.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

using KTTemplateSelectorStrings::formatted;
using KTTemplateSelectorStrings::text;


const QList<KTPair<QString>> &KTTemplateSelectorFilterBar::photoTemplateFilterMenus()
{
    using Item = KTPair<QString>;
    // Built at the first call and kept, so the texts stay in the language loaded then. The first
    // and last entries share an identifier, and only their position tells them apart.
    static const QList<Item> menus = {
        Item(formatted("KTPhotoTemplateFilterTitle", text("KTPhotoTemplateFilterTitlePhotoNone")),
             KTPhotoTemplateFilterAllIdentifier),
        Item(text("KTPhotoTemplateFilterHasPhotoTitle"), KTPhotoTemplateFilterHasPhotoIdentifier),
        Item(text("KTPhotoTemplateFilterNoneTitle"), KTPhotoTemplateFilterNoneIdentifier),
        Item(QString(), QString()), // separator
        Item(text("KTPhotoTemplateFilterTitlePhotoNone"), KTPhotoTemplateFilterAllIdentifier),
    };
    return menus;
}

// The filters and the category model are held by reference and must outlive the bar. The window is
// the context of the connections, so they end when it is destroyed.
KTTemplateSelectorFilterBar::KTTemplateSelectorFilterBar(QWidget *window, KTTemplateSelectorFilterManager &filters,
                                                         const KTTemplateSelectorCategoryModel &categoryModel, Hooks hooks)
    : m_window(window), m_filters(filters), m_categoryModel(categoryModel), m_hooks(std::move(hooks))
{
    // Made without a parent; whoever takes it from filterRow() has to put it into a layout.
    m_filterRow = new QHBoxLayout;
    m_keywordListButton = new KTKeywordListButton(window);
    m_keywordListButton->setObjectName(QStringLiteral("keywordListButton"));
    // The keyword list lives in a popover that closes on a click elsewhere.
    m_keywordListPopover = new QWidget(window, Qt::Popup);
    m_keywordListPopover->setObjectName(QStringLiteral("keywordListPopover"));
    auto *popoverLayout = new QVBoxLayout(m_keywordListPopover);
    popoverLayout->setContentsMargins(0, 0, 0, 0);
    m_keywordListViewController = new KTKeywordListViewController(m_keywordListPopover);
    m_keywordListViewController->setDelegate(this);
    popoverLayout->addWidget(m_keywordListViewController);
    QObject::connect(m_keywordListButton, &QToolButton::clicked, window, [this] { keywordListButtonAction(); });
    m_photoTemplateFilterPopUpButton = new QToolButton(window);
    m_photoTemplateFilterPopUpButton->setObjectName(QStringLiteral("photoTemplateFilterPopUpButton"));
    m_photoTemplateFilterPopUpButton->setPopupMode(QToolButton::InstantPopup);
    m_photoFilterMenu = new QMenu(m_photoTemplateFilterPopUpButton);
    m_photoFilterSubMenu = new QMenu(m_photoFilterMenu);
    m_photoFilterSubMenu->setObjectName(QStringLiteral("photoFilterSubMenu"));
    const QList<KTPair<QString>> &menus = photoTemplateFilterMenus();
    for (qsizetype i = 0; i < menus.size(); ++i) {
        const QString &title = menus[i].first(), &identifier = menus[i].second();
        if (title.isEmpty() && identifier.isEmpty()) {
            m_photoFilterMenu->addSeparator();
            continue;
        }
        // The photo-count entry is the sub-menu's own action, so it opens the sub-menu and needs
        // no handler. The other entries are plain actions owned by the menu.
        QAction *item = identifier == KTPhotoTemplateFilterHasPhotoIdentifier ? m_photoFilterSubMenu->menuAction()
                                                                              : new QAction(m_photoFilterMenu);
        item->setText(title);
        item->setData(identifier);
        m_photoFilterMenu->addAction(item);
        // Tested by position before the identifiers, since this entry also carries the identifier
        // for all templates and would otherwise be connected like the last one.
        if (i == 0) {
            // The button shows the current choice itself.
            item->setVisible(false);
        } else if (identifier == KTPhotoTemplateFilterNoneIdentifier) {
            QObject::connect(item, &QAction::triggered, window, [this, item] { photoTemplateFilterChosen(3, 0, item->text()); });
        } else if (identifier == KTPhotoTemplateFilterAllIdentifier) {
            QObject::connect(item, &QAction::triggered, window, [this] { photoTemplateFilterChosen(0, 0, QString()); });
        }
    }
    m_photoTemplateFilterPopUpButton->setMenu(m_photoFilterMenu);
    m_searchTextField = new KTAlignLeftSearchFieldCell(window);
    m_searchTextField->setObjectName(QStringLiteral("searchTextField"));
    m_searchTextField->setPlaceholderText(text("KTTemplateSelectorSearch"));
    m_completionModel = new QStringListModel(window);
    m_completer = new QCompleter(m_completionModel, window);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    // The bar works out the matching texts itself, so the completer must show its model as it
    // stands and not filter it a second time.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_searchTextField->setCompleter(m_completer);
    // textEdited reports the user's typing but not setText or clear, so resetting the field from
    // code does not start a search.
    QObject::connect(m_searchTextField, &QLineEdit::textEdited, window, [this](const QString &t) { textFieldDidChange(t); });
    // The check on the stored search text keeps this quiet when the filter was cleared before the
    // field, as resetFilter does.
    QObject::connect(m_searchTextField, &QLineEdit::textChanged, window, [this](const QString &t) {
        // The clear button of the field cancels the search.
        if (t.isEmpty() && !m_filters.filterModel().searchString.isEmpty())
            cancelButtonAction();
    });
    m_filterRow->addWidget(m_keywordListButton);
    m_filterRow->addWidget(m_photoTemplateFilterPopUpButton);
    m_filterRow->addStretch();
    m_filterRow->addWidget(m_searchTextField, 1);
}

// The category model has to hold the new category already, because the keywords and the photo
// counts are read from it here. The chosen filters are left alone; setupFilterControl clears
// those.
void KTTemplateSelectorFilterBar::categoryDidChange()
{
    m_completeList.clear();
    m_keywordListViewController->setKeywordList(m_categoryModel.filterKeywordList);
    setupPhotoFilterNumberMenu();
}

void KTTemplateSelectorFilterBar::setupFilterControl(bool filtersShown)
{
    resetFilter();
    m_searchTextField->setEnabled(true);
    m_keywordListButton->setVisible(filtersShown);
    m_photoTemplateFilterPopUpButton->setVisible(filtersShown);
    // Told once, after all filters are cleared, so the list is not rebuilt for each of them.
    m_hooks.didUpdateFilter();
}

void KTTemplateSelectorFilterBar::resetFilter()
{
    // Must come before the field is cleared: with the stored search text already empty, the
    // textChanged handler does not call cancelButtonAction and the window gets no extra update.
    // The keyword button's title is also read from the filter, so it falls back to its "none" text
    // only after this.
    m_filters.clearFilter();
    m_searchTextField->clear();
    m_keywordListViewController->clearSelected();
    updateKeywordListButtonTitle();
    m_photoTemplateFilterPopUpButton->setText(
        formatted("KTPhotoTemplateFilterTitle", text("KTPhotoTemplateFilterTitlePhotoNone")));
}

void KTTemplateSelectorFilterBar::textFieldDidChange(const QString &value)
{
    // The filter takes the new text before the hook runs, since the window filters with what the
    // manager holds at that moment.
    m_filters.setSearchString(value);
    m_hooks.didUpdateFilter();
    setCompleteListFromSearchString(value);
    // With no candidates or an empty field the popup is not opened, and the completion model keeps
    // its former list.
    if (!m_completeList.isEmpty() && !value.isEmpty()) {
        m_completionModel->setStringList(m_completeList);
        m_completer->complete();
    }
}

void KTTemplateSelectorFilterBar::setCompleteListFromSearchString(const QString &value)
{
    m_completeList = KTThumbnailCollectionCommonUtil::createCompleteListWithSearchString(
        value, m_categoryModel.completeCandidateList, m_categoryModel.searchKeywordList);
    // Sorted ignoring case, so that "apple" stands before "Banana".
    std::sort(m_completeList.begin(), m_completeList.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

void KTTemplateSelectorFilterBar::cancelButtonAction()
{
    // Clearing a filled field can bring textChanged back into this method. That inner call finds
    // the field empty, so clear sends no further signal and the nesting ends there.
    m_searchTextField->clear();
    m_filters.clearSearchString();
    m_hooks.didUpdateFilter();
}

void KTTemplateSelectorFilterBar::updateKeywordListButtonTitle()
{
    // Title and highlight both follow from the filter's keyword, so call this after every change
    // to it.
    const QString keyword = m_filters.filterModel().keyword;
    m_keywordListButton->setText(
        formatted("KTKeywordButtonTitle", keyword.isEmpty() ? text("KTKeywordButtonTitleKeywordNone") : keyword));
    m_keywordListButton->setIsDisplayHighlighted(!keyword.isEmpty());
    m_keywordListButton->updateGeometry();
}

void KTTemplateSelectorFilterBar::keywordListButtonAction()
{
    // Sized before it is moved and shown, as the keyword list may have changed with the category.
    // The popover is a top-level window, hence the position in global coordinates.
    m_keywordListPopover->adjustSize();
    // Under the button, kept on the screen that holds the window.
    m_keywordListPopover->move(m_keywordListButton->mapToGlobal(QPoint(0, m_keywordListButton->height())));
    m_keywordListPopover->show();
    vp::placeOnScreen(m_keywordListPopover);
}

void KTTemplateSelectorFilterBar::keywordListView_didChangedKeyword(KTKeywordListViewController *list, const QString &keyword)
{
    if (list != m_keywordListViewController)
        return;
    KTTemplateSelectorReport(kTemplateKeywordFunctionNo, keyword);
    // The filter is set before the hook and the title update, because both work from the stored
    // keyword. An empty keyword lifts the filter and the button returns to its plain title.
    m_filters.setFilterKeyword(keyword);
    m_hooks.didUpdateFilter();
    updateKeywordListButtonTitle();
}

void KTTemplateSelectorFilterBar::setupPhotoFilterNumberMenu()
{
    // Deletes the actions the sub-menu owns, and their connections with them, so the counts of the
    // previous category do not pile up.
    m_photoFilterSubMenu->clear();
    QAction *any = m_photoFilterSubMenu->addAction(text("KTPhotoTemplateFilterAllTitle"));
    // Kind 2 accepts one photo or more and ignores the number, so 0 is passed.
    QObject::connect(any, &QAction::triggered, m_window, [this, any] { photoTemplateFilterChosen(2, 0, any->text()); });
    m_photoFilterSubMenu->addSeparator();
    for (const QString &value : KTPhotoFilterCounts(m_categoryModel.categoryTemplates)) {
        QAction *a = m_photoFilterSubMenu->addAction(value + QStringLiteral("枚"));
        // The number is captured beside the label, so the label's suffix never has to be parsed.
        // The row for "3" passes kind 1 and count 3, and its whole label becomes the button's
        // title.
        const int count = value.toInt();
        QObject::connect(a, &QAction::triggered, m_window, [this, a, count] { photoTemplateFilterChosen(1, count, a->text()); });
    }
}

void KTTemplateSelectorFilterBar::photoTemplateFilterChosen(int kind, int numberPhotos, const QString &title)
{
    // Before the window is loaded a choice still changes the button and the filter, but it is
    // neither reported nor shown in the list.
    const bool loaded = m_hooks.isWindowLoaded();
    if (loaded)
        KTTemplateSelectorReport(kind == 0   ? kTemplatePhotoAllFunctionNo
                                 : kind == 3 ? kTemplateNoPhotoFunctionNo
                                             : kTemplateHasPhotoFunctionNo);
    // An empty title stands for all templates and is replaced by the "none" text, which is why the
    // handler for that entry passes no text.
    m_photoTemplateFilterPopUpButton->setText(
        formatted("KTPhotoTemplateFilterTitle", title.isEmpty() ? text("KTPhotoTemplateFilterTitlePhotoNone") : title));
    // Kind and number belong together and are both stored before the hook filters the list. A
    // number left from an earlier choice would make kind 3 look for that many photos instead of 0.
    m_filters.setPhotoFilter(kind);
    m_filters.setNumberPhotos(numberPhotos);
    if (loaded)
        m_hooks.didUpdateFilter();
}
