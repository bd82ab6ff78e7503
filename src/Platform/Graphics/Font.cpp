// Font look-up through fontconfig and the program's name mapping, and the
// FreeType/HarfBuzz faces behind the text layout.
#include "Platform/Graphics/Font.h"

#include "FontEngine.h"
#include "Platform/Foundation/Paths.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <QXmlStreamReader>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <hb-ft.h>

#include <map>

namespace vp {
namespace {

struct Mapping {
    QStringList families;  // stand-in families, best first
    // Set only by a <match> rule that edits the weight; an <alias> leaves it false.
    bool bold = false;
};

// The mutex guards all the other fields. Readers copy what they need and release it before slow
// work.
struct State {
    QMutex mutex;
    QHash<QString, Mapping> mappings;  // keyed by the folded name
    // Keyed by the name exactly as asked for, not folded. An entry holding nullopt records a name
    // known to have no face, so misses are not looked up again.
    QHash<QString, std::optional<FontFace>> resolved;
    // Unset means not listed yet, which differs from a list that turned out empty.
    std::optional<QList<FontFace>> allFaces;
    QString configurationPath;  // the program's configuration loaded last
};

State &state()
{
    // Allocated once and never freed, so it is still there for code that runs during program exit.
    static State *s = new State;
    return *s;
}

QString fold(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

QString fcString(FcPattern *p, const char *object, int n = 0)
{
    FcChar8 *s = nullptr;
    // The text belongs to the pattern and is copied here. A null result means there is no value at
    // this index, which is what ends the loop in fcLocalized.
    if (FcPatternGetString(p, object, n, &s) == FcResultMatch && s)
        return QString::fromUtf8(reinterpret_cast<const char *>(s));
    return {};
}

// The value of a multi-language name object in a language, or the first one.
QString fcLocalized(FcPattern *p, const char *object, const char *langObject, const char *lang)
{
    // Names and languages are parallel lists: the value at index i has its language at the same
    // index of langObject.
    for (int i = 0;; ++i) {
        const QString v = fcString(p, object, i);
        if (v.isNull())
            break;
        // A prefix test, so "en" also accepts a tag such as "en-us".
        if (fcString(p, langObject, i).startsWith(QLatin1String(lang)))
            return v;
    }
    // Null when no value has the language; faceFromPattern then picks its own fallback.
    return {};
}

// Fills the names in an order that matters, since each localized name falls back to the plain one
// set before it. A font with only a Japanese family name gets that name in both family fields.
FontFace faceFromPattern(FcPattern *p)
{
    FontFace f;
    f.filePath = fcString(p, FC_FILE);
    int index = 0;
    if (FcPatternGetInteger(p, FC_INDEX, 0, &index) == FcResultMatch)
        f.faceIndex = index;
    f.postScriptName = fcString(p, FC_POSTSCRIPT_NAME);
    f.family = fcLocalized(p, FC_FAMILY, FC_FAMILYLANG, "en");
    if (f.family.isEmpty())
        f.family = fcString(p, FC_FAMILY);
    f.localizedFamily = fcLocalized(p, FC_FAMILY, FC_FAMILYLANG, "ja");
    if (f.localizedFamily.isEmpty())
        f.localizedFamily = f.family;
    f.style = fcLocalized(p, FC_STYLE, FC_STYLELANG, "en");
    if (f.style.isEmpty())
        f.style = fcString(p, FC_STYLE);
    f.localizedStyle = fcLocalized(p, FC_STYLE, FC_STYLELANG, "ja");
    if (f.localizedStyle.isEmpty())
        f.localizedStyle = f.style;
    f.fullName = fcLocalized(p, FC_FULLNAME, FC_FULLNAMELANG, "en");
    if (f.fullName.isEmpty())
        f.fullName = fcString(p, FC_FULLNAME);
    // A font without a full name goes by its family, so that displayName has something to show.
    if (f.fullName.isEmpty())
        f.fullName = f.family;
    f.localizedFullName = fcLocalized(p, FC_FULLNAME, FC_FULLNAMELANG, "ja");
    if (f.localizedFullName.isEmpty())
        f.localizedFullName = f.fullName;
    // These defaults remain when the pattern lacks the property, because the results of the two
    // calls are not checked.
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(p, FC_SLANT, 0, &slant);
    f.weight = weight;
    // Oblique counts as italic too.
    f.italic = slant != FC_SLANT_ROMAN;
    return f;
}

// Faces whose object (family, postscriptname, fullname) equals the value.
QList<FontFace> listFaces(const char *object, const QString &value)
{
    QList<FontFace> out;
    FcPattern *pattern = FcPatternCreate();
    // Without an object the pattern stays empty and matches every font, which is how allFaces
    // lists them.
    if (object)
        FcPatternAddString(pattern, object, reinterpret_cast<const FcChar8 *>(value.toUtf8().constData()));
    // Only the properties named here are present in the result, so anything faceFromPattern or the
    // format test reads must be added to this list.
    FcObjectSet *os = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FULLNAME, FC_FULLNAMELANG,
                                       FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_FONTFORMAT,
                                       nullptr);
    // Held for the listing alone, so that initializeFontsWithConfiguration cannot replace the
    // current configuration in the middle of it.
    QMutexLocker fcLock(&detail::fontconfigMutex());
    FcFontSet *set = FcFontList(nullptr, pattern, os);
    fcLock.unlock();
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            // Outline fonts only: bitmap faces cannot be shaped or embedded.
            const QString format = fcString(set->fonts[i], FC_FONTFORMAT);
            // A font that reports no format is kept.
            if (!format.isEmpty() && format != QLatin1String("TrueType") && format != QLatin1String("CFF"))
                continue;
            FontFace f = faceFromPattern(set->fonts[i]);
            if (f.isValid())
                out.append(f);
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(pattern);
    // Gives a fixed order, so the callers that take the first face do not depend on fontconfig's.
    // It also brings duplicates together, as std::unique compares neighbours only.
    std::sort(out.begin(), out.end(), [](const FontFace &a, const FontFace &b) {
        return std::tie(a.filePath, a.faceIndex) < std::tie(b.filePath, b.faceIndex);
    });
    // A file registered for the process by both fontconfig and Qt is listed twice.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The face of a list closest to the wanted weight, upright before italic.
std::optional<FontFace> bestFace(const QList<FontFace> &faces, int weight)
{
    std::optional<FontFace> best;
    int bestScore = 1 << 30;
    for (const FontFace &f : faces) {
        // For a wanted weight of 80, an upright face of 200 scores 240 and an italic one of 80
        // scores 1000, so the upright bold wins. An italic is chosen only when there is no upright
        // face, and a tie keeps the earlier one.
        const int score = std::abs(f.weight - weight) * 2 + (f.italic ? 1000 : 0);
        if (score < bestScore) {
            bestScore = score;
            best = f;
        }
    }
    return best;
}

// Reads the <alias> and <match> rules of the program's configuration into
// the mapping table (fontconfig applies the same rules to Qt's own look-ups).
void loadMappings(const QString &path)
{
    QFile file(path);
    // An unreadable file leaves the table and the caches as they were.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader xml(&file);
    // Filled without the lock and stored in one step at the end, so other threads do not see a
    // half-read table.
    QHash<QString, Mapping> table;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("alias")) {
            QString name;
            Mapping m;
            while (!(xml.isEndElement() && xml.name() == QLatin1String("alias")) && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("family")) {
                    const QString v = xml.readElementText().trimmed();
                    if (name.isEmpty())
                        name = v;
                    else
                        m.families.append(v);
                }
            }
            if (!name.isEmpty() && !m.families.isEmpty())
                table.insert(fold(name), m);
        } else if (xml.name() == QLatin1String("match")) {
            QString name;
            Mapping m;
            QString edit;
            while (!(xml.isEndElement() && xml.name() == QLatin1String("match")) && !xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("test") || xml.name() == QLatin1String("edit"))
                    edit = xml.name() == QLatin1String("edit") ? xml.attributes().value(QLatin1String("name")).toString()
                                                               : QStringLiteral("test:")
                                                                     + xml.attributes().value(QLatin1String("name")).toString();
                else if (xml.name() == QLatin1String("string")) {
                    const QString v = xml.readElementText().trimmed();
                    if (edit == QLatin1String("test:family"))
                        name = v;
                    else if (edit == QLatin1String("family"))
                        m.families.append(v);
                } else if (xml.name() == QLatin1String("const") && edit == QLatin1String("weight")) {
                    // Any constant other than "bold" leaves the normal weight.
                    m.bold = xml.readElementText().trimmed() == QLatin1String("bold");
                }
            }
            if (!name.isEmpty() && !m.families.isEmpty())
                table.insert(fold(name), m);
        }
    }
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.mappings = table;
    // Earlier answers, misses included, may rest on the old table and must go with it.
    s.resolved.clear();
    s.allFaces.reset();
}

