// Family lists, the Japanese test with its kept verdicts, look-ups by the
// names users see, the system font, the contact list's and card's font and
// the recently used families.
#include "Classes/Util/KTFontUtil.h"

#include "Classes/Util/KTContentsPathManager.h"
#include "KTLog/KTLogLevel.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/FontCatalog.h"

#include <QGuiApplication>
#include <QHash>
#include <QPalette>

#include <algorithm>

namespace {

const QString inputSettingsKey = QStringLiteral("KTInputSettings");
const QString recentListKey = QStringLiteral("RecentlyUsedFontList");
constexpr int recentListLength = 5;

// The installed families, indexed once per state of the installed set.
struct FamilyIndex {
    // The catalogue generation this index was built from; familyIndex rebuilds when the catalogue
    // reports another one.
    quint64 generation = 0;
    QStringList families;                       // platform order (sorted by name)
    QHash<QString, QList<vp::FontFace>> faces;  // family → its faces
    QHash<QString, QString> localized;          // family → localized family
};

// Each derived list or set is stored with the generation it was built at and is rebuilt when that
// no longer fits. The two name caches at the end carry no generation, which is why readers of
// fontNameCache check a hit against the font database.
struct State {
    FamilyIndex index;
    std::optional<QStringList> japaneseList;
    std::optional<QStringList> allList;
    quint64 listsGeneration = 0;
    std::optional<QHash<QString, QStringList>> familyLanguages; // family → its name languages
    quint64 languagesGeneration = 0;
    std::optional<QSet<QString>> chineseFamilies;
    quint64 chineseGeneration = 0;
    std::optional<QSet<QString>> foreignFamilies;
    quint64 foreignGeneration = 0;
    QHash<QString, QString> fontNameCache;    // display name → PostScript name
    QHash<QString, QString> familyNameCache;  // localized family → family
};

State &state()
{
    // Never deleted, so it can still be used by code that runs while static objects are being
    // destroyed.
    static State *s = new State; // lives for the whole process
    return *s;
}

// The reference points into the shared state, and a call after the installed set has changed
// overwrites what it refers to, so do not keep it for long. An empty index counts as not built and
// is scanned again.
const FamilyIndex &familyIndex()
{
    State &s = state();
    const quint64 generation = vp::FontCatalog::generation();
    if (s.index.generation == generation && !s.index.families.isEmpty())
        return s.index;
    FamilyIndex index;
    index.generation = generation;
    for (const vp::FontFace &face : vp::FontDatabase::allFaces()) {
        if (face.family.isEmpty())
            continue;
        auto it = index.faces.find(face.family);
        if (it == index.faces.end()) {
            index.families.append(face.family);
            it = index.faces.insert(face.family, {});
        }
        it->append(face);
        // The Japanese family name wins over a face that lacks one.
        const QString current = index.localized.value(face.family);
        // For family "Foo", a first face localized as "Foo" is replaced by a later one giving
        // "フー"; after that the entry differs from the family and is not empty, so further faces
        // leave it alone. An empty entry can remain, and localizedFamilyName then falls back to
        // the family.
        if (current.isEmpty() || (current == face.family && face.localizedFamily != face.family))
            index.localized.insert(face.family, face.localizedFamily);
    }
    index.families.sort();
    s.index = index;
    return s.index;
}

// The face closest to a regular upright one.
std::optional<vp::FontFace> regularFace(const QList<vp::FontFace> &faces)
{
    std::optional<vp::FontFace> best;
    int bestScore = 1 << 30;
    for (const vp::FontFace &f : faces) {
        // Lower is better: weight 80 upright scores 0, weight 100 upright 40, weight 80 italic
        // 1000. An upright face thus wins over a weight 80 italic unless it lies 500 or more from
        // 80. On a tie the earlier face stays.
        const int score = std::abs(f.weight - 80) * 2 + (f.italic ? 1000 : 0);
        if (score < bestScore) {
            bestScore = score;
            best = f;
        }
    }
    return best;
}

std::optional<vp::FontFace> indexedRegularFace(const QString &family)
{
    const FamilyIndex &index = familyIndex();
    auto it = index.faces.constFind(family);
    if (it == index.faces.constEnd())
        return std::nullopt;
    return regularFace(*it);
}

// The languages of every family's names (those of its regular face), asked
// of the catalogue in one batch per state of the installed set: the Chinese
// and the foreign-CJK sets both come from it.
const QHash<QString, QStringList> &familyLanguages()
{
    State &s = state();
    const FamilyIndex &index = familyIndex();
    // familyIndex has just run, so index.generation is the current one and suffices as the key
    // here.
    if (s.familyLanguages && s.languagesGeneration == index.generation)
        return *s.familyLanguages;
    // These two lists run in parallel: families[i] owns faces[i]. The answer is matched by
    // position, so a family without a face must be left out of both.
    QStringList families;
    QList<vp::FontFace> faces;
    for (const QString &family : index.families) {
        if (const std::optional<vp::FontFace> face = regularFace(index.faces.value(family))) {
            families.append(family);
            faces.append(*face);
        }
    }
    const QList<QStringList> languages = vp::FontCatalog::familyNameLanguagesOfFaces(faces);
    QHash<QString, QStringList> byFamily;
    // value(i) gives an empty list if the answer is shorter than the question, so such a family
    // counts as having no name languages.
    for (qsizetype i = 0; i < families.size(); ++i)
        byFamily.insert(families[i], languages.value(i));
    s.familyLanguages = std::move(byFamily);
    s.languagesGeneration = index.generation;
    return *s.familyLanguages;
}

void sortCaseInsensitive(QStringList &names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

// The names are looked up once beforehand so that the comparison does not go through the index
// each time. The sort is stable: families with equal localized names keep the case-insensitive
// order by family that the list builders gave them.
void sortByLocalizedName(QStringList &families)
{
    QHash<QString, QString> names;
    for (const QString &f : families)
        names.insert(f, KTFontUtil::localizedFamilyName(f));
    std::stable_sort(families.begin(), families.end(), [&](const QString &a, const QString &b) {
        return names.value(a).compare(names.value(b), Qt::CaseInsensitive) < 0;
    });
}

// "zh-Hans-CN" → "zh-Hans"; "ja-JP" → "ja".
QString languageTag(const QString &localeIdentifier)
{
    // Underscores are accepted as well: "zh_Hans_CN" gives "zh-Hans". A second part of four
    // characters is taken as the script and kept; in "zh_CN" it has two, so the result is "zh".
    const QStringList parts = QString(localeIdentifier).replace(QLatin1Char('_'), QLatin1Char('-')).split(QLatin1Char('-'));
    if (parts.size() > 1 && parts[1].size() == 4)
        return parts[0] + QLatin1Char('-') + parts[1];
    return parts.value(0);
}

QVariantMap inputSettings()
{
    return vp::UserDefaults::standard().dictionaryForKey(inputSettingsKey);
}

// The order matters to lastFaceWithDisplayName, where it decides which of several equally named
// faces wins.
QList<vp::FontFace> facesSortedByPostScriptName()
{
    QList<vp::FontFace> faces = vp::FontDatabase::allFaces();
    std::stable_sort(faces.begin(), faces.end(), [](const vp::FontFace &a, const vp::FontFace &b) {
        return a.postScriptName.compare(b.postScriptName, Qt::CaseInsensitive) < 0;
    });
    return faces;
}

// The last face whose display name is the name (names beginning with "." skipped).
std::optional<vp::FontFace> lastFaceWithDisplayName(const QString &name)
{
    std::optional<vp::FontFace> found;
    for (const vp::FontFace &face : facesSortedByPostScriptName()) {
        if (KTFontUtil::isInvisibleFontWithFontName(face.postScriptName))
            continue;
        // No early exit: if "A-One" and "b-Two" share the display name, "b-Two" is returned.
        // fontFromLocalizedFontNameSize instead takes the first match in database order.
        if (face.localizedFullName == name)
            found = face;
    }
    return found;
}

} // namespace

// --- families and the Japanese test ----------------------------------------

QStringList KTFontUtil::availableFamilies(bool japaneseOnly)
{
    State &s = state();
    // A missing list is the one thing that leads to a rebuild here; a change in the installed
    // fonts shows up after the next refreshAvailableFontFamilyList. With either list missing the
    // refresh cannot return early and sets both, so the dereference below holds.
    if (!(japaneseOnly ? s.japaneseList : s.allList))
        refreshAvailableFontFamilyList();
    return japaneseOnly ? *s.japaneseList : *s.allList;
}

// Returns true if the lists were rebuilt, false if they already matched the catalogue.
bool KTFontUtil::refreshAvailableFontFamilyList()
{
    State &s = state();
    // Must come before the generation is read; otherwise the old number would match the lists and
    // a change on disk would go unnoticed.
    vp::FontCatalog::reloadIfChanged();
    const quint64 generation = vp::FontCatalog::generation();
    if (s.japaneseList && s.allList && s.listsGeneration == generation)
        return false;
    s.japaneseList = availableFamiliesWithSize(true, 12);
    s.allList = availableFamiliesWithSize(false, 12);
    s.listsGeneration = generation;
    return true;
}

// Gives the generation of the cached lists, not of the catalogue, so a caller can tell whether a
// copy it holds is still the current list. Missing lists are built first.
quint64 KTFontUtil::availableFamiliesGeneration()
{
    State &s = state();
    if (!s.japaneseList || !s.allList)
        refreshAvailableFontFamilyList();
    return s.listsGeneration;
}

QStringList KTFontUtil::availableFamiliesWithSize(bool japaneseOnly, double size)
{
    return japaneseOnly ? availableJapaneseFontWithFontSize(size) : availableAllFontFamiliesWithFontSize(size);
}

// The glyph test is run for families without a kept verdict, and the result is recorded. A
// recorded NO is final as long as the record lasts; a recorded YES is still checked against the
// foreign families and the leading dot.
QStringList KTFontUtil::availableJapaneseFontWithFontSize(double size)
{
    // A copy, because the sort works in place and must not reorder the shared index.
    QStringList families = familyIndex().families;
    sortCaseInsensitive(families);
    // Entries are added or overwritten but not removed, so a family that is not installed now
    // keeps its verdict for when it returns.
    QVariantMap verdicts = readJapaneseFontPlist();
    bool tested = false;
    QStringList result;
    for (const QString &family : std::as_const(families)) {
        if (family.isEmpty())
            continue;
        auto known = verdicts.constFind(family);
        if (known != verdicts.constEnd()) {
            if (!known->toBool())
                continue;
            // A Korean or Chinese family recorded YES before is recorded anew.
            if (isForeignCjkFontFamily(family)) {
                verdicts.insert(family, false);
                tested = true;
                continue;
            }
            // A family recorded YES whose name begins with "." falls through to the tests below,
            // which record it as NO; the next call then skips it early.
            if (!isInvisibleFontWithFontName(family)) {
                result.append(family);
                continue;
            }
        }
        tested = true;
        // These tests go by name and language and must come before the glyph test, because a
        // Chinese or Korean family may well contain all the characters of the Japanese sample.
        if (isExcludeJapaneseFontFamilyName(family) || isChaineseFontFamily(family) || isForeignCjkFontFamily(family)) {
            verdicts.insert(family, false);
            continue;
        }
        const bool japanese = isJapaneseFontWithFontFamilyNameFontSize(family, size)
            && !isInvisibleFontWithFontName(family);
        verdicts.insert(family, japanese);
        if (japanese)
            result.append(family);
    }
    sortByLocalizedName(result);
    // Nothing is written when each verdict was already known. If writing fails, the list is still
    // returned and the new families are tested again at the next rebuild.
    if (tested)
        writeJapaneseFontPlist(verdicts);
    return result;
}

QStringList KTFontUtil::availableAllFontFamiliesWithFontSize(double size)
{
    Q_UNUSED(size); // every face can be drawn at any size
    QStringList families = familyIndex().families;
    sortCaseInsensitive(families);
    QStringList result;
    for (const QString &family : std::as_const(families)) {
        const std::optional<vp::FontFace> face = indexedRegularFace(family);
        if (!face)
            continue;
        // The full name of the regular face decides whether the family is listed, not the family
        // name; an empty one or one with a leading dot drops the whole family.
        const QString display = face->localizedFullName;
        if (display.isEmpty() || isInvisibleFontWithFontName(display))
            continue;
        result.append(family);
    }
    sortByLocalizedName(result);
    return result;
}

// Mixes hiragana, katakana, kanji and punctuation. Changing it affects families not yet tested and
// the system font check, but not the verdicts already recorded.
QString KTFontUtil::japaneseSampleText()
{
    return QStringLiteral("あのイーハトーヴォのすきとおった風、夏でも底に冷たさをもつ青いそら、"
                          "うつくしい森で飾られたモーリオ市、郊外のぎらぎらひかる草の波。");
}

bool KTFontUtil::isJapaneseFontWithFontFamilyNameFontSize(const QString &family, double size)
{
    Q_UNUSED(size);
    const std::optional<vp::FontFace> face = indexedRegularFace(family);
    if (!face)
        return false;
    // Every character but the closing mark must come from the font itself.
    const QString sample = japaneseSampleText();
    // left() counts UTF-16 units; the closing mark is one unit, so exactly that character drops
    // off and the tested text ends in 波.
    return vp::FontCatalog::faceCoversText(*face, sample.left(sample.size() - 1));
}

QStringList KTFontUtil::excludeJapaneseFont()
{
    return {QStringLiteral("HGSuji")};
}

// Matches any part of the name, with case: "HGSujiX" is excluded, "hgsuji" is not.
bool KTFontUtil::isExcludeJapaneseFontFamilyName(const QString &family)
{
    for (const QString &part : excludeJapaneseFont())
        if (family.contains(part, Qt::CaseSensitive))
            return true;
    return false;
}

// The identifier is cut down to language and script, then compared exactly: "zh-Hans-CN" finds
// families with a "zh-Hans" name, but not those tagged just "zh".
QSet<QString> KTFontUtil::localeDesignFontFamilyWithLocaleIdentifier(const QString &localeIdentifier)
{
    const QString tag = languageTag(localeIdentifier);
    QSet<QString> out;
    const QHash<QString, QStringList> &languages = familyLanguages();
    for (auto it = languages.cbegin(); it != languages.cend(); ++it)
        if (it->contains(tag))
            out.insert(it.key());
    return out;
}

bool KTFontUtil::isChaineseFontFamily(const QString &family)
{
    State &s = state();
    const quint64 generation = vp::FontCatalog::generation();
    if (!s.chineseFamilies || s.chineseGeneration != generation) {
        // The region is dropped, so the two calls look for "zh-Hant" and "zh-Hans". A Japanese
        // name does not take a family out of this set, whereas it does in isForeignCjkFontFamily.
        s.chineseFamilies = localeDesignFontFamilyWithLocaleIdentifier(QStringLiteral("zh-Hant-CN"))
            | localeDesignFontFamilyWithLocaleIdentifier(QStringLiteral("zh-Hans-CN"));
        s.chineseGeneration = generation;
    }
    return s.chineseFamilies->contains(family);
}

bool KTFontUtil::isForeignCjkFontFamily(const QString &family)
{
    State &s = state();
    const quint64 generation = vp::FontCatalog::generation();
    if (!s.foreignFamilies || s.foreignGeneration != generation) {
        // Pan-CJK fonts draw the Japanese sample too; their names say which
        // language each family is made for.
        QSet<QString> foreign;
        const QHash<QString, QStringList> &byFamily = familyLanguages();
        for (auto it = byFamily.cbegin(); it != byFamily.cend(); ++it) {
            const QStringList &languages = *it;
            const bool otherCjk = std::any_of(languages.cbegin(), languages.cend(), [](const QString &l) {
                // The hyphen in the prefix keeps out other language codes that merely begin with
                // "zh".
                return l == QLatin1String("ko") || l == QLatin1String("zh") || l.startsWith(QLatin1String("zh-"));
            });
            // Names in {ko, en} make a family foreign; {ko, ja} do not, as it is also named in
            // Japanese; {en} alone or no languages at all do not either.
            if (otherCjk && !languages.contains(QStringLiteral("ja")))
                foreign.insert(it.key());
        }
        s.foreignFamilies = std::move(foreign);
        s.foreignGeneration = generation;
    }
    return s.foreignFamilies->contains(family);
}

QVariantMap KTFontUtil::readJapaneseFontPlist()
{
    // A damaged file counts as empty: its families are tested again and the file rewritten.
    return KTContentsPathManager::sharedContentsPathManager()->readDictionaryForKey(
        QStringLiteral("defJapaneseFont"), QStringLiteral("Failed Copy Japanese Font Plist"));
}

bool KTFontUtil::writeJapaneseFontPlist(const QVariantMap &dictionary)
{
    if (KTContentsPathManager::sharedContentsPathManager()->writeDictionaryForKey(QStringLiteral("defJapaneseFont"),
                                                                                 dictionary))
        return true;
    KTLogError(QStringLiteral("Failed writeJapaneseFontPlist"));
    return false;
}

// --- names and look-ups -----------------------------------------------------

std::optional<vp::FontFace> KTFontUtil::regularFaceOfFamily(const QString &family)
{
    return indexedRegularFace(family);
}

// Falls back to the family itself, so a family without a localized name, or one that is not
// installed, still has something to show.
QString KTFontUtil::localizedFamilyName(const QString &family)
{
    const QString localized = familyIndex().localized.value(family);
    return localized.isEmpty() ? family : localized;
}

// Tries the cached name, then full display names, then localized family names, and ends with the
// system font. The caller cannot see from the result that a name was unknown; fontFromSettingName
// therefore asks fontNameFromLocalizedFontName first.
vp::Font KTFontUtil::fontFromLocalizedFontNameSize(const QString &displayName, double size)
{
    State &s = state();
    const QString cached = s.fontNameCache.value(displayName);
    if (!cached.isEmpty()) {
        // The cached font may have been removed since, so the name is looked up again. If it is
        // gone, the scan below runs and a match overwrites the old entry.
        if (std::optional<vp::FontFace> face = vp::FontDatabase::faceWithPostScriptName(cached))
            return vp::Font::fromFace(*face, size);
    }
    for (const vp::FontFace &face : vp::FontDatabase::allFaces()) {
        if (isInvisibleFontWithFontName(face.postScriptName))
            continue;
        if (face.localizedFullName == displayName) {
            registerFontNameCacheLocalizedFontName(face.postScriptName, displayName);
            return vp::Font::fromFace(face, size);
        }
    }
    // No face has this full name, so it is tried as a family name, which stands for the regular
    // face. This result is not put in the cache.
    const FamilyIndex &index = familyIndex();
    for (const QString &family : index.families) {
        if (localizedFamilyName(family) == displayName) {
            if (std::optional<vp::FontFace> face = regularFace(index.faces.value(family)))
                return vp::Font::fromFace(*face, size);
        }
    }
    return systemFontOfSize(size);
}

// Returns a null string for an unknown name. Unlike fontFromLocalizedFontNameSize it does not skip
// faces whose PostScript name begins with a dot, and it does not try family names.
QString KTFontUtil::fontNameFromLocalizedFontName(const QString &displayName)
{
    const QString cached = fontNameFromLocalizedFontNameCache(displayName);
    if (!cached.isNull() && vp::FontDatabase::faceWithPostScriptName(cached))
        return cached;
    for (const vp::FontFace &face : vp::FontDatabase::allFaces()) {
        if (face.localizedFullName == displayName) {
            registerFontNameCacheLocalizedFontName(face.postScriptName, displayName);
            return face.postScriptName;
        }
    }
    return {};
}

// For an unknown name this is the family of the system font, not an empty string, because the
// look-up falls back to that font.
QString KTFontUtil::familyNameFromLocalizedFontName(const QString &displayName)
{
    return fontFromLocalizedFontNameSize(displayName, 12).face().family;
}

// An empty or unknown name gives an empty string. Misses are not cached, so a family installed
// later can still be found.
QString KTFontUtil::familyNameFromLocalizedFamilyName(const QString &localizedFamilyName)
{
    if (localizedFamilyName.isEmpty())
        return QStringLiteral("");
    State &s = state();
    const QString cached = s.familyNameCache.value(localizedFamilyName);
    if (!cached.isEmpty())
        return cached;
    const FamilyIndex &index = familyIndex();
    QString found;
    for (const QString &family : index.families) {
        // If two families share a localized name, the first in sorted order wins, and the cache
        // keeps that choice.
        if (index.localized.value(family) == localizedFamilyName) {
            found = family;
            break;
        }
    }
    // No localized name matched; a plain family name is accepted as its own answer.
    if (found.isEmpty() && index.faces.contains(localizedFamilyName))
        found = localizedFamilyName;
    if (found.isEmpty())
        return QStringLiteral("");
    registerFamilyNameCacheLocalizedFontName(found, localizedFamilyName);
    return found;
}

// Null means not cached; it cannot be confused with an entry, since empty names are refused when
// registering.
QString KTFontUtil::fontNameFromLocalizedFontNameCache(const QString &displayName)
{
    auto it = state().fontNameCache.constFind(displayName);
    return it == state().fontNameCache.constEnd() ? QString() : *it;
}

// Overwrites an existing entry, so a name whose font has gone can be pointed at its successor. The
// family cache below keeps its first entry instead.
void KTFontUtil::registerFontNameCacheLocalizedFontName(const QString &postScriptName, const QString &displayName)
{
    if (postScriptName.isEmpty() || displayName.isEmpty())
        return;
    state().fontNameCache.insert(displayName, postScriptName);
}

void KTFontUtil::registerFamilyNameCacheLocalizedFontName(const QString &family, const QString &localizedFamily)
{
    if (family.isEmpty() || localizedFamily.isEmpty() || state().familyNameCache.contains(localizedFamily))
        return;
    state().familyNameCache.insert(localizedFamily, family);
}

// An empty name is not invisible by this test, so callers that build lists check for emptiness
// themselves.
bool KTFontUtil::isInvisibleFontWithFontName(const QString &name)
{
    return name.startsWith(QLatin1Char('.'));
}

bool KTFontUtil::isBundledFont(const QString &postScriptName)
{
    static const QSet<QString> own{QStringLiteral("MorvekSansL1-M"), QStringLiteral("MorvekBrushL1"),
                                   QStringLiteral("MorvekScriptL1")};
    return own.contains(postScriptName);
}

// The program's own fonts count as installed even if the database does not list them.
bool KTFontUtil::isInstalledFont(const QString &postScriptName)
{
    return isBundledFont(postScriptName) || vp::FontDatabase::faceWithPostScriptName(postScriptName).has_value();
}

// Compares by family, so a font whose exact face is not listed still passes if its family is.
// Validity is tested first so that no face is asked of an invalid font.
bool KTFontUtil::isContainedAvailableFontFamiliesFont(const vp::Font &font)
{
    return font.isValid() && familyIndex().faces.contains(font.face().family);
}

// Returns the matching name just as it was passed in. If none matches, the result is the system
// font's display name, not a PostScript name.
QString KTFontUtil::firstMatchingAvailableFontNameInFontNames(const QStringList &names)
{
    for (const QString &name : names)
        if (vp::Font::withName(name, 12))
            return name;
    return systemFontOfSize(12).displayName();
}

// --- system font ------------------------------------------------------------

vp::Font KTFontUtil::realSystemFontOfSizeIsJapaneseEncoding(double size, bool *isJapanese)
{
    // The installed face that draws the user interface, under its own names.
    const vp::Font stand = vp::Font::systemFont(size);
    const vp::Font font = stand.isValid() ? vp::Font::fromFace(stand.face(), size) : stand;
    // Pass null to skip the coverage test. It uses the same sample without its closing mark as the
    // family test, so both agree on what counts as Japanese.
    if (isJapanese) {
        const QString sample = japaneseSampleText();
        *isJapanese = font.isValid() && vp::FontCatalog::faceCoversText(font.face(), sample.left(sample.size() - 1));
    }
    return font;
}

vp::Font KTFontUtil::systemFontOfSize(double size)
{
    bool japanese = false;
    const vp::Font system = realSystemFontOfSizeIsJapaneseEncoding(size, &japanese);
    if (japanese)
        return system;
    // Reached when the system font lacks some of the sample's characters. The first font available
    // in this order is used; without any of them the system font is returned after all.
    for (const char *name : {"HiraginoSans-W3", "HiraginoSans-W6", "HiraMaruPro-W4"}) {
        if (std::optional<vp::Font> f = vp::Font::withName(QString::fromLatin1(name), size))
            return *f;
    }
    return system;
}

// --- the contact list and card ----------------------------------------------

std::optional<KTFontInfo> KTFontUtil::fontInfoForContactList()
{
    // nullopt means that no name is stored or that it matches nothing installed;
    // checkUserDefaultsFontForContactList takes this as the sign to repair the setting.
    const QVariantMap input = inputSettings();
    const QString name = input.value(QStringLiteral("ListFontName")).toString();
    if (name.isEmpty())
        return std::nullopt;
    std::optional<vp::FontFace> face = lastFaceWithDisplayName(name);
    if (!face) {
        const FamilyIndex &index = familyIndex();
        // The setting may name a family instead of a face. The loop has no break, so with equal
        // localized names the last family in sorted order wins.
        for (const QString &family : index.families)
            if (localizedFamilyName(family) == name)
                face = regularFace(index.faces.value(family));
    }
    if (!face)
        return std::nullopt;
    const double size = input.value(QStringLiteral("ListFontSize")).toDouble();
    // The palette belongs to QGuiApplication; under a plain QCoreApplication, or none, black is
    // used instead.
    const QColor text = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::palette().color(QPalette::Text)
        : QColor(Qt::black);
    return KTFontInfo(vp::Font::fromFace(*face, size), text, size);
}

// Matches full display names of faces and has no fallback to families, so a setting that
// fontInfoForContactList accepts as a family name can give an empty string here.
QString KTFontUtil::fontNameForContactCard()
{
    const QString name = inputSettings().value(QStringLiteral("ListFontName")).toString();
    if (name.isEmpty())
        return {};
    const std::optional<vp::FontFace> face = lastFaceWithDisplayName(name);
    return face ? face->postScriptName : QString();
}

namespace {

bool repairListFontName()
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    // The whole dictionary is read, one entry replaced and all of it stored again, so the other
    // input settings survive.
    QVariantMap input = defaults.dictionaryForKey(inputSettingsKey);
    input.insert(QStringLiteral("ListFontName"), KTFontUtil::systemFontOfSize(12).displayName());
    // Written with the burst's flush: a window being made waits for no disk.
    defaults.setObject(input, inputSettingsKey);
    return true;
}

} // namespace

