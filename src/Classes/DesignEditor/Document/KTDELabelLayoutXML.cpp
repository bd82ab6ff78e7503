// The label-layout file reader over Qt's XML stream reader.
#include "Classes/DesignEditor/Document/KTDELabelLayoutXML.h"

#include "Classes/Util/KTDETextUtil.h"
#include "Platform/Foundation/XmlPreScan.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Turns the XML of a label sheet into a flat dictionary of sizes, counts, an orientation and a
// name. The parser first builds a bounded tree of elements; the loader then picks elements by
// name, converts their text with the lenient number reader and tests the whole dictionary against
// fixed ranges. The result is stored as the very last step, so a failed load leaves the dictionary
// of an earlier successful one in place, and callers must go by the return value. The free
// function at the end wraps one load, turns a failure into an error object and adds the skip and
// copy defaults.
constexpr int kMaxDepth = 64;
constexpr int kMaxElements = 20000;

// A parent owns its children through unique_ptr, so growing the vector moves the pointers but not
// the nodes, and the raw parent pointers stay valid while the tree lives.
struct Node {
    QString name;
    QString text; // the element's full string value (its own and its children's text)
    std::vector<std::unique_ptr<Node>> children;
    Node *parent = nullptr;

    const Node *child(const QString &n) const
    {
        // The first child of that name in document order wins; later duplicates are ignored.
        for (const auto &c : children)
            if (c->name == n)
                return c.get();
        return nullptr;
    }
    const Node *findPath(const QString &outer, const QString &inner) const
    {
        // Tests this node first, then searches depth first. An outer element without the inner
        // child does not end the search, so a later one can still match. The nesting limit of the
        // parser also bounds this recursion.
        if (name == outer)
            if (const Node *c = child(inner))
                return c;
        for (const auto &c : children)
            if (const Node *f = c->findPath(outer, inner))
                return f;
        return nullptr;
    }
};

// Parses into a small tree; a document type declaration, too deep a nesting
// or too many elements make it fail.
std::unique_ptr<Node> parse(const QByteArray &data, QString *why)
{
    // Runs on the raw bytes before the reader is created; the limits in the loop below count
    // elements and depth, not attributes.
    if (vp::xml::tooManyAttributes(data)) {
        *why = vp::xml::tooManyAttributesReason();
        return nullptr;
    }
    QXmlStreamReader xml(data);
    // A nameless holder above the document element. It lets findPath match the document element
    // itself, and it gives the outermost end tag a parent to return to, so current is never null.
    auto root = std::make_unique<Node>();
    Node *current = root.get();
    int depth = 0, elements = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            *why = QStringLiteral("The file declares a document type, which label layouts do not use.");
            return nullptr;
        // Predefined entities such as &amp; arrive as ordinary characters; this token stands for a
        // reference the reader could not resolve.
        case QXmlStreamReader::EntityReference:
            *why = QStringLiteral("The file refers to an entity, which label layouts do not use.");
            return nullptr;
        case QXmlStreamReader::StartElement: {
            // Both counters are raised before the test, so 64 open levels pass and the 65th fails.
            // Depth falls again at each end tag, while elements counts over the whole file.
            if (++depth > kMaxDepth || ++elements > kMaxElements) {
                *why = QStringLiteral("The file is nested too deeply or holds too many elements.");
                return nullptr;
            }
            auto n = std::make_unique<Node>();
            n->name = xml.name().toString();
            n->parent = current;
            Node *raw = n.get();
            current->children.push_back(std::move(n));
            current = raw;
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            current = current->parent;
            break;
        case QXmlStreamReader::Characters:
            // Text goes to every open element up to, but not including, the holder:
            // <PaperName>A<b>B</b></PaperName> gives PaperName the text "AB". It arrives in
            // pieces, hence the appending.
            for (Node *n = current; n && n != root.get(); n = n->parent)
                n->text += xml.text();
            break;
        default:
            break;
        }
    }
    // atEnd() is also true after an error, so leaving the loop does not prove the document
    // complete; a truncated file is caught here.
    if (xml.hasError()) {
        *why = xml.errorString();
        return nullptr;
    }
    return root;
}

