/*
 * Writes a book's contacts as a ContactXML document and reads such a document back into new
 * contacts. For export, exportParts prepares head, tail, the ordered contacts and a function that
 * builds one contact's block; the two exportToContactXML forms run over those parts. For import,
 * ItemsReader decodes the text piece by piece into an ItemReader, first to count the items and
 * then to build one element tree per item, which fillContact turns into field values. Both import
 * functions go through KTImportReader::importInto, and begin has to run before the first fill,
 * since it makes the history reader that fill uses. The key tables at the top serve both
 * directions, so a change there alters what is written and what is understood.
 */
#include "KTContactXML.h"
#include "KTCMContactLimit.h"
#include "KTImportContactMaker.h"
#include "KTCMCSVFiles.h"

#include "KTContactXMLHistory.h"

#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/Util/KTDETextUtil.h"
#include "Classes/Util/KTDateUtil.h"
#include "ContactBirthReadings.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "EMailItem.h"
#include "InstantMessageItem.h"
#include "JointNameItem.h"
#include "KTBase64.h"
#include "KTCSV.h"
#include "KTImportSlots.h"
#include "PhoneItem.h"
#include "Platform/Foundation/XmlPreScan.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "URLItem.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Why the XML reader stopped, in the user's words and with where: the
// reader's own text is English, and for a character XML never holds (a NUL)
// it names none.
QString xmlProblem(const QXmlStreamReader &r)
{
    const QString at = QStringLiteral("%1 行目 %2 文字目").arg(r.lineNumber()).arg(r.columnNumber());
    if (r.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return QStringLiteral("XML が %1 で途中で終わっています。").arg(at);
    // A custom error carries a text set through raiseError, not one of the reader's own, so it is
    // passed on behind the position.
    if (r.error() == QXmlStreamReader::CustomError)
        return QStringLiteral("%1: %2").arg(at, r.errorString());
    return QStringLiteral("XML として読めない内容が %1 にあります。").arg(at);
}

// Both arrays share one index: 0 home, 1 office, 2 other. The same order is used by the location
// tables in contactBlock, by fill and by slotObject in fillContact, so an entry cannot be moved
// here alone.
const char *const kLocations[3] = {"home", "office", "etc"};
const char *const kUsages[3] = {"Private", "Official", "Others"};

// The name elements of a person and the contact's name and reading keys.
struct NameElement {
    const char *element, *value, *reading;
};
// contactBlock and fillContact both walk this table, so a row added or renamed changes the written
// and the understood names together.
const NameElement kNameElements[3] = {{"FirstName", "firstName", "firstNamePronunciation"},
                                      {"MiddleName", "middleName", "middleNamePronunciation"},
                                      {"LastName", "lastName", "lastNamePronunciation"}};

// A null object gives a null string, so the result of a relationship lookup can be passed in
// unchecked.
QString text(const vp::ManagedObject *o, const QString &key)
{
    return o ? o->valueForKey(key).toString() : QString();
}

// element and attribute insert what they get unchanged, so a value that comes from a contact has
// to go through here first.
QString esc(const QString &value)
{
    return KTContactXML::escapeString(value);
}

// The attributes must already be built, each with its leading blank, and the content already
// escaped or made of finished child elements. An empty content still gives an opening and a
// closing tag.
QString element(const QString &name, const QString &attributes, const QString &content)
{
    return u'<' + name + attributes + u'>' + content + QStringLiteral("</") + name + QStringLiteral(">\n");
}

// The blank in front lets several results be joined and put straight behind an element name. The
// value goes between double quotes as it is, so it must be escaped before.
QString attribute(const QString &name, const QString &value)
{
    return u' ' + name + QStringLiteral("=\"") + value + u'"';
}

// Name and value are escaped here, so callers pass them raw; the type is not, so it has to be a
// plain literal. An empty value still writes the item, which the memo lines rely on because they
// are read by position.
QString extensionItem(const QString &type, const QString &name, const QString &value)
{
    return element(QStringLiteral("ExtensionItem"),
                   attribute(QStringLiteral("extensionType"), type) + attribute(QStringLiteral("name"), esc(name)) +
                       attribute(QStringLiteral("xml:lang"), QStringLiteral("ja-JP")),
                   esc(value));
}

// A label outside these lists becomes Others. On import only Fax is taken from this attribute; the
// label of any other number is worked out from the number itself by KTCSV::checkTelType.
QString phoneDevice(const QString &label)
{
    if (label == u"電話" || label == u"IP電話" || label == u"TEL/FAX")
        return QStringLiteral("Phone");
    if (label == u"携帯電話" || label == u"iPhone" || label == u"PHS")
        return QStringLiteral("Cellular");
    if (label == u"ファクス")
        return QStringLiteral("Fax");
    return QStringLiteral("Others");
}

// imLabels in fillContact is the reverse of this map, so the two must be changed together: AIM is
// written as AOL and read back as AIM. A label not listed here is written as Others, which comes
// back as iChat.
QString imDomain(const QString &label)
{
    static const QHash<QString, QString> map{{QStringLiteral("AIM"), QStringLiteral("AOL")},
                                             {QStringLiteral("MSN"), QStringLiteral("MSN")},
                                             {QStringLiteral("Yahoo"), QStringLiteral("Yahoo")},
                                             {QStringLiteral("ICQ"), QStringLiteral("ICQ")}};
    return map.value(label, QStringLiteral("Others"));
}

// The filled slots of a location's slot object, from slot 1 to the first empty one.
QList<QPair<QString, QString>> filledSlots(const vp::ManagedObject *o, const char *valueKey, const char *labelKey,
                                           int count)
{
    QList<QPair<QString, QString>> out;
    // The test of o stands in the loop condition, so a contact without that slot object gives an
    // empty list. With slots 1 and 3 filled and 2 empty, the loop ends at 2 and slot 3 is not
    // given.
    for (int i = 1; o && i <= count; ++i) {
        const QString v = text(o, QString::fromLatin1(valueKey) + QString::number(i));
        if (v.isEmpty())
            break;
        out.append({v, text(o, QString::fromLatin1(labelKey) + QString::number(i))});
    }
    return out;
}

// A parsed element: its local name, attributes by local name, text and children.
struct XmlElement {
    QString name;
    // Few per element: a list is cheaper to make and drop than a hash.
    QList<std::pair<QString, QString>> attributes;
    // Text tokens are appended as they come, so the text before, between and after child elements
    // ends up joined in one string.
    QString text;
    // The element owns its children. Pointers from first and all are borrowed and last only as
    // long as the tree they come from.
    std::vector<std::unique_ptr<XmlElement>> children;

    // Looks at direct children, not deeper, and gives null when none has the name; with several of
    // one name the earliest in the document counts.
    const XmlElement *first(const QString &n) const
    {
        for (const auto &c : children)
            if (c->name == n)
                return c.get();
        return nullptr;
    }
    // The children of that name in document order. fillContact depends on this order for memos,
    // family names and the slots of phones and addresses.
    QList<const XmlElement *> all(const QString &n) const
    {
        QList<const XmlElement *> out;
        for (const auto &c : children)
            if (c->name == n)
                out << c.get();
        return out;
    }
    // A missing attribute gives a null string, which compares equal to an empty one, so the
    // callers treat the two cases alike.
    QString attr(const QString &n) const
    {
        for (const auto &a : attributes)
            if (a.first == n)
                return a.second;
        return QString();
    }
    // Names are kept without their prefix, so two attributes of one element can share a name, for
    // example xml:lang and a plain lang. The later one then replaces the earlier, and the list
    // holds each name once.
    void setAttr(const QString &n, const QString &value)
    {
        for (auto &a : attributes)
            if (a.first == n) {
                a.second = value;
                return;
            }
        attributes.append({n, value});
    }
};

// Shares one copy of each distinct text among the elements of a document:
// its element and attribute names and short attribute values repeat in every
// contact.
class TextPool {
public:
    QString operator()(QStringView text)
    {
        // A text of 32 UTF-16 units is still shared, one of 33 is copied and not kept. A long
        // value such as an attribute full of text therefore does not stay in the pool.
        if (text.size() > 32)
            return text.toString();
        // The lookup goes by view, so a text already known costs no new string.
        const auto it = m_texts.constFind(text);
        if (it != m_texts.constEnd())
            return *it;
        // The local, the stored value and the result share one character buffer through QString's
        // implicit sharing, so the key's view stays good after the local is gone. Changing a
        // stored value in place would give it a new buffer and leave its key pointing at freed
        // memory.
        const QString copy = text.toString();
        // The key views the characters of the value kept beside it.
        m_texts.insert(QStringView(copy), copy);
        return copy;
    }

    // Strings already handed out hold their own reference to the characters, so the tree of an
    // item is unaffected when the pool is emptied.
    void clear() { m_texts.clear(); }

private:
    QHash<QStringView, QString> m_texts;
};

// The ContactXMLItem children of the document's root, each handed over as
// a tree of its own as soon as it ends and dropped after, from text given in
// pieces. No DTD with entity declarations is accepted, nor anything deeper
// or larger than the limits.
class ItemReader {
public:
    // The receiver may take the item.
    using Receiver = std::function<bool(std::unique_ptr<XmlElement> &item)>;
    // buildItems false: the items are only found (the receiver gets each as
    // none), for a pass that counts them.
    explicit ItemReader(Receiver receiver, bool buildItems = true)
        : m_receiver(std::move(receiver)), m_buildItems(buildItems)
    {
    }

    // False once the read stopped, by the receiver or by a fault (message()).
    bool feed(QStringView piece)
    {
        // After a stop nothing more is parsed, so the message of the first fault is the one that
        // stays.
        if (m_stopped)
            return false;
        // The scan answers true when one of its two bounds is passed: a piece of markup or text
        // that is too long, or else an element with too many attributes. It has to see the piece
        // before addData does, since afterwards the stream reader would already hold it.
        if (m_scan.feed(piece))
            return m_scan.tooLong()
                       ? tooLong(m_scan.pieceLine())
                       : fail(QStringLiteral("属性が%1個を超える要素があります。").arg(vp::xml::MaxAttributesPerElement));
        m_reader.addData(piece.toString());
        return run();
    }
    // The end of the text: a document not closed, or without elements, is a fault.
    bool finish()
    {
        if (m_stopped)
            return false;
        // From here on run() takes a premature end for a fault unless the root element was closed.
        // No text is added, so the call below mainly settles how the last piece ended.
        m_final = true;
        if (!run())
            return false;
        return m_rootName.isNull() ? fail(QStringLiteral("要素がありません。")) : true;
    }

    bool failed() const { return m_failed; }
    // Stopped covers both endings, a fault and a receiver that wanted no more; failed is true for
    // a fault alone. readInto needs the difference, because reaching the contact limit or a cancel
    // is no fault of the document.
    bool stopped() const { return m_stopped; }
    const QString &message() const { return m_message; }
    const QString &rootName() const { return m_rootName; }

private:
    // Returns false so that callers can end with it in one statement. It sets both flags, whereas
    // a receiver's refusal sets m_stopped and leaves m_failed and the message alone.
    bool fail(const QString &message)
    {
        m_message = message;
        m_failed = m_stopped = true;
        return false;
    }
    bool tooLong(qint64 line)
    {
        return fail(QStringLiteral("%1 行目の値が長すぎます。").arg(line));
    }
    // One item (a contact) as a whole is bounded as a vCard card is: many
    // values each within its own bound could otherwise fill the memory.
    bool takeItemLength(qsizetype length, qint64 line)
    {
        // The length sums element names, attribute names, attribute values and text over the whole
        // item. An item of exactly MaxContactLength units passes; one unit more is refused.
        m_itemLength += length;
        if (m_itemLength <= KTCMContactLimit::MaxContactLength)
            return true;
        return fail(QStringLiteral("%1 行目で連絡先が大きすぎます（一件の連絡先は %2 文字まで読み込めます）。")
                        .arg(line)
                        .arg(KTCMContactLimit::MaxContactLength));
    }
    // Reads the tokens of the text given so far.
    bool run()
    {
        // Works through what has been added so far and comes back when the reader has used it up
        // or token() ends the read. It is called again for each piece, so the state between calls
        // lives in the members, not here.
        QXmlStreamReader &r = m_reader;
        while (!r.atEnd()) {
            r.readNext();
            if (!token())
                return false;
        }
        // Given text in pieces, QXmlStreamReader reports a premature end each time it runs out,
        // and goes on from that place after the next addData. The error therefore says nothing
        // until finish() has set m_final.
        if (r.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            // More text may come; at the end, a closed root element is the whole document.
            if (!m_final || m_rootClosed)
                return true;
        }
        return r.hasError() ? fail(xmlProblem(r)) : true;
    }
    // Handles the token just read; false ends the read. m_depth counts the open elements: 0 before
    // the root, 1 inside it, 2 inside one of its children. A start tag is judged by the depth
    // before it is entered, an end tag by the depth of the element it closes.
    bool token()
    {
        QXmlStreamReader &r = m_reader;
        switch (r.tokenType()) {
        case QXmlStreamReader::DTD:
            // Nested entity definitions can make a few bytes grow into an enormous text, so a DTD
            // that defines any is refused. A DOCTYPE that merely names an outside DTD, as
            // exportParts writes it, passes.
            if (!r.entityDeclarations().isEmpty())
                return fail(QStringLiteral("文書型宣言に実体の定義があります。"));
            return true;
        case QXmlStreamReader::StartElement: {
            if (m_depth == 1)
                m_elements = 0; // a new child of the root counts its own elements
            // The depth tested is the one before this element opens, so up to MaxDepth elements
            // may be open at once, the root among them. The root's child itself is number 1 in the
            // count that was just reset.
            if (m_depth >= KTContactXML::MaxDepth || ++m_elements > KTContactXML::MaxElementsPerItem)
                return fail(QStringLiteral("要素が深すぎるか多すぎます。"));
            // The reset has to come before the lengths below are added, since the name and
            // attributes of the item element belong to the new item.
            if (m_depth == 1)
                m_itemLength = 0;
            // The root lies outside the items, so its name and attributes are not counted. As an
            // example, a PhoneItem with usage Private adds 9 + 5 + 7 = 21 units before its text.
            if (m_depth >= 1) {
                qsizetype length = r.name().size();
                for (const QXmlStreamAttribute &a : r.attributes())
                    length += a.name().size() + a.value().size();
                if (!takeItemLength(length, r.lineNumber()))
                    return false;
            }
            // One entry is pushed per open element, the root included and in the counting pass
            // too, and popped at its end tag. Image and ImageItem both get the larger bound,
            // because fillContact accepts picture text in either of them.
            m_texts.push_back({r.name() == QLatin1String("Image") || r.name() == QLatin1String("ImageItem")
                                   ? KTContactXML::MaxPictureTextLength
                                   : KTContactXML::MaxTextLength,
                               r.lineNumber()});
            // The root gets no XmlElement of its own. Its children are thus separate trees and
            // memory holds one of them at a time, not the whole document.
            if (++m_depth == 1) {
                m_rootName = r.name().toString();
                return true;
            }
            // While counting, a child of the root decides whether the end tag at the same depth is
            // reported. Elements below it leave the flag alone.
            if (!m_buildItems) {
                if (m_depth == 2)
                    m_isItem = r.name() == QLatin1String("ContactXMLItem");
                return true;
            }
            auto e = std::make_unique<XmlElement>();
            e->name = m_pool(r.name());
            for (const QXmlStreamAttribute &a : r.attributes())
                e->setAttr(m_pool(a.name()), m_pool(a.value()));
            // The plain pointer is taken before the element moves into its owner, because m_stack
            // only borrows it.
            XmlElement *raw = e.get();
            // A child of the root is owned by m_item, a deeper element by its parent, which is the
            // last entry of the stack. The stack's pointers stay good when a children vector
            // grows, since that moves the owning pointers and not the elements.
            if (m_depth == 2)
                m_item = std::move(e);
            else
                m_stack.back()->children.push_back(std::move(e));
            m_stack.push_back(raw);
            return true;
        }
        case QXmlStreamReader::EndElement: {
            // The depth of the element that ends here: 1 is the root, 2 one of its children, more
            // is something inside a child. m_depth itself is already that of the parent.
            const int closing = m_depth--;
            m_texts.pop_back();
            if (closing == 1) {
                // Lets finish() accept the document although the reader still waits for more text
                // after the root.
                m_rootClosed = true;
                return true;
            }
            if (!m_buildItems) {
                // The receiver of a counting pass gets a null item and must not look into it. Its
                // answer matters just as in the other pass: false stops the read.
                std::unique_ptr<XmlElement> none;
                if (closing == 2 && m_isItem && !m_receiver(none)) {
                    m_stopped = true;
                    return false;
                }
                return true;
            }
            // An inner element that ends stays in the tree through its parent; it merely stops
            // being the one that text and children are added to.
            if (closing > 2) {
                m_stack.pop_back();
                return true;
            }
            // Tree, stack and pool are let go before the receiver is called, so nothing here still
            // points into an item that the receiver may take away or destroy. A child of the root
            // with another name is built in the same way, under the same limits, and dropped at
            // the end of this block.
            std::unique_ptr<XmlElement> item = std::move(m_item);
            m_stack.clear();
            m_pool.clear();
            if (item && item->name == QLatin1String("ContactXMLItem") && !m_receiver(item)) {
                m_stopped = true;
                return false;
            }
            return true;
        }
        case QXmlStreamReader::Characters:
            // The root's text (the blanks between its items) is not kept.
            if (m_depth >= 2) {
                // The text of one element can come as several tokens: cut between pieces, as
                // CDATA, or split around children. The room left is therefore carried along: with
                // room for 10 units, tokens of 6 and 4 pass and one more unit is refused.
                TextRoom &room = m_texts.back();
                // The line reported is the one where the element's start tag was read, which is
                // easier to find than the place deep inside a long value where the bound was
                // passed.
                if (r.text().size() > room.left)
                    return tooLong(room.line);
                room.left -= r.text().size();
                if (!takeItemLength(r.text().size(), r.lineNumber()))
                    return false;
            }
            // The stack is empty inside the root itself and during the whole counting pass, so the
            // text is measured there but not stored.
            if (!m_stack.empty())
                m_stack.back()->text += r.text();
            return true;
        // This token stands for a reference the reader could not resolve. Skipping it would
        // silently leave a gap in a value, so the document is refused.
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("定義されていない実体参照があります。"));
        // Comments, processing instructions and the document's start and end need nothing. An
        // invalid token also comes through here; run() then leaves its loop and looks at the
        // error.
        default:
            return true;
        }
    }

    Receiver m_receiver;
    bool m_buildItems = true;
    bool m_isItem = false; // counting: the root's child being read is an item
    QXmlStreamReader m_reader;
    // Each piece of markup or text is bounded before the stream reader holds
    // it; the text each open element may still take, and its line, after.
    vp::xml::AttributeScan m_scan{vp::xml::MaxAttributesPerElement, KTContactXML::MaxPictureTextLength + 4096};
    // What an open element may still take, in UTF-16 units, and the line of its start tag for the
    // message.
    struct TextRoom {
        qsizetype left;
        qint64 line;
    };
    // As many entries as m_depth says, in both passes. m_stack is shorter: it starts below the
    // root and is used when items are built.
    std::vector<TextRoom> m_texts;
    std::unique_ptr<XmlElement> m_item; // the root's child being read
    std::vector<XmlElement *> m_stack;  // its open elements
    TextPool m_pool;
    QString m_rootName;
    int m_depth = 0;
    // Restarted at each child of the root, so MaxElementsPerItem bounds one item and not the
    // document.
    qsizetype m_elements = 0;
    qsizetype m_itemLength = 0; // the text, names and attributes of the item being read
    bool m_rootClosed = false;
    bool m_final = false;
    bool m_stopped = false;
    bool m_failed = false;
    QString m_message;
};

