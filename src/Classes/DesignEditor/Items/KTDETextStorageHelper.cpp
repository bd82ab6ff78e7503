// Rich text storage with its edit notice and archive form, the shared font
// look-ups of the text items, and the attribute helper over ranges.
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// Longest plain archived string read as text (rich text has the same limit in
// its coder).
constexpr qsizetype kMaxTextLength = 1 << 20;

} // namespace

// ---------------------------------------------------------------- storage

KTDETextStorage::KTDETextStorage() = default;
// Filling the storage at construction posts no edit notice, unlike setAttributedString.
KTDETextStorage::KTDETextStorage(const vp::AttributedString &text) : m_text(text) {}
KTDETextStorage::KTDETextStorage(const QString &plainText) : m_text(plainText) {}
KTDETextStorage::~KTDETextStorage() = default;

// The one place that posts the edit notice; the methods below that change the text call it after
// the change, so observers read the new state. Within beginEditing and endEditing it just notes
// that a notice is due.
void KTDETextStorage::edited()
{
    if (m_editDepth > 0) {
        m_pendingNotice = true;
        return;
    }
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(DidProcessEditingNotification),
                                                             this);
}

void KTDETextStorage::setAttributes(const vp::TextAttributes &attributes, vp::TextRange range)
{
    m_text.setAttributes(attributes, range);
    edited();
}

void KTDETextStorage::replaceCharacters(vp::TextRange range, const QString &text)
{
    m_text.replaceCharacters(range, text);
    edited();
}

void KTDETextStorage::replaceCharacters(vp::TextRange range, const vp::AttributedString &text)
{
    m_text.replaceCharacters(range, text);
    edited();
}

void KTDETextStorage::setAttributedString(const vp::AttributedString &text)
{
    m_text = text;
    edited();
}

void KTDETextStorage::setVerticalGlyphForm(int form, vp::TextRange range)
{
    m_text.setVerticalGlyphForm(form, range);
    edited();
}

// Calls nest, and each needs its endEditing, or the notices stay held back.
void KTDETextStorage::beginEditing() { ++m_editDepth; }

// The outermost end posts a single notice for all edits in between, and none if there were none:
// five changes inside one pair give one notice. An end without a begin is ignored.
void KTDETextStorage::endEditing()
{
    if (m_editDepth == 0)
        return;
    if (--m_editDepth == 0 && m_pendingNotice) {
        // Cleared before posting, so an observer that edits the storage again starts from a clean
        // state.
        m_pendingNotice = false;
        edited();
    }
}

// The coders of rich text, fonts and paragraph styles are the platform
// graphics layer's; this only makes sure they are registered.
void KTDETextStorage::registerArchiveCoders() { vp::AttributedString::registerArchiveCoders(); }

// A failure is logged and gives empty data, so callers have to tell an empty result from an
// archive.
QByteArray KTDETextStorage::archivedData(const vp::AttributedString &text)
{
    registerArchiveCoders();
    auto r = vp::KeyedArchiver::archivedData(QVariant::fromValue(text));
    if (!r.ok()) {
        qCritical("Error Occurs During Archiving code=%ld description=%s ", r.error().code(),
                  qPrintable(r.error().localizedDescription()));
        return {};
    }
    return r.value();
}

// Accepts an archive of rich text or of a plain string; the latter becomes text without
// attributes. An archive that cannot be read, or that holds something else, sets error and gives
// none.
std::optional<vp::AttributedString> KTDETextStorage::textFromArchivedData(const QByteArray &data, vp::Error *error)
{
    registerArchiveCoders();
    vp::KeyedUnarchiver::Options o;
    o.requiresSecureCoding = false;
    auto r = vp::KeyedUnarchiver::unarchivedObject(data, o);
    if (!r.ok()) {
        // The older non-keyed archive form has no reader here.
        qCritical("Error Occurs During Initializing Unarchiver code=%ld description=%s ", r.error().code(),
                  qPrintable(r.error().localizedDescription()));
        vp::setError(error, r.error());
        return std::nullopt;
    }
    const QVariant v = r.value();
    // The value's type decides how it is read; the rich text type is known here because the coders
    // were registered first.
    if (v.typeId() == qMetaTypeId<vp::AttributedString>())
        return v.value<vp::AttributedString>();
    if (v.typeId() == QMetaType::QString) {
        if (v.toString().size() > kMaxTextLength)
            return std::nullopt;
        return vp::AttributedString(v.toString());
    }
    vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::CoderReadCorruptError,
                                  QStringLiteral("The archive does not hold text.")));
    return std::nullopt;
}

