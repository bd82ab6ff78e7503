// Print settings of a design and their stored forms.
#include "Classes/DesignEditor/Document/KTDEPrintInfo.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/PropertyList.h"

#include <cmath>

namespace {

// Converts print settings to a dictionary and back. The XML page-format text and the keyed-archive
// object both wrap that dictionary, so fromDictionary is the one gate where stored paper sizes and
// margins are checked. A value read from text replaces the current one only after it has passed
// that gate. The archive coder has to be registered before settings are archived or unarchived.
constexpr double kMaxPaperSide = 14400; // 200 inches
const QString kPaperName = QStringLiteral("PaperName");
const QString kPaperWidth = QStringLiteral("PaperWidth");
const QString kPaperHeight = QStringLiteral("PaperHeight");
const QString kOrientation = QStringLiteral("Orientation");
const QString kPrinterName = QStringLiteral("PrinterName");
const QString kMargins = QStringLiteral("Margins");

// The finite test turns away NaN and infinity. Zero passes, which suits margins; paper sides get
// an extra test above zero in fromDictionary.
bool sane(double v, double limit) { return std::isfinite(v) && v >= 0 && v <= limit; }

} // namespace

QSizeF KTDEPrintInfo::orientedPaperSize() const
{
    // paperSize itself stays in portrait form: the default 283.46 x 419.53 is returned as 419.53 x
    // 283.46 for landscape.
    return orientation == Landscape ? paperSize.transposed() : paperSize;
}

QVariantMap KTDEPrintInfo::dictionary() const
{
    QVariantMap d;
    d.insert(kPaperName, paperName);
    d.insert(kPaperWidth, paperSize.width());
    d.insert(kPaperHeight, paperSize.height());
    d.insert(kOrientation, qint64(orientation));
    // The order left, top, right, bottom is part of the stored form, as fromDictionary reads the
    // four by position.
    d.insert(kMargins, QVariantList{margins.left(), margins.top(), margins.right(), margins.bottom()});
    // The key is absent when no printer is set; setPageFormatText then finds an empty name and
    // keeps its own printer.
    if (!printerName.isEmpty())
        d.insert(kPrinterName, printerName);
    return d;
}

// Paper width and height are required, and a missing or non-numeric one rejects the dictionary. A
// name of the wrong type or over 256 characters is passed over, leaving the default.
std::optional<KTDEPrintInfo> KTDEPrintInfo::fromDictionary(const QVariantMap &d)
{
    KTDEPrintInfo p;
    bool okW = false, okH = false;
    const double w = d.value(kPaperWidth).toDouble(&okW);
    const double h = d.value(kPaperHeight).toDouble(&okH);
    if (!okW || !okH || !sane(w, kMaxPaperSide) || !sane(h, kMaxPaperSide) || w <= 0 || h <= 0)
        return std::nullopt;
    p.paperSize = QSizeF(w, h);
    if (d.value(kPaperName).typeId() == QMetaType::QString && d.value(kPaperName).toString().size() <= 256)
        p.paperName = d.value(kPaperName).toString();
    // Anything but the landscape value, a missing key included, reads as portrait.
    p.orientation = d.value(kOrientation).toLongLong() == Landscape ? Landscape : Portrait;
    if (d.value(kPrinterName).typeId() == QMetaType::QString && d.value(kPrinterName).toString().size() <= 256)
        p.printerName = d.value(kPrinterName).toString();
    const QVariantList m = d.value(kMargins).toList();
    // A list of any other length leaves the margins at zero, but one value out of range among four
    // rejects the whole dictionary.
    if (m.size() == 4) {
        double v[4];
        for (int i = 0; i < 4; ++i) {
            v[i] = m[i].toDouble();
            if (!sane(v[i], kMaxPaperSide))
                return std::nullopt;
        }
        p.margins = QMarginsF(v[0], v[1], v[2], v[3]);
    }
    return p;
}

QString KTDEPrintInfo::pageFormatText() const
{
    const QVariantMap d = dictionary();
    auto r = vp::PropertyList::write(d, vp::PropertyList::Format::XML);
    return r.ok() ? QString::fromUtf8(r.value()) : QString();
}

bool KTDEPrintInfo::setPageFormatText(const QString &text)
{
    // The length is checked before parsing, so oversized text costs no parser work.
    if (text.size() > 64 * 1024)
        return false;
    auto r = vp::PropertyList::read(text.toUtf8());
    if (!r.ok() || r.value().typeId() != QMetaType::QVariantMap)
        return false;
    auto p = fromDictionary(r.value().toMap());
    if (!p)
        return false;
    // A page format without a printer keeps the one chosen before.
    const QString printer = printerName;
    *this = *p;
    if (printerName.isEmpty())
        printerName = printer;
    return true;
}

void KTDEPrintInfo::registerArchiveCoder()
{
    // The initialiser of a local static runs once, so repeated calls register the class a single
    // time.
    static const bool once = [] {
        vp::ArchiveClass c;
        c.className = QStringLiteral("NSPrintInfo");
        c.metaTypeId = qRegisterMetaType<KTDEPrintInfo>();
        c.encode = [](const QVariant &v, vp::KeyedArchiver &a) {
            a.encodeObject(v.value<KTDEPrintInfo>().dictionary(), QStringLiteral("NSAttributes"));
            return true;
        };
        c.decode = [](vp::KeyedUnarchiver &u) -> QVariant {
            const QVariant d = u.decodeObject(QStringLiteral("NSAttributes"));
            // A missing or wrongly typed object turns into an empty map, which fails for want of a
            // paper width and is reported as an unarchiving error.
            auto p = fromDictionary(d.toMap());
            if (!p) {
                u.failWithReason(QStringLiteral("NSPrintInfo: the paper is not readable."));
                return {};
            }
            return QVariant::fromValue(*p);
        };
        vp::KeyedArchiver::registerClass(c);
        return true;
    }();
    (void)once;
}

bool KTDEPrintInfo::operator==(const KTDEPrintInfo &o) const
{
    return printerName == o.printerName && paperName == o.paperName && paperSize == o.paperSize &&
           orientation == o.orientation && margins == o.margins;
}
