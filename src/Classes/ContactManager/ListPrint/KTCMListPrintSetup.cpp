// The print path of contact lists.
#include "KTCMListPrintSetup.h"

#include "KTCMContactListPrintView.h"
#include "KTCMEventFilters.h"
#include "KTCMPrintText.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "ContactXML.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Print/PrintOperation.h"



namespace KTCMListPrintSetup {

vp::PrintInfo printInfoForOrientation(QPageLayout::Orientation orientation)
{
    return printInfoForOrientation(vp::PrintInfo(), orientation);
}

vp::PrintInfo printInfoForOrientation(const vp::PrintInfo &paper, QPageLayout::Orientation orientation)
{
    vp::PrintInfo info = paper;
    // The paper size is kept in the printed orientation, so its sides swap only when the
    // orientation really changes: 595 x 842 portrait becomes 842 x 595 landscape, and asking for
    // landscape again leaves it alone.
    if (info.orientation != orientation)
        info.paperSize.transpose();
    info.orientation = orientation;
    return info;
}

vp::PrintInfo printInfoOfBook(const KTCMAddressBook *book)
{
    vp::PrintInfo info;
    // Without a book the default print info is returned.
    if (!book)
        return info;
    // The page setup supplies these three values; the margins and the rest keep their defaults,
    // since the document sets margins from the print option.
    info.paperSize = book->pageSetup().paperSize;
    info.orientation = book->pageSetup().landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    info.printerName = book->pageSetup().printerName;
    return info;
}

void setPrintInfoOfBook(KTCMAddressBook *book, const vp::PrintInfo &info)
{
    if (book)
        book->setPageSetup({info.paperSize, info.orientation == QPageLayout::Landscape, info.printerName});
}

KTCMContactListPrintSetting printSettingForBook(KTCMAddressBook *book)
{
    KTCMContactListPrintSetting setting(book);
    setting.load(vp::UserDefaults::standard());
    // The row number column always leads; a book without a root, or without columns stored for
    // this key, gives a list of just "index".
    QStringList list{QStringLiteral("index")};
    if (book && book->root())
        list += book->root()->displayItemsForKey(QStringLiteral("varno")).value_or(QStringList());
    setting.setContactListDispItemForPreset(list);
    // Follows the call above so that the items are read from the preset after the book's columns
    // have been handed over. A selected history preset is left as load set it up.
    if (const auto *p = setting.selectedPreset(); p && p->isContactListPresetType())
        setting.setDisplayItems(setting.dispItemsFromIdentifiersForUserPreset(p->displayItems()));
    return setting;
}

void selectPreset(KTCMContactListPrintSetting &setting, qsizetype index)
{
    // The index has to be set first, because the items are taken from whatever preset is selected
    // afterwards. If there is none, the displayed items are cleared.
    setting.setSelectedPresetIndex(index);
    const auto *p = setting.selectedPreset();
    setting.setDisplayItems(p ? setting.dispItemsFromIdentifiersForUserPreset(p->displayItems())
                              : QList<KTCMDispItem>());
}

std::optional<KTCMPrintHistoryQuery> filterForSetting(const KTCMContactListPrintSetting &setting)
{
    const auto *p = setting.selectedPreset();
    // Without a filter the document treats the preset type as 0 and sorts by the "varno" view.
    if (!p || p->isContactListPresetType())
        return std::nullopt;
    KTCMPrintHistoryQuery query;
    query.presetType = p->presetType();
    // A missing condition becomes a null predicate, so the query still carries the preset type.
    query.predicate = p->filter().predicate().value_or(vp::Predicate());
    query.historyPredicate = p->filter().historyPredicate().value_or(vp::Predicate());
    return query;
}

void copyBookFiltersIntoPresets(KTCMAddressBook *book, KTCMContactListPrintSetting &setting)
{
    ContactXML *root = book ? book->root() : nullptr;
    if (!root)
        return;
    for (qsizetype i = 0; i < setting.presets().size(); ++i) {
        KTCMContactListPrintSettingPreset *preset = setting.presetAtIndex(i);
        const qint32 type = preset->presetType();
        if (type < KTCMContactListPrintSettingPreset::HistoryGift ||
            type > KTCMContactListPrintSettingPreset::HistoryCommunicationLog)
            continue;
        // The history views 2..5 keep the filters of the presets 6..9.
        const auto stored = KTCMEventFilters::eventFilterByHistoryType(root, type - 4);
        // A book filter with no condition set leaves the preset's own filter untouched.
        if (stored && stored->isSetPredicate()) {
            // The kind and preset type are changed on a deep copy, so the filter stored in the
            // book keeps its own values.
            KTCMPrintFilter copy = stored->deepCopy();
            copy.setEventFilterType(1);
            copy.setPresetType(type);
            preset->setFilter(copy);
        }
    }
}

QString presetName(const QString &typed)
{
    return KTCMPrintText::firstCharacters(typed, 10);
}

GroupInfItem *groupNamed(KTCMAddressBook *book, const QString &name)
{
    if (!book || !book->managedObjectContext())
        return nullptr;
    // Either the stored or the shown name may match, and the first match in list order wins when
    // several groups share a name.
    for (GroupInfItem *g : KTCMGroupListUtil::groups(book->managedObjectContext()))
        if (g->groupName() == name || KTCMGroupListUtil::shownGroupName(g) == name)
            return g;
    return nullptr;
}

std::shared_ptr<KTCMPrintDocument> prepareDocument(KTCMAddressBook *book, const KTCMPrintOption &option,
                                                   const KTCMContactListPrintSetting &setting, GroupInfItem *group,
                                                   const vp::PrintInfo &info, vp::Error *error)
{
    // The option's margins go into the document's print info here, while prepare takes them from
    // the option itself. All the setters below must run before prepare, which lays out from the
    // option, setting, group and filter they store.
    auto document = std::make_shared<KTCMPrintDocument>(book, KTCMPrintDocument::printInfoFromPrintInfo(info, &option));
    document->setPrintOption(option);
    document->setPrintSetting(setting);
    // Without a group the document keeps the book's selected group, which its constructor picked
    // up.
    if (group)
        document->setTargetGroup(group);
    document->setPrintFilter(filterForSetting(setting));
    // prepare answers with an error on failure and with nothing on success; the caller may pass no
    // error pointer.
    if (auto failure = document->prepare()) {
        if (error)
            *error = *failure;
        return nullptr;
    }
    return document;
}

vp::PrintInfo jobInfo(const KTCMPrintDocument &document)
{
    // The pages carry their own margins: the job draws at the paper's corner.
    vp::PrintInfo info = document.printInfo();
    info.margins = {};
    return info;
}

bool printToPdf(std::shared_ptr<const KTCMPrintDocument> document, const QString &path, vp::Error *error,
                int *pagesWritten)
{
    // document is copied here rather than moved, as jobInfo still reads it on the next line.
    KTCMContactListPrintView view(document);
    vp::PrintOperation operation(view, jobInfo(*document));
    const bool ok = operation.runToPdf(path, error);
    // A failed run reports 0 pages, even if some were drawn before it failed.
    if (pagesWritten)
        *pagesWritten = ok ? operation.pagesDrawn() : 0;
    return ok;
}

} // namespace KTCMListPrintSetup