// The encoding the declaration names; UTF-8 when it names none this program reads.
vp::Encoding declaredEncoding(const QByteArray &bytes)
{
    // Latin-1 turns each byte into one character and cannot fail, so the ASCII declaration can be
    // searched before the real encoding is known. Later bytes may come out as nonsense here
    // without harm, as only the captured name is used.
    const QString head = QString::fromLatin1(bytes.left(200));
    static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9_.:-]+)[\"']"));
    const QRegularExpressionMatch m = re.match(head);
    if (!m.hasMatch())
        return vp::Encoding::UTF8;
    const vp::Encoding e = vp::TextEncoding::fromIANAName(m.captured(1));
    return e == vp::Encoding::Invalid ? vp::Encoding::UTF8 : e;
}

// Splits a full name at blanks (ideographic ones included) into last,
// middle and first name.
void splitFullName(const QString &full, QString *last, QString *middle, QString *first)
{
    // For the words A B C D the last name is A, the first name D and the middle name B C; two
    // words give last and first, a single word the last name. Runs of blanks count as one, and
    // outputs for which there is no word are left untouched.
    QStringList parts = QString(full).replace(QChar(0x3000), u' ').split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return;
    *last = parts.takeFirst();
    if (parts.isEmpty())
        return;
    *first = parts.takeLast();
    *middle = parts.join(u' ');
}

} // namespace

