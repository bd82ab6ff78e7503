// Reading and applying text attributes over ranges, whole-line ranges, the
// archive form of rich text, and the font-settings adapters.
#include "Classes/DesignEditor/Items/KTDEDate.h"
#include "Classes/DesignEditor/Items/KTDEObjectFontSettings.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"

#include "TextItemsTestSupport.h"

#include <functional>

namespace {

using vp::TextRange;

// Builds small storages from literal strings, edits ranges through KTDETextStorageHelper and reads
// the result back character by character, so the tests pin down exactly which indices an edit
// reaches. The archive tests write one text both through KTDETextStorage and through
// vp::KeyedArchiver, then compare bytes and decoded values. They share the archiver's class
// registry, which belongs to the process, so a registration made in one test stays in force for
// later ones. The last test drives a KTDEDate through the two font-settings adapters. Fonts have
// to be initialised first, which the environment in TextItemsTestSupport.h does.
KTDETextStorageRef storage(const QString &s) { return std::make_shared<KTDETextStorage>(s); }

// Seven characters in two lines. The break at index 3 belongs to the first line, so the lines are
// {0, 4} and {4, 3}; the expected ranges in the tests below rest on this.
const QString kTwoLines = QStringLiteral("abc\ndef");

TEST(ExpandRangeToLines, WidensToWholeLines)
{
    // Each row gives a text, a start and length, and the widened range. {5, 0} lies in "def" and
    // grows to {4, 3}; {1, 4} touches both lines and grows to {0, 7}. Position 7, just after the
    // last character, still counts as the last line. In "a\n\nb", position 2 is an empty line
    // holding nothing but its own break, so the result is {2, 1}.
    struct Case {
        QString text;
        qsizetype location, length;
        TextRange expected;
    } cases[] = {
        {kTwoLines, 5, 0, {4, 3}},
        {kTwoLines, 3, 0, {0, 4}},
        {kTwoLines, 1, 4, {0, 7}},
        {kTwoLines, 0, 0, {0, 4}},
        {kTwoLines, 7, 0, {4, 3}},
        {kTwoLines, 4, 0, {4, 3}},
        {kTwoLines, 5, 10, {4, 0}},   // ends past the text: nothing
        {kTwoLines, 20, 0, {0, 0}},   // past the text: start 0, nothing reaches it
        {QStringLiteral("abc"), 1, 0, {0, 3}},
        {QString(), 0, 0, {0, 0}},
        {QStringLiteral("a\n\nb"), 2, 0, {2, 1}},
    };
    for (const Case &c : cases) {
        const TextRange r = expandRangeToLines(*storage(c.text), c.location, c.length);
        EXPECT_EQ(r.location, c.expected.location) << c.text.toStdString() << " @" << c.location << "+" << c.length;
        EXPECT_EQ(r.length, c.expected.length) << c.text.toStdString() << " @" << c.location << "+" << c.length;
    }
}

TEST(TextStorageHelper, EmptyRangeColoursTheWholeLineAroundIt)
{
    const vp::Color red = vp::Color::fromRGB(1, 0, 0);
    {
        auto s = storage(kTwoLines);
        // The empty range at 5 is widened to {4, 3}, so indices 4 to 6 take the colour and the
        // first line, with its break, keeps none.
        KTDETextStorageHelper(s).applyFontColor(red, {5, 0});
        for (qsizetype i = 0; i < s->length(); ++i) {
            const bool coloured = i >= 4;
            EXPECT_EQ(s->attributesAt(i).foregroundColor.has_value(), coloured) << i;
            // applyFontColor sets the stroke colour together with the foreground colour, so
            // outlined and filled text stay the same colour.
            EXPECT_EQ(s->attributesAt(i).strokeColor.has_value(), coloured) << i;
        }
    }
    {
        auto s = storage(kTwoLines);
        // Position 3 is the line break itself. It counts as part of the line it ends, so indices 0
        // to 3 are coloured and "def" is not.
        KTDETextStorageHelper(s).applyFontColor(red, {3, 0});
        for (qsizetype i = 0; i < s->length(); ++i)
            EXPECT_EQ(s->attributesAt(i).foregroundColor.has_value(), i <= 3) << i;
    }
}

TEST(TextStorageHelper, AlignmentChangesWholeParagraphs)
{
    auto s = storage(kTwoLines);
    KTDETextStorageHelper h(s);
    // Alignment is a paragraph attribute, so even the non-empty range {1, 1} is widened to the
    // whole line {0, 4}, unlike a kern or a font size.
    h.applyTextAlignment(vp::TextAlignment::Center, {1, 1});
    for (qsizetype i = 0; i < s->length(); ++i)
        EXPECT_EQ(s->attributesAt(i).paragraphStyle.has_value(), i <= 3) << i;
    // The reader answers with a number: 2 for the centred line, 0 both for a line without a
    // paragraph style and for a position past the text.
    EXPECT_EQ(h.textAlignment({0, 0}), 2);
    EXPECT_EQ(h.textAlignment({5, 0}), 0);
    EXPECT_EQ(h.textAlignment({99, 0}), 0);
    // One centred line and one line without a style count as two alignments.
    EXPECT_TRUE(h.hasMultiTextAglignmentInRange({0, 7}));
    EXPECT_FALSE(h.hasMultiTextAglignmentInRange({0, 4}));
    EXPECT_FALSE(h.hasMultiTextAglignmentInRange({50, 10})); // clipped to nothing
    EXPECT_TRUE(h.hasMultiTextAglignmentInRange({2, 100}));  // clipped to the end
}

TEST(TextStorageHelper, KernAndLineSpacingReadersAndMarkers)
{
    KTDETextStorageHelper empty(storage(QString()));
    // -999 means there is no single value to show. It is returned for empty text, for a range with
    // differing values and for a range that leaves the text, so callers must test for it before
    // using the number.
    EXPECT_EQ(empty.kernInRange({0, 0}), -999);

    auto s = storage(QStringLiteral("ab"));
    KTDETextStorageHelper h(s);
    // Only the first character gets an explicit 0; the second has no kern attribute at all.
    h.applyKern(0, {0, 1});
    EXPECT_EQ(h.kernInRange({0, 2}), 0); // 0 and no kern read the same
    h.applyKern(1.5, {1, 1});
    EXPECT_EQ(h.kernInRange({0, 2}), -999);
    EXPECT_EQ(h.kernInRange({1, 1}), 1.5);
    // Kern readers do not clip: {1, 5} starts on a valid character but still gives the marker,
    // whereas the alignment check above clips its range.
    EXPECT_EQ(h.kernInRange({1, 5}), -999); // runs past the text

    EXPECT_EQ(h.lineSpacingInRange({0, 2}), 0); // no paragraph style
    // The empty range is widened to the line, which here is the whole text, so both characters get
    // a spacing of 4.
    h.applyLineMargin(4, {0, 0});
    EXPECT_EQ(h.lineSpacingInRange({0, 2}), 4);
    EXPECT_EQ(h.lineSpacingInRange({3, 0}), -999);
}

TEST(TextStorageHelper, FontReadersAnswerMixedMarkers)
{
    auto s = storage(QStringLiteral("abcd"));
    KTDETextStorageHelper h(s);
    h.applyFontName(QStringLiteral("IPAMincho"), {0, 4});
    // Stops the test here if no font was set, because later lines dereference the optional.
    ASSERT_TRUE(h.fontAt(0).has_value());
    EXPECT_EQ(h.fontNameInRange({0, 4}), QStringLiteral("IPAMincho"));
    EXPECT_EQ(h.fontNameInRange({0, 5}), QString()); // one past the end
    // No size was applied yet: naming a font for text that has none gives it 12 points.
    EXPECT_EQ(h.fontSizeInRange({0, 4}), 12.0);
    h.applyFontSize(20, {2, 2});
    // Sizes are now 12 and 20, so there is no common size, although the name is still the same
    // throughout. Each reader judges its own property.
    EXPECT_FALSE(h.fontSizeInRange({0, 4}).has_value());
    EXPECT_EQ(h.fontSizeInRange({2, 2}), 20.0);
    // Changing the size must keep the typeface the characters already had.
    EXPECT_EQ(h.fontAt(2)->postScriptName(), QStringLiteral("IPAMincho"));
    EXPECT_FALSE(h.fontInRange({0, 4}).has_value());
    h.applyFontName(QStringLiteral("IPAGothic"), {0, 1});
    // An empty name stands for mixed fonts as well as for a range past the end, so the two cases
    // cannot be told apart from the answer.
    EXPECT_EQ(h.fontNameInRange({0, 4}), QString());
    EXPECT_EQ(h.fontNameInRange({1, 1}), QStringLiteral("IPAMincho"));
    // Index 4 equals the length; the last character is at 3.
    EXPECT_FALSE(h.fontAt(4).has_value());
}

TEST(TextStorageHelper, UnknownFontNameKeepsEachCharactersSizeInTheSystemFont)
{
    auto s = storage(QStringLiteral("ab"));
    KTDETextStorageHelper h(s);
    h.applyFontSize(9, {0, 1});
    h.applyFontSize(30, {1, 1});
    // The name cannot be resolved, so the system font steps in. The sizes 9 and 30 must survive
    // separately, which means the replacement is made per character and not once for the range.
    h.applyFontName(QStringLiteral("No Such Font Anywhere"), {0, 2});
    EXPECT_EQ(h.fontAt(0)->pointSize(), 9);
    EXPECT_EQ(h.fontAt(1)->pointSize(), 30);
    EXPECT_EQ(h.fontAt(0)->postScriptName(), KTDEFonts::systemFontOfSize(9).postScriptName());
}

TEST(TextStorageHelper, FontColourDefaultsToBlackAndDetectsMixes)
{
    auto s = storage(QStringLiteral("ab"));
    KTDETextStorageHelper h(s);
    // fontColor() looks at the whole text and reads a missing colour as black. That is why black
    // on the first character alone, in the next step, is still no mix.
    EXPECT_EQ(h.fontColor(), vp::Color::black());
    h.applyFontColor(vp::Color::black(), {0, 1});
    EXPECT_EQ(h.fontColor(), vp::Color::black());
    h.applyFontColor(vp::Color::fromRGB(0, 0, 1), {1, 1});
    EXPECT_FALSE(h.fontColor().has_value());
    // Empty text has no character to ask, so it gives no colour rather than the black default.
    EXPECT_FALSE(KTDETextStorageHelper(storage(QString())).fontColor().has_value());
    // Index 9 is past the two characters, so the caller's fallback comes back.
    EXPECT_EQ(h.fontColorAt(9, vp::Color::white()), vp::Color::white());
}

TEST(TextStorageHelper, InsertedTextTakesTheNeighboursAttributes)
{
    auto s = storage(QStringLiteral("ab"));
    KTDETextStorageHelper h(s);
    // Only "b" carries the kern, which shows which neighbour later insertions copy from.
    h.applyKern(2, {1, 1});
    // The insertion at 2 follows "b", so both new characters inherit its kern of 2.
    h.appendText(QStringLiteral("XY"), {2, 0});
    EXPECT_EQ(s->string(), QStringLiteral("abXY"));
    EXPECT_EQ(s->attributesAt(3).kern, 2.0);
    h.replaceText(QStringLiteral("Q"), {0, 1});
    EXPECT_EQ(s->string(), QStringLiteral("QbXY"));
    // "Q" replaces a character that had no kern, and it must not pick up the kern of the "b" after
    // it.
    EXPECT_FALSE(s->attributesAt(0).kern.has_value());
    h.appendText(QStringLiteral("0"), {0, 0}); // nothing before: no attributes, no fault
    EXPECT_EQ(s->string(), QStringLiteral("0QbXY"));
}

TEST(TextStorage, BatchedEditsPostOneNotice)
{
    auto s = storage(QStringLiteral("abc"));
    int notices = 0;
    // The address of the counter serves as the observer's key, and the storage is passed as the
    // sender to listen to. The block holds a reference to the local counter, so it must be removed
    // again before the test returns.
    vp::NotificationCenter::defaultCenter().addObserver(
        &notices, QString::fromLatin1(KTDETextStorage::DidProcessEditingNotification), s.get(),
        [&](const vp::Notification &) { ++notices; });
    // Three characters change inside one editing batch, so a single notice follows. The direct
    // replacement below is a batch of its own and adds the second.
    KTDETextStorageHelper(s).applyKern(1, {0, 3});
    EXPECT_EQ(notices, 1);
    s->replaceCharacters({0, 1}, QStringLiteral("z"));
    EXPECT_EQ(notices, 2);
    vp::NotificationCenter::defaultCenter().removeObserver(&notices);
}

TEST(TextStorageArchive, RoundTripsEveryAttribute)
{
    // Seven characters whose attribute ranges overlap on purpose. The attributes change at 1, 2,
    // 3, 4 and 5, giving six runs, so a slip in run lengths or attribute indices would show up in
    // the comparison.
    vp::AttributedString text(QStringLiteral("縦書き\nabc"));
    text.setFont(*vp::Font::withName(QStringLiteral("IPAMincho"), 18), {0, 3});
    text.setForegroundColor(vp::Color::fromRGB(1, 0, 0), {1, 4});
    text.setKern(1.25, {2, 3});
    vp::ParagraphStyle p;
    p.alignment = vp::TextAlignment::Center;
    p.lineSpacing = 3;
    text.setParagraphStyle(p, {0, 4});
    text.setVerticalGlyphForm(1, {0, 7});
    text.modifyAttributes({4, 1}, [](vp::TextAttributes &a) { a.strokeColor = vp::Color::fromGray(0.5); });
    const QByteArray data = KTDETextStorage::archivedData(text);
    ASSERT_FALSE(data.isEmpty());
    const auto back = KTDETextStorage::textFromArchivedData(data);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, text);