bool inRange(const QVariant &v, double low, double high)
{
    // An absent key yields an invalid QVariant, whose conversion fails, so missing values are
    // refused like those out of range. Both bounds are inclusive.
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) && d >= low && d <= high;
}

// A whole number read from the file; values beyond any layout's are clamped
// first, since converting a huge double to an integer is undefined. The
// limits then refuse them.
qint64 wholeNumber(double v)
{
    // Fractions are cut towards zero, so 2.9 becomes 2, and 1e300 becomes 1000000000, which the
    // limit of 99 then refuses.
    return qint64(std::clamp(std::trunc(v), -1e9, 1e9));
}

} // namespace

// Takes the number at the start and ignores what follows: " 12.5mm" gives 12.5 and "12,5" gives
// 12.
double KTDELabelXMLLoader::leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    bool digits = false;
    // isDigit() also accepts the digits of other scripts; the test below 128 ends the number at
    // them.
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    // Digits on either side of the point are enough, so "5." and ".5" count, while a lone sign or
    // point gives 0.
    if (!digits)
        return 0;
    // The end moves past the exponent only when a digit follows it: "2e3" gives 2000, but "3em"
    // stops after the 3.
    qsizetype end = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < text.size() && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            ++j;
        if (j < text.size() && text.at(j).isDigit()) {
            while (j < text.size() && text.at(j).isDigit())
                ++j;
            end = j;
        }
    }
    const double v = text.mid(start, end - start).toDouble();
    // A value too large for a double, such as 1e999, comes back as infinity and becomes 0.
    return std::isfinite(v) ? v : 0;
}

bool KTDELabelXMLLoader::validateLabelProperties(const QVariantMap &p)
{
    const QVariant name = p.value(QStringLiteral("paperName"));
    if (name.typeId() != QMetaType::QString || KTDETextUtil::numOfChars(name.toString()) > 254)
        return false;
    // The keys must match those the loader inserts and KTDELabelProperties reads, including the
    // spelling "labelVertilcalSpacing"; a key changed in one place counts as missing here. Zero is
    // accepted for lengths, but not for the counts below.
    for (const char *key : {"paperWidth", "paperHeight", "labelWidth", "labelHeight", "paperTopMargin",
                            "paperLeftMargin", "labelVertilcalSpacing", "labelHorizontalSpacing"})
        if (!inRange(p.value(QLatin1String(key)), 0, 420))
            return false;
    for (const char *key : {"numberOfHorizontalLabels", "numberOfVerticalLabels"})
        if (!inRange(p.value(QLatin1String(key)), 1, 99))
            return false;
    // The range is checked on the double value before any integer conversion.
    const QVariant o = p.value(QStringLiteral("printOrientation"));
    // The range alone would let 0.5 through, so the value must also equal 0 or 1.
    return inRange(o, 0, 1) && (o.toDouble() == 0 || o.toDouble() == 1);
}

bool KTDELabelXMLLoader::loadLabelXML(const QString &path)
{
    clearError();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_errMsg = f.errorString();
        return false;
    }
    if (f.size() > kMaxFileSize) {
        m_errMsg = QStringLiteral("The file is too large for a label layout.");
        return false;
    }
    // Asks for one byte more than the limit, so a file that holds more than size() reported is
    // still refused by the length test on the data.
    return loadLabelXMLData(f.read(kMaxFileSize + 1));
}