QString KTContactXML::escapeString(const QString &text)
{
    // Characters that XML cannot hold are dropped, not replaced, so a non-empty text can come out
    // empty; contactBlock checks for that with mail and web entries. Markup characters grow, so
    // the reserved size is a starting point.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // XML holds tab, line feed, carriage return and characters from U+0020,
        // not the non-characters U+FFFE/U+FFFF nor unpaired surrogates.
        if ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF)
            continue;
        // The two halves of a pair are copied together and the extra step of i passes over the
        // second. A high half without its partner falls to the continue and is dropped.
        if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += c;
                out += text.at(++i);
            }
            continue;
        }
        // A low half that gets here had no high half before it, since those of proper pairs were
        // consumed above.
        if (c.isLowSurrogate())
            continue;
        // Both kinds of quotes are escaped as well as the markup signs, because the same result is
        // used for element text and inside quoted attribute values.
        switch (u) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\'': out += QStringLiteral("&apos;"); break;
        default: out += c;
        }
    }
    return out;
}

// Import calls this on text whose entities the stream reader has already resolved once, so it
// changes something just where entities are still written out after that.
QString KTContactXML::unEscapeString(const QString &text)
{
    if (text.isEmpty())
        return QString(QLatin1String(""));
    return QString(text)
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"));
}

// Counts UTF-16 units; a text of exactly maxLength units comes back whole.
QString KTContactXML::trimElementString(const QString &text, int maxLength)
{
    return text.size() > maxLength ? text.left(maxLength) : text;
}

// A plain search for three spellings, upper and lower case told apart, anywhere in the first 128
// bytes. Another spelling is not lost: documentEncoding then goes on to the name in the
// declaration.
bool KTContactXML::isCheckedShiftJisXML(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(128);
    return head.contains("shift_jis") || head.contains("Shift_JIS") || head.contains("Shift-JIS");
}

// Collects the pieces of the writer form in one string, so the whole document, pictures included,
// is in memory at once. The writer form hands the text on without gathering it here.
QString KTContactXML::exportToContactXML() const
{
    QString out;
    exportToContactXML([&out](const QString &piece) {
        out += piece;
        return true;
    });
    return out;
}

bool KTContactXML::exportToContactXML(const KTExportTextWriter &out) const
{
    return exportParts().write(out);
}

KTExportTextParts KTContactXML::exportParts() const
{
    KTExportTextParts parts;
    // Import chooses its decoder by this name, so it must agree with the encoding the text is then
    // stored in. An encoding that is not a Shift_JIS one is declared as UTF-8.
    const QString encodingName = vp::TextEncoding::isShiftJIS(m_encoding) ? QStringLiteral("Shift_JIS")
                                                                         : QStringLiteral("UTF-8");
    parts.head = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(encodingName);
    parts.head += QStringLiteral("<!DOCTYPE ContactXML SYSTEM \"ContactXML_01_01_20020615.dtd\">\n");
    parts.head += QStringLiteral("<ContactXML") + attribute(QStringLiteral("xmlns"), QString::fromLatin1(Namespace)) +
                  attribute(QStringLiteral("creator"), esc(m_creator)) +
                  attribute(QStringLiteral("version"), QStringLiteral("1.1")) + QStringLiteral(">\n");
    parts.tail = QStringLiteral("</ContactXML>\n");
    // Without a context, or with a selection that is empty, head and tail alone make a document
    // without contacts. A null m_only is different from an empty one: it means the whole book.
    // parts.text stays unset here, as there is no contact to call it for.
    if (!m_context || (m_only && m_only->isEmpty()))
        return parts;
    // The history lines cover every category and year: a year without a
    // greeting entry is written as an empty one would be, so the book
    // is read as it is and nothing is added to it.
    QSet<const ContactXMLItem *> only;
    // The set makes the test per contact quick, since the loop goes through the whole book even
    // for a small selection. The order of the selection is lost with it; the record numbers decide
    // the order below.
    if (m_only)
        only = QSet<const ContactXMLItem *>(m_only->cbegin(), m_only->cend());
    for (vp::ManagedObject *o : m_context->fetch(ContactXMLItem::entityName())) {
        // The cast is unchecked and rests on the fetch being for the entity of ContactXMLItem.
        const auto *c = static_cast<const ContactXMLItem *>(o);
        if (!m_only || only.contains(c))
            parts.contacts << c;
    }
    // Contacts with the same record number keep the order of the fetch, which an ordinary sort
    // would not promise.
    std::stable_sort(parts.contacts.begin(), parts.contacts.end(), [](const ContactXMLItem *a, const ContactXMLItem *b) {
        return a->recordNumber() < b->recordNumber();
    });
    // The base year and, below, the categories are looked up once for the whole export and handed
    // to each block.
    const int historyBaseYear = KTCMHistoryDataManager::identifierBaseYear(m_context);
    // The parts may outlive this object: the text keeps its own copy.
    KTContactXML writer = *this;
    // The selection has already been applied to parts.contacts and contactBlock does not ask for
    // it, so the copy drops it and does not depend on how long that list lives.
    writer.m_only = nullptr;
    // The block of a contact is built when the function is called, not here, so a large book is
    // not turned into text at once. parts.contacts holds plain pointers: the contacts and the
    // context must still exist when the parts are written.
    parts.text = [writer, historyBaseYear, categories = KTContactXMLHistory::bookCategories(m_context)](
                     const ContactXMLItem *c) { return writer.contactBlock(c, historyBaseYear, categories); };
    return parts;
}

