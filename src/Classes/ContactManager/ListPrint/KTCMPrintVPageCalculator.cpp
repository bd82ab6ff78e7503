// Vertical pagination, fixed heights and the sections of sectioned styles.
#include "KTCMPrintVPageCalculator.h"

#include "KTCMContactListPrintSetting.h"
#include "KTCMPrintDocument.h"
#include "KTCMPrintOption.h"

#include "Classes/ContactManager/ContactList/KTCMSectionFilter.h"
#include "Classes/SearchCore/KTCMFilter.h"
#include "ContactXMLItem.h"

// Counts printed rows, not contacts: a contact with three history rows on this page adds 3.
qint64 KTCMPrintInternalSection::numOfPrintDataLines() const
{
    qint64 n = 0;
    for (const auto &i : m_items)
        n += i.numOfPrintDataLines;
    return n;
}

// No section, this very section or one without a name is no change, so the single unnamed section
// of an unsectioned list never reports one.
bool KTCMPrintInternalSection::isChange(const KTCMPrintInternalSection *other) const
{
    if (!other || other == this || other->name().isEmpty())
        return false;
    return other->name() != m_name;
}

KTCMPrintVPageCalculator::KTCMPrintVPageCalculator(std::shared_ptr<const KTCMPrintOption> option,
                                                   const KTCMPrintDocument *document)
    : m_option(std::move(option)), m_document(document)
{
}

// A history preset and its user-defined counterpart give the same number, 1 to 5. Everything else
// is 0, the plain list with one row per contact, and so is a missing document, setting or preset.
int KTCMPrintVPageCalculator::printType() const
{
    const KTCMContactListPrintSetting *setting = m_document ? m_document->printSetting() : nullptr;
    const KTCMContactListPrintSettingPreset *preset = setting ? setting->selectedPreset() : nullptr;
    if (!preset)
        return 0;
    using P = KTCMContactListPrintSettingPreset;
    switch (preset->presetType()) {
    case P::HistoryAppointment:
    case P::UserHistoryAppointment: return 1;
    case P::HistoryCommunicationLog:
    case P::UserHistoryCommunicationLog: return 2;
    case P::HistoryGift:
    case P::UserHistoryGift: return 3;
    case P::HistoryGreeting:
    case P::UserHistoryGreeting: return 4;
    case P::HistoryInvitation:
    case P::UserHistoryInvitation: return 5;
    default: return 0;
    }
}

// Type 4 takes one row per contact whatever its history holds; the other history types ask the
// document's print values. The result can be 0, which createVerticalPages() raises to 1 so that
// the contact still gets a row.
qint64 KTCMPrintVPageCalculator::historyRowCount(const ContactXMLItem *contact, int printType) const
{
    if (printType == 0)
        return 0;
    if (printType == 4)
        return 1;
    return m_document ? m_document->printValues().historyRows(contact) : 0;
}

// One item without a name or a predicate, which createVerticalPages() reads as a single section
// holding all the contacts.
QList<KTCMPrintFilterItem> KTCMPrintVPageCalculator::filterItems() const
{
    return {KTCMPrintFilterItem{QString(), {}}};
}