std::optional<FontFace> resolveUncached(const QString &name, const QHash<QString, Mapping> &mappings)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    // Goes from the most exact name to the loosest. A PostScript name should denote a single face,
    // so the first is taken; full and family names may cover several, and bestFace picks the
    // regular one.
    QList<FontFace> faces = listFaces(FC_POSTSCRIPT_NAME, name);
    if (!faces.isEmpty())
        return faces.first();
    faces = listFaces(FC_FULLNAME, name);
    if (!faces.isEmpty())
        return bestFace(faces, FC_WEIGHT_REGULAR);
    faces = listFaces(FC_FAMILY, name);
    if (!faces.isEmpty())
        return bestFace(faces, FC_WEIGHT_REGULAR);
    auto it = mappings.constFind(fold(name));
    if (it != mappings.constEnd()) {
        // The first family that is installed decides; the later ones are not compared with it.
        for (const QString &family : it->families) {
            faces = listFaces(FC_FAMILY, family);
            if (!faces.isEmpty())
                return bestFace(faces, it->bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        }
    }
    return std::nullopt;
}

// --- shaping faces ---------------------------------------------------------

struct FaceStore {
    QMutex mutex;
    FT_Library library = nullptr;
    // A null entry marks a file that FreeType could not open, so it is not tried again.
    std::map<std::pair<QString, int>, std::unique_ptr<detail::ShapingFace>> faces;
};

