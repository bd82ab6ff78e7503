// Decoder of the older non-keyed archive stream. The input comes from files,
// so every read is bounded by the bytes left, every label must name an entry
// already read, object nesting and the number of entries are limited, and any
// fault ends decoding with a CoderReadCorruptError instead of a crash.
//
// What rests on public descriptions of the format: the header and byte-order
// signatures, the tags and the integer and real encodings, chars stored as one
// literal byte, the two label tables and their numbering (an object takes its
// label before its class, a class before its superclass, C strings share the
// object table), and the fields of NSString ("+"), NSValue/NSNumber ("*" type,
// then the value), NSArray and NSDictionary ("i" count, then one "@" group per
// element, key and value), NSData ("i" length, then "[Nc]") and NSDate ("d").
// Assumed: integers never take more than four bytes (no wider form is read),
// and a stored group must carry exactly the types its reader asks for.
#include "Platform/Foundation/LegacyUnarchiver.h"

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/StackGuard.h"

#include <QDateTime>
#include <QHash>
#include <QReadWriteLock>

#include <cstring>
#include <vector>

namespace vp {

namespace {

// Tag bytes, as signed values. Every other single byte is an integer.
constexpr int kTagInt2 = -127;  // 0x81: two-byte integer follows
constexpr int kTagInt4 = -126;  // 0x82: four-byte integer follows
constexpr int kTagReal = -125;  // 0x83: float or double follows
constexpr int kTagNew = -124;   // 0x84: a new string, class or object follows
constexpr int kTagNil = -123;   // 0x85: nil
constexpr int kTagEnd = -122;   // 0x86: end of an object's fields
// Bytes from -128 to -111 are set aside for tags. Those without a name above are refused wherever
// an integer or label is read.
constexpr int kFirstTag = -128;
constexpr int kLastTag = -111;
// Label n is stored as the integer n + kFirstLabel.
constexpr int kFirstLabel = kLastTag + 1;

// Type strings come from the input and are parsed recursively. This limit also bounds the
// recursion of the functions that later walk an accepted type.
constexpr int kMaxTypeNesting = 32;
// Upper bound for Options::maxDepth, whatever the caller asks for.
constexpr int kMaxDepthCap = 1000;

const QString kNSObject = QStringLiteral("NSObject");

Error corruptError(const QString &reason)
{
    return Error(QString::fromLatin1(CocoaErrorDomain), CoderReadCorruptError,
                 QStringLiteral("The data couldn't be read because it isn't in the correct format."),
                 {{QString::fromLatin1(LocalizedFailureReasonKey), reason}});
}

// Readers registered by the program, shared by all decoders and threads. Access to the hash must
// hold the lock.
struct Registry {
    QReadWriteLock lock;
    QHash<QString, LegacyUnarchiver::ClassReader> readers;
};

Registry &registry()
{
    // A function-local static is built on first use, so classes can be registered during static
    // initialization of other source files.
    static Registry r;
    return r;
}

bool isSimpleType(char c)
{
    // strchr() also finds the terminating zero of its string, so a zero byte in the type has to be
    // excluded separately.
    return std::strchr("cCsSiIlLqQfd*+%:#@!", c) != nullptr && c != '\0';
}

// The length of the one type encoding that starts at s[i], or -1 when it is
// malformed. Supports simple types, arrays "[16c]" and structs "{name=ff}".
qsizetype typeLength(const QByteArray &s, qsizetype i, int nesting)
{
    // Reaching the end here also catches an array that stops after its count, such as "[16".
    if (i >= s.size() || nesting > kMaxTypeNesting)
        return -1;
    const char c = s.at(i);
    if (isSimpleType(c))
        return 1;
    if (c == '[') {
        qsizetype j = i + 1;
        while (j < s.size() && s.at(j) >= '0' && s.at(j) <= '9')
            ++j;
        // A count needs one to nine digits, which keeps later conversions and products within 64
        // bits.
        if (j == i + 1 || j - (i + 1) > 9)
            return -1;
        const qsizetype elem = typeLength(s, j, nesting + 1);
        if (elem < 0 || j + elem >= s.size() || s.at(j + elem) != ']')
            return -1;
        // For "[16c]" at i = 0, j stops at 3 and the element is 1 long, so the closing bracket is
        // at 4 and the result is 5.
        return j + elem + 1 - i;
    }
    if (c == '{') {
        // The name runs up to the first "=" or "}". Without "=", as in "{name}", the struct is
        // accepted and has no fields.
        qsizetype j = i + 1;
        while (j < s.size() && s.at(j) != '=' && s.at(j) != '}')
            ++j;
        if (j >= s.size())
            return -1;
        if (s.at(j) == '=') {
            ++j;
            while (j < s.size() && s.at(j) != '}') {
                const qsizetype f = typeLength(s, j, nesting + 1);
                if (f < 0)
                    return -1;
                j += f;
            }
            if (j >= s.size())
                return -1;
        }
        // For "{name=ff}" the fields start at 6, j ends on the brace at 8, and the result is 9.
        return j + 1 - i;
    }
    return -1;
}

// Cuts a type string into its single encodings, so "i[4c]@" gives "i", "[4c]" and "@". An empty
// string counts as malformed. On failure, out may hold the encodings found so far.
bool splitTypes(const QByteArray &s, QList<QByteArray> *out)
{
    out->clear();
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype n = typeLength(s, i, 0);
        if (n <= 0)
            return false;
        out->append(s.mid(i, n));
        i += n;
    }
    return !out->isEmpty();
}

// The struct's field encodings ("{name=ff}" -> "f", "f").
QList<QByteArray> structFields(const QByteArray &type)
{
    QList<QByteArray> fields;
    const qsizetype eq = type.indexOf('=');
    if (eq < 0)
        return fields;
    // For "{name=ff}" eq is 5, so mid(6, 2) leaves "ff". A struct such as "{name=}" makes
    // splitTypes() return false, but the empty list is the right answer there.
    splitTypes(type.mid(eq + 1, type.size() - eq - 2), &fields);
    return fields;
}

// The fewest bytes a value of the type takes (0 for "!" and empty structs).
qint64 minimumBytes(const QByteArray &type)
{
    // The type must have passed typeLength() already; the scans below rely on a well-formed
    // string.
    const char c = type.at(0);
    if (c == '!')
        return 0;
    if (c == '[') {
        qsizetype j = 1;
        while (type.at(j) >= '0' && type.at(j) <= '9')
            ++j;
        const qint64 count = type.mid(1, j - 1).toLongLong();
        // "[3{p=fd}]" has elements of at least 2 bytes, one per field, and so needs at least 6.
        const qint64 each = minimumBytes(type.mid(j, type.size() - j - 1));
        // Saturates: counts have at most nine digits, nesting is limited.
        return each > 0 && count > (qint64(1) << 40) / each ? (qint64(1) << 40) : count * each;
    }
    if (c == '{') {
        qint64 sum = 0;
        for (const QByteArray &f : structFields(type))
            sum = qMin(sum + minimumBytes(f), qint64(1) << 40);
        return sum;
    }
    // Even a nil, a label or a small integer takes one byte.
    return 1;
}

} // namespace