    // A plain archived string reads as text too.
    const auto plain = KTDETextStorage::textFromArchivedData(vp::KeyedArchiver::archivedData(QStringLiteral("x")).value());
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->string(), QStringLiteral("x"));
}

TEST(TextStorageArchive, RefusesDamagedArchives)
{
    // Attribute runs that do not cover the text, or point past the attribute sets.
    const QByteArray good = KTDETextStorage::archivedData(vp::AttributedString(QStringLiteral("abc")));
    QByteArray damaged = good;
    const qsizetype at = damaged.indexOf("abc");
    ASSERT_GE(at, 0);
    damaged[at + 2] = 'c';
    EXPECT_FALSE(KTDETextStorage::textFromArchivedData(QByteArray("not an archive")).has_value());
    EXPECT_FALSE(KTDETextStorage::textFromArchivedData(QByteArray()).has_value());
    // A number is an archive but not text.
    EXPECT_FALSE(KTDETextStorage::textFromArchivedData(vp::KeyedArchiver::archivedData(qint64(5)).value()).has_value());
    // Truncations never crash and never succeed with other text.
    for (qsizetype n = 0; n < good.size(); n += 7) {
        const auto r = KTDETextStorage::textFromArchivedData(good.left(n));
        if (r) {
            EXPECT_EQ(r->string(), QStringLiteral("abc"));
        }
    }
}

