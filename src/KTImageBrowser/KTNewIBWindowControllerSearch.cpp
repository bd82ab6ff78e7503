// The clip-art browser's search field: typing lists the items whose title
// or a keyword begins with the text, across all categories, and offers the
// titles and keywords that complete it; emptying or cancelling the search
// returns to the tree node selected before.
#include "KTCategoryTreeDataSource.h"
#include "KTImageBrowserCollectionViewDataSource.h"
#include "KTNewIBWindowController.h"
#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"
#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>

void KTNewIBWindowController::controlTextDidChange(const QString &value)
{
    m_collectionView->scrollToTop();
    if (value.isEmpty()) {
        restoreCategorySelection();
        return;
    }
    // Searching spans every category: the tree shows no selection meanwhile.
    m_categoryOutlineView->selectionModel()->clear();
    filteringForSearchString(value);
    setupCompleteList(value);
    m_completionModel->setStringList(m_completeList);
    if (m_completeList.isEmpty())
        m_completer->popup()->hide();
    else if (!m_completePosting) {
        m_completePosting = true;
        m_completer->complete();
        m_completePosting = false;
    }
}

void KTNewIBWindowController::filteringForSearchString(const QString &value)
{
    const KTTemplateDataList matches = m_catalogue.itemsMatching(value);
    QVector<KTTemplateDataList> sections;
    if (!matches.isEmpty())
        sections.append(matches);
    if (sections == displayList())
        return;
    m_collectionViewDataSource->setDisplayList(sections);
    setupIndexPathDictionary(sections);
    collectionViewFirstItemSelection();
}

void KTNewIBWindowController::setupCompleteList(const QString &value)
{
    m_completeList = KTThumbnailCollectionCommonUtil::createCompleteListWithSearchString(
        value, m_catalogue.thumbnailNameAry(), m_catalogue.keywordsAry());
    std::sort(m_completeList.begin(), m_completeList.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

void KTNewIBWindowController::cancelButtonAction()
{
    m_selectingCategory = true;
    m_imageSearchField->clear();
    m_selectingCategory = false;
    m_categoryOutlineView->setFocus();
    restoreCategorySelection();
}

void KTNewIBWindowController::restoreCategorySelection()
{
    QModelIndex row;
    if (m_beforeSelectedCategory) {
        row = m_treeDataSource->indexOfCategory(m_beforeSelectedCategory.get());
    } else if (m_beforeSelectedSubCategory) {
        row = m_treeDataSource->indexOfSubCategory(m_beforeSelectedSubCategory.get());
        // A sub-category whose category is collapsed has no row of its own.
        if (row.isValid() && !m_categoryOutlineView->isExpanded(row.parent()))
            row = row.parent();
    }
    if (row.isValid())
        selectTreeIndex(row);
}
