// The start panel's document lists: which found files are listed, their
// order (newest format version first, then newest file first) and the row
// model built for each listed file.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

inline constexpr const char *kAddressFileExtension = "vrb";
inline constexpr const char *kDesignFileExtension = "vrd";
inline constexpr double kTableCellViewHeight = 80.0;

namespace KTStartPanelFileList {

enum class Kind { AddressBook, Design };

// The format version of an extension such as "vrb29" (case-insensitive); 0 when none.
int formatVersion(const QString &path);
// Address books of version 10 and later that are no backups, not hidden, readable and writable.
bool isAddressFile(const QString &path);
// Designs of version 15 and later, with the same tests, outside any "Application Support" folder.
bool isDesignFile(const QString &path);
bool isListed(Kind kind, const QString &path);

// The order of both lists: a higher format version first, then the newer
// modification date (an unreadable date counts as oldest), then the path.
// The keys are read once per file before sorting.
QStringList sortedPaths(const QStringList &paths);
// Keeps the listed files of the kind and sorts them.
QStringList filteredAndSorted(Kind kind, const QStringList &paths);

} // namespace KTStartPanelFileList

// One row of a list; every value stays empty when it cannot be had.
struct KTStartPanelFileData {
    QImage quickImage;         // the content preview, or null (the row shows the file's icon)
    QString fileName;
    QString filePath;
    QString displayFilePath;
    QDateTime lastUpdated;

    static KTStartPanelFileData make(const QString &path, double imageWidth = 600, double imageHeight = 800);
    // "yyyy/MM/dd HH:mm:ss" in Japan time, whatever the user's settings.
    QString formatDate_yyyyMMddHHmmss() const;
};

// Filters, sorts and builds the rows of a search (safe off the main thread).
std::vector<KTStartPanelFileData> KTStartPanelBuildRows(KTStartPanelFileList::Kind kind, const QStringList &found);
