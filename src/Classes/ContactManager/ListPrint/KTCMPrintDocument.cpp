// Layout of a printed contact list: contacts, column widths, horizontal and
// vertical pages, and the pages with their blocks.
#include "KTCMPrintDocument.h"

#include "KTCMPrintText.h"
#include "KTCMPrintValueFetcher.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Store/ManagedObject.h"

#include <QSet>

#include <algorithm>

namespace {

// One millimetre in points, about 2.83; pageIndexInRect uses it as its tolerance.
constexpr double kOneMM = 72.0 / 25.4;

// The width the ruled lines of a block of n columns take: the vertical
// lines between the columns and the outer frame on both sides.
double ruleAllowance(const KTCMPrintOption &option, qsizetype n)
{
    // Three columns with 0.5 point vertical lines and a 1 point frame take 2 * 0.5 + 2 * 1 = 3
    // points.
    return double(n - 1) * option.verticalRuledLineOption.lineWidth() + 2 * option.outerFrameRuledLineOption.lineWidth();
}

// The display length of the list: units up to U+0FFF and half-width kana
// count 1, every other unit 2.
qint64 displayLength(const QString &s)
{
    // Counts UTF-16 units, not characters: two Latin letters and one kanji give 1 + 1 + 2 = 4, and
    // a character stored as a surrogate pair counts 4.
    qint64 n = 0;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        n += (u >= 0x0001 && u <= 0x0FFF) || (u >= 0xFF61 && u <= 0xFF9F) ? 1 : 2;
    }
    return n;
}

QString viewKeyForPresetType(qint32 type)
{
    // Each history view serves two preset types that lie five apart, such as 6 and 11. Everything
    // else, including the 0 used when there is no filter, takes the list's own key.
    switch (type) {
    case 5: case 10: return QStringLiteral("greeting");
    case 6: case 11: return QStringLiteral("gift");
    case 7: case 12: return QStringLiteral("appointment");
    case 8: case 13: return QStringLiteral("invitation");
    case 9: case 14: return QStringLiteral("communicationlog");
    default: return QStringLiteral("varno");
    }
}

QString entityForPresetType(qint32 type)
{
    // The greeting types 5 and 10 have no entity here, so contactsToPrint builds no history print
    // cache for them.
    switch (type) {
    case 6: case 11: return QStringLiteral("HistoryGiftItem");
    case 7: case 12: return QStringLiteral("HistoryAppointmentItem");
    case 8: case 13: return QStringLiteral("HistoryInvitationItem");
    case 9: case 14: return QStringLiteral("HistoryCommunicationLogItem");
    default: return {};
    }
}

} // namespace

KTCMPrintDocument::KTCMPrintDocument(KTCMAddressBook *book, const vp::PrintInfo &printInfo)
    : m_book(book), m_printInfo(printInfo), m_option(std::make_shared<KTCMPrintOption>()),
      m_setting(std::make_shared<KTCMContactListPrintSetting>(book))
{
    // What the layout reads of the book's records is read here, on the
    // caller's thread.
    if (m_book) {
        m_fileName = m_book->file().displayName();
        m_group = m_book->selectedGroup();
        // contactsToPrint later walks this list instead of asking the book again.
        m_allContacts = m_book->contacts();
        if (ContactXML *root = m_book->root()) {
            m_nowYear = root->nowYear().toInt();
            for (const QString &key : ContactXML::viewKeys())
                m_sortDescriptors.insert(key, root->sortDescriptorsForKey(key).value_or(QList<vp::SortDescriptor>()));
        }
    }
    // Looks redundant after the assignment above, but it also fills in the group's shown name, and
    // clears it when there is no group.
    setTargetGroup(m_group);
}

KTCMPrintDocument::~KTCMPrintDocument() = default;

void KTCMPrintDocument::setPrintOption(const KTCMPrintOption &option)
{
    // A deep copy keeps later changes to the caller's option out of the document. A layout already
    // made goes on using its own option until invalidatePrintOption or prepare runs.
    m_option = std::make_shared<KTCMPrintOption>(option.deepCopy());
}

void KTCMPrintDocument::setPrintSetting(const KTCMContactListPrintSetting &setting)
{
    m_setting = std::make_shared<KTCMContactListPrintSetting>(setting);
}