// Fills pages from the top, adding L and one ruled line for each row, and hands each page to
// perPage, which can set stop to end the run. With a height of 100, a start of 1, L 19 and a line
// of 1, the rows end at 21, 41, 61 and 81; the fifth would reach 101 and opens the next page. The
// section hooks are virtual, so sectioned styles share this loop.
void KTCMPrintVPageCalculator::createVerticalPages(const QList<ContactXMLItem *> &contacts, const QRectF &drawRect,
                                                   double L, const PerPage &perPage)
{
    const double hW = m_option->horizontalRuledLineOption.lineWidth();
    const double Hd = drawRect.height();
    const double step = hW + L;
    const int kind = printType();
    KTCMPrintVPage page;
    double used = newPageRequiredHeight(L, true);
    QList<ContactXMLItem *> remaining = contacts;
    bool stop = false;
    // The page is cleared after the call, so perPage has to copy what it wants to keep.
    const auto finish = [&] {
        perPage(page, stop);
        page.clear();
    };
    for (const KTCMPrintFilterItem &item : filterItems()) {
        QList<ContactXMLItem *> members;
        // Matching contacts are taken out of the remaining ones, so a contact lands in the first
        // section that accepts it and is printed once. A contact that no section accepts is not
        // printed.
        if (item.predicate) {
            QList<ContactXMLItem *> rest;
            for (ContactXMLItem *c : remaining)
                (item.predicate(c) ? members : rest) << c;
            remaining = rest;
        } else {
            members = remaining;
        }
        // A section without contacts is skipped before its height is added, so it leaves neither a
        // heading nor a gap.
        if (members.isEmpty())
            continue;
        auto section = std::make_shared<KTCMPrintInternalSection>(item.itemName);
        // The heading is counted before any row is placed. If the first row then no longer fits,
        // the section still has no items and is not added to the page, so a heading is never left
        // alone at the bottom; the section starts again on the next page.
        used += newSectionRequiredHeight(L, true);
        for (ContactXMLItem *contact : members) {
            KTCMPrintInternalContactXMLItem entry{contact, 0, 0};
            const qint64 rows = std::max<qint64>(1, historyRowCount(contact, kind));
            for (qint64 r = 0; r < rows; ++r) {
                used += step;
                if (used <= Hd) {
                    ++entry.numOfPrintDataLines;
                    continue;
                }
                // True only if nothing at all has been placed on this page. Moving the row on
                // would then meet the same lack of room on each new page.
                const bool whollyEmpty = entry.numOfPrintDataLines == 0 && section->numOfContactXMLItems() == 0 &&
                                         page.isEmpty();
                if (whollyEmpty) {
                    // A page too short for one row still takes it, so pagination advances.
                    entry.numOfPrintDataLines = 1;
                    section->addItem(entry);
                    page << section;
                    finish();
                    if (stop)
                        return;
                    // No row step is added here, unlike in the other branch, because the row has
                    // already gone onto the page just finished. The next entry starts with no rows
                    // and is dropped later if the contact has none left.
                    used = newPageRequiredHeight(L, false) + newSectionRequiredHeight(L, false);
                    section = std::make_shared<KTCMPrintInternalSection>(item.itemName);
                    entry = {contact, entry.startIndex + entry.numOfPrintDataLines, 0};
                } else {
                    // A contact can be split across pages. Rows already placed stay on this page
                    // as their own entry, and the rest continue in a new entry for the same
                    // contact.
                    if (entry.numOfPrintDataLines > 0)
                        section->addItem(entry);
                    if (section->numOfContactXMLItems() > 0)
                        page << section;
                    finish();
                    if (stop)
                        return;
                    // The row that did not fit is counted on the new page at once, without another
                    // test against the height.
                    used = newPageRequiredHeight(L, false) + newSectionRequiredHeight(L, false) + step;
                    section = std::make_shared<KTCMPrintInternalSection>(item.itemName);
                    // startIndex carries on from the rows already printed. If 2 of 5 rows fitted,
                    // the new entry has startIndex 2 and already holds 1 row.
                    entry = {contact, entry.startIndex + entry.numOfPrintDataLines, 1};
                }
            }
            if (entry.numOfPrintDataLines > 0)
                section->addItem(entry);
        }
        if (section->numOfContactXMLItems() > 0)
            page << section;
    }
    // The last page is seldom full, so the loop does not hand it over. A stopped run must not
    // deliver another one.
    if (!page.isEmpty() && !stop)
        perPage(page, stop);
}

// Works in two passes. The first stops at two pages, just enough to learn whether the list
// overflows and what a full first page holds. A single page keeps the plain line height; otherwise
// the height that makes the first page fill the drawing area is used to paginate the whole list
// again.
QList<KTCMPrintVPage> KTCMPrintVPageCalculator::calcurateVerticalPages(const QList<ContactXMLItem *> &contacts,
                                                                      const QRectF &drawRect)
{
    QList<KTCMPrintVPage> pages;
    createVerticalPages(contacts, drawRect, m_option->lineHeight(), [&pages](const KTCMPrintVPage &p, bool &stop) {
        pages << p;
        stop = pages.size() >= 2;
    });
    if (pages.size() <= 1)
        return pages;
    const double adjusted = adjustedLineHeight(pages.first(), 0, drawRect);
    pages.clear();
    createVerticalPages(contacts, drawRect, adjusted,
                        [&pages](const KTCMPrintVPage &p, bool &) { pages << p; });
    return pages;
}