// Decoding state for one archive. Most read methods return false after recording an error, and
// callers pass that false straight up. Methods named ...FromHead take a first byte that was
// already consumed, because that byte decides between nil, a new item, a label and a plain
// integer.
struct LegacyUnarchiver::Impl {
    // One row of the table shared by C strings, classes and objects. Its position is its label
    // number, so rows must be added in stream order and never removed.
    struct Entry {
        enum Kind { CString, Class, Object } kind;
        QByteArray name;     // class name or C string
        qint64 version = 0;  // class version
        int superclass = -1; // class entry of the superclass
        bool done = false;   // object fully decoded
        QVariant value{};
    };
    // The object whose fields are being read. The two lists run in parallel, from the object's own
    // class up to its root class.
    struct Frame {
        QStringList chain;
        QList<qint64> versions;
    };

    LegacyUnarchiver *self = nullptr;
    QByteArray data;
    qsizetype pos = 0;
    bool bigEndian = false;
    Options options;
    // Type strings, class names and selectors share this table, whose labels are counted apart
    // from those of entries.
    QList<QByteArray> strings;
    std::vector<Entry> entries;
    std::vector<Frame> frames;
    int depth = 0;
    bool failed = false;
    Error error;

    bool fail(const QString &reason)
    {
        // Only the first reason is kept, since later failures are usually consequences of it. The
        // result is false so that callers can return the call itself.
        if (!failed) {
            failed = true;
            error = corruptError(reason);
        }
        return false;
    }

    qsizetype left() const { return data.size() - pos; }

    bool need(qint64 n)
    {
        // Comparing with left() instead of adding n to pos cannot overflow, even for a length
        // taken from the stream. The position does not move.
        if (n < 0 || n > left())
            return fail(QStringLiteral("The archive ends too early (offset %1).").arg(pos));
        return true;
    }

    bool readHead(int *head)
    {
        // Testing failed here stops further reads once an error has been recorded.
        if (failed || !need(1))
            return false;
        *head = qint8(data.at(pos++));
        return true;
    }

    // Joins n bytes in the stream's byte order. There is no bounds check, so need(n) must have
    // succeeded before.
    quint64 readRaw(int n)
    {
        quint64 v = 0;
        for (int k = 0; k < n; ++k) {
            // The most significant byte is taken first. For E8 03 in a little-endian stream, k = 0
            // picks 03 and k = 1 picks E8, giving 1000.
            const quint64 b = quint8(data.at(pos + (bigEndian ? k : n - 1 - k)));
            v = (v << 8) | b;
        }
        pos += n;
        return v;
    }

