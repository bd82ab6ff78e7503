// Print options: setters and their notifications, the paper of a print
// info, and the stored dictionary form.
#include "KTCMPrintOption.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Print/PrintInfo.h"

namespace {

// Holds the print choices and announces each change made through its notifying setters with one of
// two notifications, one for changes that need a new layout and one for changes that only need
// repainting. The stored form is a nested dictionary under a single defaults key; loading it runs
// largely through the same setters, so it notifies as well. A print info then adapts the margins
// to paper, orientation and printer. That step compares with the orientation held so far, so the
// stored settings should be loaded before it.
const QString kDefaultsKey = QStringLiteral("KTPrintPreviewSettings");

} // namespace

// A new option prints the file name at the header's left (0), the group name at its right (1) and
// the page number in the middle of the footer (2); KTCMPrintHeaderFooter::textOf() resolves these
// codes.
KTCMPrintOption::KTCMPrintOption()
{
    columnHeaderRuledLineOption.setLineType(2);
    header.left.setType(0);
    header.right.setType(1);
    footer.middle.setType(2);
}

// The option itself is the sender, so an observer can tell it from a copy, which posts under its
// own address.
void KTCMPrintOption::postUpdate() const
{
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMPrintPreviewShouldUpdate"), this);
}

// For changes that leave every measure alone, such as colours and the row background.
void KTCMPrintOption::postDisplay() const
{
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMPrintPreviewShouldDisplay"), this);
}

void KTCMPrintOption::setNumOfPrintLinesValue(quint64 n)
{
    // Raises 0 to 1, which headerHeight() relies on when it divides by the number of lines.
    setNumOfPrintLines(n);
    postUpdate();
}

void KTCMPrintOption::setPrintColumnHeaderTypeValue(qint64 t)
{
    m_layout.columnHeaderType = t;
    postUpdate();
}

void KTCMPrintOption::setFontSizeValue(double size)
{
    // Rounded to single precision first, so 10.1 is kept as about 10.10000038. Compare sizes with
    // that in mind.
    setFontSize(double(float(size)));
    postUpdate();
}

void KTCMPrintOption::setFontName(const QString &name)
{
    // Posts only when the text style's setter returns true.
    if (m_text.setFontName(name))
        postUpdate();
}

void KTCMPrintOption::setFontColor(const vp::Color &color)
{
    m_text.setFontColor(color);
    postDisplay();
}

void KTCMPrintOption::setRowBackgroundTypeValue(qint64 t)
{
    m_layout.rowBackgroundType = t;
    postDisplay();
}

void KTCMPrintOption::setRowBackgroundColor(const vp::Color &color)
{
    m_layout.rowBackgroundColor = color;
    postDisplay();
}

void KTCMPrintOption::setPrintColumnTypeValue(qint64 t)
{
    m_layout.printColumnType = t;
    postUpdate();
}

void KTCMPrintOption::setPrintStyleTypeValue(qint64 t)
{
    m_layout.printStyleType = t;
    postUpdate();
}

void KTCMPrintOption::setTopMargin(double v)
{
    m_page.setTopMargin(v);
    postUpdate();
}

void KTCMPrintOption::setLeftMargin(double v)
{
    m_page.setLeftMargin(v);
    postUpdate();
}

void KTCMPrintOption::setBottomMargin(double v)
{
    m_page.setBottomMargin(v);
    postUpdate();
}

void KTCMPrintOption::setRightMargin(double v)
{
    m_page.setRightMargin(v);
    postUpdate();
}

// The height of a single text line plus the outer frame's line, however many lines a contact
// takes: at font size 10 with 3 lines, lineHeight() is 45 and 45 / 3 gives 15. It is 0 when the
// header is not printed.
double KTCMPrintOption::headerHeight() const
{
    return header.isPrint() ? outerFrameRuledLineOption.lineWidth() + lineHeight() / double(m_layout.numOfPrintLines) : 0;
}

bool KTCMPrintOption::hasCustomHeaderFooter() const
{
    for (const KTCMPrintHeaderFooterOption *p :
         {&header.left, &header.middle, &header.right, &footer.left, &footer.middle, &footer.right})
        if (p->type() == 99)
            return true;
    return false;
}

// loadFromDictionary() looks up these exact key spellings, so a changed key would lose that value
// from settings already stored. Custom header and footer labels are not kept; see
// KTCMPrintHeaderFooter::dictionary().
QVariantMap KTCMPrintOption::dictionary() const
{
    return {
        {QStringLiteral("Font"), m_text.dictionary()},
        {QStringLiteral("Heaer"), header.dictionary()},
        {QStringLiteral("Footer"), footer.dictionary()},
        {QStringLiteral("Margin"), m_page.dictionary()},
        {QStringLiteral("PaperOrientaion"), quint64(m_page.paperOrientation())},
        {QStringLiteral("RuledLine"), QVariantMap{{QStringLiteral("Vertical"), verticalRuledLineOption.dictionary()},
                                                  {QStringLiteral("Horizontal"), horizontalRuledLineOption.dictionary()},
                                                  {QStringLiteral("OuterFrame"), outerFrameRuledLineOption.dictionary()}}},
        {QStringLiteral("Background"), QVariantMap{{QStringLiteral("Type"), m_layout.rowBackgroundType},
                                                   {QStringLiteral("Color"), archivedColor(m_layout.rowBackgroundColor)}}},
        {QStringLiteral("ColumnHeader"),
         QVariantMap{{QStringLiteral("Type"), m_layout.columnHeaderType},
                     {QStringLiteral("RuledLine"), columnHeaderRuledLineOption.dictionary()}}},
        {QStringLiteral("PrintColumnType"), m_layout.printColumnType},
        {QStringLiteral("PrintStyleType"), m_layout.printStyleType},
        {QStringLiteral("NumOfPrintLines"), m_layout.numOfPrintLines},
    };
}

