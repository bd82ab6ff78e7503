// Qt's translations, from the folder Qt was built to read them from, and
// Japanese for the few texts of Qt's windows that Qt's catalogue lacks.
#include "Platform/Foundation/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace vp {

namespace {

struct Entry {
    const char *context;
    const char *source;
    const char *japanese;
};

// Each text as Qt's sources write it, with its context.
constexpr Entry kEntries[] = {
    // The kind column of the file dialogs.
    {"QAbstractFileIconProvider", "Folder", "フォルダ"},
    {"QAbstractFileIconProvider", "File Folder", "フォルダ"},
    {"QAbstractFileIconProvider", "Alias", "エイリアス"},
    {"QAbstractFileIconProvider", "Shortcut", "ショートカット"},
    {"QAbstractFileIconProvider", "%1 File", "%1 ファイル"},
    {"QAbstractFileIconProvider", "File", "ファイル"},
    {"QAbstractFileIconProvider", "Drive", "ドライブ"},
    {"QAbstractFileIconProvider", "Unknown", "不明"},
    {"QFileSystemModel", "Folder", "フォルダ"},
    {"QFileSystemModel", "File Folder", "フォルダ"},
    {"QFileSystemModel", "Alias", "エイリアス"},
    {"QFileSystemModel", "Shortcut", "ショートカット"},
    {"QFileSystemModel", "%1 File", "%1 ファイル"},
    {"QFileSystemModel", "File", "ファイル"},
    {"QFileSystemModel", "Drive", "ドライブ"},
    {"QFileSystemModel", "Unknown", "不明"},
    {"QPrintSettingsOutput", "Pages", "ページ指定"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "ページまたは範囲をコンマで区切って指定します。範囲は2つの数字をハイフンでつなぎます。"
     "例: 3,5-7,9 は 3、5、6、7、9 ページを印刷します。"},
    {"QPrintDialog", "Invalid Pages Definition", "ページの指定が正しくありません"},
    {"QPrintDialog", "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to "
                     "define ranges and make sure ranges do not intersect with each other.",
     "%1 の書き方が正しくありません。範囲とページは「,」で区切り、範囲は「-」で指定し、範囲どうしが重ならないようにしてください。"},
};

// Installed after Qt's catalogue, it is asked first and answers only for
// the texts above; everything else still comes from Qt's translations.
class QtTextSupplement : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (!context || !sourceText)
            return {};
        for (const Entry &e : kEntries)
            if (std::strcmp(e.context, context) == 0 && std::strcmp(e.source, sourceText) == 0)
                return QString::fromUtf8(e.japanese);
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

bool installQtTranslations(QCoreApplication *application)
{
    if (QLocale().language() == QLocale::Japanese)
        QCoreApplication::installTranslator(new QtTextSupplement(application));
    auto *qtTexts = new QTranslator(application);
    if (!qtTexts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtTexts;
        return false;
    }
    // Installed last, so asked first; the supplement answers what it lacks.
    QCoreApplication::installTranslator(qtTexts);
    return true;
}

} // namespace vp