    bool integerFromHead(int head, bool isSigned, qint64 *out)
    {
        // Outside the tag range the byte is the value itself. The byte C8 reads as -56 when signed
        // and as 200 when unsigned.
        if (head < kFirstTag || head > kLastTag) {
            *out = isSigned ? qint64(head) : qint64(quint8(qint8(head)));
            return true;
        }
        if (head == kTagInt2) {
            if (!need(2))
                return false;
            const quint16 v = quint16(readRaw(2));
            *out = isSigned ? qint64(qint16(v)) : qint64(v);
            return true;
        }
        if (head == kTagInt4) {
            if (!need(4))
                return false;
            const quint32 v = quint32(readRaw(4));
            *out = isSigned ? qint64(qint32(v)) : qint64(v);
            return true;
        }
        // The head byte is already consumed, so the offset of the tag is pos - 1.
        return fail(QStringLiteral("Unexpected tag 0x%1 where an integer was expected (offset %2).")
                        .arg(quint8(qint8(head)), 2, 16, QLatin1Char('0'))
                        .arg(pos - 1));
    }

    bool readInteger(bool isSigned, qint64 *out)
    {
        int head = 0;
        return readHead(&head) && integerFromHead(head, isSigned, out);
    }

    bool readReal(bool isDouble, double *out)
    {
        int head = 0;
        if (!readHead(&head))
            return false;
        // Without the real tag the number is held as an integer, always taken as signed here: the
        // single byte 05 reads as 5.0.
        if (head == kTagReal) {
            if (isDouble) {
                if (!need(8))
                    return false;
                const quint64 bits = readRaw(8);
                // Copying the bits avoids reading an integer object through a floating-point
                // pointer, which C++ does not permit.
                std::memcpy(out, &bits, sizeof bits);
            } else {
                if (!need(4))
                    return false;
                const quint32 bits = quint32(readRaw(4));
                float f;
                std::memcpy(&f, &bits, sizeof f);
                *out = double(f);
            }
            return true;
        }
        qint64 v = 0;
        if (!integerFromHead(head, true, &v))
            return false;
        *out = double(v);
        return true;
    }

    bool unsharedFromHead(int head, QByteArray *out)
    {
        // Nil comes back as a null array, and callers tell it from an empty string with isNull().
        if (head == kTagNil) {
            *out = QByteArray();
            return true;
        }
        qint64 length = 0;
        if (!integerFromHead(head, false, &length) || !need(length))
            return false;
        *out = data.mid(pos, length);
        // A string of length 0 must not look like nil, so a null result is replaced here.
        if (out->isNull())
            *out = QByteArray("");
        pos += length;
        return true;
    }

    bool labelFromHead(int head, qsizetype tableSize, qsizetype *index)
    {
        qint64 v = 0;
        if (!integerFromHead(head, true, &v))
            return false;
        // The byte 94 is -108, which gives label 2. Labels above 237 no longer fit one byte: label
        // 300 is stored as 190, the bytes 81 BE 00 in a little-endian stream.
        const qint64 i = v - kFirstLabel;
        if (i < 0 || i >= tableSize)
            return fail(QStringLiteral("Reference to label %1, which has not been read (offset %2).").arg(i).arg(pos));
        *index = qsizetype(i);
        return true;
    }

    // A shared string: nil, a new string (remembered), or a label.
    bool sharedFromHead(int head, QByteArray *out)
    {
        if (head == kTagNil) {
            *out = QByteArray();
            return true;
        }
        if (head == kTagNew) {
            int h = 0;
            if (!readHead(&h) || !unsharedFromHead(h, out))
                return false;
            // The table never holds a nil string, so a label to it cannot yield one.
            if (out->isNull())
                return fail(QStringLiteral("A shared string is nil."));
            // The object limit applies to this table separately, with its own count.
            if (strings.size() >= options.maxObjects)
                return fail(QStringLiteral("The archive holds too many strings."));
            strings.append(*out);
            return true;
        }
        qsizetype i = 0;
        if (!labelFromHead(head, strings.size(), &i))
            return false;
        *out = strings.at(i);
        return true;
    }

    bool readShared(QByteArray *out)
    {
        int head = 0;
        return readHead(&head) && sharedFromHead(head, out);
    }

    bool addEntry(Entry entry, int *index)
    {
        // The limit covers C strings and classes as well as objects, since they share the table.
        // With a limit of 3, positions 0 to 2 can be filled.
        if (qint64(entries.size()) >= qint64(options.maxObjects))
            return fail(QStringLiteral("The archive holds more than %1 objects.").arg(options.maxObjects));
        entries.push_back(std::move(entry));
        *index = int(entries.size() - 1);
        return true;
    }