void KTCMPrintDocument::setTargetGroup(GroupInfItem *group)
{
    m_group = group;
    m_groupName = group ? KTCMGroupListUtil::shownGroupName(group) : QString();
}

vp::PrintInfo KTCMPrintDocument::printInfoFromPrintInfo(const vp::PrintInfo &info, const KTCMPrintOption *option)
{
    vp::PrintInfo out = info;
    // Without an option the margins of info are kept; the scaling is reset to 1 either way.
    if (option)
        out.margins = QMarginsF(option->leftMargin(), option->topMargin(), option->rightMargin(),
                                option->bottomMargin());
    out.scalingFactor = 1.0;
    return out;
}

QList<vp::SortDescriptor> KTCMPrintDocument::printSortDescriptors(const QList<vp::SortDescriptor> &descriptors)
{
    QList<vp::SortDescriptor> out;
    // A history key gets "print" appended and keeps its direction, while other descriptors pass
    // through unchanged.
    for (const vp::SortDescriptor &d : descriptors)
        out << (ContactHistoryCache::isHistoryFieldName(d.key())
                    ? vp::SortDescriptor(d.key() + QStringLiteral("print"), d.ascending())
                    : d);
    return out;
}

QList<ContactXMLItem *> KTCMPrintDocument::contactsToPrint() const
{
    if (!m_book)
        return {};
    const qint32 presetType = m_filter ? m_filter->presetType : 0;
    const vp::Predicate contactFilter = m_filter ? m_filter->predicate : vp::Predicate();
    // Joins the target group and the filter's contact condition in one predicate; a null result
    // lets every contact through.
    const vp::Predicate group = KTCMGroupListUtil::predicateForGroup(m_group, contactFilter, m_nowYear);
    // Has to run before the contacts are evaluated below, so that the greeting items the query
    // asks about exist by then.
    if (!group.isNull())
        KTCMHistoryDataManager::makeGreetingItemsForQuery(m_book->managedObjectContext(), group.predicateFormat());
    QList<vp::ManagedObject *> objects;
    for (ContactXMLItem *c : m_allContacts)
        if (group.isNull() || group.evaluate(vp::objectValue(c)))
            objects << c;
    const QString entity = entityForPresetType(presetType);
    const QList<vp::SortDescriptor> sort = m_sortDescriptors.value(viewKeyForPresetType(presetType));
    QList<vp::SortDescriptor> historySort = KTCMContactListHistoryDataSource::filterHistorySortDescriptors(sort);
    // With no history ordering in the view's sort, history entries are ordered by date, newest
    // first.
    if (historySort.isEmpty())
        historySort = {vp::SortDescriptor(QStringLiteral("date"), false)};
    // This loop must finish before the sort, whose history keys refer to the print entries built
    // here. Clearing first keeps entries from an earlier filter out of this printout.
    for (vp::ManagedObject *o : objects) {
        auto *c = static_cast<ContactXMLItem *>(o);
        // Kept keys and print entries are made current; a contact that has
        // none gets none, so that a printout leaves the book's contacts as
        // they were.
        KTCMContactSearchKeys::refreshFilterFieldValue(c);
        c->clearHistoryPrintCache();
        if (m_filter && !entity.isEmpty())
            c->historyCache().buildHistoryItemPrintCache(entity, historySort, m_filter->historyPredicate);
    }
    vp::sortObjects(objects, printSortDescriptors(sort));
    QList<ContactXMLItem *> out;
    out.reserve(objects.size());
    for (vp::ManagedObject *o : objects)
        out << static_cast<ContactXMLItem *>(o);
    return out;
}

void KTCMPrintDocument::gatherContacts()
{
    // prepare calls this only when nothing has been gathered yet. The contacts are settled first,
    // then their cell values and sections are collected in m_values, which column measuring and
    // the category layout read.
    m_gathered = contactsToPrint();
    const QList<KTCMDispItem> items = m_setting->displayItems();
    // Greeting columns print every category and year, empty ones too.
    if (std::any_of(items.begin(), items.end(),
                    [](const KTCMDispItem &i) { return i.identifier().startsWith(QLatin1String("greeting")); }))
        KTCMHistoryDataManager::makeGreetingItemsOn(*m_gathered);
    KTCMPrintValueFetcher fetcher;
    fetcher.setNowYear(m_nowYear);
    fetcher.setPrintOption(m_option.get());
    fetcher.setPrintSetting(m_setting.get());
    m_values.gather(*m_gathered, items, fetcher);
    m_values.gatherSections(int(m_option->listLayout().printStyleType), *m_gathered);
}