// Never destroyed: its Qt raw fonts must not outlive Qt's font engines at exit.
FaceStore &faceStore()
{
    static FaceStore *s = new FaceStore;
    return *s;
}

QByteArray ftTable(FT_Face face, FT_ULong tag)
{
    FT_ULong length = 0;
    // With a length of 0 this call only asks for the table's size; the second one reads the data.
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0)
        return {};
    QByteArray out(qsizetype(length), '\0');
    if (FT_Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte *>(out.data()), &length) != 0)
        return {};
    return out;
}

} // namespace

namespace detail {

// One lock shared by listing and by replacing the current configuration. It is separate from
// State's mutex.
QMutex &fontconfigMutex()
{
    static QMutex *m = new QMutex;
    return *m;
}

// Needed after the set of available fonts changes, because State also remembers names that were
// not found. Mappings and opened shaping faces are kept.
void dropCachedFaces()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.resolved.clear();
    s.allFaces.reset();
}

// Empty until a configuration has been loaded successfully.
QString configurationPath()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return s.configurationPath;
}

QList<FontFace> facesOfFile(const QString &path)
{
    QList<FontFace> out;
    const QByteArray file = QFile::encodeName(path);
    // A starting guess that lets the loop query index 0; the query then stores the real number.
    // For a collection of four faces count becomes 4 and the loop goes on to index 3.
    int count = 1;
    for (int index = 0; index < count; ++index) {
        FcPattern *p = FcFreeTypeQuery(reinterpret_cast<const FcChar8 *>(file.constData()), index, nullptr, &count);
        if (!p)
            break;
        FontFace f = faceFromPattern(p);
        FcPatternDestroy(p);
        if (f.isValid())
            out.append(f);
    }
    return out;
}

// Makes the Qt raw font of the face (needs the GUI application) and checks
// that its tables are the shaped file's, so glyph indexes agree.
void attachRawFonts(ShapingFace *sf, const FontFace &face)
{
    // Without a GUI application the face is not marked as checked, so a later call can still
    // attach the raw fonts.
    if (sf->rawChecked || !QGuiApplication::instance())
        return;
    sf->rawChecked = true;
    // Family and style name are all Qt gets to find the face, so it may settle on another file;
    // the table comparison below finds that out.
    QFont qf(face.family);
    qf.setStyleName(face.style);
    qf.setPointSizeF(12);
    qf.setKerning(false);
    // Merging is off so that Qt does not fill in glyphs from other fonts, whose indexes would mean
    // nothing in this face.
    qf.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    sf->qtRawFont = QRawFont::fromFont(qf);
    FT_Face ft = hb_ft_font_get_face(sf->hbFont);
    if (sf->qtRawFont.isValid() && ft) {
        const QByteArray head = ftTable(ft, TTAG_head);
        const QByteArray maxp = ftTable(ft, TTAG_maxp);
        // "head" carries the font's checksum and "maxp" its glyph count, so a different file or
        // version is very likely to differ in one of them. An empty "head" counts as no match.
        sf->rawMatches = !head.isEmpty() && sf->qtRawFont.fontTable("head") == head
            && sf->qtRawFont.fontTable("maxp") == maxp;
    }
    // The file's own raw font is needed only when Qt's differs from it; it
    // holds the whole file in memory (megabytes for a Japanese face).
    if (!sf->rawMatches)
        sf->fileRawFont = QRawFont(face.filePath, 12);
}