// Builds the complete item element of one contact. fillContact finds elements by name, so groups
// could change places, but items of the same name are read in order: memos, family names, the
// slots of phones and the address items must keep theirs.
QString KTContactXML::contactBlock(const ContactXMLItem *c, int historyBaseYear,
                                  const KTContactXMLHistory::Categories &categories) const
{
    QString out = QStringLiteral("<ContactXMLItem>\n<PersonName>\n<PersonNameItem xml:lang=\"ja-JP\">\n");
    // Puts a blank between the two parts when both are filled, so a contact with a last name alone
    // gets no trailing blank. splitFullName undoes the join on import.
    auto joined = [](const QString &a, const QString &b) {
        return a.isEmpty() ? b : (b.isEmpty() ? a : a + u' ' + b);
    };
    out += element(QStringLiteral("FullName"),
                   attribute(QStringLiteral("pronunciation"),
                             esc(joined(c->lastNamePronunciation(), c->firstNamePronunciation()))),
                   esc(joined(c->lastName(), c->firstName())));
    for (const NameElement &n : kNameElements)
        if (const QString v = text(c, QString::fromLatin1(n.value)); !v.isEmpty())
            out += element(QString::fromLatin1(n.element),
                           attribute(QStringLiteral("pronunciation"), esc(text(c, QString::fromLatin1(n.reading)))),
                           esc(v));
    out += QStringLiteral("</PersonNameItem>\n</PersonName>\n<Address>\n");
    // Compared with the three location names below to mark one address as preferred. When it
    // matches none, no address is marked.
    const QString printLocation = text(c, QStringLiteral("defaultPrintTargetLocation"));
    const char *const locationTypes[3] = {"Home", "Office", "Others"};
    const QString locationNames[3] = {QStringLiteral("自宅"), QStringLiteral("会社"), QStringLiteral("その他")};
    // The three address items are written even when they are empty, and in this order. On import
    // an item of type Others goes to the home address while that is still free, so Home has to
    // come before it.
    for (int l = 0; l < 3; ++l) {
        const QString prefix = QString::fromLatin1(kLocations[l]);
        QString attrs = attribute(QStringLiteral("locationType"), QString::fromLatin1(locationTypes[l]));
        if (printLocation == locationNames[l])
            attrs += attribute(QStringLiteral("preference"), QStringLiteral("True"));
        attrs += attribute(QStringLiteral("xml:lang"), QStringLiteral("ja-JP"));
        out += QStringLiteral("<AddressItem") + attrs + QStringLiteral(">\n");
        out += element(QStringLiteral("AddressCode"), attribute(QStringLiteral("codeDomain"), QStringLiteral("ZIP7")),
                       esc(text(c, prefix + QStringLiteral("PostCode"))));
        const QString lines[3] = {text(c, prefix + QStringLiteral("AddressLine1")),
                                  text(c, prefix + QStringLiteral("AddressLine2")),
                                  text(c, prefix + QStringLiteral("AddressLine3"))};
        // The lines are joined without a blank between them. On import this text is used only when
        // no typed line came with the address.
        out += element(QStringLiteral("FullAddress"), {}, esc(lines[0] + lines[1] + lines[2]));
        // The three lines as typed address lines too, so that the address
        // comes back line by line.
        const char *const lineTypes[3] = {"Prefecture", "Town", "Building"};
        for (int i = 0; i < 3; ++i)
            if (!lines[i].isEmpty())
                out += element(QStringLiteral("AddressLine"),
                               attribute(QStringLiteral("addressLineType"), QString::fromLatin1(lineTypes[i])),
                               esc(lines[i]));
        out += QStringLiteral("</AddressItem>\n");
    }
    out += QStringLiteral("</Address>\n");
    const QString org = c->organizationName(), orgReading = c->organizationNamePronunciation(),
                  dep1 = c->departmentLine1(), dep2 = c->departmentLine2(), job = c->jobTitle();
    // One filled field of the five is enough for the block; an occupation with nothing in it is
    // not written.
    if (!org.isEmpty() || !orgReading.isEmpty() || !dep1.isEmpty() || !dep2.isEmpty() || !job.isEmpty()) {
        out += QStringLiteral("<Occupation>\n<OccupationItem xml:lang=\"ja-JP\">\n");
        if (!org.isEmpty())
            out += element(QStringLiteral("OrganizationName"), attribute(QStringLiteral("pronunciation"), esc(orgReading)),
                           esc(org));
        // Both department lines run together in this element. X-Department1 and X-Department2 in
        // the extension hold them apart, and fillContact falls back to this one when neither of
        // those gave a value.
        if (!dep1.isEmpty())
            out += element(QStringLiteral("Department"), {}, esc(dep1 + dep2));
        if (!job.isEmpty())
            out += element(QStringLiteral("JobTitle"), {}, esc(job));
        out += QStringLiteral("</OccupationItem>\n</Occupation>\n");
    }
    struct Group {
        const char *group, *item, *relationship, *valueKey, *labelKey;
        int count;
    };
    // A relationship is found by joining location and name: home and PhoneItems give
    // homePhoneItems, whose slots id1 to id10 are then read with their labels phoneDevice1 to
    // phoneDevice10. The last number of a row is the slot count per location.
    const Group groups[4] = {{"Phone", "PhoneItem", "PhoneItems", "id", "phoneDevice", 10},
                             {"InstantMessaging", "InstantMessagingItem", "InstantMessageItems", "id", "iMDomain", 10},
                             {"Email", "EmailItem", "EMailItems", "id", "device", 5},
                             {"Web", "WebItem", "UrlItems", "url", "urlType", 5}};
    for (const Group &g : groups) {
        QString items;
        for (int l = 0; l < 3; ++l) {
            const vp::ManagedObject *o = c->toOne(QString::fromLatin1(kLocations[l]) + QString::fromLatin1(g.relationship));
            const QString usage = attribute(QStringLiteral("usage"), QString::fromLatin1(kUsages[l]));
            for (const auto &[value, label] : filledSlots(o, g.valueKey, g.labelKey, g.count)) {
                const QString v = esc(value);
                QString attrs;
                // The string_view makes this a comparison of characters; two plain char pointers
                // would be compared by address.
                if (g.group == std::string_view("Phone")) {
                    attrs = attribute(QStringLiteral("phoneDevice"), phoneDevice(label));
                } else if (g.group == std::string_view("InstantMessaging")) {
                    attrs = attribute(QStringLiteral("IMDomain"), imDomain(label));
                } else {
                    // The raw value is never empty here, since filledSlots ends at an empty slot.
                    // The escaped one can be, when the value consists of characters XML cannot
                    // hold; such an entry is skipped.
                    if (v.isEmpty())
                        continue;
                    // A web entry gets the usage alone.
                    if (g.group == std::string_view("Email"))
                        attrs = attribute(QStringLiteral("emailDevice"), QStringLiteral("Unknown"));
                }
                items += element(QString::fromLatin1(g.item), attrs + usage, v);
            }
        }
        // The group element is written when at least one location had an entry, so an empty group
        // does not appear.
        if (!items.isEmpty())
            out += u'<' + QString::fromLatin1(g.group) + QStringLiteral(">\n") + items + QStringLiteral("</") +
                   QString::fromLatin1(g.group) + QStringLiteral(">\n");
    }
    // Base64 text holds letters, digits and the signs plus, slash and equals, none of which XML
    // reserves, so it goes in without escaping.
    const QByteArray picture = c->picture();
    if (!picture.isEmpty())
        out += QStringLiteral("<Image>\n") +
               element(QStringLiteral("ImageItem"),
                       attribute(QStringLiteral("contentType"), QStringLiteral("image/jpeg")) +
                           attribute(QStringLiteral("imageSemantics"), QStringLiteral("Portrait")),
                       KTBase64::encodeBase64(picture)) +
               QStringLiteral("</Image>\n");

    out += QStringLiteral("<Extension>\n");
    const QString common = QStringLiteral("Common"), extended = QStringLiteral("Extended");
    out += extensionItem(common, QStringLiteral("Suffix"), text(c, QStringLiteral("honorificName")));
    const QDateTime birth = c->dateOfBirth();
    // Without a valid birthday the item is written with an empty value, which import cannot parse
    // as a date and therefore leaves unset.
    out += extensionItem(common, QStringLiteral("Birthday"),
                         birth.isValid() ? KTDateUtil::dayOf(birth).toString(QStringLiteral("yyyy-MM-dd")) : QString());
    const QString sex = text(c, QStringLiteral("sex"));
    out += extensionItem(common, QStringLiteral("Gender"),
                         sex == u"男" ? QStringLiteral("Male") : (sex == u"女" ? QStringLiteral("Female") : QString()));
    const QString blood = text(c, QStringLiteral("bloodType"));
    // One of the four known values loses its last character: AB型 becomes AB. Anything else, such
    // as 選択なし, gives an empty item, and import turns an empty value back into 選択なし. Gender above
    // works the same way.
    out += extensionItem(common, QStringLiteral("BloodType"),
                         QStringList{QStringLiteral("A型"), QStringLiteral("B型"), QStringLiteral("O型"),
                                     QStringLiteral("AB型")}
                                 .contains(blood)
                             ? blood.chopped(1)
                             : QString());
    if (const QString v = text(c, QStringLiteral("formerName")); !v.isEmpty())
        out += extensionItem(common, QStringLiteral("MaidenName"), v);
    // Read here rather than through the contact, which would keep its
    // readings (and their cache) for every contact of the book afterwards.
    const ContactBirthReadings readings(*c);
    // Written when an age can be worked out. Import passes over this item and keeps the birthday
    // instead.
    if (const std::optional<int> age = readings.age())
        out += extensionItem(common, QStringLiteral("Age"), QString::number(*age));
    if (const QString v = text(c, QStringLiteral("nickName")); !v.isEmpty())
        out += extensionItem(common, QStringLiteral("NickName"), v);
    for (int i = 1; i <= 5; ++i)
        out += extensionItem(common, QStringLiteral("Memo"), text(c, QStringLiteral("memoLine%1").arg(i)));
    // The cast of a null relationship is null as well, so a contact without joint names skips the
    // block.
    if (const auto *joint = dynamic_cast<const JointNameItem *>(c->toOne(QStringLiteral("jointNameItems")))) {
        // k is the slot in the contact and p the number in the document, counted without gaps. For
        // slots 1 and 3 the items are numbered 1 and 2, which matches import: it fills the family
        // names in order from slot 1 and the X- items by number.
        int p = 0;
        for (int k : joint->effectiveJointNameIndexs()) {
            ++p;
            const QString n = QString::number(p);
            out += extensionItem(common, QStringLiteral("NamesOfFamily"), text(joint, QStringLiteral("name%1").arg(k)));
            if (const QString hon = text(joint, QStringLiteral("honorificName%1").arg(k)); !hon.isEmpty())
                out += extensionItem(extended, QStringLiteral("X-Suffix") + n, hon);
            // This index counts from 0 while the slot numbers count from 1, hence k - 1;
            // dateOfBirthAtIndex below takes k itself.
            out += extensionItem(extended, QStringLiteral("X-IsFullNamePrint") + n,
                                 joint->isToPrintAtIndex(k - 1) ? QStringLiteral("1") : QStringLiteral("0"));
            const QDateTime d = joint->dateOfBirthAtIndex(k);
            if (d.isValid()) {
                const QDate day = KTDateUtil::dayOf(d);
                const bool omitted = KTDateUtil::hasOmitYear(d);
                out += extensionItem(extended, QStringLiteral("X-BirthDay") + n,
                                     day.toString(omitted ? QStringLiteral("MM-dd") : QStringLiteral("yyyy-MM-dd")));
            }
            if (const QString r = text(joint, QStringLiteral("namePronunciation%1").arg(k)); !r.isEmpty())
                out += extensionItem(extended, QStringLiteral("X-Pronunciation") + n, r);
        }
    }
    out += extensionItem(extended, QStringLiteral("vrxHobby"), text(c, QStringLiteral("hobby")));
    out += extensionItem(extended, QStringLiteral("vrxCharacter"), text(c, QStringLiteral("personality")));
    for (int i = 1; i <= 3; ++i)
        out += extensionItem(extended, QStringLiteral("X-Note%1").arg(i), text(c, QStringLiteral("appendixInf%1").arg(i)));
    out += extensionItem(extended, QStringLiteral("Constellation"), birth.isValid() ? readings.constellation() : QString());
    if (!dep1.isEmpty())
        out += extensionItem(extended, QStringLiteral("X-Department1"), dep1);
    if (!dep2.isEmpty())
        out += extensionItem(extended, QStringLiteral("X-Department2"), dep2);
    // The history comes as finished extension items, so it is added unescaped and has to stand
    // before the Extension element is closed.
    out += KTContactXMLHistory::makeHistoryXMLForContact(c, historyBaseYear, categories);
    out += QStringLiteral("</Extension>\n</ContactXMLItem>\n");
    return out;
}