QHash<QString, double> KTCMPrintDocument::measureColumns(const QList<ContactXMLItem *> &contacts,
                                                         const KTCMPrintOption &option,
                                                         const QList<KTCMDispItem> &items) const
{
    QHash<QString, double> widths;
    const QFont font = option.font();
    const double margins = 2 * option.columnMargin();
    KTCMPrintValueFetcher fetcher;
    fetcher.setPrintOption(&option);
    fetcher.setPrintSetting(m_setting.get());
    fetcher.setValues(&m_values);
    for (const KTCMDispItem &item : items) {
        const QString &id = item.identifier();
        // A column listed twice is measured once, and both places share the width.
        if (widths.contains(id))
            continue;
        // The check mark column has a fixed width of 24 points; other columns need at least their
        // title plus the margin on both sides.
        double header = id == QLatin1String("checkMark") ? 24.0 : KTCMPrintText::width(item.name(), font) + margins;
        double content = 0;
        if (id == QLatin1String("index")) {
            // Measures one number beyond the contact count, so 99 contacts reserve the width of
            // "100".
            content = KTCMPrintText::width(QString::number(contacts.size() + 1), font) + margins;
        } else if (id == QLatin1String("checkMark")) {
            content = 0;
        } else if (id == QLatin1String("dateOfCreation") || id == QLatin1String("lastUpdate")) {
            // A sample date and time stands for every contact, so these columns need no pass
            // through the values.
            content = KTCMPrintText::width(QStringLiteral("8888/88/88 88:88:88"), font) + margins;
        } else {
            // Only the longest text by display length is measured.
            QString longest;
            // Starting at -1 lets even an empty line count as found. If no cell gives a line, it
            // stays -1 and the content width is 0, without margins.
            qint64 longestLength = -1;
            const bool history = KTCMPrintValueFetcher::isHistoryEventIdentifier(id);
            for (qsizetype i = 0; i < contacts.size(); ++i) {
                ContactXMLItem *c = contacts.at(i);
                // A history column can have several rows for one contact, and each is considered;
                // other columns have one.
                const qint64 rows = history ? m_values.historyRows(c) : 1;
                for (qint64 j = 0; j < rows; ++j) {
                    const KTCMPrintCell cell = fetcher.fetchDrawString(id, c, quint64(i), quint64(j));
                    for (const QString &line : cell.lines) {
                        const qint64 len = displayLength(line);
                        // On a tie the first line found is kept. Display length is only an
                        // estimate, but it limits the font measuring to one text per column.
                        if (len > longestLength) {
                            longestLength = len;
                            longest = line;
                        }
                    }
                }
            }
            content = longestLength < 0 ? 0 : KTCMPrintText::width(longest, font) + margins;
        }
        widths.insert(id, std::max(header, content));
    }
    return widths;
}

vp::Error KTCMPrintDocument::layoutError(const char *description, const char *suggestion)
{
    // The localised description serves both as the error's message and as its entry in the
    // dictionary.
    const QString d = vp::localizedString(QString::fromLatin1(description));
    const QString s = vp::localizedString(QString::fromLatin1(suggestion));
    return vp::Error(QString::fromLatin1(vp::KTErrorDomain), 1000, d,
                     {{QString::fromLatin1(vp::LocalizedDescriptionKey), d},
                      {QString::fromLatin1(vp::LocalizedRecoverySuggestionKey), s}});
}

