#include "KTCollectionViewWindowController.h"

QSize KTCollectionViewWindowController::collectionViewItemSize(const QListView *view, float resizeValue)
{
    const int visible = view ? view->viewport()->width() : int(resizeValue);
    const int side = std::max(1, std::min(int(resizeValue), visible));
    return QSize(side, side);
}

std::shared_ptr<KTTemplateData> KTCollectionViewWindowController::itemAt(const QVector<KTTemplateDataList> &sections,
                                                                         const KTIndexPath &path)
{
    if (path.section < 0 || path.section >= sections.size())
        return nullptr;
    const KTTemplateDataList &section = sections.at(path.section);
    if (path.item < 0 || path.item >= section.size())
        return nullptr;
    return section.at(path.item);
}

void KTCollectionViewWindowController::selectedSecondRowFromTableView(QListWidget *table)
{
    if (table && table->count() > 1)
        table->setCurrentRow(1);
}

void KTCollectionViewWindowController::setupIndexPathDictionary(const QVector<KTTemplateDataList> &sections)
{
    m_indexPathDic.clear();
    for (int s = 0; s < sections.size(); ++s)
        for (int i = 0; i < sections.at(s).size(); ++i)
            m_indexPathDic.insert(sections.at(s).at(i).get(), KTIndexPath{s, i});
}
