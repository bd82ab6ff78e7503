// Keyed archives of rich text, fonts and paragraph styles.
#include "Platform/Graphics/AttributedString.h"
#include "Platform/Graphics/TextLayout.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/PropertyList.h"

#include <cmath>
#include <functional>

#include "GraphicsTestSupport.h"

using namespace vp;

namespace {

// Sends a value through the archiver and straight back through the unarchiver. A write error is
// handed on as the result, so a caller that checks ok() sees a failure of either half in the same
// way.
Result<QVariant> roundTrip(const QVariant &v)
{
    auto data = KeyedArchiver::archivedData(v);
    if (!data)
        return data.error();
    KeyedUnarchiver::Options o;
    o.requiresSecureCoding = false;
    return KeyedUnarchiver::unarchivedObject(data.value(), o);
}

// An archive of one text object with the given fields, written by hand.
QByteArray handMadeText(const QString &text, const QVariantList &attributeDicts, const QByteArray &info)
{
    // objects: 0 $null, 1 text, 2 string, 3 attribute array, 4 text class, 5 unused,
    // 6 dictionary class, 7 array class, 8... the attribute dictionaries
    QVariantList objects{QStringLiteral("$null")};
    // The three UIDs are indexes into the $objects list: 4 is the class, 2 the string and 3 the
    // attribute array. They hold only while the append order below stays as it is. The run table
    // is not a UID; its bytes sit directly in the field.
    QVariantMap obj{{QStringLiteral("$class"), QVariant::fromValue(PlistUID{4})},
                    {QStringLiteral("NSString"), QVariant::fromValue(PlistUID{2})},
                    {QStringLiteral("NSAttributes"), QVariant::fromValue(PlistUID{3})},
                    {QStringLiteral("NSAttributeInfo"), info}};
    QVariantList dictRefs;
    // The dictionaries follow the eight fixed objects, so entry i is object 8 + i; two
    // dictionaries give UIDs 8 and 9.
    for (int i = 0; i < attributeDicts.size(); ++i)
        dictRefs << QVariant::fromValue(PlistUID{quint64(8 + i)});
    // The order of this chain fixes the indexes. $null is already at 0, so obj lands at 1, the
    // text at 2 and the array at 3. The string "unused" holds place 5, which keeps the dictionary
    // class at 6 and the array class at 7. Dropping it would shift both classes and break the UIDs
    // that name them.
    objects << obj << text
            << QVariantMap{{QStringLiteral("$class"), QVariant::fromValue(PlistUID{7})}, {QStringLiteral("NS.objects"), dictRefs}}
            << QVariantMap{{QStringLiteral("$classname"), QStringLiteral("NSMutableAttributedString")},
                           {QStringLiteral("$classes"), QStringList{QStringLiteral("NSMutableAttributedString"),
                                                                    QStringLiteral("NSAttributedString"), QStringLiteral("NSObject")}}}
            << QStringLiteral("unused") << QVariantMap{{QStringLiteral("$classname"), QStringLiteral("NSDictionary")},
                                         {QStringLiteral("$classes"), QStringList{QStringLiteral("NSDictionary"), QStringLiteral("NSObject")}}}
            << QVariantMap{{QStringLiteral("$classname"), QStringLiteral("NSArray")},
                           {QStringLiteral("$classes"), QStringList{QStringLiteral("NSArray"), QStringLiteral("NSObject")}}};
    // Only the number of entries matters here: each one becomes a dictionary with no keys, which
    // is enough for a run table to refer to.
    for (int i = 0; i < attributeDicts.size(); ++i)
        objects << QVariantMap{{QStringLiteral("$class"), QVariant::fromValue(PlistUID{6})},
                               {QStringLiteral("NS.keys"), QVariantList()},
                               {QStringLiteral("NS.objects"), QVariantList()}};
    // The root UID is 1, the text object, so that is what the unarchiver returns.
    QVariantMap top{{QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver")},
                    {QStringLiteral("$version"), 100000},
                    {QStringLiteral("$objects"), objects},
                    {QStringLiteral("$top"), QVariantMap{{QStringLiteral("root"), QVariant::fromValue(PlistUID{1})}}}};
    auto data = PropertyList::write(top, PropertyList::Format::Binary);
    EXPECT_TRUE(data.ok());
    // An ASSERT cannot be used in a function that returns a value, so a failed write is recorded
    // by the EXPECT above and an empty array goes back to the caller.
    return data.ok() ? data.value() : QByteArray();
}

} // namespace

// Overlapping edits cut the eleven characters into many runs, so that lengths, order and contents
// of the run table must survive the trip together.
TEST(TextArchive, RichTextRoundTripKeepsEveryAttributeRun)
{
    // The base attributes cover the whole text; the later edits change single fields and leave the
    // others as they are here.
    TextAttributes base;
    base.font = Font::withName(QStringLiteral("HiraMinProN-W3"), 12);
    base.foregroundColor = Color::black();
    base.paragraphStyle = ParagraphStyle{TextAlignment::Center, 4};
    base.verticalGlyphForm = 1;
    AttributedString s(QStringLiteral("謹賀新年\n令和八年元旦"), base);
    // Ranges are location and length. The edits below begin and end at 0, 1, 2, 3, 4, 5, 6, 7 and
    // 9, which gives nine runs with different attributes.
    s.setFont(Font::withName(QStringLiteral("IPAGothic"), 24).value(), {0, 4});
    s.setForegroundColor(Color::fromCMYK(0, 1, 1, 0), {2, 3});
    s.setKern(1.5, {5, 2});
    s.modifyAttributes({1, 2}, [](TextAttributes &a) { a.underlineStyle = 1; });
    s.modifyAttributes({6, 3}, [](TextAttributes &a) {
        a.strokeWidth = 3.0;
        a.strokeColor = Color::fromRGB(1, 0, 0);
    });
    // Guards the test itself: if the edits had merged into a few runs, the comparison below would
    // say little about the run table.
    ASSERT_GT(s.runs().size(), 3);

    auto back = roundTrip(QVariant::fromValue(s));
    ASSERT_TRUE(back.ok()) << back.error().localizedDescription().toStdString();
    // The type is checked first because value<T>() on a variant of another type yields a
    // default-constructed object and not an error.
    ASSERT_EQ(back.value().userType(), qMetaTypeId<AttributedString>());
    const AttributedString t = back.value().value<AttributedString>();
    EXPECT_EQ(t, s);
    // Character 8 lies in the stroked range 6 to 8 but outside 0 to 3, where the font was
    // replaced, so it must still carry the base font.
    EXPECT_EQ(t.attributesAt(8).font->postScriptName(), QStringLiteral("HiraMinProN-W3"));

    // One run and an empty text.
    for (const AttributedString &plain : {AttributedString(QStringLiteral("abc"), base), AttributedString()}) {
        auto b = roundTrip(QVariant::fromValue(plain));
        ASSERT_TRUE(b.ok());
        EXPECT_EQ(b.value().value<AttributedString>(), plain);
    }
}

TEST(TextArchive, FontsNotInstalledKeepTheirNameAndSize)
{
    // withName returns an optional and is used for fonts that can be found; named returns a Font
    // even when there is no such face, and isValid tells the difference.
    const Font missing = Font::named(QStringLiteral("NoSuchFont-W3"), 18);
    EXPECT_FALSE(missing.isValid());
    auto back = roundTrip(QVariant::fromValue(missing));
    ASSERT_TRUE(back.ok());
    const Font f = back.value().value<Font>();
    // The name survives as written, not replaced by the name of the face that stands in for it.
    EXPECT_EQ(f.postScriptName(), QStringLiteral("NoSuchFont-W3"));
    EXPECT_EQ(f.pointSize(), 18);

    // Text in such a font is still laid out, in the default face at its size.
    TextAttributes a;
    a.font = f;
    TextLayout layout;
    layout.setAttributedString(AttributedString(QStringLiteral("あいう"), a));
    EXPECT_EQ(layout.glyphs().size(), 3);
    EXPECT_NEAR(layout.boundingRectForCharacterRange({1, 1}).x(), 5 + 18, 0.5);
}

// Feeds hand-written run tables for the five characters "abcde" to the unarchiver. The tables hold
// pairs of run length and dictionary index, and the lengths must add up to exactly 5.
TEST(TextArchive, MalformedRunTablesAreRefused)
{
    // Two dictionaries make 0 and 1 the valid indexes, so the case that names 2 must fail although
    // its run length fits the text.
    const QVariantList twoDicts{QVariantMap(), QVariantMap()};
    struct Case {
        // The sizes are passed explicitly because the tables contain zero bytes, at which the
        // QByteArray constructor would otherwise stop.
        QByteArray info;
        bool ok;
    } cases[] = {
        {QByteArray("\x02\x00\x03\x01", 4), true},  // 2 + 3 characters
        {QByteArray("\x02\x00\x02\x01", 4), false}, // runs shorter than the text
        {QByteArray("\x02\x00\x04\x01", 4), false}, // runs past the end
        {QByteArray("\x05\x02", 2), false},         // no such dictionary
        {QByteArray("\x85", 1), false},             // truncated number
    };
    for (const Case &c : cases) {
        KeyedUnarchiver::Options o;
        o.requiresSecureCoding = false;
        auto r = KeyedUnarchiver::unarchivedObject(handMadeText(QStringLiteral("abcde"), twoDicts, c.info), o);
        // The table is printed in hex on failure, since its bytes are not readable text.
        EXPECT_EQ(r.ok(), c.ok) << c.info.toHex().toStdString();
        if (r.ok())
            EXPECT_EQ(r.value().value<AttributedString>().string(), QStringLiteral("abcde"));
        else
            EXPECT_EQ(r.error().code(), CoderReadCorruptError);
    }
}

namespace {

// Edits the objects of an archive, then writes it again.
QByteArray editedArchive(const QByteArray &archive, const std::function<void(QVariantList &objects)> &edit)
{
    // The edit works on the decoded list. UIDs are positions in it, so an edit should replace
    // objects in place; inserting or removing one would redirect the references to those after it.
    auto plist = PropertyList::read(archive);
    EXPECT_TRUE(plist.ok());
    // If reading fails, the edit still runs, on an empty list. The lookups then return -1 and the
    // assertions in the helpers report it.
    QVariantMap top = plist.ok() ? plist.value().toMap() : QVariantMap();
    QVariantList objects = top.value(QStringLiteral("$objects")).toList();
    edit(objects);
    // toMap and toList return copies, so the changed list has to be put back before writing.
    top.insert(QStringLiteral("$objects"), objects);
    auto data = PropertyList::write(top, PropertyList::Format::Binary);
    EXPECT_TRUE(data.ok());
    return data.ok() ? data.value() : QByteArray();
}

// Returns the first object that has the key, or -1. Strings, numbers and UIDs convert to an empty
// map and are passed over. When several objects share a key, the later ones are not reached.
qsizetype objectWithKey(const QVariantList &objects, const QString &key)
{
    for (qsizetype i = 0; i < objects.size(); ++i)
        if (objects.at(i).toMap().contains(key))
            return i;
    return -1;
}

// A UID's value is the position of its target in $objects.
qsizetype uidIndex(const QVariant &v) { return qsizetype(v.value<PlistUID>().value); }

// The position in NS.objects of an attribute dictionary's key.
qsizetype attributeSlot(const QVariantList &objects, const QString &key, qsizetype *dictionary)
{
    *dictionary = objectWithKey(objects, QStringLiteral("NS.keys"));
    if (*dictionary < 0)
        return -1;
    // NS.keys and NS.objects run in parallel: the value for the key in slot i is in slot i of
    // NS.objects. The keys are UIDs of string objects, so each must be looked up before it is
    // compared.
    const QVariantList keys = objects.at(*dictionary).toMap().value(QStringLiteral("NS.keys")).toList();
    // value() gives an empty variant for an index outside the list, where at() would assert.
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (objects.value(uidIndex(keys.at(i))).toString() == key)
            return i;
    return -1;
}

// Points an attribute dictionary's key at the value of another key.
void pointAttributeAt(QVariantList &objects, const QString &key, const QString &valueOf)
{
    qsizetype d = -1;
    // Both calls write d, and both find the same first dictionary, so one index serves for the two
    // slots.
    const qsizetype slot = attributeSlot(objects, key, &d), other = attributeSlot(objects, valueOf, &d);
    // ASSERT leaves only this function, not the test that called it; the objects are then still
    // unchanged.
    ASSERT_GE(slot, 0);
    ASSERT_GE(other, 0);
    QVariantMap dict = objects.at(d).toMap();
    QVariantList values = dict.value(QStringLiteral("NS.objects")).toList();
    // Copies the UID, not the object. The reference still leads to an existing object, so what is
    // wrong is its kind and not the structure of the archive.
    values[slot] = values.at(other);
    dict.insert(QStringLiteral("NS.objects"), values);
    objects[d] = dict;
}

// Overwrites a value stored directly in an object, such as the font size. The key must already
// exist; the assertion prevents a misspelt key from adding a field and testing nothing.
void setField(QVariantList &objects, const QString &key, const QVariant &value)
{
    const qsizetype i = objectWithKey(objects, key);
    ASSERT_GE(i, 0) << key.toStdString();
    QVariantMap m = objects.at(i).toMap();
    m.insert(key, value);
    objects[i] = m;
}

// A string object the field refers to gets another text.
void setReferencedString(QVariantList &objects, const QString &key, const QString &text)
{
    const qsizetype i = objectWithKey(objects, key);
    ASSERT_GE(i, 0) << key.toStdString();
    // Replaces the string object itself and leaves the field's UID alone, so anything else that
    // refers to the same object would see the new text too.
    objects[uidIndex(objects.at(i).toMap().value(key))] = text;
}

// One run that sets every attribute the refusal cases alter. A single run means a single attribute
// dictionary, so the helpers that take the first match find the right one.
AttributedString sampleText()
{
    TextAttributes a;
    a.font = Font::withName(QStringLiteral("IPAMincho"), 14);
    a.foregroundColor = Color::fromRGB(0, 0, 1);
    a.kern = 1;
    a.paragraphStyle = ParagraphStyle{TextAlignment::Center, 4};
    a.verticalGlyphForm = 1;
    a.underlineStyle = 1;
    // Negative widths are valid: the character is filled and outlined.
    a.strokeWidth = -3.0;
    return AttributedString(QStringLiteral("年賀状"), a);
}

// Reads without asserting anything, since some callers expect success and others a refusal.
Result<QVariant> readArchive(const QByteArray &data)
{
    KeyedUnarchiver::Options o;
    o.requiresSecureCoding = false;
    return KeyedUnarchiver::unarchivedObject(data, o);
}

} // namespace

TEST(TextArchive, ValuesOfTheWrongKindOrOutOfRangeAreRefused)
{
    const QByteArray good = KeyedArchiver::archivedData(QVariant::fromValue(sampleText())).value();
    // The unedited archive must read, otherwise the refusals below would not show that the edits
    // caused them.
    ASSERT_TRUE(readArchive(good).ok());
    struct Case {
        const char *what;
        // Compared as a substring, so an archive refused for some other cause does not pass as the
        // expected case.
        const char *reason; // part of the failure reason
        std::function<void(QVariantList &)> edit;
    } cases[] = {
        {"font size too large", "size", [](QVariantList &o) { setField(o, QStringLiteral("NSSize"), 1e6); }},
        {"negative font size", "size", [](QVariantList &o) { setField(o, QStringLiteral("NSSize"), -1.0); }},
        {"font size not a number", "size", [](QVariantList &o) { setField(o, QStringLiteral("NSSize"), std::nan("")); }},
        {"font name too long", "name", [](QVariantList &o) { setReferencedString(o, QStringLiteral("NSName"), QString(600, QLatin1Char('a'))); }},
        {"alignment past the last", "alignment", [](QVariantList &o) { setField(o, QStringLiteral("NSAlignment"), 7); }},
        {"negative alignment", "alignment", [](QVariantList &o) { setField(o, QStringLiteral("NSAlignment"), -1); }},
        {"line spacing too large", "line spacing", [](QVariantList &o) { setField(o, QStringLiteral("NSLineSpacing"), 1e9); }},
        {"font that is a number", "NSFont", [](QVariantList &o) { pointAttributeAt(o, QStringLiteral("NSFont"), QStringLiteral("NSKern")); }},
        {"colour that is a number", "NSColor", [](QVariantList &o) { pointAttributeAt(o, QStringLiteral("NSColor"), QStringLiteral("NSKern")); }},
        {"kerning that is a font", "NSKern", [](QVariantList &o) { pointAttributeAt(o, QStringLiteral("NSKern"), QStringLiteral("NSFont")); }},
        {"underline that is a font", "NSUnderline", [](QVariantList &o) { pointAttributeAt(o, QStringLiteral("NSUnderline"), QStringLiteral("NSFont")); }},
        {"outline width that is a colour", "NSStrokeWidth", [](QVariantList &o) { pointAttributeAt(o, QStringLiteral("NSStrokeWidth"), QStringLiteral("NSColor")); }},
        {"paragraph style that is a colour", "NSParagraphStyle", [](QVariantList &o) { pointAttributeAt(o, QStringLiteral("NSParagraphStyle"), QStringLiteral("NSColor")); }},
        {"text that is a font", "NSString", [](QVariantList &o) {
             // The text object is found by its NSString field and the font object by NSName; the
             // string reference is then turned to the font.
             const qsizetype text = objectWithKey(o, QStringLiteral("NSString"));
             const qsizetype font = objectWithKey(o, QStringLiteral("NSName"));
             ASSERT_GE(text, 0);
             QVariantMap m = o.at(text).toMap();
             m.insert(QStringLiteral("NSString"), QVariant::fromValue(PlistUID{quint64(font)}));
             o[text] = m;
         }},
        {"attributes that are a string", "NSAttributes", [](QVariantList &o) {
             const qsizetype text = objectWithKey(o, QStringLiteral("NSString"));
             ASSERT_GE(text, 0);
             QVariantMap m = o.at(text).toMap();
             // Reuses the UID of the string, so the field leads to a real object that is not an
             // array.
             m.insert(QStringLiteral("NSAttributes"), m.value(QStringLiteral("NSString")));
             o[text] = m;
         }},
    };
    for (const Case &c : cases) {
        auto r = readArchive(editedArchive(good, c.edit));
        EXPECT_FALSE(r.ok()) << c.what;
        // The error is only there to inspect when reading failed.
        if (r.ok())
            continue;
        EXPECT_EQ(r.error().code(), CoderReadCorruptError) << c.what;
        EXPECT_TRUE(r.error().userInfo().value(QString::fromLatin1(LocalizedFailureReasonKey)).toString().contains(
            QString::fromLatin1(c.reason)))
            << c.what;
    }

    // The vertical form flag is 0 or 1, nothing else.
    AttributedString flagged = sampleText();
    // Kept unedited and used again by the number cases below; each edit works on its own decoded
    // copy.
    const QByteArray flagArchive = KeyedArchiver::archivedData(QVariant::fromValue(flagged)).value();
    auto two = readArchive(editedArchive(flagArchive, [](QVariantList &o) {
        qsizetype d = -1;
        const qsizetype slot = attributeSlot(o, QStringLiteral("NSVerticalGlyphForm"), &d);
        ASSERT_GE(slot, 0);
        // The slot holds a UID, so the number is replaced in the object it leads to and not in the
        // dictionary.
        o[uidIndex(o.at(d).toMap().value(QStringLiteral("NS.objects")).toList().at(slot))] = 2;
    }));
    EXPECT_FALSE(two.ok());

    // Underline styles are whole numbers from 0; outline widths stay within 100 %.
    const struct {
        const char *key;
        // sampleText is read with a width of -3.0, so it is the size of -500 and not its sign that
        // is refused.
        QVariant value;
    } numbers[] = {{"NSUnderline", -1}, {"NSUnderline", 1.5}, {"NSStrokeWidth", 1e6}, {"NSStrokeWidth", -500.0}};
    for (const auto &n : numbers) {
        // Capturing n by reference is fine because editedArchive calls the edit before it returns.
        auto r = readArchive(editedArchive(flagArchive, [&n](QVariantList &o) {
            qsizetype d = -1;
            const qsizetype slot = attributeSlot(o, QString::fromLatin1(n.key), &d);
            ASSERT_GE(slot, 0);
            o[uidIndex(o.at(d).toMap().value(QStringLiteral("NS.objects")).toList().at(slot))] = n.value;
        }));
        ASSERT_FALSE(r.ok()) << n.key << " " << n.value.toString().toStdString();
        // The reason must name the attribute key, which ties the refusal to the field that was
        // changed.
        EXPECT_TRUE(r.error().userInfo().value(QString::fromLatin1(LocalizedFailureReasonKey)).toString().contains(
            QString::fromLatin1(n.key)))
            << n.key;
    }
}

TEST(TextArchive, FontsOfSizeZeroReadAsTheDefaultSize)
{
    // Archived at 9 pt, so the 12 expected below cannot be the written size coming back.
    const QByteArray data = KeyedArchiver::archivedData(QVariant::fromValue(Font::named(QStringLiteral("IPAGothic"), 9))).value();
    // An installed name and an unknown one: the default size must apply whether or not the face is
    // found, and the name must stay.
    for (const QString &name : {QStringLiteral("IPAGothic"), QStringLiteral("NoSuchFont-W9")}) {
        auto r = readArchive(editedArchive(data, [&](QVariantList &o) {
            setField(o, QStringLiteral("NSSize"), 0.0);
            setReferencedString(o, QStringLiteral("NSName"), name);
        }));
        ASSERT_TRUE(r.ok()) << name.toStdString();
        const Font f = r.value().value<Font>();
        EXPECT_EQ(f.postScriptName(), name);
        EXPECT_EQ(f.pointSize(), 12);
    }
}

TEST(TextArchive, EveryRichTextClassNameReadsAndTextStorageIsWritten)
{
    AttributedString s = sampleText();
    // Gives character 1 another kerning, so the text has three runs from two different attribute
    // sets. The last part of the test depends on there being more than one set.
    s.setKern(3, {1, 1});
    const QByteArray data = KeyedArchiver::archivedData(QVariant::fromValue(s)).value();
    // The class name can be found in the raw bytes because a binary property list stores ASCII
    // strings as they are.
    const qsizetype at = data.indexOf("NSTextStorage");
    EXPECT_GE(at, 0);
    for (const QString &name : {QStringLiteral("NSTextStorage"), QStringLiteral("NSMutableAttributedString"),
                                QStringLiteral("NSAttributedString")}) {
        auto r = readArchive(editedArchive(data, [&](QVariantList &o) {
            for (QVariant &v : o) {
                QVariantMap m = v.toMap();
                // Only class descriptions have $classname; for other objects the value is empty
                // and does not match. $classes is left as written.
                if (m.value(QStringLiteral("$classname")).toString() == QStringLiteral("NSTextStorage")) {
                    m.insert(QStringLiteral("$classname"), name);
                    // m is a copy, so it is stored back through the reference to change the list.
                    v = m;
                }
            }
        }));
        ASSERT_TRUE(r.ok()) << name.toStdString();
        EXPECT_EQ(r.value().value<AttributedString>(), s) << name.toStdString();
    }

    // Several attribute sets without the run table cannot be placed.
    auto r = readArchive(editedArchive(data, [](QVariantList &o) {
        // With the run table gone, nothing says which of the two attribute sets belongs to which
        // characters, so reading must fail instead of guessing.
        const qsizetype text = objectWithKey(o, QStringLiteral("NSAttributeInfo"));
        ASSERT_GE(text, 0);
        QVariantMap m = o.at(text).toMap();
        m.remove(QStringLiteral("NSAttributeInfo"));
        o[text] = m;
    }));
    EXPECT_FALSE(r.ok());
}