// ---------------------------------------------------------------- fonts

vp::Font KTDEFonts::systemFontOfSize(double size) { return vp::Font::systemFont(size); }

// None tells the caller that the name was not found, so it can choose its own substitute, as
// applyFontName does.
std::optional<vp::Font> KTDEFonts::fontWithName(const QString &name, double size)
{
    if (name.isEmpty())
        return std::nullopt;
    return vp::Font::withName(name, size);
}

// Tries the cache, then a font known by this very name, then the full names of all faces, then a
// family of that name, and at last the system font, so the caller gets a font in every case.
vp::Font KTDEFonts::fontFromLocalizedFontName(const QString &displayName, double size)
{
    // Keeps the face without a size, so one entry serves every size. Just the search through all
    // faces fills it, being the long way round.
    static QHash<QString, vp::FontFace> cache;
    if (displayName.isEmpty())
        return systemFontOfSize(size);
    auto it = cache.constFind(displayName);
    // The size is applied at each look-up, since the cached face has none.
    if (it != cache.constEnd())
        return vp::Font::fromFace(*it, size);
    // A mapped or otherwise named font whose display name is the name itself.
    if (std::optional<vp::Font> f = vp::Font::withName(displayName, size); f && f->displayName() == displayName)
        return vp::FontDatabase::isMappedName(displayName) ? *f : vp::Font::fromFace(f->face(), size);
    for (const vp::FontFace &face : vp::FontDatabase::allFaces()) {
        if (face.postScriptName.startsWith(QLatin1Char('.')))
            continue;
        if (face.localizedFullName == displayName || face.fullName == displayName) {
            cache.insert(displayName, face);
            return vp::Font::fromFace(face, size);
        }
    }
    // A family name gives no particular style, so the family's first face is taken.
    const QList<vp::FontFace> faces = vp::FontDatabase::facesOfFamily(displayName);
    if (!faces.isEmpty())
        return vp::Font::fromFace(faces.first(), size);
    return systemFontOfSize(size);
}

bool KTDEFonts::isInstalledFont(const QString &postScriptName)
{
    return !postScriptName.isEmpty() && vp::FontDatabase::isAvailable(postScriptName);
}

// Tells whether the font's family can be offered. A mapped name counts as available without
// looking for its family.
bool KTDEFonts::isContainedAvailableFontFamiliesFont(const vp::Font &font)
{
    if (!font.isValid())
        return false;
    if (vp::FontDatabase::isMappedName(font.postScriptName()))
        return true;
    // Read once, at the first call, and kept for as long as the program runs.
    static const QStringList families = vp::FontDatabase::availableFamilies();
    return families.contains(font.face().family) || families.contains(font.familyName());
}

// ---------------------------------------------------------------- lines

vp::TextRange expandRangeToLines(const KTDETextStorage &storage, qsizetype L, qsizetype N)
{
    // Finds the whole lines touched by N characters from L. In "ab\ncde\nf", L = 4 and N = 0 give
    // {3, 4}, which is "cde" with its newline.
    const QStringList lines = storage.string().split(QLatin1Char('\n'));
    qsizetype s = 0;
    bool found = false;
    for (const QString &line : lines) {
        // A position right after a line's last character still belongs to that line, so the caret
        // before a newline stays on the line it ends. The added 1 steps over the newline.
        if (s + line.size() < L) {
            s += line.size() + 1;
            continue;
        }
        found = true;
        break;
    }
    // L lies beyond the text; the second loop then finds no end either and the result is {0, 0}.
    if (!found)
        s = 0;
    qsizetype t = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        t += lines.at(i).size();
        // t is the end of line i without its newline. The first line reaching L + N closes the
        // range, so a range ending just after a newline takes in the following line too.
        if (t >= L + N) {
            qsizetype len = t - s;
            // The newline belongs to the range for each line but the last, which has none.
            if (i != lines.size() - 1 && lines.size() > 1)
                len += 1;
            return {s, len};
        }
        t += 1;
    }
    return {s, 0};
}