namespace {

// Fills a new contact from its ContactXMLItem element.
void fillContact(ContactXMLItem *c, const XmlElement &item, KTContactXMLHistory::Reader &history)
{
    // An empty value is not stored, so it can neither replace a default nor wipe something set
    // earlier. The key is needed just during the call, which is why callers may pass the temporary
    // text of qPrintable.
    auto set = [c](const char *key, const QString &value) {
        if (!value.isEmpty())
            c->setValueForKey(value, QString::fromLatin1(key));
    };
    c->setSex(QStringLiteral("選択なし"));
    c->setBloodType(QStringLiteral("選択なし"));
    // Emptied so that the code further on can tell whether a location was chosen. An Address
    // element sets home and a preferred address overrides it; failing that an occupation gives
    // office, and home is the last resort.
    c->setValueForKey(QString(), QStringLiteral("defaultPrintTargetLocation"));
    // Names.
    if (const XmlElement *pn = item.first(QStringLiteral("PersonName")))
        if (const XmlElement *pi = pn->first(QStringLiteral("PersonNameItem"))) {
            for (const NameElement &n : kNameElements)
                if (const XmlElement *e = pi->first(QString::fromLatin1(n.element))) {
                    set(n.value, KTContactXML::unEscapeString(e->text));
                    set(n.reading, KTContactXML::unEscapeString(e->attr(QStringLiteral("pronunciation"))));
                }
            // The full name is a fallback for documents without separate parts. A middle name
            // alone does not prevent it; a first or a last name does.
            if (c->firstName().isEmpty() && c->lastName().isEmpty())
                if (const XmlElement *full = pi->first(QStringLiteral("FullName"))) {
                    QString last, middle, first;
                    splitFullName(KTContactXML::unEscapeString(full->text), &last, &middle, &first);
                    set("lastName", last), set("middleName", middle), set("firstName", first);
                    QString rl, rm, rf;
                    splitFullName(KTContactXML::unEscapeString(full->attr(QStringLiteral("pronunciation"))), &rl, &rm, &rf);
                    set("lastNamePronunciation", rl), set("middleNamePronunciation", rm),
                        set("firstNamePronunciation", rf);
                }
        }
    // Addresses.
    if (const XmlElement *address = item.first(QStringLiteral("Address"))) {
        // Set before the address items are read, so that a preferred one can replace it. It also
        // means the office default under Occupation applies only to contacts without an Address
        // element.
        c->setDefaultPrintTargetLocation(QStringLiteral("自宅"));
        // Which of home, office and other already got an address from the document.
        bool taken[3] = {false, false, false};
        // Puts one address item into location l and marks it taken, even if the item held no text.
        auto fill = [&](int l, const XmlElement &ai) {
            const QString prefix = QString::fromLatin1(kLocations[l]);
            QHash<QString, QString> parts;
            // Kept by type, so the order of the lines does not matter and a type that comes twice
            // counts with its later text.
            for (const XmlElement *line : ai.all(QStringLiteral("AddressLine")))
                parts.insert(line->attr(QStringLiteral("addressLineType")), line->text);
            const QString l1 = parts.value(QStringLiteral("Prefecture")) + parts.value(QStringLiteral("City"));
            const QString l2 = parts.value(QStringLiteral("Town")) + parts.value(QStringLiteral("Number"));
            const QString l3 = parts.value(QStringLiteral("Building")) + parts.value(QStringLiteral("FloorOrRoom"));
            static const QStringList types{QStringLiteral("Prefecture"), QStringLiteral("City"),
                                           QStringLiteral("Town"),       QStringLiteral("Number"),
                                           QStringLiteral("Building"),   QStringLiteral("FloorOrRoom")};
            bool typed = false;
            for (const QString &t : types)
                typed = typed || parts.contains(t);
            if (typed) {
                set(qPrintable(prefix + QStringLiteral("AddressLine1")), l1);
                set(qPrintable(prefix + QStringLiteral("AddressLine2")), l2);
                set(qPrintable(prefix + QStringLiteral("AddressLine3")), l3);
            } else if (const XmlElement *full = ai.first(QStringLiteral("FullAddress"))) {
                set(qPrintable(prefix + QStringLiteral("AddressLine1")), KTContactXML::unEscapeString(full->text));
            }
            for (const XmlElement *code : ai.all(QStringLiteral("AddressCode")))
                if (code->attr(QStringLiteral("codeDomain")) == QLatin1String("ZIP7")) {
                    set(qPrintable(prefix + QStringLiteral("PostCode")), KTDETextUtil::toPostCode(code->text));
                    // The first code of the ZIP7 domain counts; codes of other domains are passed
                    // over.
                    break;
                }
            taken[l] = true;
        };
        for (const XmlElement *ai : address->all(QStringLiteral("AddressItem"))) {
            const QString type = ai->attr(QStringLiteral("locationType"));
            const bool preferred = ai->attr(QStringLiteral("preference")) == QLatin1String("True");
            if (type == QLatin1String("Home") || type == QLatin1String("Office")) {
                // The first address of each of these types is kept and a later one does not
                // overwrite it. Its preference mark is still respected, because that names the
                // location and not the particular item.
                const int l = type == QLatin1String("Home") ? 0 : 1;
                if (!taken[l])
                    fill(l, *ai);
                if (preferred)
                    c->setValueForKey(l == 0 ? QStringLiteral("自宅") : QStringLiteral("会社"),
                                      QStringLiteral("defaultPrintTargetLocation"));
            } else if (!taken[0] || !taken[2]) {
                // An address of any other type takes the home place while that is free, so a
                // document whose sole address has type Others still fills the home address.
                // Otherwise it goes to the other place, and once both are filled such items are
                // left out.
                const int l = !taken[0] ? 0 : 2;
                fill(l, *ai);
                if (preferred)
                    c->setValueForKey(l == 0 ? QStringLiteral("自宅") : QStringLiteral("その他"),
                                      QStringLiteral("defaultPrintTargetLocation"));
            }
        }
    }
    // Extension items.
    QStringList families;
    // At most five joint names are marked for printing; this counts those already marked, in
    // document order.
    int printFlagsSet = 0;
    // Remembers that the document had print flags at all, even if they were all off. The default
    // marking after the loop then stays away.
    bool printFlagRead = false;
    // Honorifics by the number in their name, stored after the loop because they may come in any
    // order.
    QHash<QString, QString> terms;
    // May be null; the numbered items, family names and terms are then passed over and the rest of
    // the contact is still read.
    auto *joint = dynamic_cast<JointNameItem *>(c->toOne(QStringLiteral("jointNameItems")));
    // The first group is the kind, the second the number, so X-Suffix2 gives X-Suffix and 2.
    static const QRegularExpression numbered(
        QStringLiteral("^(X-IsFullNamePrint|X-FullName|X-Suffix|X-BirthDay|X-Pronunciation)(\\d+)$"));
    // Both note names are accepted for the same three fields; the digit captured picks
    // appendixInf1 to appendixInf3.
    static const QRegularExpression noteName(QStringLiteral("^(vrxNote|X-Note)([123])$"));
    // The memo line to fill next. It moves on for an empty memo too, and a sixth memo is ignored.
    int memo = 1;
    for (const XmlElement *ext : item.all(QStringLiteral("Extension")))
        for (const XmlElement *x : ext->all(QStringLiteral("ExtensionItem"))) {
            const QString type = x->attr(QStringLiteral("extensionType")), name = x->attr(QStringLiteral("name"));
            const QString value = KTContactXML::unEscapeString(x->text);
            if (type == QLatin1String("Common")) {
                if (name == QLatin1String("Suffix")) {
                    set("honorificName", value);
                } else if (name == QLatin1String("Birthday")) {
                    const QString v = x->text.trimmed();
                    // Dates with slashes are tried first, then the form with hyphens that the
                    // exporter writes. If neither fits, the birthday stays unset.
                    QDate d = QDate::fromString(v, QStringLiteral("yyyy/MM/dd"));
                    if (!d.isValid())
                        d = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
                    if (d.isValid())
                        c->setDateOfBirth(QDateTime(d, QTime(0, 0)));
                } else if (name == QLatin1String("Gender")) {
                    // Upper and lower case are treated alike here, and any value but these two, an
                    // empty one included, means 選択なし.
                    const QString g = x->text.trimmed().toLower();
                    c->setValueForKey(g == QLatin1String("male") ? QStringLiteral("男")
                                      : g == QLatin1String("female") ? QStringLiteral("女")
                                                                     : QStringLiteral("選択なし"),
                                      QStringLiteral("sex"));
                } else if (name == QLatin1String("BloodType")) {
                    // The exact letters are expected: AB becomes AB型, while a lower-case ab gives
                    // 選択なし.
                    const QString b = x->text.trimmed();
                    c->setValueForKey(QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("O"),
                                                  QStringLiteral("AB")}
                                              .contains(b)
                                          ? b + QStringLiteral("型")
                                          : QStringLiteral("選択なし"),
                                      QStringLiteral("bloodType"));
                } else if (name == QLatin1String("MaidenName")) {
                    set("formerName", KTContactXML::trimElementString(value, 15));
                } else if (name == QLatin1String("NickName")) {
                    set("nickName", KTContactXML::trimElementString(value, 15));
                } else if (name == QLatin1String("Memo")) {
                    // By position: an empty memo keeps its line.
                    if (memo <= 5)
                        c->setValueForKey(value, QStringLiteral("memoLine%1").arg(memo++));
                } else if (name == QLatin1String("NamesOfFamily")) {
                    // Collected first, since the joint names are stored in one go after the loop.
                    families << value;
                }
                // Ends the Common items, also those with an unknown name, so none of them is tried
                // against the Extended names below.
                continue;
            }
            if (type != QLatin1String("Extended"))
                continue;
            // The branches are tried in this order, and history.readItem does its reading while it
            // is being asked. A name handled above therefore never reaches it, and a name it
            // accepts is not looked at by the numbered and Term branches.
            if (name == QLatin1String("vrxHobby")) {
                set("hobby", value);
            } else if (name == QLatin1String("vrxCharacter")) {
                set("personality", value);
            } else if (const QRegularExpressionMatch note = noteName.match(name); note.hasMatch()) {
                set(qPrintable(QStringLiteral("appendixInf") + note.captured(2)), KTContactXML::trimElementString(value, 250));
            } else if (name == QLatin1String("X-Department1") || name == QLatin1String("X-Department2")) {
                set(name == QLatin1String("X-Department1") ? "departmentLine1" : "departmentLine2",
                    KTContactXML::trimElementString(value, 60));
            } else if (history.readItem(c, name, x->text)) {
                // A greeting-history item: read as parsed.
            } else if (const QRegularExpressionMatch m = numbered.match(name); m.hasMatch() && joint) {
                const int n = m.captured(2).toInt();
                // Slots run from 1 to SlotCount. A number too long for an int comes out of toInt
                // as 0 and is dropped here too.
                if (n < 1 || n > JointNameItem::SlotCount)
                    continue;
                const QString kind = m.captured(1);
                if (kind == QLatin1String("X-IsFullNamePrint")) {
                    printFlagRead = true;
                    // The limit is part of the value: of six flags that say 1, the first five are
                    // stored as 1 and the sixth as 0.
                    const bool on = x->text.trimmed() == QLatin1String("1") && printFlagsSet < 5;
                    printFlagsSet += on ? 1 : 0;
                    joint->setValueForKey(on ? 1 : 0, QStringLiteral("isToPrint%1").arg(n));
                } else if (kind == QLatin1String("X-FullName")) {
                    joint->setValueForKey(KTDETextUtil::substringWithNumOfChars(value, 15), QStringLiteral("name%1").arg(n));
                } else if (kind == QLatin1String("X-Suffix")) {
                    joint->setValueForKey(KTDETextUtil::substringWithNumOfChars(value, 6),
                                          QStringLiteral("honorificName%1").arg(n));
                } else if (kind == QLatin1String("X-Pronunciation")) {
                    joint->setValueForKey(KTDETextUtil::substringWithNumOfChars(value, 15),
                                          QStringLiteral("namePronunciation%1").arg(n));
                } else {
                    // Five characters are a month and day without a year. The text 04/12 first
                    // gets the omitted-year value and a hyphen in front, then its slash becomes a
                    // hyphen, and the result is parsed like a full date. A text that is no date
                    // stores an invalid one.
                    QString v = x->text.trimmed();
                    if (v.size() == 5)
                        v = QString::number(KTDateUtil::omitYearValue()) + u'-' + v;
                    const QDate d = QDate::fromString(v.replace(u'/', u'-'), QStringLiteral("yyyy-MM-dd"));
                    joint->setDateOfBirthAtIndexValue(n, d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime());
                }
            } else if (name.size() > 4 && name.startsWith(QLatin1String("Term"))) {
                // The name must be longer than Term itself; Term2 is stored under the key 2.
                terms.insert(name.mid(4), value);
            }
        }
    if (joint) {
        // Names beyond SlotCount are dropped. mid() with a larger length than the list gives just
        // what is there, so a shorter list needs no extra test.
        if (!families.isEmpty()) {
            KTCMMultiValue mv;
            for (const QString &f : std::as_const(families).mid(0, JointNameItem::SlotCount))
                mv.addValueWithLabel(f, KTCMOtherLabel());
            joint->setMultiValue(mv);
        }
        // A document without print flags gets the first names marked: no valid names still mark 1,
        // three mark 3, eight mark 5. The count depends on the names, so this has to follow
        // setMultiValue.
        if (!printFlagRead) {
            const int count = std::max(1, std::min(joint->numberOfValidItems(), 5));
            for (int k = 1; k <= count; ++k)
                joint->setValueForKey(1, QStringLiteral("isToPrint%1").arg(k));
        }
        if (!terms.isEmpty()) {
            KTCMMultiValue hon;
            // Looked up by number from 1 to the count of terms, so their order in the document
            // does not matter; a number that has no term adds an empty entry and keeps the
            // following ones in place.
            for (int k = 1; k <= std::min(int(terms.size()), JointNameItem::SlotCount); ++k)
                hon.addValueWithLabel(terms.value(QString::number(k)), KTCMOtherLabel());
            joint->setMultiValueHon(hon);
        }
    }
    // Occupation.
    if (const XmlElement *occ = item.first(QStringLiteral("Occupation")))
        if (const XmlElement *oi = occ->first(QStringLiteral("OccupationItem"))) {
            if (const XmlElement *org = oi->first(QStringLiteral("OrganizationName"))) {
                set("organizationName", KTContactXML::unEscapeString(org->text));
                set("organizationNamePronunciation", KTContactXML::unEscapeString(org->attr(QStringLiteral("pronunciation"))));
            }
            // Filled by X-Department1 or X-Department2 already, the lines are left as they are,
            // since this element may hold both run together. The extension items must therefore be
            // read before the occupation.
            if (const XmlElement *dep = oi->first(QStringLiteral("Department"));
                dep && c->departmentLine1().isEmpty() && c->departmentLine2().isEmpty())
                set("departmentLine1", KTContactXML::unEscapeString(dep->text));
            if (const XmlElement *job = oi->first(QStringLiteral("JobTitle")))
                set("jobTitle", KTContactXML::unEscapeString(job->text));
            // Still empty here means the contact had no Address element, and an occupation then
            // suggests the office.
            if (text(c, QStringLiteral("defaultPrintTargetLocation")).isEmpty())
                c->setDefaultPrintTargetLocation(QStringLiteral("会社"));
        }
    if (text(c, QStringLiteral("defaultPrintTargetLocation")).isEmpty())
        c->setDefaultPrintTargetLocation(QStringLiteral("自宅"));
    // Phones, messaging, e-mail, web.
    auto slotObject = [c](const QString &usage, const char *relationship) {
        // Any usage other than Private and Official, a missing one included, belongs to the third
        // location.
        const int l = usage == QLatin1String("Private") ? 0 : (usage == QLatin1String("Official") ? 1 : 2);
        return c->toOne(QString::fromLatin1(kLocations[l]) + QString::fromLatin1(relationship));
    };
    // The device attribute decides for fax numbers alone; for the others the label is derived from
    // the number.
    for (const XmlElement *g : item.all(QStringLiteral("Phone")))
        for (const XmlElement *p : g->all(QStringLiteral("PhoneItem")))
            KTImportSlots::add(slotObject(p->attr(QStringLiteral("usage")), "PhoneItems"), KTContactXML::unEscapeString(p->text),
                               p->attr(QStringLiteral("phoneDevice")) == QLatin1String("Fax")
                                   ? QStringLiteral("ファクス")
                                   : KTCSV::checkTelType(p->text));
    // The reverse of imDomain, with AOL read as AIM. A domain not listed, Others among them, is
    // labelled iChat.
    static const QHash<QString, QString> imLabels{{QStringLiteral("AOL"), QStringLiteral("AIM")},
                                                  {QStringLiteral("MSN"), QStringLiteral("MSN")},
                                                  {QStringLiteral("Yahoo"), QStringLiteral("Yahoo")},
                                                  {QStringLiteral("ICQ"), QStringLiteral("ICQ")}};
    for (const XmlElement *g : item.all(QStringLiteral("InstantMessaging")))
        for (const XmlElement *p : g->all(QStringLiteral("InstantMessagingItem")))
            KTImportSlots::add(slotObject(p->attr(QStringLiteral("usage")), "InstantMessageItems"),
                               KTContactXML::unEscapeString(p->text),
                               imLabels.value(p->attr(QStringLiteral("IMDomain")), QStringLiteral("iChat")));
    // The emailDevice attribute is not consulted: each address gets the same label. Web entries
    // below are labelled in the same way.
    for (const XmlElement *g : item.all(QStringLiteral("Email")))
        for (const XmlElement *p : g->all(QStringLiteral("EmailItem")))
            KTImportSlots::add(slotObject(p->attr(QStringLiteral("usage")), "EMailItems"), KTContactXML::unEscapeString(p->text),
                               QStringLiteral("E-mail"));
    for (const XmlElement *g : item.all(QStringLiteral("Web")))
        for (const XmlElement *p : g->all(QStringLiteral("WebItem")))
            KTImportSlots::add(slotObject(p->attr(QStringLiteral("usage")), "UrlItems"), KTContactXML::unEscapeString(p->text),
                               QStringLiteral("URL"));
    if (const XmlElement *image = item.first(QStringLiteral("Image"))) {
        const XmlElement *ii = image->first(QStringLiteral("ImageItem"));
        // The picture text is taken from ImageItem when there is one, else straight from Image.
        // Text that decodes to nothing leaves the contact without a picture.
        const QByteArray data = KTBase64::decodeBase64(ii ? ii->text : image->text);
        if (!data.isEmpty())
            c->setValueForKey(data, QStringLiteral("picture"));
    }
    c->setValueForKey(1, QStringLiteral("printStatus"));
}