// One text line and one frame line. A row of height 40 with 2 lines per contact gives a band of 20
// plus the line width.
double KTCMPrintVPageCalculator::headerBand() const
{
    const KTCMPrintOption &o = *m_option;
    return o.header.isPrint() ? o.lineHeight() / double(o.numOfPrintLines()) + o.outerFrameRuledLineOption.lineWidth()
                              : 0;
}

// The same measure as the header band; each is 0 when its part is not printed.
double KTCMPrintVPageCalculator::footerBand() const
{
    const KTCMPrintOption &o = *m_option;
    return o.footer.isPrint() ? o.lineHeight() / double(o.numOfPrintLines()) + o.outerFrameRuledLineOption.lineWidth()
                              : 0;
}

// The height taken before the first row: both bands plus the column header with its lines, or a
// single frame line where the page has no column header. The line height passed in is not used, so
// these parts keep the option's sizes in the second pass too.
double KTCMPrintVPageCalculator::newPageRequiredHeight(double, bool isFirstPage) const
{
    const KTCMPrintOption &o = *m_option;
    const double oW = o.outerFrameRuledLineOption.lineWidth(), hW = o.horizontalRuledLineOption.lineWidth(),
                 cW = o.columnHeaderRuledLineOption.lineWidth(), Ch = o.columnHeaderHeight();
    double table = oW;
    if (o.isPrintColumnHeaderAll())
        table = Ch + hW + cW;
    else if (isFirstPage && o.isPrintColumnHeader())
        table = Ch + oW + cW;
    return headerBand() + footerBand() + table;
}

// An unsectioned list has no headings, so starting or continuing its section costs nothing.
double KTCMPrintVPageCalculator::newSectionRequiredHeight(double, bool) const
{
    return 0;
}

// Pages count from 0. The ruled line width below and printColumnHeaderLine in the metadata use the
// same test; change all three together, or the space reserved and the header drawn will disagree.
double KTCMPrintVPageCalculator::columnHeaderHeightAtPage(int page) const
{
    const KTCMPrintOption &o = *m_option;
    return o.isPrintColumnHeaderAll() || (o.isPrintColumnHeaderFirstLine() && page == 0) ? o.columnHeaderHeight() : 0;
}

double KTCMPrintVPageCalculator::columnHeaderRuledLineWidthAtPage(int page) const
{
    const KTCMPrintOption &o = *m_option;
    return o.isPrintColumnHeaderAll() || (o.isPrintColumnHeaderFirstLine() && page == 0)
               ? o.columnHeaderRuledLineOption.lineWidth()
               : 0;
}

// r rows have r - 1 ruled lines between them and a frame line above and below. Three rows of 20
// with a ruled line of 1, a frame of 2 and no column header take 60 + 2 + 4 = 66.
double KTCMPrintVPageCalculator::pageItemRectHeight(int vPage, const QList<KTCMPrintInternalContactXMLItem> &items,
                                                    double L) const
{
    qint64 r = 0;
    for (const auto &i : items)
        r += i.numOfPrintDataLines;
    const KTCMPrintOption &o = *m_option;
    return double(r) * L + double(r - 1) * o.horizontalRuledLineOption.lineWidth() +
           2 * o.outerFrameRuledLineOption.lineWidth() + columnHeaderHeightAtPage(vPage) +
           columnHeaderRuledLineWidthAtPage(vPage);
}