    bool cStringFromHead(int head, QByteArray *out)
    {
        if (head == kTagNil) {
            *out = QByteArray();
            return true;
        }
        if (head == kTagNew) {
            // The text passes through the string table first and may itself be a label there. The
            // entry added below then gives the C string its own label among the objects.
            if (!readShared(out))
                return false;
            if (out->isNull())
                return fail(QStringLiteral("A C string is nil."));
            int index = 0;
            return addEntry({Entry::CString, *out}, &index);
        }
        qsizetype i = 0;
        if (!labelFromHead(head, qsizetype(entries.size()), &i))
            return false;
        if (entries[size_t(i)].kind != Entry::CString)
            return fail(QStringLiteral("Label %1 is not a C string.").arg(i));
        *out = entries[size_t(i)].name;
        return true;
    }

    // A class with its superclass chain; *index is its entry or -1 for Nil.
    bool classFromHead(int head, int *index)
    {
        // Marks where this chain begins in the table. Only labels below it may end the chain,
        // which rules out loops.
        const int firstNew = int(entries.size());
        std::vector<int> fresh;
        // Each new class is followed by its superclass, so the loop goes on until a nil or the
        // label of a known class.
        while (head == kTagNew) {
            QByteArray name;
            qint64 version = 0;
            if (!readShared(&name) || !readInteger(true, &version))
                return false;
            if (name.isEmpty())
                return fail(QStringLiteral("A class has no name."));
            Entry e{Entry::Class, name};
            e.version = version;
            int i = 0;
            if (!addEntry(std::move(e), &i))
                return false;
            fresh.push_back(i);
            if (!readHead(&head))
                return false;
        }
        int tail = -1;
        if (head != kTagNil) {
            qsizetype i = 0;
            // A chain may end on a class read before it, never on itself.
            if (!labelFromHead(head, firstNew, &i))
                return false;
            if (entries[size_t(i)].kind != Entry::Class)
                return fail(QStringLiteral("Label %1 is not a class.").arg(i));
            tail = int(i);
        }
        // Links each new class to the next one and the last to the tail. With NSString at 1 and
        // NSObject at 2 before a nil, 1 points to 2 and 2 to -1.
        for (size_t k = 0; k < fresh.size(); ++k)
            entries[size_t(fresh[k])].superclass = k + 1 < fresh.size() ? fresh[k + 1] : tail;
        *index = fresh.empty() ? tail : fresh.front();
        return true;
    }

    bool classChain(int index, Frame *frame)
    {
        // Links go forward inside one chain and then to an earlier chain,
        // so the walk ends; the step limit is a second guard.
        size_t steps = 0;
        while (index >= 0) {
            if (++steps > entries.size())
                return fail(QStringLiteral("A class chain loops."));
            const Entry &e = entries[size_t(index)];
            frame->chain.append(QString::fromUtf8(e.name));
            frame->versions.append(e.version);
            index = e.superclass;
        }
        return true;
    }

    static LegacyUnarchiver::ClassReader builtIn(const QString &name);

    // Decides whether an object may be decoded, given its class chain and the position of the
    // class whose reader was found. With secure coding on and an empty list of allowed classes,
    // everything is refused.
    bool allowed(const QStringList &chain, qsizetype readerIndex) const
    {
        if (!options.requiresSecureCoding)
            return true;
        if (options.allowedClasses.contains(chain.first()))
            return true;
        // A superclass counts only from the reader's class upward. For MyText, NSString, NSObject
        // with the reader of NSString, allowing NSString is enough. NSObject is left out because
        // it would admit nearly every class.
        for (qsizetype i = readerIndex; i < chain.size(); ++i)
            if (chain.at(i) != kNSObject && options.allowedClasses.contains(chain.at(i)))
                return true;
        return false;
    }