// ---------------------------------------------------------------- helper

vp::TextRange KTDETextStorageHelper::wholeRange() const
{
    return m_storage ? m_storage->wholeRange() : vp::TextRange{0, 0};
}

// Guards look-ups at index 0: both a missing and an empty storage are invalid.
bool KTDETextStorageHelper::isValid() const { return m_storage && m_storage->length() > 0; }

namespace {
// Text without a paragraph style counts as alignment 0, the same answer textAlignment gives
// outside the text.
int alignmentOf(const vp::TextAttributes &a)
{
    return a.paragraphStyle ? int(a.paragraphStyle->alignment) : 0;
}
} // namespace

// Compares each character with the first one of the range, after cutting the range to the text. An
// empty range has nothing to differ and gives false.
bool KTDETextStorageHelper::hasMultiTextAglignmentInRange(vp::TextRange range) const
{
    if (!m_storage)
        return false;
    const qsizetype n = m_storage->length();
    vp::TextRange r = range;
    if (r.location > n)
        r.location = n;
    if (r.length > n - r.location)
        r.length = n - r.location;
    if (r.length <= 0)
        return false;
    const int a = textAlignment(r);
    for (qsizetype i = r.location; i < r.end(); ++i)
        if (alignmentOf(m_storage->attributesAt(i)) != a)
            return true;
    return false;
}

// Reads, changes and writes back the attributes one character at a time, so what the change does
// not touch may differ from character to character and survives. The apply methods below all go
// through here.
template <typename F>
void KTDETextStorageHelper::applyPerCharacter(vp::TextRange range, F change)
{
    if (!m_storage)
        return;
    const qsizetype n = m_storage->length();
    const qsizetype from = std::clamp<qsizetype>(range.location, 0, n);
    // The end is held between from and the text's length, so the loop stays inside the text: {2,
    // 10} in 5 characters covers 2 to 4.
    const qsizetype to = std::clamp<qsizetype>(range.end(), from, n);
    // Holds back the notice of each single character; observers hear once, after the last.
    m_storage->beginEditing();
    for (qsizetype i = from; i < to; ++i) {
        vp::TextAttributes a = m_storage->attributesAt(i);
        change(a);
        m_storage->setAttributes(a, {i, 1});
    }
    m_storage->endEditing();
}

namespace {
// With just a caret, the font, colour and kerning changes apply to the whole line it stands in.
vp::TextRange lineRangeIfEmpty(const KTDETextStorage &s, vp::TextRange r)
{
    return r.length == 0 ? expandRangeToLines(s, r.location, 0) : r;
}

// Characters without a font count as 12 points, the size typing uses for them too.
double sizeOf(const vp::TextAttributes &a) { return a.font ? a.font->pointSize() : 12.0; }
} // namespace

// The outline colour is set along with the text colour, so outlined text does not keep the old
// one.
void KTDETextStorageHelper::applyFontColor(const vp::Color &color, vp::TextRange range)
{
    if (!m_storage)
        return;
    applyPerCharacter(lineRangeIfEmpty(*m_storage, range), [&](vp::TextAttributes &a) {
        a.foregroundColor = color;
        a.strokeColor = color;
    });
}

// Each character keeps its own size. A name that is not found gives the system font in that size.
void KTDETextStorageHelper::applyFontName(const QString &name, vp::TextRange range)
{
    if (!m_storage)
        return;
    applyPerCharacter(lineRangeIfEmpty(*m_storage, range), [&](vp::TextAttributes &a) {
        const double size = sizeOf(a);
        std::optional<vp::Font> f = KTDEFonts::fontWithName(name, size);
        a.font = f ? *f : KTDEFonts::systemFontOfSize(size);
    });
}

void KTDETextStorageHelper::applyFontSize(double size, vp::TextRange range)
{
    // Rejects zero, negative, infinite and NaN sizes before any character is changed.
    if (!m_storage || !std::isfinite(size) || size <= 0)
        return;
    applyPerCharacter(lineRangeIfEmpty(*m_storage, range), [&](vp::TextAttributes &a) {
        // The font is looked up again under its display name at the new size, so text in several
        // fonts keeps them. A character without a font takes the system font's name.
        const QString display = a.font ? a.font->displayName() : KTDEFonts::systemFontOfSize(12).displayName();
        a.font = KTDEFonts::fontFromLocalizedFontName(display, size);
    });
}