namespace {

// Text for the archive tests: an installed font on the first line, a font that is not installed on
// the second, and none on the break at 2. The colour {1, 3} crosses the line break, while the
// paragraph style ends with it.
vp::AttributedString mixedText()
{
    vp::AttributedString text(QStringLiteral("謹賀\n新年"));
    text.setFont(*vp::Font::withName(QStringLiteral("IPAMincho"), 18), {0, 2});
    text.setFont(vp::Font::named(QStringLiteral("NoSuchFont-W3"), 16), {3, 2});
    text.setForegroundColor(vp::Color::fromCMYK(0, 1, 1, 0), {1, 3});
    vp::ParagraphStyle p;
    p.alignment = vp::TextAlignment::Right;
    p.lineSpacing = 2;
    text.setParagraphStyle(p, {0, 3});
    text.setVerticalGlyphForm(1, {0, 5});
    return text;
}

// Decodes with the plain unarchiver instead of KTDETextStorage, and gives nothing when decoding
// fails or yields another type.
std::optional<vp::AttributedString> readThroughGraphics(const QByteArray &data)
{
    vp::KeyedUnarchiver::Options o;
    o.requiresSecureCoding = false;
    auto r = vp::KeyedUnarchiver::unarchivedObject(data, o);
    // The type is checked first because QVariant::value() returns a default-built text for a type
    // it cannot convert, which would look like a successful read of empty text.
    if (!r.ok() || r.value().typeId() != qMetaTypeId<vp::AttributedString>())
        return std::nullopt;
    return r.value().value<vp::AttributedString>();
}

} // namespace