    bool objectFromHead(int head, QVariant *out)
    {
        if (head == kTagNil) {
            *out = QVariant();
            return true;
        }
        if (head != kTagNew) {
            qsizetype i = 0;
            if (!labelFromHead(head, qsizetype(entries.size()), &i))
                return false;
            const Entry &e = entries[size_t(i)];
            if (e.kind != Entry::Object)
                return fail(QStringLiteral("Label %1 is not an object.").arg(i));
            // The entry exists from the moment its object starts, but has no value until the
            // object ends. A label met in between would hand out an unfinished value.
            if (!e.done)
                return fail(QStringLiteral("Object %1 refers to itself (a cycle).").arg(i));
            *out = e.value;
            return true;
        }
        const int maxDepth = qMin(options.maxDepth, kMaxDepthCap);
        // The root is read at depth 0, so a limit of 1 allows an object without nested ones, and 0
        // or less allows none.
        if (depth >= maxDepth)
            return fail(QStringLiteral("Objects are nested more than %1 deep.").arg(maxDepth));
        if (!hasStackSpace())
            return fail(QStringLiteral("Objects are nested too deep for this thread's stack."));
        int index = 0;
        // This must come before the class is read, because the object's label is lower than those
        // of its new classes. The other order would shift every later label.
        if (!addEntry({Entry::Object, {}}, &index))
            return false;
        int classIndex = -1;
        if (!readHead(&head) || !classFromHead(head, &classIndex))
            return false;
        if (classIndex < 0)
            return fail(QStringLiteral("An object has no class."));
        Frame frame;
        if (!classChain(classIndex, &frame))
            return false;

        ClassReader reader;
        qsizetype readerIndex = -1;
        // Searches from the object's own class upward and stops at the first reader. For one class
        // name a registered reader goes before the built-in one, but a built-in reader of a nearer
        // class wins over a registered one of its superclass.
        for (qsizetype i = 0; i < frame.chain.size() && !reader; ++i) {
            {
                Registry &r = registry();
                // The lock covers only the copy of the reader. It is free again when the reader
                // runs, so a reader may register classes or decode nested objects.
                QReadLocker locker(&r.lock);
                reader = r.readers.value(frame.chain.at(i));
            }
            if (!reader)
                reader = builtIn(frame.chain.at(i));
            if (reader)
                readerIndex = i;
        }
        if (!reader)
            return fail(QStringLiteral("The class \"%1\" is not known.").arg(frame.chain.first()));
        // Checked before the reader is called, so the reader of a refused class gets no data.
        if (!allowed(frame.chain, readerIndex))
            return fail(QStringLiteral("The class \"%1\" is not allowed.").arg(frame.chain.first()));

        // From here on decodeValues(), classChain() and versionOfClass() refer to this object.
        // Nested objects push and pop their own frames on top.
        frames.push_back(std::move(frame));
        ++depth;
        QVariant value = reader(*self);
        // Depth and frames stay as they are after a failure. That is harmless because no further
        // value is read.
        if (failed)
            return false;
        // Fields the reader did not ask for are read and dropped.
        for (;;) {
            if (!need(1))
                return false;
            // The end tag cannot be mistaken for a group, since a group starts with the new-item
            // tag, an integer tag or a byte of at least -110.
            if (qint8(data.at(pos)) == kTagEnd) {
                ++pos;
                break;
            }
            QVariantList dropped;
            // Dropped groups are decoded in full because their strings, classes and objects take
            // label numbers too. Skipping them would make later labels point to wrong entries. The
            // class and depth checks apply to them as well.
            if (!readGroup(nullptr, &dropped))
                return false;
        }
        --depth;
        frames.pop_back();
        // The entry is looked up again by index, because nested objects may have made the vector
        // move its storage since it was added.
        entries[size_t(index)].value = value;
        entries[size_t(index)].done = true;
        *out = value;
        return true;
    }

    // Reads one value of one encoding, which must be well formed and not empty; splitTypes() or
    // the recursion below provides such types.
    bool readValue(const QByteArray &type, QVariant *out)
    {
        if (failed)
            return false;
        const char c = type.at(0);
        int head = 0;
        switch (c) {
        case 'c':
        case 'C':
            // Chars are stored as one literal byte, tags do not apply.
            if (!need(1))
                return false;
            *out = c == 'c' ? qint64(qint8(data.at(pos))) : qint64(quint8(data.at(pos)));
            ++pos;
            return true;
        case 's':
        case 'i':
        case 'l':
        case 'q':
        case 'S':
        case 'I':
        case 'L':
        case 'Q': {
            qint64 v = 0;
            // Lowercase letters are the signed types and uppercase ones the unsigned. The stored
            // width comes from the tag, not from the letter.
            if (!readInteger(c >= 'a' && c <= 'z', &v))
                return false;
            *out = v;
            return true;
        }
        case 'f':
        case 'd': {
            double v = 0;
            if (!readReal(c == 'd', &v))
                return false;
            *out = v;
            return true;
        }
        // The bytes are read in place and take no label, so the same text is stored again each
        // time. Nil gives a null array.
        case '+': {
            QByteArray s;
            if (!readHead(&head) || !unsharedFromHead(head, &s))
                return false;
            *out = s;
            return true;
        }
        case '*': {
            QByteArray s;
            if (!readHead(&head) || !cStringFromHead(head, &s))
                return false;
            *out = s;
            return true;
        }
        // These use the string table alone and take no object label, unlike "*".
        case '%':
        case ':': {
            QByteArray s;
            if (!readShared(&s))
                return false;
            *out = s;
            return true;
        }
        case '#': {
            int index = -1;
            if (!readHead(&head) || !classFromHead(head, &index))
                return false;
            *out = index < 0 ? QVariant() : QVariant(QString::fromUtf8(entries[size_t(index)].name));
            return true;
        }
        case '@':
            return readHead(&head) && objectFromHead(head, out);
        // Takes no bytes, yet still gives a value, so that values keep the positions of their
        // types.
        case '!':
            *out = QVariant();
            return true;
        case '[': {
            qsizetype j = 1;
            while (type.at(j) >= '0' && type.at(j) <= '9')
                ++j;
            const qint64 count = type.mid(1, j - 1).toLongLong();
            const QByteArray elem = type.mid(j, type.size() - j - 1);
            // Char arrays are plain bytes and come back as one QByteArray instead of a list with
            // one number per byte.
            if (elem == "c" || elem == "C") {
                if (!need(count))
                    return false;
                *out = data.mid(pos, count);
                pos += count;
                return true;
            }
            const qint64 each = minimumBytes(elem);
            // Elements without bytes would let a tiny input ask for up to 999999999 rounds of the
            // loop below.
            if (each <= 0)
                return fail(QStringLiteral("An array of values without data (\"%1\").").arg(QString::fromLatin1(type)));
            // Dividing avoids a large product. With 10 bytes left and elements of at least 2, a
            // count of 5 passes and 6 fails. Asking for one byte more than is left records the
            // usual end-of-data error.
            if (count > left() / each)
                return need(left() + 1);
            QVariantList list;
            for (qint64 k = 0; k < count; ++k) {
                QVariant v;
                if (!readValue(elem, &v))
                    return false;
                list.append(v);
            }
            *out = list;
            return true;
        }
        case '{': {
            // Fields are returned in order without their struct's name; a struct without fields
            // gives an empty list.
            QVariantList fields;
            for (const QByteArray &f : structFields(type)) {
                QVariant v;
                if (!readValue(f, &v))
                    return false;
                fields.append(v);
            }
            *out = fields;
            return true;
        }
        default:
            return fail(QStringLiteral("Unsupported type \"%1\".").arg(QString::fromLatin1(type)));
        }
    }