// A missing key leaves the current value in place, so a partial dictionary is fine. Most values
// pass through notifying setters, so one load can post many notifications.
void KTCMPrintOption::loadFromDictionary(const QVariantMap &d)
{
    if (d.contains(QStringLiteral("Font"))) {
        const QVariantMap font = d.value(QStringLiteral("Font")).toMap();
        if (font.contains(QStringLiteral("FontName")))
            setFontName(KTCMPrintTextStyle::availableFontNameWithSuggestedName(font.value(QStringLiteral("FontName")).toString()));
        if (font.contains(QStringLiteral("FontSize")))
            setFontSizeValue(font.value(QStringLiteral("FontSize")).toDouble());
        // A missing or unreadable colour comes back as nullopt and the present colour stays.
        if (auto c = unarchivedColor(font.value(QStringLiteral("FontColor")).toByteArray()))
            setFontColor(*c);
    }
    if (d.contains(QStringLiteral("Heaer")))
        header.loadFromDictionary(d.value(QStringLiteral("Heaer")).toMap());
    if (d.contains(QStringLiteral("Footer")))
        footer.loadFromDictionary(d.value(QStringLiteral("Footer")).toMap());
    if (d.contains(QStringLiteral("Margin")))
        m_page.loadFromDictionary(d.value(QStringLiteral("Margin")).toMap());
    // Set without turning the margins, because the stored margins were saved together with this
    // orientation. updatePaperInfo() turns them later if the paper differs.
    if (d.contains(QStringLiteral("PaperOrientaion")))
        m_page.setPaperOrientation(quint16(d.value(QStringLiteral("PaperOrientaion")).toUInt()));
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
    // With nothing stored the option keeps the values it has.
    if (stored.isValid())
        loadFromDictionary(stored.toMap());
}

// The order matters: the margins and limits are turned first, then the limits are computed anew
// from the printer and the paper, and last the margins are forced into them.
void KTCMPrintOption::updatePaperInfo(const vp::PrintInfo &info)
{
    m_page.setPaperSize(info.paperSize);
    const quint16 orientation = info.orientation == QPageLayout::Landscape ? 1 : 0;
    // Turned only on a change of orientation; otherwise each call with the same landscape paper
    // would rotate the margins once more.
    if (orientation != m_page.paperOrientation()) {
        // Moves each margin along with its paper edge. Top 10, left 20, bottom 30, right 40 in
        // portrait become top 40, left 10, bottom 20, right 30 in landscape, and the other branch
        // restores them. The copies are needed because the references are overwritten one after
        // another.
        const auto turn = [orientation](double &top, double &left, double &bottom, double &right) {
            const double t = top, l = left, b = bottom, r = right;
            if (orientation == 1) {
                top = r, left = t, bottom = l, right = b;
            } else {
                top = l, left = b, bottom = r, right = t;
            }
        };
        turn(m_page.minMargin.topMargin, m_page.minMargin.leftMargin, m_page.minMargin.bottomMargin, m_page.minMargin.rightMargin);
        turn(m_page.maxMargin.topMargin, m_page.maxMargin.leftMargin, m_page.maxMargin.bottomMargin, m_page.maxMargin.rightMargin);
        // All four are read before the first setter runs, so the turn works on one consistent set.
        double t = topMargin(), l = leftMargin(), b = bottomMargin(), r = rightMargin();
        turn(t, l, b, r);
        setTopMargin(t);
        setLeftMargin(l);
        setBottomMargin(b);
        setRightMargin(r);
    }
    // The printer's margins are the paper's portrait margins of its queue.
    const QMarginsF printer = vp::PrintInfo::printerMargins(info.printerName);
    if (orientation == 1) {
        // The same turn as above, applied to the portrait margins: the right edge becomes the top.
        m_page.minMargin = {printer.right(), printer.top(), printer.left(), printer.bottom()};
    } else {
        m_page.minMargin = {printer.top(), printer.left(), printer.bottom(), printer.right()};
    }
    const double w = info.paperSize.width(), h = info.paperSize.height();
    // A margin may grow until it meets the opposite one: on paper 842 high with a bottom margin of
    // 30, the top can reach 812.
    m_page.maxMargin = {h - bottomMargin(), w - rightMargin(), h - topMargin(), w - leftMargin()};
    // Has a defined result even if the lower limit exceeds the upper one, where std::clamp would
    // be undefined.
    const auto clamp = [](double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); };
    // Each limit is read when its line runs, after the setters before it. With height 842, top 500
    // and bottom 400, the top is cut to 442 before the bottom is looked at.
    setTopMargin(clamp(topMargin(), m_page.minMargin.topMargin, m_page.maxMargin.topMargin));
    setLeftMargin(clamp(leftMargin(), m_page.minMargin.leftMargin, m_page.maxMargin.leftMargin));
    setBottomMargin(clamp(bottomMargin(), m_page.minMargin.bottomMargin, m_page.maxMargin.bottomMargin));
    setRightMargin(clamp(rightMargin(), m_page.minMargin.rightMargin, m_page.maxMargin.rightMargin));
    m_page.setPaperOrientation(orientation);
}