bool KTDELabelXMLLoader::loadLabelXMLData(const QByteArray &data)
{
    clearError();
    if (data.size() > kMaxFileSize) {
        m_errMsg = QStringLiteral("The file is too large for a label layout.");
        return false;
    }
    QString why;
    auto root = parse(data, &why);
    if (!root) {
        m_errMsg = why;
        return false;
    }
    QVariantMap d;
    // Looks up a direct child and records the message when it is missing; a null parent counts as
    // missing too.
    auto need = [&](const Node *parent, const char *name, const char *message) -> const Node * {
        const Node *n = parent ? parent->child(QLatin1String(name)) : nullptr;
        if (!n)
            m_errMsg = QString::fromLatin1(message);
        return n;
    };
    const Node *inf = root->findPath(QStringLiteral("DesignXML"), QStringLiteral("DesignInf"));
    if (!inf) {
        m_errMsg = QStringLiteral("DesignInf node is not available.");
        return false;
    }
    const Node *sheet = need(inf, "LayoutInf", "LayoutInfNode node is not available.");
    if (!sheet)
        return false;
    const Node *n;
    if (!(n = need(sheet, "LayoutSizeW", "LayoutSizeW node is not available.")))
        return false;
    d.insert(QStringLiteral("paperWidth"), leadingNumber(n->text));
    if (!(n = need(sheet, "LayoutSizeH", "LayoutSizeH node is not available.")))
        return false;
    d.insert(QStringLiteral("paperHeight"), leadingNumber(n->text));
    if (!(n = need(sheet, "PrintOrientation", "PrintOrientation node is not available.")))
        return false;
    d.insert(QStringLiteral("printOrientation"), wholeNumber(leadingNumber(n->text)));
    const Node *grid = need(inf, "LabelLayout", "LabelLayout node is not available.");
    if (!grid)
        return false;
    // A second LayoutInf, below LabelLayout, describes the single label. Its LayoutSizeW and
    // LayoutSizeH are the label's size, while the same names in the first one gave the paper's.
    const Node *label = need(grid, "LayoutInf", "LayoutInf node is not available.");
    if (!label)
        return false;
    // Maps element names to dictionary keys; columns are the labels across and rows the labels
    // down. The element spellings are matched exactly, and the order decides which missing element
    // is reported first.
    static const struct {
        const char *element, *key;
        bool integer;
    } fields[] = {
        {"LayoutSizeW", "labelWidth", false},       {"LayoutSizeH", "labelHeight", false},
        {"TopMargin", "paperTopMargin", false},     {"LeftMargin", "paperLeftMargin", false},
        {"VerticalDistance", "labelVertilcalSpacing", false},
        {"HolizontalDistance", "labelHorizontalSpacing", false},
        {"ColumnCount", "numberOfHorizontalLabels", true}, {"RowCount", "numberOfVerticalLabels", true},
    };
    for (const auto &f : fields) {
        const QByteArray message = QByteArray(f.element) + " node is not available.";
        if (!(n = need(label, f.element, message.constData())))
            return false;
        const double v = leadingNumber(n->text);
        if (f.integer)
            d.insert(QLatin1String(f.key), wholeNumber(v));
        else
            d.insert(QLatin1String(f.key), v);
    }
    if (!(n = need(label, "PaperName", "PaperName node is not available.")))
        return false;
    d.insert(QStringLiteral("paperName"), n->text);
    if (!validateLabelProperties(d))
        return false;
    m_labelProperties = d;
    return true;
}

namespace KTDELabelLayoutXML {

std::optional<QVariantMap> readFile(const QString &path, vp::Error *error)
{
    KTDELabelXMLLoader loader;
    if (!loader.loadLabelXML(path)) {
        QString message = QStringLiteral("The label layout file is not valid.");
        // A value outside the limits fails without a message of its own, so the error then carries
        // the general sentence alone.
        if (!loader.errMsg().isEmpty())
            message += QLatin1Char(' ') + loader.errMsg();
        vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadCorruptFileError, message,
                                      {{QString::fromLatin1(vp::FilePathErrorKey), path}}));
        return std::nullopt;
    }
    QVariantMap d = *loader.labelProperties();
    // The loader sets neither of these keys, so a sheet from a file starts with no skipped label
    // and one copy.
    if (!d.contains(QStringLiteral("numberOfSkipLabels")))
        d.insert(QStringLiteral("numberOfSkipLabels"), qint64(0));
    if (!d.contains(QStringLiteral("numberOfLabelCopies")))
        d.insert(QStringLiteral("numberOfLabelCopies"), qint64(1));
    return d;
}

} // namespace KTDELabelLayoutXML