void KTDETextStorageHelper::applyKern(double kern, vp::TextRange range)
{
    if (!m_storage)
        return;
    applyPerCharacter(lineRangeIfEmpty(*m_storage, range), [&](vp::TextAttributes &a) { a.kern = kern; });
}

// Spacing belongs to whole lines, so even a part of a line widens to the full lines it touches,
// unlike kerning, which keeps to a range that is not empty.
void KTDETextStorageHelper::applyLineMargin(double lineSpacing, vp::TextRange range)
{
    if (!m_storage)
        return;
    applyPerCharacter(expandRangeToLines(*m_storage, range.location, range.length), [&](vp::TextAttributes &a) {
        // Changes the existing paragraph style, so the alignment is kept when the spacing is set.
        vp::ParagraphStyle p = a.paragraphStyle.value_or(vp::ParagraphStyle());
        p.lineSpacing = lineSpacing;
        a.paragraphStyle = p;
    });
}

// Works on whole lines as applyLineMargin does, and leaves their spacing alone.
void KTDETextStorageHelper::applyTextAlignment(vp::TextAlignment alignment, vp::TextRange range)
{
    if (!m_storage)
        return;
    applyPerCharacter(expandRangeToLines(*m_storage, range.location, range.length), [&](vp::TextAttributes &a) {
        vp::ParagraphStyle p = a.paragraphStyle.value_or(vp::ParagraphStyle());
        p.alignment = alignment;
        a.paragraphStyle = p;
    });
}

void KTDETextStorageHelper::replaceText(const QString &text, vp::TextRange range)
{
    if (!m_storage)
        return;
    // The new text takes the look of the first replaced character throughout, read before that
    // character is gone.
    const vp::TextAttributes a = m_storage->attributesAt(range.location);
    m_storage->replaceCharacters(range, vp::AttributedString(text, a));
}

void KTDETextStorageHelper::appendText(const QString &text, vp::TextRange range)
{
    if (!m_storage)
        return;
    // Continues the look of the character before the range; at the start of the text there is
    // none, and the new text has no attributes.
    const vp::TextAttributes a = range.location >= 1 ? m_storage->attributesAt(range.location - 1)
                                                     : vp::TextAttributes();
    m_storage->replaceCharacters(range, vp::AttributedString(text, a));
}

// None stands for an index outside the text as well as for a character without a font, so the
// range queries below can call it without checking bounds.
std::optional<vp::Font> KTDETextStorageHelper::fontAt(qsizetype index) const
{
    if (!m_storage || index < 0 || index >= m_storage->length())
        return std::nullopt;
    return m_storage->attributesAt(index).font;
}

vp::Color KTDETextStorageHelper::fontColorAt(qsizetype index, const vp::Color &defaultColor) const
{
    if (!m_storage || index < 0 || index >= m_storage->length())
        return defaultColor;
    return m_storage->attributesAt(index).foregroundColor.value_or(defaultColor);
}

// The colour shared by the whole text, or none when it is mixed or the text is empty. Characters
// without a colour count as black, so unset and black together are still one colour.
std::optional<vp::Color> KTDETextStorageHelper::fontColor() const
{
    if (!isValid())
        return std::nullopt;
    const vp::Color first = fontColorAt(0, vp::Color::black());
    for (qsizetype i = 1; i < m_storage->length(); ++i)
        if (fontColorAt(i, vp::Color::black()) != first)
            return std::nullopt;
    return first;
}

// Empty when the names differ, a character has no font, or the range runs past the end. A range of
// length 0 skips the loop and answers for the character at its location.
QString KTDETextStorageHelper::fontNameInRange(vp::TextRange range) const
{
    const std::optional<vp::Font> f = fontAt(range.location);
    if (!f)
        return QString();
    for (qsizetype i = range.location; i < range.end(); ++i) {
        const std::optional<vp::Font> g = fontAt(i);
        if (!g || g->postScriptName() != f->postScriptName())
            return QString();
    }
    return f->postScriptName();
}