std::optional<vp::Error> KTCMPrintDocument::prepare()
{
    const KTCMPrintOption &caller = *m_option;
    const QSizeF paper = m_printInfo.paperSize;
    // The drawable area, as 595 x 842 paper with margins of 20 all round leaves 555 x 802. Pages
    // are laid edge to edge in units of this size.
    const QRectF drawRect(0, 0, paper.width() - caller.leftMargin() - caller.rightMargin(),
                          paper.height() - caller.topMargin() - caller.bottomMargin());
    if (!m_gathered)
        gatherContacts();
    // Copied before the reset, which destroys the gathered list. After the reset, the next prepare
    // gathers the contacts anew.
    const QList<ContactXMLItem *> contacts = *m_gathered;
    m_gathered.reset();
    if (contacts.isEmpty()) {
        // One page of the draw rectangle, without blocks.
        m_layout = Layout{{}, {}, {QList<KTCMDispItem>()}, 0, drawRect.size(), m_option};
        m_printSize = drawRect.size();
        return std::nullopt;
    }
    // The calculator shares this copy, so a font size set on it below also reaches the
    // calculator's heights, while the caller's option stays unchanged.
    auto working = std::make_shared<KTCMPrintOption>(caller.deepCopy());
    std::unique_ptr<KTCMPrintVPageCalculator> calculator;
    // Any style other than 0 prints in sections, using those gathered in m_values.
    if (working->listLayout().printStyleType != 0)
        calculator = std::make_unique<KTCMPrintVPageCategoryCalculator>(working, this, m_values.sections());
    else
        calculator = std::make_unique<KTCMPrintVPageCalculator>(working, this);

    const QList<KTCMDispItem> items = m_setting->displayItems();
    QHash<QString, double> widths = measureColumns(contacts, *working, items);
    const double W = drawRect.width(), Hd = drawRect.height();
    const double vW = working->verticalRuledLineOption.lineWidth(), oW = working->outerFrameRuledLineOption.lineWidth();
    QList<QList<KTCMDispItem>> hPages;
    if (working->listLayout().printColumnType == 1) {
        hPages << items;
        double sum = 0;
        for (const KTCMDispItem &d : items)
            sum += widths.value(d.identifier());
        // All columns go on one page. With a draw width of 500, rules taking 10 and columns
        // totalling 700, the scale is 490 / 700 = 0.7, and a 10 point font becomes 7. A scale
        // above 1 widens the columns but leaves the font alone.
        const double scale = sum > 0 ? (W - ruleAllowance(*working, items.size())) / sum : 1.0;
        const double newSize = scale < 1 ? scale * working->fontSize() : working->fontSize();
        // The font must stay above 4.01 points: 10 points scaled by 0.4 gives 4 and ends in the
        // error.
        if (newSize - 4 <= 0.01)
            return layoutError("print font size error.", "print font size error recovery suggestion.");
        working->setFontSize(newSize);
        for (auto it = widths.begin(); it != widths.end(); ++it)
            it.value() *= scale;
    } else {
        // Columns are packed from left to right, each adding its width and one vertical line. With
        // a draw width of 500, a frame of 1 and lines of 0.5, columns of 200, 200 and 150 reach
        // 201.5, 402 and 552.5, so the third starts a new page at 151.5.
        double running = oW;
        QList<KTCMDispItem> current;
        for (const KTCMDispItem &d : items) {
            const double w = widths.value(d.identifier());
            running += w + vW;
            // A column too wide for any page gets one to itself instead of leaving an empty page
            // before it; the stretch below then shrinks it to fit.
            if (running > W && !current.isEmpty()) {
                hPages << current;
                current.clear();
                running = oW + w + vW;
            }
            current << d;
        }
        hPages << current;
        // Each horizontal page fills the draw width.
        QHash<QString, double> adjusted = widths;
        // Factors are worked out from the measured widths and written to a separate table, so a
        // column listed twice on a page is not scaled twice.
        for (const QList<KTCMDispItem> &page : hPages) {
            double sum = 0;
            for (const KTCMDispItem &d : page)
                sum += widths.value(d.identifier());
            if (sum <= 0)
                continue;
            // Two columns of 200 on a 500 point page with rules taking 2.5 get the factor 497.5 /
            // 400, so each becomes 248.75 wide.
            const double factor = (W - ruleAllowance(*working, page.size())) / sum;
            for (const KTCMDispItem &d : page)
                adjusted.insert(d.identifier(), widths.value(d.identifier()) * factor);
        }
        widths = adjusted;
    }
    // Read only now, because fitting the columns on one page may have reduced the font.
    const double Lw = working->lineHeight();
    // The page must have room for more than one line, the frame and the headings of a new page and
    // section. Written as a negated comparison, the test also rejects a height that is not a
    // number.
    if (!(Hd > Lw + oW + calculator->newPageRequiredHeight(Lw, true) + calculator->newSectionRequiredHeight(Lw, true)))
        return layoutError("print rect error.", "print rect error recovery suggestion.");

    const QList<KTCMPrintVPage> vPages = calculator->calcurateVerticalPages(contacts, drawRect);
    const qsizetype V = vPages.size(), H = hPages.size();
    double L = Lw;
    // With several pages, the line height is adjusted to the first one and used for all; a single
    // page keeps the plain line height.
    if (V >= 2)
        L = calculator->adjustedLineHeight(vPages.first(), 0, drawRect);

    // Start indexes and row parity run through all sections.
    {
        qint64 number = 0, rows = 0;
        const KTCMPrintInternalSection *previous = nullptr;
        const KTCMPrintInternalSection *lastOfPreviousPage = nullptr;
        for (const KTCMPrintVPage &page : vPages) {
            for (const auto &section : page) {
                // A contact whose rows continue over a page break is counted by both sections, so
                // the count is taken back by one. If page one ends with the fifth contact and page
                // two opens with it, page two starts at index 4 again.
                if (lastOfPreviousPage && !section->internalContactXMLItems().isEmpty() &&
                    !lastOfPreviousPage->internalContactXMLItems().isEmpty() &&
                    section->internalContactXMLItems().first().contactXMLItem ==
                        lastOfPreviousPage->internalContactXMLItems().last().contactXMLItem)
                    --number;
                // Only the first section of a page can continue the page before it.
                lastOfPreviousPage = nullptr;
                // A real change of section restarts both the numbering and the row shading.
                if (section->isChange(previous)) {
                    number = 0;
                    rows = 0;
                }
                // The clamp keeps a negative count from wrapping round in the unsigned start
                // index.
                section->startIndex = quint64(std::max<qint64>(0, number));
                // An even number of rows so far means the section begins on an odd row: after 7
                // rows, the next one starts even.
                section->isStartOdd = rows % 2 == 0;
                number += section->numOfContactXMLItems();
                rows += section->numOfPrintDataLines();
                previous = section.get();
            }
            lastOfPreviousPage = page.isEmpty() ? nullptr : page.last().get();
        }
    }

    // Whether each section prints its column header line, in page order.
    QList<QList<bool>> headerLines;
    QSet<QString> seenNames;
    for (qsizetype v = 0; v < V; ++v) {
        QList<bool> lines;
        for (const auto &section : vPages.at(v)) {
            bool line = false;
            if (!section->name().isEmpty()) {
                if (working->isPrintColumnHeaderAll())
                    line = true;
                else if (working->isPrintColumnHeaderFirstLine())
                    line = v == 0 || !seenNames.contains(section->name());
            }
            lines << line;
        }
        // Names are added only after the whole page is done, so sections on the same page do not
        // suppress each other's line.
        for (const auto &section : vPages.at(v))
            seenNames.insert(section->name());
        headerLines << lines;
    }
    // Together with the empty case above, this is the only place where prepare replaces the
    // layout; an error return leaves an earlier one standing.
    m_layout = Layout{vPages, headerLines, hPages, L, drawRect.size(), working};
    m_printSize = QSizeF(W * double(H), Hd * double(V));
    m_widths = widths;
    // page() needs the calculator later for block heights and metadata, so it is kept along with
    // the widths.
    m_calculator = std::move(calculator);
    return std::nullopt;
}

