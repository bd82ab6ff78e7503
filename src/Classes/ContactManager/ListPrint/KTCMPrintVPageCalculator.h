// Vertical pagination of a printed contact list: the sorted contacts are
// broken into vertical pages, each a list of sections (a run of contacts
// under one heading, or under none in the plain style); a contact takes one
// row, or one per history entry in a history printout, and continues over a
// page break as a second entry in a section of the same name. The
// calculator also knows the fixed heights of a page, a section and the
// column header, and makes the pages, page items and their layout data.
//
// KTCMPrintVPageCalculator serves the plain style (0), its subclass
// KTCMPrintVPageCategoryCalculator the sectioned styles 1 to 6 (by reading,
// organization, prefecture, district, creation and update date).
#pragma once

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class ContactXMLItem;
class KTCMContactListPrintSetting;
class KTCMPrintDocument;
class KTCMPrintOption;

struct KTCMPrintInternalContactXMLItem {
    ContactXMLItem *contactXMLItem = nullptr;
    qint64 startIndex = 0;          // the contact's first row shown in this entry
    qint64 numOfPrintDataLines = 1; // the contact's rows shown in this entry
};

class KTCMPrintInternalSection {
public:
    explicit KTCMPrintInternalSection(QString name = {}) : m_name(std::move(name)) {}
    const QString &name() const { return m_name; }
    void addItem(const KTCMPrintInternalContactXMLItem &item) { m_items << item; }
    const QList<KTCMPrintInternalContactXMLItem> &internalContactXMLItems() const { return m_items; }
    qint64 numOfContactXMLItems() const { return m_items.size(); }
    qint64 numOfPrintDataLines() const;
    // False against itself, none or an unnamed section; else whether the names differ.
    bool isChange(const KTCMPrintInternalSection *other) const;
    quint64 startIndex = 0;
    bool isStartOdd = true;

private:
    QString m_name;
    QList<KTCMPrintInternalContactXMLItem> m_items;
};

using KTCMPrintVPage = QList<std::shared_ptr<KTCMPrintInternalSection>>;

struct KTCMPrintPageItemMetadata {
    QHash<QString, double> columnWidth;
    double lineHeight = 0;
    double blankLineHeight = 0;
    std::shared_ptr<const KTCMPrintOption> printOption;
    const KTCMContactListPrintSetting *printSetting = nullptr;
    bool printColumnHeaderLine = false;
    QString sectionName;
    bool hasSectionName() const { return !sectionName.isEmpty(); }
};

// One section to form: a name and which contacts it takes (none: all that remain).
struct KTCMPrintFilterItem {
    QString itemName;
    std::function<bool(ContactXMLItem *)> predicate;
};

class KTCMPrintVPageCalculator {
public:
    KTCMPrintVPageCalculator(std::shared_ptr<const KTCMPrintOption> option, const KTCMPrintDocument *document);
    virtual ~KTCMPrintVPageCalculator() = default;

    const KTCMPrintOption &printOption() const { return *m_option; }

    // Two passes: with the option's row height up to two pages; when there
    // are two, again with the adjusted row height of the first.
    QList<KTCMPrintVPage> calcurateVerticalPages(const QList<ContactXMLItem *> &contacts, const QRectF &drawRect);
    using PerPage = std::function<void(const KTCMPrintVPage &page, bool &stop)>;
    void createVerticalPages(const QList<ContactXMLItem *> &contacts, const QRectF &drawRect, double lineHeight,
                             const PerPage &perPage);

    virtual double adjustedLineHeight(const KTCMPrintVPage &page, int pageNumber, const QRectF &drawRect) const;
    virtual double newPageRequiredHeight(double lineHeight, bool isFirstPage) const;
    virtual double newSectionRequiredHeight(double lineHeight, bool isFirst) const;
    virtual double columnHeaderHeightAtPage(int page) const;
    virtual double columnHeaderRuledLineWidthAtPage(int page) const;
    virtual double pageItemRectHeight(int vPage, const QList<KTCMPrintInternalContactXMLItem> &items,
                                      double lineHeight) const;
    virtual KTCMPrintPageItemMetadata pageItemMetadataFrom(const QHash<QString, double> &columnWidth,
                                                           double lineHeight, int vPage,
                                                           const KTCMContactListPrintSetting *setting) const;
    virtual QList<KTCMPrintFilterItem> filterItems() const;

    // History kind of the selected preset: 1 appointment, 2 communication
    // log, 3 gift, 4 greeting, 5 invitation, 0 any other.
    int printType() const;
    // The rows of a contact: its history entries gathered for the printout.
    qint64 historyRowCount(const ContactXMLItem *contact, int printType) const;

protected:
    double headerBand() const;
    double footerBand() const;

    std::shared_ptr<const KTCMPrintOption> m_option;
    const KTCMPrintDocument *m_document;
};

class KTCMPrintVPageCategoryCalculator : public KTCMPrintVPageCalculator {
public:
    KTCMPrintVPageCategoryCalculator(std::shared_ptr<const KTCMPrintOption> option,
                                     const KTCMPrintDocument *document, QList<KTCMPrintFilterItem> sections);
    // The sections of a print style over the contacts, as the contact list
    // forms them; read from the contacts on their own thread.
    static QList<KTCMPrintFilterItem> sectionsOfPrintStyle(int printStyleType,
                                                           const QList<ContactXMLItem *> &contacts);

    double adjustedLineHeight(const KTCMPrintVPage &page, int pageNumber, const QRectF &drawRect) const override;
    double newPageRequiredHeight(double lineHeight, bool isFirstPage) const override;
    double newSectionRequiredHeight(double lineHeight, bool isFirst) const override;
    double columnHeaderHeightAtPage(int page) const override;
    double columnHeaderRuledLineWidthAtPage(int page) const override;
    double pageItemRectHeight(int vPage, const QList<KTCMPrintInternalContactXMLItem> &items,
                              double lineHeight) const override;
    KTCMPrintPageItemMetadata pageItemMetadataFrom(const QHash<QString, double> &columnWidth, double lineHeight,
                                                   int vPage, const KTCMContactListPrintSetting *setting) const override;
    // The sections given.
    QList<KTCMPrintFilterItem> filterItems() const override;

private:
    QList<KTCMPrintFilterItem> m_sections;
};