// True means the stored name was unusable and has been replaced by the system font's.
bool KTFontUtil::checkUserDefaultsFontForContactList()
{
    return fontInfoForContactList() ? false : repairListFontName();
}

// Applies the card's stricter test, which wants a face name, but repairs the same "ListFontName"
// entry that the contact list reads.
bool KTFontUtil::checkUserDefaultsFontForContactCard()
{
    return !fontNameForContactCard().isEmpty() ? false : repairListFontName();
}

// Defaults to true: without stored settings, or with settings that lack "OnlyJpFont", just the
// Japanese families are shown. A stored false is needed to show the rest.
bool KTFontUtil::checkUserDefaultsOnlyJpFont()
{
    const QVariant stored = vp::UserDefaults::standard().objectForKey(inputSettingsKey);
    if (!stored.isValid())
        return true;
    const QVariantMap input = stored.toMap();
    auto it = input.constFind(QStringLiteral("OnlyJpFont"));
    return it == input.constEnd() || it->toBool();
}

vp::Font KTFontUtil::fontFromSettingName(const QString &name, double size)
{
    // Asked first because the next call answers an unknown name with the system font, which would
    // hide the attempts below.
    if (!fontNameFromLocalizedFontName(name).isNull())
        return fontFromLocalizedFontNameSize(name, size);
    // An unknown name becomes an empty family here; the index holds no empty family, so the test
    // fails and the next attempt follows.
    if (std::optional<vp::FontFace> face = regularFaceOfFamily(familyNameFromLocalizedFamilyName(name)))
        return vp::Font::fromFace(*face, size);
    if (std::optional<vp::Font> own = vp::Font::withName(name, size); own && own->isValid())
        return vp::Font::fromFace(own->face(), size);
    return systemFontOfSize(size);
}

