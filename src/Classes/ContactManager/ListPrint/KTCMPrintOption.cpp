// Print options: setters and their notifications, margins and limits, the
// paper of a print info, and the stored dictionary form.
#include "KTCMPrintOption.h"

#include "Classes/Util/KTFontUtil.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Print/PrintInfo.h"

#include <cmath>

namespace {

const QString kDefaultsKey = QStringLiteral("KTPrintPreviewSettings");
constexpr double kPointsPerMM = 72.0 / 25.4;

QFont resolvedFont(const QString &displayName)
{
    QFont f = KTFontUtil::fontFromLocalizedFontNameSize(displayName, 12).toQFont();
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

} // namespace

KTCMPrintOption::KTCMPrintOption()
{
    columnHeaderRuledLineOption.setLineType(2);
    header.left.setType(0);
    header.right.setType(1);
    footer.middle.setType(2);
    m_fontName = availableDefaultFontName();
    m_baseFont = resolvedFont(m_fontName);
}

void KTCMPrintOption::postUpdate() const
{
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMPrintPreviewShouldUpdate"), this);
}

void KTCMPrintOption::postDisplay() const
{
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMPrintPreviewShouldDisplay"), this);
}

void KTCMPrintOption::setNumOfPrintLinesValue(quint64 n)
{
    setNumOfPrintLines(n);
    postUpdate();
}

void KTCMPrintOption::setPrintColumnHeaderTypeValue(qint64 t)
{
    m_columnHeaderType = t;
    postUpdate();
}

void KTCMPrintOption::setFontSize(double size)
{
    // A size of zero or below (or not a number) would divide every height by zero.
    if (std::isfinite(size) && size > 0)
        m_fontSize = size;
}

void KTCMPrintOption::setFontSizeValue(double size)
{
    setFontSize(double(float(size)));
    postUpdate();
}

void KTCMPrintOption::setFontName(const QString &name)
{
    if (name == m_fontName)
        return;
    m_fontName = name;
    m_baseFont = resolvedFont(name);
    postUpdate();
}

void KTCMPrintOption::setFontColor(const vp::Color &color)
{
    m_fontColor = color;
    postDisplay();
}

void KTCMPrintOption::setRowBackgroundTypeValue(qint64 t)
{
    m_rowBackgroundType = t;
    postDisplay();
}

void KTCMPrintOption::setRowBackgroundColor(const vp::Color &color)
{
    m_rowBackgroundColor = color;
    postDisplay();
}

void KTCMPrintOption::setPrintColumnTypeValue(qint64 t)
{
    m_printColumnType = t;
    postUpdate();
}

void KTCMPrintOption::setPrintStyleTypeValue(qint64 t)
{
    m_printStyleType = t;
    postUpdate();
}

void KTCMPrintOption::setPrintPresetIndexValue(qint64 i)
{
    m_printPresetIndex = i;
    postUpdate();
}

void KTCMPrintOption::setTopMargin(double v)
{
    m_top = v;
    maxMargin.bottomMargin = m_paperSize.height() - v;
    postUpdate();
}

void KTCMPrintOption::setLeftMargin(double v)
{
    m_left = v;
    maxMargin.rightMargin = m_paperSize.width() - v;
    postUpdate();
}

void KTCMPrintOption::setBottomMargin(double v)
{
    m_bottom = v;
    maxMargin.topMargin = m_paperSize.height() - v;
    postUpdate();
}

void KTCMPrintOption::setRightMargin(double v)
{
    m_right = v;
    maxMargin.leftMargin = m_paperSize.width() - v;
    postUpdate();
}

double KTCMPrintOption::inMM(double points)
{
    const double mm = std::floor(points / kPointsPerMM * 1000.0) / 1000.0;
    return QString::asprintf("%.2f", mm).toDouble();
}

void KTCMPrintOption::setTopMarginInMM(double mm) { setTopMargin(double(float(mm)) * kPointsPerMM); }
void KTCMPrintOption::setLeftMarginInMM(double mm) { setLeftMargin(double(float(mm)) * kPointsPerMM); }
void KTCMPrintOption::setBottomMarginInMM(double mm) { setBottomMargin(double(float(mm)) * kPointsPerMM); }
void KTCMPrintOption::setRightMarginInMM(double mm) { setRightMargin(double(float(mm)) * kPointsPerMM); }

QFont KTCMPrintOption::font() const
{
    QFont f = m_baseFont;
    f.setPointSizeF(m_fontSize);
    return f;
}

QFont KTCMPrintOption::sectionFont() const
{
    QFont f = m_baseFont;
    f.setPointSizeF(sectionFontSize());
    return f;
}

double KTCMPrintOption::headerHeight() const
{
    return header.isPrint() ? outerFrameRuledLineOption.lineWidth() + lineHeight() / double(m_numOfPrintLines) : 0;
}

double KTCMPrintOption::footerHeight() const
{
    return footer.isPrint() ? outerFrameRuledLineOption.lineWidth() + lineHeight() / double(m_numOfPrintLines) : 0;
}

bool KTCMPrintOption::hasCustomHeaderFooter() const
{
    for (const KTCMPrintHeaderFooterOption *p :
         {&header.left, &header.middle, &header.right, &footer.left, &footer.middle, &footer.right})
        if (p->type() == 99)
            return true;
    return false;
}

QString KTCMPrintOption::availableDefaultFontName()
{
    return KTFontUtil::firstMatchingAvailableFontNameInFontNames(
        {QStringLiteral("Morvek人名ゴシック体L1-M"), QStringLiteral("ヒラギノ角ゴ ProN W3")});
}

QString KTCMPrintOption::availableFontNameWithSuggestedName(const QString &name)
{
    return !name.isEmpty() && vp::Font::withName(name, 12) ? name : availableDefaultFontName();
}

QVariantMap KTCMPrintOption::dictionary() const
{
    return {
        {QStringLiteral("Font"), QVariantMap{{QStringLiteral("FontName"), m_fontName},
                                             {QStringLiteral("FontSize"), double(float(m_fontSize))},
                                             {QStringLiteral("FontColor"), archivedColor(m_fontColor)}}},
        {QStringLiteral("Heaer"), header.dictionary()},
        {QStringLiteral("Footer"), footer.dictionary()},
        {QStringLiteral("Margin"), QVariantMap{{QStringLiteral("Top"), m_top},
                                               {QStringLiteral("Bottom"), m_bottom},
                                               {QStringLiteral("Left"), m_left},
                                               {QStringLiteral("Right"), m_right}}},
        {QStringLiteral("PaperOrientaion"), quint64(m_paperOrientation)},
        {QStringLiteral("RuledLine"), QVariantMap{{QStringLiteral("Vertical"), verticalRuledLineOption.dictionary()},
                                                  {QStringLiteral("Horizontal"), horizontalRuledLineOption.dictionary()},
                                                  {QStringLiteral("OuterFrame"), outerFrameRuledLineOption.dictionary()}}},
        {QStringLiteral("Background"), QVariantMap{{QStringLiteral("Type"), m_rowBackgroundType},
                                                   {QStringLiteral("Color"), archivedColor(m_rowBackgroundColor)}}},
        {QStringLiteral("ColumnHeader"),
         QVariantMap{{QStringLiteral("Type"), m_columnHeaderType},
                     {QStringLiteral("RuledLine"), columnHeaderRuledLineOption.dictionary()}}},
        {QStringLiteral("PrintColumnType"), m_printColumnType},
        {QStringLiteral("PrintStyleType"), m_printStyleType},
        {QStringLiteral("NumOfPrintLines"), m_numOfPrintLines},
    };
}

void KTCMPrintOption::loadFromDictionary(const QVariantMap &d)
{
    if (d.contains(QStringLiteral("Font"))) {
        const QVariantMap font = d.value(QStringLiteral("Font")).toMap();
        if (font.contains(QStringLiteral("FontName")))
            setFontName(availableFontNameWithSuggestedName(font.value(QStringLiteral("FontName")).toString()));
        if (font.contains(QStringLiteral("FontSize")))
            setFontSizeValue(font.value(QStringLiteral("FontSize")).toDouble());
        if (auto c = unarchivedColor(font.value(QStringLiteral("FontColor")).toByteArray()))
            setFontColor(*c);
    }
    if (d.contains(QStringLiteral("Heaer")))
        header.loadFromDictionary(d.value(QStringLiteral("Heaer")).toMap());
    if (d.contains(QStringLiteral("Footer")))
        footer.loadFromDictionary(d.value(QStringLiteral("Footer")).toMap());
    if (d.contains(QStringLiteral("Margin"))) {
        const QVariantMap m = d.value(QStringLiteral("Margin")).toMap();
        const auto side = [&m](const char *key, double &field) {
            const QVariant v = m.value(QString::fromLatin1(key));
            if (v.isValid())
                field = double(v.toFloat());
        };
        side("Top", m_top);
        side("Bottom", m_bottom);
        side("Left", m_left);
        side("Right", m_right);
    }
    if (d.contains(QStringLiteral("PaperOrientaion")))
        m_paperOrientation = quint16(d.value(QStringLiteral("PaperOrientaion")).toUInt());
    if (d.contains(QStringLiteral("RuledLine"))) {
        const QVariantMap r = d.value(QStringLiteral("RuledLine")).toMap();
        if (r.contains(QStringLiteral("Vertical")))
            verticalRuledLineOption.loadFromDictionary(r.value(QStringLiteral("Vertical")).toMap());
        if (r.contains(QStringLiteral("Horizontal")))
            horizontalRuledLineOption.loadFromDictionary(r.value(QStringLiteral("Horizontal")).toMap());
        if (r.contains(QStringLiteral("OuterFrame")))
            outerFrameRuledLineOption.loadFromDictionary(r.value(QStringLiteral("OuterFrame")).toMap());
    }
    if (d.contains(QStringLiteral("Background"))) {
        const QVariantMap b = d.value(QStringLiteral("Background")).toMap();
        if (b.contains(QStringLiteral("Type")))
            setRowBackgroundTypeValue(b.value(QStringLiteral("Type")).toLongLong());
        if (auto c = unarchivedColor(b.value(QStringLiteral("Color")).toByteArray()))
            setRowBackgroundColor(*c);
    }
    if (d.contains(QStringLiteral("ColumnHeader"))) {
        const QVariantMap c = d.value(QStringLiteral("ColumnHeader")).toMap();
        if (c.contains(QStringLiteral("Type")))
            setPrintColumnHeaderTypeValue(c.value(QStringLiteral("Type")).toLongLong());
        if (c.contains(QStringLiteral("RuledLine")))
            columnHeaderRuledLineOption.loadFromDictionary(c.value(QStringLiteral("RuledLine")).toMap());
    }
    if (d.contains(QStringLiteral("PrintColumnType")))
        setPrintColumnTypeValue(d.value(QStringLiteral("PrintColumnType")).toLongLong());
    if (d.contains(QStringLiteral("PrintStyleType")))
        setPrintStyleTypeValue(d.value(QStringLiteral("PrintStyleType")).toLongLong());
    if (d.contains(QStringLiteral("NumOfPrintLines")))
        setNumOfPrintLinesValue(d.value(QStringLiteral("NumOfPrintLines")).toULongLong());
}

void KTCMPrintOption::save(vp::UserDefaults &defaults) const
{
    defaults.setObject(dictionary(), kDefaultsKey);
}

void KTCMPrintOption::load(vp::UserDefaults &defaults)
{
    const QVariant stored = defaults.objectForKey(kDefaultsKey);
    if (stored.isValid())
        loadFromDictionary(stored.toMap());
}

void KTCMPrintOption::updatePaperInfo(const vp::PrintInfo &info)
{
    m_paperSize = info.paperSize;
    const quint16 orientation = info.orientation == QPageLayout::Landscape ? 1 : 0;
    if (orientation != m_paperOrientation) {
        const auto turn = [orientation](double &top, double &left, double &bottom, double &right) {
            const double t = top, l = left, b = bottom, r = right;
            if (orientation == 1) {
                top = r, left = t, bottom = l, right = b;
            } else {
                top = l, left = b, bottom = r, right = t;
            }
        };
        turn(minMargin.topMargin, minMargin.leftMargin, minMargin.bottomMargin, minMargin.rightMargin);
        turn(maxMargin.topMargin, maxMargin.leftMargin, maxMargin.bottomMargin, maxMargin.rightMargin);
        double t = m_top, l = m_left, b = m_bottom, r = m_right;
        turn(t, l, b, r);
        setTopMargin(t);
        setLeftMargin(l);
        setBottomMargin(b);
        setRightMargin(r);
    }
    // The printer's margins are the paper's portrait margins of its queue.
    const QMarginsF printer = vp::PrintInfo::printerMargins(info.printerName);
    if (orientation == 1) {
        minMargin = {printer.right(), printer.top(), printer.left(), printer.bottom()};
    } else {
        minMargin = {printer.top(), printer.left(), printer.bottom(), printer.right()};
    }
    const double w = info.paperSize.width(), h = info.paperSize.height();
    maxMargin = {h - m_bottom, w - m_right, h - m_top, w - m_left};
    const auto clamp = [](double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); };
    setTopMargin(clamp(m_top, minMargin.topMargin, maxMargin.topMargin));
    setLeftMargin(clamp(m_left, minMargin.leftMargin, maxMargin.leftMargin));
    setBottomMargin(clamp(m_bottom, minMargin.bottomMargin, maxMargin.bottomMargin));
    setRightMargin(clamp(m_right, minMargin.rightMargin, maxMargin.rightMargin));
    m_paperOrientation = orientation;
}