    // One group: its type string, then a value per type. With `expected`
    // set the type string must equal it.
    bool readGroup(const QByteArray *expected, QVariantList *values)
    {
        QByteArray types;
        if (!readShared(&types))
            return false;
        // Covers both a nil type and an empty one.
        if (types.isEmpty())
            return fail(QStringLiteral("A value group has no type (offset %1).").arg(pos));
        // The whole string is compared, so a stored group "ii" does not answer a request for "i".
        if (expected && types != *expected)
            return fail(QStringLiteral("Expected values of type \"%1\", found \"%2\".")
                            .arg(QString::fromLatin1(*expected), QString::fromLatin1(types)));
        QList<QByteArray> list;
        if (!splitTypes(types, &list))
            return fail(QStringLiteral("Malformed type \"%1\".").arg(QString::fromLatin1(types)));
        for (const QByteArray &t : list) {
            QVariant v;
            if (!readValue(t, &v))
                return false;
            values->append(v);
        }
        return true;
    }

    bool readHeader()
    {
        // A short input that is not the start of a header is not an archive.
        const qsizetype n = qMin<qsizetype>(data.size(), 13);
        const QByteArray start = data.left(n);
        // An input that is the beginning of a valid header goes on to need() and is reported as
        // ending too early, and so is an empty input. Other short inputs get the signature error.
        if (n < 13 && start != QByteArray("\x04\x0bstreamtyped", 13).left(n)
            && start != QByteArray("\x04\x0btypedstream", 13).left(n))
            return fail(QStringLiteral("Not a non-keyed archive (bad signature)."));
        if (!need(2 + 11))
            return false;
        if (quint8(data.at(0)) != 4)
            return fail(QStringLiteral("Unsupported archive version %1.").arg(quint8(data.at(0))));
        if (quint8(data.at(1)) != 11)
            return fail(QStringLiteral("Not a non-keyed archive (bad signature)."));
        const QByteArray signature = data.mid(2, 11);
        if (signature == "streamtyped")
            bigEndian = false;
        else if (signature == "typedstream")
            bigEndian = true;
        else
            return fail(QStringLiteral("Not a non-keyed archive (bad signature)."));
        // The byte order must be known by now, because the number that follows may take several
        // bytes: 1000 is 81 E8 03 or, in a big-endian stream, 81 03 E8. Its value is read only to
        // move past it.
        pos = 13;
        qint64 systemVersion = 0;
        return readInteger(false, &systemVersion);
    }
};