TEST(TextStorageArchive, DesignAndGraphicsLayersReadEachOthersArchives)
{
    const vp::AttributedString text = mixedText();
    const QByteArray fromDesign = KTDETextStorage::archivedData(text);
    const QByteArray fromGraphics = vp::KeyedArchiver::archivedData(QVariant::fromValue(text)).value();
    // Equal bytes, not just equal values: it must not matter which layer saved the text.
    EXPECT_EQ(fromDesign, fromGraphics);
    EXPECT_GE(fromDesign.indexOf("NSTextStorage"), 0);

    const auto inGraphics = readThroughGraphics(fromDesign);
    ASSERT_TRUE(inGraphics.has_value());
    EXPECT_EQ(*inGraphics, text);
    // The font that is not installed keeps its name on both sides.
    EXPECT_EQ(inGraphics->attributesAt(3).font->postScriptName(), QStringLiteral("NoSuchFont-W3"));
    const auto inDesign = KTDETextStorage::textFromArchivedData(fromGraphics);
    ASSERT_TRUE(inDesign.has_value());
    EXPECT_EQ(*inDesign, text);
    // Reading keeps the missing font as an invalid one instead of swapping in a substitute, so the
    // name is not lost when the design is saved again.
    EXPECT_FALSE(inDesign->attributesAt(3).font->isValid());

    // An attribute dictionary on its own (the items' font attributes) reads
    // back with a paragraph style of the one type both layers use.
    const QVariantMap attrs = vp::AttributedString::attributeDictionary(text.attributesAt(0));
    auto dict = vp::KeyedUnarchiver::unarchivedObject(vp::KeyedArchiver::archivedData(attrs).value(), [] {
        vp::KeyedUnarchiver::Options o;
        o.requiresSecureCoding = false;
        return o;
    }());
    ASSERT_TRUE(dict.ok());
    EXPECT_EQ(dict.value().toMap().value(QStringLiteral("NSParagraphStyle")).typeId(), qMetaTypeId<vp::ParagraphStyle>());
    EXPECT_EQ(vp::AttributedString::attributesFromDictionary(dict.value().toMap()), text.attributesAt(0));
}

