// The template catalogue: reading "template.csv" and the keyword exclusion
// list (the downloaded copy, else the application's), and sorting one
// category into subcategory sections with its keyword and completion lists.
#pragma once

#include "KTThumbnailCollection/KTTemplateData.h"

#include <QSet>
#include <QStringList>

#include <optional>

using KTTemplateSections = QVector<KTTemplateDataList>;

namespace KTTemplateSelectorCommonUtil {
// "<common folder>/template".
QString commonTemplateSelectorDestination();
// <Application Support>/<common folder>/template/<name>
QString downloadedPath(const QString &fileName);
QString favoriteDataPath();
} // namespace KTTemplateSelectorCommonUtil

// Lines of a catalogue file: UTF-8 (a file that is not is refused whole),
// split at line feeds, the CR of CRLF dropped, empty lines skipped.
std::optional<QStringList> KTReadCatalogueLines(const QByteArray &bytes);

class KTTemplateSelectorTemlpateCSVServiceImpl {
public:
    explicit KTTemplateSelectorTemlpateCSVServiceImpl(const QString &localFilePath) : m_localFilePath(localFilePath) {}
    // Items of the downloaded copy when it exists, else of the fallback;
    // rows that make no item are skipped, a repeated identifier keeps its
    // first row (each logged). tooLong: set when a copy was refused for
    // holding more rows than the catalogue row limit. Safe on any thread.
    KTTemplateDataList loadTemplateDataListWithFilePath(const QString &downloadedPath, bool *tooLong = nullptr) const;
    // The items of catalogue bytes (for a body before it is kept, too);
    // nothing, with tooLong set, past the catalogue row limit.
    static KTTemplateDataList itemsFromCatalogue(const QByteArray &bytes, const QSet<QString> &favorites,
                                                 bool *readable = nullptr, bool *tooLong = nullptr);

private:
    QString m_localFilePath;
};

class KTTemplateSelectorKeywordExclusionListCSVServiceImpl {
public:
    explicit KTTemplateSelectorKeywordExclusionListCSVServiceImpl(const QString &localFilePath)
        : m_localFilePath(localFilePath)
    {
    }
    std::optional<QStringList> loadKeywordExclusionListCSVServiceWithFilePath(const QString &downloadedPath) const;

private:
    QString m_localFilePath;
};

struct KTTemplateSelectorCategoryModel {
    KTTemplateDataList downloadList;
    KTTemplateSections categoryTemplates;
    QStringList subCategoryList;
    QStringList searchKeywordList;
    QStringList completeCandidateList;
    QStringList filterKeywordList;
};

class KTTemplateSelectorCategoryDataServiceImpl {
public:
    KTTemplateSelectorCategoryDataServiceImpl(KTTemplateDataList allTemplates, std::optional<QStringList> exclusions);
    // An empty name stands for the first category of the catalogue.
    KTTemplateSelectorCategoryModel categoryModelWithCategoryName(const QString &name) const;
    const KTTemplateDataList &allTemplates() const { return m_allTemplates; }

private:
    KTTemplateDataList m_allTemplates;
    QSet<QString> m_exclusions;
};