// Finds the line height at which this page fills the drawing area. Text parts (rows, column
// header, header and footer) scale together while ruled lines keep their width, so the lines are
// subtracted first. With a height of 100, four rows of 20 and lines adding up to 5, the result is
// 20 * 95 / 80 = 23.75, and 4 * 23.75 + 5 is 100 again. A page without content keeps the plain
// height.
double KTCMPrintVPageCalculator::adjustedLineHeight(const KTCMPrintVPage &page, int p, const QRectF &drawRect) const
{
    const KTCMPrintOption &o = *m_option;
    qint64 r = 0;
    for (const auto &s : page)
        r += s->numOfPrintDataLines();
    const double Lo = o.lineHeight(), n = double(o.numOfPrintLines());
    const double oW = o.outerFrameRuledLineOption.lineWidth(), hW = o.horizontalRuledLineOption.lineWidth();
    double content = double(r) * Lo + columnHeaderHeightAtPage(p);
    double lines = double(r - 1) * hW + 2 * oW + columnHeaderRuledLineWidthAtPage(p);
    if (o.header.isPrint()) {
        content += Lo / n;
        lines += oW;
    }
    if (o.footer.isPrint()) {
        content += Lo / n;
        lines += oW;
    }
    return content > 0 ? Lo * (drawRect.height() - lines) / content : Lo;
}

// L is the height the pages were laid out with, which may be the adjusted one, so it is passed in
// and not read from the option. Here a blank line is as high as a whole row; the sectioned
// calculator reduces it.
KTCMPrintPageItemMetadata KTCMPrintVPageCalculator::pageItemMetadataFrom(const QHash<QString, double> &widths,
                                                                         double L, int vPage,
                                                                         const KTCMContactListPrintSetting *setting) const
{
    KTCMPrintPageItemMetadata m;
    m.columnWidth = widths;
    m.lineHeight = L;
    m.blankLineHeight = L;
    m.printOption = m_option;
    m.printSetting = setting;
    m.printColumnHeaderLine = m_option->isPrintColumnHeaderAll() || (m_option->isPrintColumnHeaderFirstLine() && vPage == 0);
    return m;
}

// Takes its sections ready made, in the form sectionsOfPrintStyle() builds, and changes pagination
// only through the virtual hooks.
KTCMPrintVPageCategoryCalculator::KTCMPrintVPageCategoryCalculator(std::shared_ptr<const KTCMPrintOption> option,
                                                                   const KTCMPrintDocument *document,
                                                                   QList<KTCMPrintFilterItem> sections)
    : KTCMPrintVPageCalculator(std::move(option), document), m_sections(std::move(sections))
{
}

namespace {

// The filter of a sectioned print style: the first definition of its number
// (style 1 the kana rows of the surname reading, 2 the organization names in
// reading order without readings, 3 to 6 prefectures, districts, creation
// and update dates); none for another style.
std::shared_ptr<KTCMFilter> filterOfPrintStyle(int style, const QList<ContactXMLItem *> &contacts)
{
    // Indexed by style - 1, so style 1 takes 11 and style 3 takes 14. The range check must stay
    // ahead of the lookup, and a new style needs both an entry here and a wider range.
    static const int ids[] = {11, 13, 14, 15, 16, 17};
    if (style < 1 || style > 6)
        return nullptr;
    const int id = ids[style - 1];
    for (const KTCMFilterConf &conf : KTCMFilterFactory::filterConfs()) {
        if (!conf.filterID().isValid() || conf.filterID().toLongLong() != id)
            continue;
        // Style 2 builds its filter directly, since the last argument is what leaves the readings
        // out; the other styles go through the factory.
        if (style == 2 && conf.isFilterUnique())
            return std::make_shared<KTCMFilterUniqueOrganizationNameSection>(conf, contacts, false);
        return KTCMFilterFactory::filterWithConf(conf, contacts);
    }
    return nullptr;
}

} // namespace

// A style without a filter, or a filter that cannot classify, gives an empty list, and
// createVerticalPages() makes no pages from that.
QList<KTCMPrintFilterItem> KTCMPrintVPageCategoryCalculator::sectionsOfPrintStyle(
    int printStyleType, const QList<ContactXMLItem *> &contacts)
{
    std::optional<KTCMSectionFilter> filter;
    const std::vector<ContactXMLItem *> all(contacts.begin(), contacts.end());
    if (const auto f = filterOfPrintStyle(printStyleType, contacts))
        filter = KTCMSectionFilter::fromFilter(*f, all);
    QList<KTCMPrintFilterItem> items;
    if (!filter || !filter->classify)
        return items;
    // Each contact is classified once; an item takes the contacts of its
    // index, which its predicate finds by pointer alone.
    // The list's section filters hold no item for all contacts.
    auto classes = std::make_shared<QHash<const ContactXMLItem *, int>>();
    for (ContactXMLItem *c : contacts) {
        auto node = KTCMListNode::makeContact(c);
        classes->insert(c, filter->classify(*node));
    }
    // The predicates share ownership of the table, so they stay usable after this function
    // returns. A contact that is not in the table yields -1 and matches no section, as does one
    // classified outside the item names.
    for (int i = 0; i < filter->itemNames.size(); ++i)
        items << KTCMPrintFilterItem{filter->itemNames.at(i),
                                     [classes, i](ContactXMLItem *c) { return classes->value(c, -1) == i; }};
    return items;
}