QRawFont ShapingFace::rawFontAt(double pixelSize) const
{
    const QRawFont &raw = rawMatches ? qtRawFont : fileRawFont;
    // Happens when no GUI application existed at the time of shaping, or when neither source gave
    // a usable font.
    if (!raw.isValid())
        return {};
    QRawFont sized = raw;
    // Qt's font engines belong to the thread that made them: only the GUI
    // thread, which prints, keeps sized copies; others make their own.
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        sized.setPixelSize(pixelSize);
        return sized;
    }
    // A card asks for a handful of faces and sizes (each item's, fitted
    // names); a few more than that keep a run of cards from cloning again.
    // Faces, like this list, live as long as the program.
    struct Sized {
        const ShapingFace *face;
        double pixelSize;
        QRawFont font;
    };
    constexpr qsizetype kept = 16;
    static auto *recent = new QList<Sized>; // most recent first
    for (qsizetype i = 0; i < recent->size(); ++i) {
        // The pointer can serve as the key because shaping faces are not removed from the store.
        if ((*recent)[i].face == this && (*recent)[i].pixelSize == pixelSize) {
            // A hit moves to the front, so the last entry is the one unused for longest.
            if (i > 0)
                recent->move(i, 0);
            return recent->first().font;
        }
    }
    sized.setPixelSize(pixelSize);
    // With 16 entries kept, a seventeenth combination of face and size pushes out the least
    // recently used one.
    if (recent->size() >= kept)
        recent->removeLast();
    recent->prepend({this, pixelSize, sized});
    return sized;
}

const ShapingFace *shapingFace(const FontFace &face)
{
    if (!face.isValid())
        return nullptr;
    // The face asked for last on this thread: a line of text asks for the
    // same face's metrics many times. Faces are never removed from the store.
    thread_local const ShapingFace *lastFace = nullptr;
    thread_local QString lastPath;
    thread_local int lastIndex = -1;
    // rawChecked is part of the test so that a face made before the GUI application existed still
    // goes on to attachRawFonts below.
    if (lastFace && lastFace->rawChecked && face.faceIndex == lastIndex && face.filePath == lastPath)
        return lastFace;
    FaceStore &store = faceStore();
    QMutexLocker lock(&store.mutex);
    const auto key = std::make_pair(face.filePath, face.faceIndex);
    auto it = store.faces.find(key);
    if (it != store.faces.end()) {
        // A null entry is returned as it is, and the thread's last face stays unchanged.
        if (it->second) {
            attachRawFonts(it->second.get(), face);
            lastFace = it->second.get();
            lastPath = face.filePath;
            lastIndex = face.faceIndex;
        }
        return it->second.get();
    }
    // FreeType is started on first use. A failure here is not recorded, so the next call tries
    // again.
    if (!store.library && FT_Init_FreeType(&store.library) != 0)
        return nullptr;
    FT_Face ft = nullptr;
    if (FT_New_Face(store.library, QFile::encodeName(face.filePath).constData(), face.faceIndex, &ft) != 0 || !ft) {
        store.faces[key] = nullptr;
        return nullptr;
    }
    auto sf = std::make_unique<ShapingFace>();
    // Fonts without a units value get 1000, which keeps the later divisions away from zero.
    sf->unitsPerEm = ft->units_per_EM > 0 ? ft->units_per_EM : 1000;
    // Unhinted outlines at one pixel per font unit.
    FT_Set_Char_Size(ft, 0, FT_F26Dot6(sf->unitsPerEm * 64), 72, 72);
    sf->hbFont = hb_ft_font_create_referenced(ft);
    hb_ft_font_set_load_flags(sf->hbFont, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    int xScale = 0, yScale = 0;
    hb_font_get_scale(sf->hbFont, &xScale, &yScale);
    // HarfBuzz positions are in 1/64 pixel. At one pixel per unit, a face of 1000 units has 64000
    // positions per em.
    sf->positionsPerEm = xScale > 0 ? xScale : sf->unitsPerEm * 64;
    sf->ascender = ft->ascender;
    // FreeType gives depths below the baseline as negative numbers. The sign is turned, so -120 is
    // kept as 120 and Font can add it to the ascender.
    sf->descender = -ft->descender;
    // What the line height has beyond ascender and descender: height 1100 with 880 and -120 leaves
    // 100. A height smaller than their sum gives 0.
    sf->lineGap = std::max<double>(0, ft->height - (ft->ascender - ft->descender));
    FT_Done_Face(ft); // the HarfBuzz font keeps its own reference
    attachRawFonts(sf.get(), face);
    // Taken before the move. The face stays at this address while the store owns it, so callers
    // may hold on to the pointer.
    const ShapingFace *result = sf.get();
    store.faces[key] = std::move(sf);
    return result;
}

} // namespace detail