namespace {

QVariant readString(LegacyUnarchiver &u)
{
    const QVariant v = u.decodeValue("+");
    // An invalid QVariant can also be a proper nil, so readers have to ask failed() and cannot
    // judge by the value.
    if (u.failed())
        return {};
    const QByteArray bytes = v.toByteArray();
    // A nil string still gives a QVariant of type QString, so it stays a valid dictionary key.
    return bytes.isNull() ? QString() : QString::fromUtf8(bytes);
}

QVariant readNumber(LegacyUnarchiver &u)
{
    const QByteArray type = u.decodeValue("*").toByteArray();
    if (u.failed())
        return {};
    // The type comes from the stream and must be exactly one encoding: for "ii" typeLength() gives
    // 1 while the size is 2, so it is refused.
    if (type.isEmpty() || typeLength(type, 0, 0) != type.size()) {
        u.failWithReason(QStringLiteral("NSValue: malformed type \"%1\".").arg(QString::fromLatin1(type)));
        return {};
    }
    const QVariant v = u.decodeValue(type);
    if (u.failed())
        return {};
    // The platform writes BOOL numbers as chars.
    if (type == "c" && (v.toLongLong() == 0 || v.toLongLong() == 1))
        return v.toLongLong() == 1;
    // Other values keep their type, so a char of 5 stays a number. A struct type gives the list of
    // its fields.
    return v;
}

QVariant readData(LegacyUnarchiver &u)
{
    const qint64 length = u.decodeInt();
    if (u.failed())
        return {};
    if (length < 0) {
        u.failWithReason(QStringLiteral("NSData: negative length."));
        return {};
    }
    // The type is built from the length just read, so a length of 3 followed by a group "[4c]" is
    // an error.
    const QVariant bytes = u.decodeValue("[" + QByteArray::number(length) + "c]");
    return u.failed() ? QVariant() : QVariant(bytes.toByteArray());
}

QVariant readArray(LegacyUnarchiver &u)
{
    const qint64 count = u.decodeInt();
    if (u.failed())
        return {};
    if (count < 0) {
        u.failWithReason(QStringLiteral("NSArray: negative count."));
        return {};
    }
    // Each element takes at least one byte, so a huge count ends at the
    // end of the data rather than in a long loop.
    QVariantList list;
    for (qint64 i = 0; i < count; ++i) {
        QVariant v = u.decodeObject();
        if (u.failed())
            return {};
        list.append(v);
    }
    return list;
}

QVariant readDictionary(LegacyUnarchiver &u)
{
    const qint64 count = u.decodeInt();
    if (u.failed())
        return {};
    if (count < 0) {
        u.failWithReason(QStringLiteral("NSDictionary: negative count."));
        return {};
    }
    QVariantMap map;
    for (qint64 i = 0; i < count; ++i) {
        const QVariant key = u.decodeObject();
        if (u.failed())
            return {};
        // A nil key gives an invalid QVariant and fails here as well; numbers are not converted to
        // text.
        if (key.metaType() != QMetaType::fromType<QString>()) {
            u.failWithReason(QStringLiteral("NSDictionary: a key is not a string."));
            return {};
        }
        QVariant value = u.decodeObject();
        if (u.failed())
            return {};
        // If a key occurs twice, the later value replaces the earlier. The map sorts by key, so
        // the order of the stream is lost.
        map.insert(key.toString(), value);
    }
    return map;
}

QVariant readDate(LegacyUnarchiver &u)
{
    const double seconds = u.decodeValue("d").toDouble();
    if (u.failed())
        return {};
    // The seconds can be any double from the input, so the conversion may give no date, and that
    // is an error instead of a wrong value.
    const std::optional<QDateTime> date = PropertyList::dateFromReferenceTime(seconds);
    if (!date) {
        u.failWithReason(QStringLiteral("A date of the archive is out of range."));
        return {};
    }
    return *date;
}

} // namespace

LegacyUnarchiver::ClassReader LegacyUnarchiver::Impl::builtIn(const QString &name)
{
    // Filled once and never changed afterwards, so it is read without a lock. An unknown name
    // gives an empty reader, which lets the search move on to the superclass. NSObject has no
    // entry: a class known only through it is refused unless a reader is registered.
    static const QHash<QString, ClassReader> readers = {
        {QStringLiteral("NSString"), readString},
        {QStringLiteral("NSMutableString"), readString},
        {QStringLiteral("NSValue"), readNumber},
        {QStringLiteral("NSNumber"), readNumber},
        {QStringLiteral("NSData"), readData},
        {QStringLiteral("NSMutableData"), readData},
        {QStringLiteral("NSArray"), readArray},
        {QStringLiteral("NSMutableArray"), readArray},
        {QStringLiteral("NSDictionary"), readDictionary},
        {QStringLiteral("NSMutableDictionary"), readDictionary},
        {QStringLiteral("NSDate"), readDate},
    };
    return readers.value(name);
}

LegacyUnarchiver::LegacyUnarchiver() : d(std::make_unique<Impl>())
{
    // Class readers receive the public object, so the state needs a way back to it.
    d->self = this;
}

// Defined here because destroying the unique_ptr needs the complete type Impl.
LegacyUnarchiver::~LegacyUnarchiver() = default;