// Compares sizes alone, so different fonts of 14 points still give 14.
std::optional<double> KTDETextStorageHelper::fontSizeInRange(vp::TextRange range) const
{
    const std::optional<vp::Font> f = fontAt(range.location);
    if (!f)
        return std::nullopt;
    for (qsizetype i = range.location; i < range.end(); ++i) {
        const std::optional<vp::Font> g = fontAt(i);
        if (!g || g->pointSize() != f->pointSize())
            return std::nullopt;
    }
    return f->pointSize();
}

// The strictest of the three: the fonts must be equal as a whole, not just in name or in size.
std::optional<vp::Font> KTDETextStorageHelper::fontInRange(vp::TextRange range) const
{
    const std::optional<vp::Font> f = fontAt(range.location);
    if (!f)
        return std::nullopt;
    for (qsizetype i = range.location; i < range.end(); ++i) {
        const std::optional<vp::Font> g = fontAt(i);
        if (!g || *g != *f)
            return std::nullopt;
    }
    return f;
}

// Outside the text the answer is MixedValue, which keeps it apart from a real kerning of 0, the
// value of a character with none set.
double KTDETextStorageHelper::prv_kernValue(const KTDETextStorage &s, qsizetype i)
{
    if (i < 0 || i >= s.length())
        return MixedValue;
    return s.attributesAt(i).kern.value_or(0);
}

// Follows the same rule as prv_kernValue; a character without a paragraph style has spacing 0.
double KTDETextStorageHelper::prv_lineSpacingValue(const KTDETextStorage &s, qsizetype i)
{
    if (i < 0 || i >= s.length())
        return MixedValue;
    const vp::TextAttributes a = s.attributesAt(i);
    return a.paragraphStyle ? a.paragraphStyle->lineSpacing : 0;
}

namespace {
// Returns the value shared by the range, or MixedValue at the first difference: kernings 0, 0, 2
// end at the third character. A range running past the text is mixed too, since v answers
// MixedValue there.
template <typename V>
double commonValue(const KTDETextStorage *s, vp::TextRange range, V v)
{
    if (!s)
        return KTDETextStorageHelper::MixedValue;
    double c = v(*s, range.location);
    // An empty range answers for the character at its location, which is what a caret needs.
    if (range.length == 0)
        return c;
    for (qsizetype i = range.location; i < range.end(); ++i) {
        const double vi = v(*s, i);
        const double r = c == KTDETextStorageHelper::MixedValue ? vi : c;
        if (vi != r)
            return KTDETextStorageHelper::MixedValue;
        c = r;
    }
    return c;
}
} // namespace

double KTDETextStorageHelper::kernInRange(vp::TextRange range) const
{
    return commonValue(m_storage.get(), range, &KTDETextStorageHelper::prv_kernValue);
}

double KTDETextStorageHelper::lineSpacingInRange(vp::TextRange range) const
{
    return commonValue(m_storage.get(), range, &KTDETextStorageHelper::prv_lineSpacingValue);
}

// Looks at the first character alone and ignores the length, so {0, 0} is enough to ask for the
// text's first alignment; hasMultiTextAglignmentInRange tells whether the rest agrees.
int KTDETextStorageHelper::textAlignment(vp::TextRange range) const
{
    if (!m_storage || range.location < 0 || range.location >= m_storage->length())
        return 0;
    return alignmentOf(m_storage->attributesAt(range.location));
}

// Gives the outline the text colour within the range. It works on the text passed in, so no
// storage is involved and no edit notice is sent.
void KTDETextStorageHelper::syncStrokeColorInRange(vp::TextRange range, vp::AttributedString &target)
{
    const qsizetype n = target.length();
    range.location = std::clamp<qsizetype>(range.location, 0, n);
    range.length = std::clamp<qsizetype>(range.length, 0, n - range.location);
    if (range.length == 0)
        return;
    for (const vp::AttributedString::Run &run : target.runs()) {
        // Just the part of the run inside the range is changed: a run {0, 5} and a range {3, 4}
        // give {3, 2}.
        const qsizetype from = std::max(run.range.location, range.location);
        const qsizetype to = std::min(run.range.location + run.range.length, range.location + range.length);
        // Runs outside the range are skipped, and so are runs without a text colour, which keep
        // the outline colour they have.
        if (from >= to || !run.attributes.foregroundColor)
            continue;
        vp::TextAttributes a = run.attributes;
        a.strokeColor = a.foregroundColor;
        target.setAttributes(a, {from, to - from});
    }
}