bool initializeFontsWithConfiguration(const QString &path, Error *error)
{
    // Refused before anything changes, so an earlier configuration stays in force.
    if (path.isEmpty() || !QFile::exists(path))
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileNoSuchFileError,
                                     QStringLiteral("The font configuration %1 was not found.").arg(path)));
    // The system's configuration first, then ours on top of it.
    QMutexLocker fcLock(&detail::fontconfigMutex());
    FcConfig *config = FcInitLoadConfig();
    if (!config)
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileReadCorruptFileError,
                                     QStringLiteral("The system font configuration could not be loaded.")));
    if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8 *>(QFile::encodeName(path).constData()), FcTrue)) {
        FcConfigDestroy(config);
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileReadCorruptFileError,
                                     QStringLiteral("The font configuration %1 could not be read.").arg(path)));
    }
    // The fonts are listed first, so the configuration becomes current only once it is complete.
    // On failure the previous one remains.
    if (!FcConfigBuildFonts(config) || !FcConfigSetCurrent(config)) {
        FcConfigDestroy(config);
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileReadCorruptFileError,
                                     QStringLiteral("The fonts could not be listed.")));
    }
    FcConfigDestroy(config); // the current configuration keeps its reference
    fcLock.unlock();
    // Comes after the switch because it also clears the cached answers, which were found with the
    // old configuration. The fontconfig lock has been released by then.
    loadMappings(path);
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.configurationPath = path;
    return true;
}

bool initializeFonts(Error *error)
{
    return initializeFontsWithConfiguration(Paths::findResource(QStringLiteral("fonts/fonts.conf")), error);
}

// Answers from the cache, or looks the name up with the lock released and stores the outcome,
// found or not. Two threads may look up the same new name at once; the later result replaces the
// earlier.
std::optional<FontFace> FontDatabase::resolve(const QString &name)
{
    State &s = state();
    QHash<QString, Mapping> mappings;
    {
        QMutexLocker lock(&s.mutex);
        auto it = s.resolved.constFind(name);
        if (it != s.resolved.constEnd())
            return *it;
        // QHash shares its data until it is changed, so this copy is cheap, and it lets the search
        // run without the lock.
        mappings = s.mappings;
    }
    std::optional<FontFace> face = resolveUncached(name, mappings);
    QMutexLocker lock(&s.mutex);
    s.resolved.insert(name, face);
    return face;
}

std::optional<FontFace> FontDatabase::faceWithPostScriptName(const QString &postScriptName)
{
    const QList<FontFace> faces = listFaces(FC_POSTSCRIPT_NAME, postScriptName);
    if (faces.isEmpty())
        return std::nullopt;
    return faces.first();
}

bool FontDatabase::isAvailable(const QString &name)
{
    return resolve(name).has_value();
}

bool FontDatabase::isMappedName(const QString &name)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return s.mappings.contains(fold(name));
}

