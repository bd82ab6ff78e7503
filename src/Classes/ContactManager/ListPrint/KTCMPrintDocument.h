// One laid-out printout of a contact list: the contacts of a group,
// filtered and sorted, as a ruled table whose columns are the printed items
// of the print setting (one row per history entry for a history preset).
// prepare() chooses the printable rectangle, measures the columns, spreads
// them over horizontal pages or scales them onto one and breaks the
// contacts into vertical pages. A page and its blocks are laid out when
// asked for (page()), so that a printout of any size keeps only where its
// pages break.
//
// The document works on its own copies of the option and the print setting
// (taken by the caller on the main thread), so a render on another thread
// never reads what the preview is editing. What it needs of the book's
// records (its contacts, name, greeting year and sort orders) it reads when
// it is made, and what it prints of the contacts when it gathers them
// (gatherContacts(), or prepare() without one): from then on the layout and
// the pages read only those plain values, and no contact or other record of
// the book, so that they can run on another thread.
#pragma once

#include "KTCMContactListPrintSetting.h"
#include "KTCMPrintOption.h"
#include "KTCMPrintPage.h"
#include "KTCMPrintValues.h"

#include "Platform/Foundation/Error.h"
#include "Platform/Print/PrintInfo.h"
#include "Platform/Store/Predicate.h"
#include "Platform/Store/SortDescriptor.h"

#include <memory>
#include <optional>
#include <vector>

class GroupInfItem;
class KTCMAddressBook;

// What a history preset filters: the contacts and their entries.
struct KTCMPrintHistoryQuery {
    vp::Predicate predicate;        // the contacts printed (null: all of the group)
    vp::Predicate historyPredicate; // the entries printed (null: all)
    qint32 presetType = 0;
};

class KTCMPrintDocument {
public:
    KTCMPrintDocument(KTCMAddressBook *book, const vp::PrintInfo &printInfo);
    ~KTCMPrintDocument();

    KTCMAddressBook *document() const { return m_book; }
    const KTCMPrintOption &printOption() const { return *m_option; }
    void setPrintOption(const KTCMPrintOption &option);
    const vp::PrintInfo &printInfo() const { return m_printInfo; }
    void setPrintInfo(const vp::PrintInfo &info) { m_printInfo = info; }
    const KTCMContactListPrintSetting *printSetting() const { return m_setting.get(); }
    void setPrintSetting(const KTCMContactListPrintSetting &setting);
    GroupInfItem *targetGroup() const { return m_group; }
    void setTargetGroup(GroupInfItem *group);
    const std::optional<KTCMPrintHistoryQuery> &printFilter() const { return m_filter; }
    void setPrintFilter(std::optional<KTCMPrintHistoryQuery> filter) { m_filter = std::move(filter); }

    // Paper less margins, clip pagination, no centring, scale 1.
    static vp::PrintInfo printInfoFromPrintInfo(const vp::PrintInfo &info, const KTCMPrintOption *option);

    // Lays out; on error ("KTErrorDomain" 1000) the previous pages stay.
    std::optional<vp::Error> prepare();
    // Gives every page and block a fresh copy of the current option (a
    // change of colours or texts only).
    void invalidatePrintOption();

    // The pages of the last prepare (none before one), numbered from 1 in
    // rows of horizontal pages; index is the page number less one.
    qsizetype pageCount() const;
    QRectF pageRect(qsizetype index) const;
    // The page with its blocks, made now; null outside the pages.
    std::unique_ptr<KTCMPrintPage> page(qsizetype index) const;
    QSizeF printSize() const { return m_printSize; }
    // The first page whose rectangle lies inside rect grown by 1 mm; -1 when none.
    qsizetype pageIndexInRect(const QRectF &rect) const;
    QString documentFileName() const { return m_fileName; }
    QString groupName() const { return m_groupName; }
    int nowYear() const { return m_nowYear; }

    // History columns sort by their print keys.
    static QList<vp::SortDescriptor> printSortDescriptors(const QList<vp::SortDescriptor> &descriptors);
    // The contacts to print, in print order, with their print caches built.
    QList<ContactXMLItem *> contactsToPrint() const;
    // Finds the contacts to print now, setting their transient section keys
    // and print caches, and reads what the printout shows of them (with the
    // print option and setting set now) on this thread; the next prepare
    // lays them out. The preview does this on the main thread, so that its
    // render thread touches no contact.
    void gatherContacts();
    // What the last gather read of the contacts.
    const KTCMPrintValues &printValues() const { return m_values; }
    // The column widths the last prepare measured.
    const QHash<QString, double> &columnWidths() const { return m_widths; }

private:
    QHash<QString, double> measureColumns(const QList<ContactXMLItem *> &contacts, const KTCMPrintOption &option,
                                          const QList<KTCMDispItem> &items) const;
    static vp::Error layoutError(const char *description, const char *suggestion);

    KTCMAddressBook *m_book;
    vp::PrintInfo m_printInfo;
    std::shared_ptr<const KTCMPrintOption> m_option;
    std::shared_ptr<const KTCMContactListPrintSetting> m_setting;
    GroupInfItem *m_group = nullptr;
    std::optional<KTCMPrintHistoryQuery> m_filter;
    // Where the pages break: the sections of each vertical page and whether
    // each prints its column header, the columns of each horizontal page
    // (their widths are m_widths), the row height, the draw size and the
    // pages' option.
    struct Layout {
        QList<KTCMPrintVPage> vPages;
        QList<QList<bool>> columnHeaderLines;
        QList<QList<KTCMDispItem>> hPages;
        double lineHeight = 0;
        QSizeF pageSize;
        std::shared_ptr<const KTCMPrintOption> option;
    };
    std::optional<Layout> m_layout;
    std::unique_ptr<KTCMPrintVPageCalculator> m_calculator;
    QSizeF m_printSize;
    QHash<QString, double> m_widths;
    std::optional<QList<ContactXMLItem *>> m_gathered;
    KTCMPrintValues m_values;
    QString m_fileName;
    QString m_groupName;
    int m_nowYear = 0;
    // Read from the book on the thread that makes the document.
    QList<ContactXMLItem *> m_allContacts;
    QHash<QString, QList<vp::SortDescriptor>> m_sortDescriptors;
};