// The longest line (up to a line end or a tag's end) of a file read line by
// line: the longest piece of markup or text, three bytes a character.
constexpr qint64 MaxLineBytes = 3 * (KTContactXML::MaxPictureTextLength + 4096);

// The encoding of a document by its first bytes: Shift_JIS when they say so,
// else the declared one.
vp::Encoding documentEncoding(const QByteArray &head)
{
    // The spelling test wins over the declaration. Without it the result is the declared encoding,
    // or UTF-8 when that is missing or unknown.
    return KTContactXML::isCheckedShiftJisXML(head) ? vp::Encoding::ShiftJIS : declaredEncoding(head);
}

} // namespace

namespace {

// Gives the text decoded in the encoding to the receiver, piece by piece;
// false (with a message or none) when it does not decode.
using TextSource =
    std::function<bool(vp::Encoding encoding, const KTCMCSVFiles::TextPieceReceiver &receiver, QString *message)>;

// Carries one item's tree through KTImportReader, which knows just the base type. fill casts it
// back.
struct ItemRecord : KTImportReader::Record {
    std::unique_ptr<XmlElement> item;
};

// The document's items read in two passes (KTImportReader): the items
// counted on any thread, then each handed over as its element tree; the
// greeting history goes into the book's categories on the book's thread.
class ItemsReader : public KTImportReader {
public:
    // head: the document's first bytes (its encoding).
    ItemsReader(const QByteArray &head, TextSource source, const QString &fileName)
        : m_declared(documentEncoding(head)), m_source(std::move(source)), m_fileName(fileName)
    {
    }
    // A file, opened on the read.
    ItemsReader(const QString &path, qint64 pieceBytes)
        : m_path(path), m_fileName(QFileInfo(path).fileName())
    {
        // Pieces end after a tag as well as at line ends: a document may be one line.
        m_source = [path, pieceBytes](vp::Encoding encoding, const KTCMCSVFiles::TextPieceReceiver &receiver,
                                      QString *message) {
            // The lambda holds its own copies of path and piece size, so it does not depend on the
            // constructor's arguments. Each call reads the file again, which the separate passes
            // need.
            return KTCMCSVFiles::readTextPieces(path, encoding, receiver, nullptr, message, pieceBytes, '>',
                                                MaxLineBytes);
        };
    }