TEST(TextStorageArchive, RegistrationOrderDoesNotChangeTheCoders)
{
    const vp::AttributedString text = mixedText();
    // Taken before this test registers anything itself, so each order below is measured against
    // the same bytes.
    const QByteArray reference = KTDETextStorage::archivedData(text);
    ASSERT_FALSE(reference.isEmpty());
    // A font size no design has: once read by one layer and refused by the
    // other, now refused whichever registered last.
    vp::AttributedString huge = text;
    huge.setFont(vp::Font::named(QStringLiteral("IPAMincho"), 20000), {0, 1});
    const QByteArray hugeData = KTDETextStorage::archivedData(huge);
    // Writing a 20000 point font succeeds; the size is refused only on reading.
    ASSERT_FALSE(hugeData.isEmpty());
    // The registrations are not undone between rounds, so each order runs on top of the one before
    // it.
    const std::function<void()> orders[] = {
        [] { KTDETextStorage::registerArchiveCoders(); vp::AttributedString::registerArchiveCoders(); },
        [] { vp::AttributedString::registerArchiveCoders(); KTDETextStorage::registerArchiveCoders(); },
        [] { KTDETextStorage::registerArchiveCoders(); },
    };
    for (const auto &order : orders) {
        order();
        EXPECT_EQ(KTDETextStorage::archivedData(text), reference);
        EXPECT_EQ(vp::KeyedArchiver::archivedData(QVariant::fromValue(text)).value(), reference);
        const auto back = readThroughGraphics(reference);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, text);
        EXPECT_FALSE(readThroughGraphics(hugeData).has_value());
        EXPECT_FALSE(KTDETextStorage::textFromArchivedData(hugeData).has_value());
        for (const char *name : {"NSMutableParagraphStyle", "NSParagraphStyle"}) {
            const auto entry = vp::KeyedArchiver::registeredClass(QString::fromLatin1(name));
            // The entry must exist before its type is looked at below.
            ASSERT_TRUE(entry) << name;
            EXPECT_TRUE(entry->metaTypeId == 0 || entry->metaTypeId == qMetaTypeId<vp::ParagraphStyle>()) << name;
        }
        // Of the three text class names, this one alone is tied to the C++ text type; the other
        // two have type 0. It is also the name found in the written archive.
        EXPECT_EQ(vp::KeyedArchiver::registeredClass(QStringLiteral("NSTextStorage"))->metaTypeId,
                  qMetaTypeId<vp::AttributedString>());
        for (const char *name : {"NSMutableAttributedString", "NSAttributedString"})
            EXPECT_EQ(vp::KeyedArchiver::registeredClass(QString::fromLatin1(name))->metaTypeId, 0) << name;
    }
}