// Adds a reader for the whole process. A second registration under the same name replaces the
// first, and a name with a built-in reader is overridden.
bool LegacyUnarchiver::registerClass(const QString &className, ClassReader reader)
{
    if (className.isEmpty() || !reader)
        return false;
    Registry &r = registry();
    QWriteLocker locker(&r.lock);
    r.readers.insert(className, std::move(reader));
    return true;
}

// Looks at this exact name only. An object of a class without a reader can still be decoded
// through a superclass.
bool LegacyUnarchiver::hasReader(const QString &className)
{
    {
        Registry &r = registry();
        QReadLocker locker(&r.lock);
        if (r.readers.contains(className))
            return true;
    }
    return bool(Impl::builtIn(className));
}

QStringList LegacyUnarchiver::propertyListClasses()
{
    // Mutable variants need no entry: NSMutableString has NSString in its chain, and allowed()
    // finds it there.
    return {QStringLiteral("NSString"), QStringLiteral("NSNumber"), QStringLiteral("NSDate"),
            QStringLiteral("NSData"), QStringLiteral("NSArray"), QStringLiteral("NSDictionary")};
}

bool LegacyUnarchiver::isLegacyArchive(const QByteArray &data)
{
    // The size test comes first because at() needs a valid index. Only the header is examined, so
    // true does not mean that the rest can be decoded.
    return data.size() >= 13 && data.at(0) == 4 && data.at(1) == 11
           && (data.mid(2, 11) == "streamtyped" || data.mid(2, 11) == "typedstream");
}

Result<QVariant> LegacyUnarchiver::unarchivedObject(const QByteArray &data, const Options &options)
{
    // Each call has its own decoder, so tables, position and error start fresh.
    LegacyUnarchiver u;
    Impl &d = *u.d;
    d.data = data;
    d.options = options;
    // With a limit of 0 even the type string of the root group is refused, so nothing can be
    // decoded.
    if (d.options.maxObjects < 0)
        d.options.maxObjects = 0;
    QVariantList root;
    const QByteArray rootType("@");
    // The root has to be one group of type "@". Bytes after it are not looked at.
    if (!d.readHeader() || !d.readGroup(&rootType, &root))
        return d.error;
    // A nil root is a success with an invalid QVariant, not an error.
    return root.value(0);
}

Result<QVariant> LegacyUnarchiver::unarchivedObject(const QByteArray &data, const QStringList &allowedClasses)
{
    Options options;
    options.allowedClasses = allowedClasses;
    return unarchivedObject(data, options);
}

QVariantList LegacyUnarchiver::decodeValues(const QByteArray &types)
{
    if (d->failed)
        return {};
    // Groups belong to the object on top of the frame stack, so this works only while a class
    // reader is running.
    if (d->frames.empty()) {
        failWithReason(QStringLiteral("Values are read outside an object."));
        return {};
    }
    if (atEndOfObject()) {
        // atEndOfObject() is also true when the data has run out. need() then records that reason
        // first, and because the first reason stays, the message about a missing field appears
        // only at a real end tag.
        d->need(1);
        failWithReason(QStringLiteral("%1: a field of type \"%2\" is missing.")
                           .arg(d->frames.back().chain.first(), QString::fromLatin1(types)));
        return {};
    }
    QVariantList values;
    // Values read before the failure are dropped, so a caller gets the full group or nothing.
    if (!d->readGroup(&types, &values))
        return {};
    return values;
}

QVariant LegacyUnarchiver::decodeValue(const QByteArray &type)
{
    // For a type with several encodings the whole group is read and only its first value returned.
    // After a failure the result is invalid.
    return decodeValues(type).value(0);
}

// Looks at the next byte without consuming it, so a reader can test for optional fields. After a
// failure the position stands still, so a loop on this must test failed() too.
bool LegacyUnarchiver::atEndOfObject() const
{
    return d->pos >= d->data.size() || qint8(d->data.at(d->pos)) == kTagEnd;
}

QStringList LegacyUnarchiver::classChain() const
{
    return d->frames.empty() ? QStringList() : d->frames.back().chain;
}

qint64 LegacyUnarchiver::versionOfClass(const QString &className) const
{
    if (d->frames.empty())
        return -1;
    const Impl::Frame &f = d->frames.back();
    const qsizetype i = f.chain.indexOf(className);
    // -1 means that no object is being read or that the class is not in its chain.
    return i < 0 ? -1 : f.versions.at(i);
}

void LegacyUnarchiver::failWithReason(const QString &reason)
{
    // Lets a class reader reject its input. It does not interrupt the reader, which should return
    // afterwards; its result is then ignored.
    d->fail(reason);
}

bool LegacyUnarchiver::failed() const
{
    return d->failed;
}

const Error &LegacyUnarchiver::error() const
{
    return d->error;
}

} // namespace vp