qsizetype KTCMPrintDocument::pageCount() const
{
    // Three vertical pages of two across give 6; before prepare has succeeded the count is 0.
    return m_layout ? std::max<qsizetype>(1, m_layout->vPages.size()) * m_layout->hPages.size() : 0;
}

QRectF KTCMPrintDocument::pageRect(qsizetype index) const
{
    if (index < 0 || index >= pageCount())
        return {};
    const qsizetype H = m_layout->hPages.size();
    const double W = m_layout->pageSize.width(), Hd = m_layout->pageSize.height();
    // Pages run across first, then down: with two across, index 3 is the second page of the second
    // row, at (W, Hd). An index out of range gives an empty rectangle.
    return QRectF(W * double(index % H), Hd * double(index / H), W, Hd);
}

std::unique_ptr<KTCMPrintPage> KTCMPrintDocument::page(qsizetype index) const
{
    if (index < 0 || index >= pageCount())
        return nullptr;
    const Layout &l = *m_layout;
    const qsizetype H = l.hPages.size(), v = index / H, h = index % H;
    const double W = l.pageSize.width(), Hd = l.pageSize.height();
    // Page numbers start at 1, while indexes start at 0.
    auto page = std::make_unique<KTCMPrintPage>(quint64(index + 1));
    page->setPageRect(pageRect(index));
    page->setPrintOption(l.option);
    page->setPrintDocument(this);
    // A list without contacts ends here, as a page with its rectangle and option but no blocks.
    if (l.vPages.isEmpty() || !m_calculator)
        return page;
    // The blocks are made with the option the layout measured with and
    // draw with the pages' one (a change of colours or texts since).
    const KTCMPrintOption &working = m_calculator->printOption();
    const QList<KTCMDispItem> &columns = l.hPages.at(h);
    double itemWidth = ruleAllowance(working, columns.size());
    for (const KTCMDispItem &d : columns)
        itemWidth += m_widths.value(d.identifier());
    if (h == H - 1)
        itemWidth = std::min(itemWidth, W);
    // Blocks are stacked from below the page header, each starting where the one before it ended.
    double offset = 0;
    const KTCMPrintVPage &sections = l.vPages.at(v);
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const KTCMPrintInternalSection &section = *sections.at(i);
        double height = m_calculator->pageItemRectHeight(int(v), section.internalContactXMLItems(), l.lineHeight);
        KTCMPrintPageItemMetadata metadata =
            m_calculator->pageItemMetadataFrom(m_widths, l.lineHeight, int(v), m_setting.get());
        metadata.sectionName = section.name();
        if (metadata.hasSectionName()) {
            const bool line = l.columnHeaderLines.at(v).at(i);
            metadata.printColumnHeaderLine = line;
            // Must happen before the rectangle is made: the space reserved for the header line is
            // given up, and the blocks below move up by as much.
            if (!line && working.isPrintColumnHeader())
                height -= m_calculator->columnHeaderHeightAtPage(int(page->pageNumber())) +
                          m_calculator->columnHeaderRuledLineWidthAtPage(int(page->pageNumber()));
        }
        // Block rectangles are in the coordinates of the whole document, like pageRect, so the
        // page's column and row are added in.
        const QRectF rect(W * double(h), Hd * double(v) + working.headerHeight() + offset, itemWidth, height);
        offset += height;
        auto item = std::make_unique<KTCMPrintPageItem>(section.internalContactXMLItems(), columns, rect,
                                                        std::move(metadata));
        item->setStartIndex(section.startIndex);
        item->setIsStartOdd(section.isStartOdd);
        item->setMetadataOption(l.option);
        page->addPageItem(std::move(item));
    }
    return page;
}

void KTCMPrintDocument::invalidatePrintOption()
{
    if (!m_layout)
        return;
    // A fresh copy of the caller's option for every page and block; a font
    // the layout scaled down to fit one page keeps its scaled size.
    auto fresh = std::make_shared<KTCMPrintOption>(m_option->deepCopy());
    // A layout without contacts never had its font scaled, so it takes the caller's size as it is.
    if (!m_layout->vPages.isEmpty())
        fresh->setFontSize(m_layout->option->fontSize());
    // Replacing the pointer leaves the calculator's own option as it was, so page and block
    // geometry does not change. Pages made from now on take the fresh option.
    m_layout->option = fresh;
}

qsizetype KTCMPrintDocument::pageIndexInRect(const QRectF &rect) const
{
    // Grown by a millimetre on each side, so a page that misses the rectangle by a rounding
    // difference still counts as inside. The first page that fits entirely is returned, or -1 if
    // none does.
    const QRectF grown = rect.adjusted(-kOneMM, -kOneMM, kOneMM, kOneMM);
    for (qsizetype i = 0; i < pageCount(); ++i)
        if (grown.contains(pageRect(i)))
            return i;
    return -1;
}
