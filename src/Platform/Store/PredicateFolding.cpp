// Text folding for comparisons: case folding and the removal of diacritics,
// as the [c] and [d] options of a comparison ask.
#include "Platform/Store/Predicate.h"
#include "PredicateNodes.h"

#include "Platform/Foundation/CodeUnitMap.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace vp {

namespace {

// Folds text so that a plain comparison can ignore case, diacritics or both. foldForComparison
// tries the cheap ways first (nothing to fold, ASCII, then the code-unit table of the option set)
// and falls back to icuFold, the full ICU path from which the tables are themselves built. The
// tables are function-local statics that all callers share.
QString fromUnicode(const icu::UnicodeString &u)
{
    return QString(reinterpret_cast<const QChar *>(u.getBuffer()), u.length());
}

bool isAscii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

QString icuFold(const QString &text, int options)
{
    icu::UnicodeString u = toUnicode(text);
    UErrorCode status = U_ZERO_ERROR;
    if (options & Predicate::DiacriticInsensitive) {
        const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
        if (U_SUCCESS(status)) {
            icu::UnicodeString decomposed = nfd->normalize(u, status);
            if (U_SUCCESS(status)) {
                icu::UnicodeString kept;
                // Steps by code point, so a surrogate pair stays whole. が decomposes to か plus
                // U+3099, a non-spacing mark, and only か is kept.
                for (int32_t i = 0; i < decomposed.length();) {
                    const UChar32 c = decomposed.char32At(i);
                    if (u_charType(c) != U_NON_SPACING_MARK)
                        kept.append(c);
                    i += U16_LENGTH(c);
                }
                // Composes again what the decomposition split and the filter kept, such as Hangul
                // syllables; if that fails, the uncomposed text is used.
                const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
                if (U_SUCCESS(status))
                    u = nfc->normalize(kept, status);
                if (U_FAILURE(status))
                    u = kept;
            }
        }
    }
    if (options & Predicate::CaseInsensitive)
        u.foldCase();
    return fromUnicode(u);
}

// The folds of the three option sets as code-unit tables, for the kana,
// ideographs and full-width forms of an address book's texts.
const CodeUnitMap &unitMap(int options)
{
    constexpr int C = Predicate::CaseInsensitive, D = Predicate::DiacriticInsensitive;
    // The first call constructs all three maps, whichever one it asks for; C++ runs this
    // initialisation once even with several threads.
    static const CodeUnitMap caseOnly([](const QString &t) { return icuFold(t, C); });
    static const CodeUnitMap diacritics([](const QString &t) { return icuFold(t, D); });
    static const CodeUnitMap both([](const QString &t) { return icuFold(t, C | D); });
    // options must already be masked and non-zero, since 0 would get the map for both folds.
    return options == C ? caseOnly : options == D ? diacritics : both;
}

} // namespace

const CodeUnitMap *foldUnitMap(int options)
{
    options &= Predicate::CaseInsensitive | Predicate::DiacriticInsensitive;
    return options ? &unitMap(options) : nullptr;
}

void prepareFoldTables()
{
    for (const int options : {int(Predicate::CaseInsensitive), int(Predicate::DiacriticInsensitive),
                              int(Predicate::CaseInsensitive | Predicate::DiacriticInsensitive)})
        (void)unitMap(options);
}

QString foldForComparison(const QString &text, int options)
{
    options &= Predicate::CaseInsensitive | Predicate::DiacriticInsensitive;
    if (!options || text.isEmpty())
        return text;
    // ASCII has no marks to remove, so [d] alone returns it unchanged; with [c] "Ann" becomes
    // "ann".
    if (isAscii(text))
        return (options & Predicate::CaseInsensitive) ? text.toLower() : text;
    QString folded;
    if (unitMap(options).map(text, folded))
        return folded;
    return icuFold(text, options);
}

} // namespace vp