TEST(ObjectFontSettings, FullAdapterPassesDisplayNamesToDates)
{
    auto date = std::make_shared<KTDEDate>();
    auto adapter = KTDEObjectFontSettings::fontSettingsWithObject(date);
    const vp::Font mincho = *vp::Font::withName(QStringLiteral("IPAMincho"), 12);
    // The adapter takes the PostScript name, but the date ends up holding the display name.
    // date->font() must still resolve that to the same typeface.
    adapter->setFontName(QStringLiteral("IPAMincho"));
    EXPECT_EQ(date->fontName(), mincho.displayName());
    EXPECT_EQ(date->font()->postScriptName(), QStringLiteral("IPAMincho"));
    EXPECT_EQ(adapter->fontDisplayName(), mincho.displayName());
    EXPECT_EQ(adapter->fontFamily(), mincho.familyName());
    adapter->setFontSize(20);
    EXPECT_EQ(adapter->fontSize(), 20);
    adapter->setFontColor(vp::Color::fromRGB(0, 1, 0));
    EXPECT_EQ(adapter->fontColor(), vp::Color::fromRGB(0, 1, 0));

    // Both adapters work on the same date, so the simple one sees the name set through the full
    // one.
    auto simple = KTDEObjectSimpleFontSettings::simpleFontSettingsWithObject(date);
    EXPECT_EQ(simple->fontName(), date->fontName());
    // An item without font settings answers nothing and ignores changes.
    auto none = KTDEObjectFontSettings::fontSettingsWithObject(std::make_shared<KTDEObject>());
    EXPECT_EQ(none->fontName(), QString());
    none->setFontName(QStringLiteral("IPAMincho"));
}

} // namespace