QList<FontFace> FontDatabase::allFaces()
{
    State &s = state();
    {
        QMutexLocker lock(&s.mutex);
        if (s.allFaces)
            return *s.allFaces;
    }
    // Listed with the lock released; the result is kept until the configuration or the set of
    // fonts changes.
    QList<FontFace> faces = listFaces(nullptr, QString());
    QMutexLocker lock(&s.mutex);
    s.allFaces = faces;
    return faces;
}

QStringList FontDatabase::availableFamilies()
{
    QStringList out;
    for (const FontFace &f : allFaces())
        out.append(f.family);
    // A family appears once in the list for each of its faces, such as regular and bold.
    out.removeDuplicates();
    out.sort();
    return out;
}

QList<FontFace> FontDatabase::facesOfFamily(const QString &family)
{
    return listFaces(FC_FAMILY, family);
}

Font::Font() = default;

std::optional<Font> Font::withName(const QString &name, double pointSize)
{
    std::optional<FontFace> face = FontDatabase::resolve(name);
    if (!face)
        return std::nullopt;
    Font f;
    f.m_name = name;
    f.m_face = *face;
    f.m_size = pointSize;
    return f;
}

Font Font::systemFont(double pointSize)
{
    for (const char *name : {"HiraginoSans-W3", "IPAGothic", "IPAMincho", "Noto Sans CJK JP", "DejaVu Sans"}) {
        if (std::optional<Font> f = withName(QString::fromLatin1(name), pointSize))
            return *f;
    }
    const QList<FontFace> faces = FontDatabase::allFaces();
    // As a last resort, the first face in file path order; with no fonts at all, a Font without a
    // face.
    return faces.isEmpty() ? Font() : fromFace(faces.first(), pointSize);
}

Font Font::named(const QString &name, double pointSize)
{
    if (std::optional<Font> f = withName(name, pointSize))
        return *f;
    // An unknown name still gives a usable Font: name and size are kept, and the metrics fall back
    // to fixed shares of the size.
    Font f;
    f.m_name = name;
    f.m_size = pointSize;
    return f;
}

Font Font::fromFace(const FontFace &face, double pointSize)
{
    Font f;
    // The PostScript name is preferred because resolve tries it first, so the name leads back to
    // this face most directly.
    f.m_name = face.postScriptName.isEmpty() ? face.fullName : face.postScriptName;
    f.m_face = face;
    f.m_size = pointSize;
    return f;
}

namespace {

// A name that only the program's mapping knows (not one of the face's own names).
bool standsIn(const QString &name, const FontFace &face)
{
    if (name == face.postScriptName || name == face.family || name == face.localizedFamily || name == face.fullName
        || name == face.localizedFullName)
        return false;
    // A font without a face counts as well, since its own name is all there is to show.
    return FontDatabase::isMappedName(name) || !face.isValid();
}

} // namespace

QString Font::familyName() const
{
    return standsIn(m_name, m_face) ? m_name : m_face.family;
}

QString Font::displayName() const
{
    return standsIn(m_name, m_face) ? m_name : m_face.localizedFullName;
}

Font Font::withSize(double pointSize) const
{
    Font f = *this;
    f.m_size = pointSize;
    return f;
}

double Font::ascender() const
{
    const detail::ShapingFace *sf = detail::shapingFace(m_face);
    // Scales font units to the point size: 880 of 1000 units at size 12 gives 10.56. Without a
    // face, 0.88 here and 0.12 in descender add up to the size itself.
    return sf ? sf->ascender * m_size / sf->unitsPerEm : m_size * 0.88;
}

double Font::descender() const
{
    const detail::ShapingFace *sf = detail::shapingFace(m_face);
    // Positive below the baseline, as shapingFace has already turned the sign.
    return sf ? sf->descender * m_size / sf->unitsPerEm : m_size * 0.12;
}

double Font::leading() const
{
    const detail::ShapingFace *sf = detail::shapingFace(m_face);
    return sf ? sf->lineGap * m_size / sf->unitsPerEm : 0;
}

double Font::lineHeight() const
{
    // With 880, 120 and a gap of 100 in 1000 units, size 10 gives 8.8 + 1.2 + 1 = 11.
    return ascender() + descender() + leading();
}

QFont Font::toQFont() const
{
    QFont f(m_face.family);
    f.setStyleName(m_face.style);
    // Qt refuses a point size of zero or less, so 12 is used instead. The metrics above still use
    // the size as given.
    f.setPointSizeF(m_size > 0 ? m_size : 12);
    return f;
}

} // namespace vp