QFont KTFontUtil::qtFontWithListFontSetting(const QFont &base)
{
    const QString name = inputSettings().value(QStringLiteral("ListFontName")).toString();
    if (name.isEmpty())
        return base;
    // The size 12 has no effect on the result: family and style name are taken from this font,
    // while size and the other attributes stay those of the base.
    const QFont named = fontFromSettingName(name, 12).toQFont();
    QFont f = base;
    f.setFamily(named.family());
    f.setStyleName(named.styleName());
    return f;
}

// --- recently used families -------------------------------------------------

void KTFontUtil::saveUserDefaultRecentlyUsedFontListWithFontName(const QString &family)
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    QStringList list = defaults.stringArrayForKey(recentListKey);
    // Removing the family first moves it to the front instead of listing it twice. With A B C D E
    // stored, using C gives C A B D E; using F drops E and gives F A B C D.
    list.removeAll(family);
    while (list.size() > recentListLength - 1)
        list.removeLast();
    list.prepend(family);
    defaults.setObject(list, recentListKey);
    // Posted after the list is stored, so observers that read it back see the new order.
    vp::NotificationCenter::defaultCenter().postNotification(recentlyUsedFontListChangedNotification());
}

// Drops families that are no longer available and keeps the order of the rest. No notification is
// posted for this.
QStringList KTFontUtil::checkUserDefaultRecentlyUsedFontList()
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    const QStringList stored = defaults.stringArrayForKey(recentListKey);
    // Leaves early so that an empty history does not cause the family lists to be built.
    if (stored.isEmpty())
        return stored;
    // The full list is used whatever "OnlyJpFont" says, so a recently used family that is not
    // Japanese is kept.
    const QStringList all = availableFamilies(false);
    QStringList kept;
    for (const QString &family : stored)
        if (all.contains(family))
            kept.append(family);
    // Entries can only drop out here, so equal sizes mean nothing changed and no write is needed.
    if (kept.size() != stored.size())
        defaults.setObject(kept, recentListKey);
    return kept;
}