    Read read(const Sink &sink) override
    {
        Read out;
        KTCMCSVFiles::refuseOutOfMemory(m_fileName, &out.error, [&] { readInto(sink, out); });
        return out;
    }

    void begin(vp::ManagedObjectContext *context) override
    {
        // Its years relate to the file's base year, else the book's.
        m_book = KTCMHistoryDataManager::rootOf(context);
        // Without a book object the history reader below is still made; the master tables here and
        // the year in end are then left out.
        if (m_book)
            KTCMHistoryDataManager::createMasterTables(m_book);
        // fill dereferences this without a test, so begin must have run before the first record is
        // filled in.
        m_history.emplace(context, KTCMHistoryDataManager::identifierBaseYear(context));
    }

    void fill(ContactXMLItem *contact, Record &record) override
    {
        // The cast is unchecked: it holds because the records come from readInto, which makes
        // nothing but ItemRecord, and makes them in the pass that builds trees, so item is not
        // null.
        fillContact(contact, *static_cast<ItemRecord &>(record).item, *m_history);
    }

    void end(vp::ManagedObjectContext *, qint64 existing) override
    {
        // A new book takes the file's year; a book that had contacts keeps its
        // own, since moving it back would shift its greeting columns. Only the
        // greeting entries the file carries are made: the empty ones of every
        // category and year are made when the book opens, as for contacts read
        // from delimited text.
        if (m_book && m_history && m_history->sawBaseYear() && existing == 0)
            m_book->setValueForKey(m_history->baseYear(), QStringLiteral("nowYear"));
    }

private:
    void readInto(const Sink &sink, Read &out)
    {
        // Only the file form has a path. Its encoding is found here, at the time of the read; the
        // form over bytes got it in the constructor.
        if (!m_path.isEmpty()) {
            QFile file(m_path);
            if (!file.open(QIODevice::ReadOnly)) {
                out.error = KTCMCSVFiles::openFailure(file, m_fileName);
                return;
            }
            // Just the head is read. The file object closes at the end of this block, and the
            // source opens the file on its own afterwards.
            m_declared = documentEncoding(file.read(200));
        }
        // First pass: the document is read through and its contacts counted, so
        // that a file that cannot be read or holds too many adds nothing. The
        // declared encoding first; a file that does not read in it (a lying
        // declaration) is tried once more as Shift_JIS.
        struct Scan {
            bool read = false; // decoded and parsed to its end, or stopped at the limit
            bool overLimit = false;
            qint64 items = 0;
            QString rootName, message;
        };
        // Kept outside Scan because a cancelled count ends the whole read, whichever attempt was
        // running. The read then returns without an error text.
        bool stoppedCount = false;
        const auto scan = [&](vp::Encoding encoding) {
            Scan scanned;
            ItemReader counter(
                [&](std::unique_ptr<XmlElement> &) {
                    // With room for 2 contacts, the third item sets the flag and stops the count,
                    // so an oversized document is not read to its end.
                    scanned.overLimit = ++scanned.items > sink.room;
                    // The stop flag is optional. It is checked once per item found, so a cancel
                    // takes effect at the next one.
                    stoppedCount = sink.stop && sink.stop->load();
                    return !scanned.overLimit && !stoppedCount;
                },
                false);
            QString problem;
            const bool decoded = m_source(encoding, [&](QStringView piece) { return counter.feed(piece); }, &problem);
            // Closing the text makes sense only if the counter took all of it. After a stop at the
            // limit the document is cut off on purpose and must not be judged by how it ends.
            if (decoded && !counter.stopped())
                counter.finish();
            scanned.read = decoded && !counter.failed();
            // The parser's message comes first because it names the place in the document; the
            // message of the source is used when the parser had no complaint.
            scanned.message = counter.failed() ? counter.message() : (decoded ? QString() : problem);
            scanned.rootName = counter.rootName();
            return scanned;
        };
        vp::Encoding encoding = m_declared;
        Scan document = scan(encoding);
        if (stoppedCount)
            return;
        // A document already read as Shift_JIS is not tried a second time with the same encoding.
        if (!document.read && encoding != vp::Encoding::ShiftJIS) {
            Scan again = scan(vp::Encoding::ShiftJIS);
            if (stoppedCount)
                return;
            // The second attempt replaces the first only when it succeeds. If both fail, the user
            // sees the message for the encoding the document declares.
            if (again.read) {
                document = again;
                encoding = vp::Encoding::ShiftJIS;
            }
        }
        if (!document.read) {
            // The source may fail without giving a message, as the one over bytes does; an
            // encoding fault is then assumed.
            out.error = document.message.isEmpty() ? QStringLiteral("文字コードが正しくありません。") : document.message;
            return;
        }
        // Tested before the limit, so a large XML file of another kind is refused for what it is
        // and not for its number of contacts.
        if (document.rootName != QLatin1String("ContactXML")) {
            out.error = QStringLiteral("住所録の XML ファイルではありません。");
            return;
        }
        if (document.overLimit) {
            out.error = KTCMContactLimit::refusal(m_fileName, sink.existing);
            return;
        }
        // The total is announced before the first record is handed over.
        sink.counted(document.items);

        // Second pass: each item goes on as soon as it is read.
        bool stopped = false;
        ItemReader reader([&](std::unique_ptr<XmlElement> &item) {
            auto record = std::make_unique<ItemRecord>();
            // Takes the tree out of the reader's pointer, which the receiver is allowed to do; the
            // reader does not use the item afterwards.
            record->item = std::move(item);
            RecordPtr handed = std::move(record);
            // A refusal by the sink is remembered apart from faults, so that below it neither
            // leads to finish() nor produces an error.
            stopped = !sink.record(handed);
            return !stopped;
        });
        QString problem;
        const bool read = m_source(encoding, [&](QStringView piece) { return reader.feed(piece); }, &problem);
        if (read && !stopped)
            reader.finish();
        if (!stopped && (!read || reader.failed()))
            out.error = read ? reader.message() : problem; // the file changed between the passes
    }

