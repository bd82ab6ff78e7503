// The clip-art browser's search field, its completions and its cancelling.
#include "KTIBSearch.h"

#include "KTCategoryTreeDataSource.h"
#include "KTIBCategoryGrid.h"
#include "KTNewIBWindowController.h"
#include "KTCommon/KTAlignLeftSearchFieldCell.h"
#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"
#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"
#include "Platform/Foundation/Bundle.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>

// The connections have window as their context but capture this, so this object must stay alive as
// long as the field and the completer can send signals.
KTIBSearch::KTIBSearch(KTNewIBWindowController &window)
    : m_window(window)
{
    m_imageSearchField = new KTAlignLeftSearchFieldCell(&window);
    m_imageSearchField->setObjectName(QStringLiteral("imageSearchField"));
    m_imageSearchField->setPlaceholderText(vp::localizedString(QStringLiteral("KTImageBrowserSearch")));
    m_completionModel = new QStringListModel(&window);
    m_completer = new QCompleter(m_completionModel, &window);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    // The model already holds just the matches from setupCompleteList(), so the completer must not
    // filter them a second time.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_imageSearchField->setCompleter(m_completer);
    QObject::connect(m_imageSearchField, &QLineEdit::textEdited, &window,
                     [this](const QString &t) { controlTextDidChange(t); });
    QObject::connect(m_imageSearchField, &QLineEdit::textChanged, &window, [this](const QString &t) {
        // The field's clear button cancels the search.
        if (t.isEmpty() && !m_selectingCategory && !m_window.categoryOutlineView()->currentIndex().isValid())
            cancelButtonAction();
    });
    QObject::connect(m_completer, qOverload<const QString &>(&QCompleter::activated), &window, [this](const QString &chosen) {
        // The text the completion put in filters again without opening the list again.
        m_completePosting = true;
        // The line edit takes the completion by setText(), which sends no textEdited, so the
        // filter has to be started here.
        controlTextDidChange(chosen);
        m_completePosting = false;
    });
}

// clear() sends textChanged before it returns, so the flag need only be up around the call.
// Without it the handler could take the empty field for a cancelled search and choose the earlier
// node again.
void KTIBSearch::clearWithoutCancelling()
{
    m_selectingCategory = true;
    m_imageSearchField->clear();
    m_selectingCategory = false;
}

void KTIBSearch::controlTextDidChange(const QString &value)
{
    KTIBCategoryGrid &grid = m_window.grid();
    grid.collectionView()->scrollToTop();
    if (value.isEmpty()) {
        grid.restoreCategorySelection();
        return;
    }
    // Searching spans every category: the tree shows no selection meanwhile.
    grid.categoryOutlineView()->selectionModel()->clear();
    filteringForSearchString(value);
    setupCompleteList(value);
    // The model gets the new list before complete() runs, so the popup opens on the matches of the
    // present text.
    m_completionModel->setStringList(m_completeList);
    if (m_completeList.isEmpty())
        m_completer->popup()->hide();
    else if (!m_completePosting) {
        // Held up while the popup opens, so that a call coming back into this method meanwhile
        // does not open it again.
        m_completePosting = true;
        m_completer->complete();
        m_completePosting = false;
    }
}

// No match gives no section at all rather than one empty section. The lists are compared by item
// pointer and order: if "ca" and then "cat" find the same items, the grid is left alone and keeps
// its selected item, where showSections() would select the first one again.
void KTIBSearch::filteringForSearchString(const QString &value)
{
    const KTTemplateDataList matches = m_window.catalogue().itemsMatching(value);
    QVector<KTTemplateDataList> sections;
    if (!matches.isEmpty())
        sections.append(matches);
    if (sections == m_window.displayList())
        return;
    m_window.grid().showSections(sections);
}

void KTIBSearch::setupCompleteList(const QString &value)
{
    const KTImageBrowserCatalogue &catalogue = m_window.catalogue();
    m_completeList = KTThumbnailCollectionCommonUtil::createCompleteListWithSearchString(
        value, catalogue.thumbnailNameAry(), catalogue.keywordsAry());
    // Sorted without regard to case, since by character code "Zebra" would come before "apple".
    std::sort(m_completeList.begin(), m_completeList.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

// The field is emptied with the flag up, or its textChanged could call this method a second time.
// Called from that handler, the field is empty already and the clearing changes nothing.
void KTIBSearch::cancelButtonAction()
{
    clearWithoutCancelling();
    m_window.categoryOutlineView()->setFocus();
    m_window.grid().restoreCategorySelection();
}