QList<KTCMPrintFilterItem> KTCMPrintVPageCategoryCalculator::filterItems() const
{
    return m_sections;
}

// Sectioned pages are not stretched to fill the area. The second pass of calcurateVerticalPages()
// therefore runs with the plain line height again and only lifts the limit of two pages.
double KTCMPrintVPageCategoryCalculator::adjustedLineHeight(const KTCMPrintVPage &, int, const QRectF &) const
{
    return m_option->lineHeight();
}

// First and later pages start with the same height here, as neither argument is used.
double KTCMPrintVPageCategoryCalculator::newPageRequiredHeight(double, bool) const
{
    const KTCMPrintOption &o = *m_option;
    const double table = o.isPrintColumnHeader() ? o.columnHeaderHeight() + o.horizontalRuledLineOption.lineWidth() +
                                                       o.columnHeaderRuledLineOption.lineWidth()
                                                 : o.outerFrameRuledLineOption.lineWidth();
    return headerBand() + footerBand() + table;
}

// Heading, one blank text line and a frame line: a section height of 24, a blank line height of 30
// with 2 lines and a frame of 1 give 24 + 15 + 1 = 40. isFirst means the start of the section, not
// the first page: createVerticalPages() passes true for each new section and false when one
// continues on another page.
double KTCMPrintVPageCategoryCalculator::newSectionRequiredHeight(double, bool isFirst) const
{
    const KTCMPrintOption &o = *m_option;
    double h = o.sectionHeight() + o.blankLineHeight() / double(o.numOfPrintLines()) +
               o.outerFrameRuledLineOption.lineWidth();
    if (o.isPrintColumnHeaderAll() || (o.isPrintColumnHeaderFirstLine() && isFirst))
        h += o.columnHeaderHeight() + o.columnHeaderRuledLineOption.lineWidth();
    return h;
}

// The page number does not matter here, unlike in the base class. The ruled line width below has
// to follow the same test, so that header and line are counted together.
double KTCMPrintVPageCategoryCalculator::columnHeaderHeightAtPage(int) const
{
    return m_option->isPrintColumnHeader() ? m_option->columnHeaderHeight() : 0;
}

double KTCMPrintVPageCategoryCalculator::columnHeaderRuledLineWidthAtPage(int) const
{
    return m_option->isPrintColumnHeader() ? m_option->columnHeaderRuledLineOption.lineWidth() : 0;
}

// The base method reaches the column header overrides of this class through the virtual calls, so
// only the heading and one blank text line are added here.
double KTCMPrintVPageCategoryCalculator::pageItemRectHeight(int vPage,
                                                            const QList<KTCMPrintInternalContactXMLItem> &items,
                                                            double L) const
{
    return KTCMPrintVPageCalculator::pageItemRectHeight(vPage, items, L) + m_option->sectionHeight() +
           L / double(m_option->numOfPrintLines());
}

// A blank line is one text line high, not a whole row: L 30 with 2 lines per contact gives 15. It
// is set after the base call, which would otherwise overwrite it with L.
KTCMPrintPageItemMetadata KTCMPrintVPageCategoryCalculator::pageItemMetadataFrom(
    const QHash<QString, double> &widths, double L, int vPage, const KTCMContactListPrintSetting *setting) const
{
    KTCMPrintPageItemMetadata m = KTCMPrintVPageCalculator::pageItemMetadataFrom(widths, L, vPage, setting);
    m.blankLineHeight = L / double(m_option->numOfPrintLines());
    return m;
}