    // Empty when the reader works on bytes in memory; readInto tells the two forms apart by this.
    QString m_path;
    vp::Encoding m_declared = vp::Encoding::UTF8;
    // Called up to three times in one read: one or two attempts to count and one pass for the
    // items. Each call has to give the text from its beginning.
    TextSource m_source;
    QString m_fileName;
    // The book's side.
    ContactXML *m_book = nullptr;
    // Optional because it needs the context, which is not known until begin.
    std::optional<KTContactXMLHistory::Reader> m_history;
};

} // namespace

bool KTContactXML::importFromContactXML(const QByteArray &bytes, QList<ContactXMLItem *> *made, QString *message)
{
    // Checked on the raw bytes before decoding, which would need a further copy of the whole
    // document. message must point to a string, as it is written on success too.
    if (bytes.size() > MaxDocumentBytes) {
        *message = QStringLiteral("ファイルが大きすぎます。");
        return false;
    }
    // Refers to the caller's bytes, which is enough because the reader does not outlive this
    // function. The text is decoded anew for each pass and handed over as a single piece.
    const auto wholeText = [&bytes](vp::Encoding encoding, const KTCMCSVFiles::TextPieceReceiver &receiver,
                                    QString *) {
        vp::Error error;
        const QString text = vp::TextEncoding::decode(bytes, encoding, &error);
        // A null text is the sign that decoding failed. No message is set, and readInto supplies
        // its general one.
        if (text.isNull())
            return false;
        // The answer is not needed: there is no further piece to hold back, and the reader keeps
        // its own stopped state.
        receiver(text);
        return true;
    };
    ItemsReader reader(bytes.left(200), wholeText, QStringLiteral("XML"));
    KTCSVImportResult result = KTImportReader::importInto(m_context, reader, {}, QStringLiteral("XML"));
    // made may be null when the caller does not want the contacts. It is filled whether or not
    // there was an error, so the return value decides about success.
    if (made)
        *made = std::move(result.contacts);
    *message = result.error;
    return result.error.isEmpty();
}

KTCSVImportResult KTContactXML::importFromContactXMLFile(const QString &path, const KTImportProgressHandler &progress,
                                                         qint64 pieceBytes)
{
    // The constructor does not touch the file; a path that cannot be opened shows up as the error
    // of the result.
    ItemsReader reader(path, pieceBytes);
    return KTImportReader::importInto(m_context, reader, progress, QFileInfo(path).fileName());
}

std::unique_ptr<KTImportReader> KTContactXML::fileReader(const QString &path)
{
    // The caller owns the reader and decides when it runs. The file is opened when read is called,
    // not here.
    return std::make_unique<ItemsReader>(path, KTCMCSVFiles::DefaultPieceBytes);
}
