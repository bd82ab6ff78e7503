// Font files: finding them, making fonts of them, registering them for this
// process, and the installation of the fonts placed in the contents folder.
#include "Classes/Util/KTFontUtil.h"

#include "Classes/Util/KTContentsPathManager.h"
#include "KTLog/KTLogLevel.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Graphics/FontCatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Stays null until setErrorPresenter is called; showFontInstallationError shows nothing while it
// is null.
KTFontUtil::ErrorPresenter g_presenter = nullptr;

void warnNotFound(const char *function, const QString &path)
{
    KTLogWarn(QStringLiteral("%1 URL is not found : %2").arg(QLatin1String(function), path));
}

} // namespace

// The entries carry no dot because isFontFile compares them with QFileInfo::suffix, the part after
// the last dot: "a.b.otf" gives "otf".
QSet<QString> KTFontUtil::fontExtensionSet()
{
    return {QStringLiteral("ttf"), QStringLiteral("ttc"), QStringLiteral("otf")};
}

// Judges by existence and suffix alone; the contents are not opened, so a file that passes may
// still yield no face in CTfontFromURLWithHeight.
bool KTFontUtil::isFontFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        warnNotFound(__func__, path);
        return false;
    }
    return !info.isDir() && fontExtensionSet().contains(info.suffix());
}

// Takes a folder or a single file. nullopt means the path is empty, missing or an unreadable
// folder; an empty list means it was read but holds no font file.
std::optional<QStringList> KTFontUtil::fontURLsFromBaseURL(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        warnNotFound(__func__, path);
        return std::nullopt;
    }
    if (!info.isDir())
        return isFontFile(path) ? QStringList{path} : QStringList{};
    QDir folder(path);
    // entryList gives an empty list for a folder it cannot read, so without this test a permission
    // problem would look like a folder without fonts.
    if (!info.isReadable() || !info.isExecutable()) {
        KTLogWarn(QStringLiteral("%1 failed to read URL: %2").arg(QLatin1String(__func__), path));
        return std::nullopt;
    }
    QStringList out;
    // Sub-folders are not entered. Sorting by name keeps the order of registration the same from
    // run to run.
    const QStringList names = folder.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QString file = folder.filePath(name);
        if (isFontFile(file))
            out.append(file);
    }
    return out;
}

// No suffix test here, unlike fontURLsFromBaseURL; a file without a usable face drops out later in
// fontsFromFontURLs.
QStringList KTFontUtil::fontURLsFromBundle()
{
    const QString folder = vp::Paths::findResource(QStringLiteral("Fonts"));
    if (folder.isEmpty())
        return {};
    QStringList out;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        out.append(dir.filePath(name));
    return out;
}

QList<FontWithURL> KTFontUtil::fontsFromBundle()
{
    return fontsFromFontURLs(fontURLsFromBundle());
}

// A collection can hold several faces; the first with a PostScript name is taken, since
// registerFonts looks fonts up by that name.
std::optional<vp::Font> KTFontUtil::CTfontFromURLWithHeight(const QString &path, double size)
{
    const QList<vp::FontFace> faces = vp::FontCatalog::facesInFile(path);
    for (const vp::FontFace &face : faces)
        if (!face.postScriptName.isEmpty())
            return vp::Font::fromFace(face, size);
    return std::nullopt;
}

QList<FontWithURL> KTFontUtil::fontsFromFontURLs(const QStringList &paths)
{
    QList<FontWithURL> out;
    for (const QString &path : paths)
        if (std::optional<vp::Font> font = CTfontFromURLWithHeight(path, 12))
            out.append(FontWithURL{*font, path});
    return out;
}

// Returns how many files were newly registered. A file that fails is logged and the loop goes on
// with the rest.
int KTFontUtil::registerFonts(const QList<FontWithURL> &fonts)
{
    int registered = 0;
    for (const FontWithURL &entry : fonts) {
        // The one face kept in the entry stands for its whole file: if its name is already known,
        // the file is passed over and not counted.
        if (vp::FontDatabase::faceWithPostScriptName(entry.font.postScriptName()))
            continue;
        vp::Error error;
        if (vp::FontCatalog::registerFontFile(entry.url, &error))
            ++registered;
        else
            KTLogError(QStringLiteral("error = %1").arg(error.localizedDescription()));
    }
    return registered;
}

QString KTFontUtil::fontFolderPath()
{
    // No separator is added, so the directory string must end in one for the folder to lie inside
    // it.
    return KTContentsPathManager::sandboxContentsDirectory() + QStringLiteral(".Fonts");
}

// A missing folder is no error. False is returned just when the folder cannot be read, and then no
// refresh is queued; fonts that fail singly are logged and the result is still true.
bool KTFontUtil::installFont(vp::Error *error)
{
    // The fonts the program names come with the system's font packages (and
    // the name mapping of its font configuration); fonts the user placed in
    // the font folder are added for this process.
    const QString folder = fontFolderPath();
    if (QFileInfo::exists(folder)) {
        const std::optional<QStringList> files = fontURLsFromBaseURL(folder);
        if (!files) {
            vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadNoPermissionError,
                                          QStringLiteral("フォントフォルダ %1 を読み込めません。").arg(folder)));
            return false;
        }
        registerFonts(fontsFromFontURLs(*files));
    }
    // Queued, so the lists are rebuilt on a later turn of the application's event loop and the
    // caller does not wait for them.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { notifyRefreshFontList(); }, Qt::QueuedConnection);
    return true;
}

// The lists are refreshed before the notification goes out, so an observer that reads them gets
// the new state. It is posted even if the refresh found nothing changed.
void KTFontUtil::notifyRefreshFontList()
{
    refreshAvailableFontFamilyList();
    if (QCoreApplication *app = QCoreApplication::instance())
        vp::NotificationCenter::defaultCenter().postNotification(fontlistReloadedNotification(), app);
}

void KTFontUtil::showFontInstallationError(const vp::Error &error)
{
    if (!error.isNull() && g_presenter)
        g_presenter(error);
}

void KTFontUtil::setErrorPresenter(ErrorPresenter presenter)
{
    g_presenter = presenter;
}
