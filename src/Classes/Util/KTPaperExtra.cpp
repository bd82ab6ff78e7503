// Paper information for printing, over Qt's printer information (CUPS).
#include "Classes/Util/KTPaperExtra.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace {

struct FixedPaper {
    const char *name;
    double widthMM;
    double heightMM;
};

const FixedPaper kFixedPapers[] = {
    {"レター", 215.9, 279.4},      {"リーガル", 220.0, 355.6},      {"A4", 210.0, 297.0},
    {"A5", 148.0, 210.0},          {"ROC 16K", 196.8, 273.0},       {"B5 (JIS)", 182.0, 257.2},
    {"B5 (ISO)", 176.0, 250.0},    {"#10 封筒", 104.8, 241.3},      {"DL 封筒", 110.0, 220.0},
    {"長形 3 封筒", 120.0, 235.0}, {"Tabloid", 279.4, 431.8},       {"A3", 297.0, 420.0},
    {"Tabloid Extra", 304.8, 457.2}, {"Super B/A3", 330.0, 482.6},
};

// The fixed list's points per millimetre.
constexpr double kPointsPerMillimetre = 20.0 / 7.0;

KTPaperExtra::PrinterSource &printerSource()
{
    static KTPaperExtra::PrinterSource source;
    return source;
}

std::optional<QList<KTPrinterPapers>> printers()
{
    return printerSource() ? printerSource()() : KTPaperExtra::systemPrinters();
}

} // namespace

QVariantMap KTPaperDescription::toVariantMap() const
{
    return {{QStringLiteral("PaperName"), paperName},
            {QStringLiteral("LocalizedPaperNameKey"), localizedPaperName},
            {QStringLiteral("PaperID"), paperID},
            {QStringLiteral("PaperSizeKey"), paperSize},
            {QStringLiteral("ImageableMarginsKey"), imageableMargins}};
}

KTPaperDescription KTPaperDescription::make(const QString &identifier, const QString &localizedName,
                                            const QSizeF &size, const QMarginsF &margins)
{
    KTPaperDescription d;
    d.paperName = identifier;
    d.paperID = identifier;
    d.localizedPaperName = localizedName;
    d.paperSize = size;
    d.imageableMargins = QRectF(margins.left(), margins.top(), size.width() - margins.left() - margins.right(),
                                size.height() - margins.top() - margins.bottom());
    return d;
}

std::optional<QList<KTPrinterPapers>> KTPaperExtra::systemPrinters()
{
    QList<KTPrinterPapers> out;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        KTPrinterPapers p;
        p.printerName = info.printerName();
        const QList<QPageSize> sizes = info.supportedPageSizes();
        QList<KTPaperDescription> papers;
        if (!sizes.isEmpty()) {
            QPrinter printer(info, QPrinter::HighResolution);
            for (const QPageSize &size : sizes) {
                printer.setPageSize(size);
                QPageLayout layout = printer.pageLayout();
                layout.setUnits(QPageLayout::Point);
                papers.append(KTPaperDescription::make(size.key(), size.name(), size.size(QPageSize::Point),
                                                       layout.minimumMargins()));
            }
            p.papers = papers;
        }
        out.append(p);
    }
    return out;
}

std::optional<QList<KTPaperDescription>> KTPaperExtra::paperSizesAndNamesForPrinter(const QString &printerName)
{
    const auto list = printers();
    if (!list)
        return std::nullopt;
    for (const KTPrinterPapers &p : *list)
        if (p.printerName.compare(printerName, Qt::CaseInsensitive) == 0)
            return p.papers;
    return std::nullopt;
}

QStringList KTPaperExtra::papersForAnyPrinter()
{
    QStringList out;
    for (const FixedPaper &p : kFixedPapers)
        out.append(QString::fromUtf8(p.name));
    return out;
}

QSizeF KTPaperExtra::paperSizeForAnyPrinterWithName(const QString &paperName)
{
    for (const FixedPaper &p : kFixedPapers)
        if (paperName == QString::fromUtf8(p.name))
            return QSizeF(p.widthMM * kPointsPerMillimetre, p.heightMM * kPointsPerMillimetre);
    return QSizeF(0, 0);
}

std::optional<QString> KTPaperExtra::paperNameFromLocalizedPaperNamePrinterName(const QString &localizedPaperName,
                                                                               const QString &printerName)
{
    const auto papers = paperSizesAndNamesForPrinter(printerName);
    if (!papers)
        return std::nullopt;
    for (const KTPaperDescription &d : *papers) {
        if (d.localizedPaperName == localizedPaperName)
            return d.paperName.isEmpty() ? localizedPaperName : d.paperName;
    }
    return localizedPaperName;
}

void KTPaperExtra::setPrinterSource(PrinterSource source)
{
    printerSource() = std::move(source);
}

QSizeF KTPrintInfoPageSize(const QSizeF &paperSize, const QMarginsF &margins, const std::optional<double> &scalingFactor)
{
    double w = std::max(0.0, paperSize.width() - margins.left() - margins.right());
    double h = std::max(0.0, paperSize.height() - margins.top() - margins.bottom());
    if (scalingFactor && *scalingFactor != 0.0) {
        w /= *scalingFactor;
        h /= *scalingFactor;
    }
    return QSizeF(w, h);
}
