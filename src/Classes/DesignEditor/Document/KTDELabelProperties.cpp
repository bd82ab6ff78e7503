// Label sheet definitions and the label arithmetic.
#include "Classes/DesignEditor/Document/KTDELabelProperties.h"

#include "Platform/Foundation/NotificationCenter.h"

#include <cmath>

namespace {
// Keeps the values of a label sheet, announces their changes and does the arithmetic of fitting
// and printing. Setters go through shared helpers that store a value and then post a notice; the
// flippable view listens, recomputes the fit flag and calls its hook. Loading a dictionary holds
// the notices back and posts one at the end. The view stores nothing turned: it keeps an
// orientation flag and maps its getters and setters onto the upright definition, so turning the
// sheet changes no stored length. The printing check and the label count are static and work from
// their arguments alone.
double ratio(double a, double b) { return b == 0 ? 0 : a / b; }
vp::Error sheetError(const QString &message)
{
    return vp::Error(QString::fromLatin1(vp::KTErrorDomain), 1, message);
}
} // namespace

void KTDELabelProperties::didChange()
{
    // A change made while notices are blocked is dropped, not queued; whoever blocks them must
    // call this again after unblocking.
    if (m_shouldNotifyChange)
        vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(ChangedNotification), this);
}

void KTDELabelProperties::setDouble(double &field, double v)
{
    // NaN equals nothing, itself included, so setting NaN is stored and announced every time.
    if (field == v && !std::isnan(v))
        return;
    field = v;
    didChange();
}

void KTDELabelProperties::setInteger(qint64 &field, qint64 v)
{
    if (field == v)
        return;
    field = v;
    didChange();
}

void KTDELabelProperties::setPaperName(const QString &name)
{
    // QString treats a null and an empty string as equal, so the null state is compared as well to
    // let a switch between the two count as a change.
    if (name == m_paperName && name.isNull() == m_paperName.isNull())
        return;
    m_paperName = name;
    didChange();
}

// The sizes are stored before the change is announced, so observers read the new value.
void KTDELabelProperties::setSizeComponent(QSizeF &size, bool width, double v)
{
    double component = width ? size.width() : size.height();
    if (component == v && !std::isnan(v))
        return;
    width ? size.setWidth(v) : size.setHeight(v);
    didChange();
}
void KTDELabelProperties::setPaperWidth(double v) { setSizeComponent(m_paperSize, true, v); }
void KTDELabelProperties::setPaperHeight(double v) { setSizeComponent(m_paperSize, false, v); }
void KTDELabelProperties::setLabelWidth(double v) { setSizeComponent(m_labelSize, true, v); }
void KTDELabelProperties::setLabelHeight(double v) { setSizeComponent(m_labelSize, false, v); }
void KTDELabelProperties::setPaperTopMargin(double v) { setDouble(m_paperTopMargin, v); }
void KTDELabelProperties::setPaperLeftMargin(double v) { setDouble(m_paperLeftMargin, v); }
void KTDELabelProperties::setLabelVertilcalSpacing(double v) { setDouble(m_labelVertilcalSpacing, v); }
void KTDELabelProperties::setLabelHorizontalSpacing(double v) { setDouble(m_labelHorizontalSpacing, v); }
void KTDELabelProperties::setNumberOfHorizontalLabels(qint64 v) { setInteger(m_numberOfHorizontalLabels, v); }
void KTDELabelProperties::setNumberOfVerticalLabels(qint64 v) { setInteger(m_numberOfVerticalLabels, v); }
void KTDELabelProperties::setNumberOfSkipLabels(qint64 v) { setInteger(m_numberOfSkipLabels, v); }
void KTDELabelProperties::setNumberOfLabelCopies(qint64 v) { setInteger(m_numberOfLabelCopies, v); }

// Works on the stored upright values, so the result does not depend on the view's orientation. The
// flag is false until the first call, even for the default sheet, which fits.
void KTDELabelProperties::updateIsValidLabelSize()
{
    // Each label is counted with one gap and the surplus gap is taken off again. The default sheet
    // needs 10 + 6 * (42.3 + 5) - 5 = 288.8 of 297 mm; a seventh row would need 336.1 and fail.
    const double height = m_paperTopMargin +
                          double(m_numberOfVerticalLabels) * (m_labelSize.height() + m_labelVertilcalSpacing) -
                          m_labelVertilcalSpacing;
    const double width = m_paperLeftMargin +
                         double(m_numberOfHorizontalLabels) * (m_labelSize.width() + m_labelHorizontalSpacing) -
                         m_labelHorizontalSpacing;
    m_isValidLabelSize = !(height > m_paperSize.height() + 1 || width > m_paperSize.width() + 1);
}

// For the name, the sizes, the margins, the spacings and the label counts, a key missing from the
// dictionary keeps the present value.
void KTDELabelProperties::loadFromDictionaryPresentation(const QVariantMap &d)
{
    blockNotifyChange();
    auto real = [&](const char *key, void (KTDELabelProperties::*setter)(double)) {
        if (d.contains(QLatin1String(key)))
            (this->*setter)(d.value(QLatin1String(key)).toDouble());
    };
    auto integer = [&](const char *key, void (KTDELabelProperties::*setter)(qint64)) {
        if (d.contains(QLatin1String(key)))
            (this->*setter)(d.value(QLatin1String(key)).toLongLong());
    };
    if (d.contains(QStringLiteral("paperName")))
        setPaperName(d.value(QStringLiteral("paperName")).toString());
    real("paperWidth", &KTDELabelProperties::setPaperWidth);
    real("paperHeight", &KTDELabelProperties::setPaperHeight);
    real("labelWidth", &KTDELabelProperties::setLabelWidth);
    real("labelHeight", &KTDELabelProperties::setLabelHeight);
    real("paperTopMargin", &KTDELabelProperties::setPaperTopMargin);
    real("paperLeftMargin", &KTDELabelProperties::setPaperLeftMargin);
    real("labelVertilcalSpacing", &KTDELabelProperties::setLabelVertilcalSpacing);
    real("labelHorizontalSpacing", &KTDELabelProperties::setLabelHorizontalSpacing);
    integer("numberOfHorizontalLabels", &KTDELabelProperties::setNumberOfHorizontalLabels);
    integer("numberOfVerticalLabels", &KTDELabelProperties::setNumberOfVerticalLabels);
    // Unlike the values above, skip and copies fall back to 0 and 1 when absent, so those of a
    // previously loaded sheet do not carry over.
    setNumberOfSkipLabels(d.contains(QStringLiteral("numberOfSkipLabels"))
                              ? d.value(QStringLiteral("numberOfSkipLabels")).toLongLong()
                              : 0);
    setNumberOfLabelCopies(d.contains(QStringLiteral("numberOfLabelCopies"))
                               ? d.value(QStringLiteral("numberOfLabelCopies")).toLongLong()
                               : 1);
    // Unblocking has to come first, or the notice would be dropped. It goes out even when no value
    // changed, and a block set by the caller before the load ends here too.
    unblockNotifyChange();
    didChange();
}

// Uses the keys the loader reads, so the result loads back to the same definition. Orientation is
// not part of it; the flippable view adds that.
QVariantMap KTDELabelProperties::dictionaryPresentation() const
{
    return {
        {QStringLiteral("paperName"), m_paperName},
        {QStringLiteral("paperWidth"), m_paperSize.width()},
        {QStringLiteral("paperHeight"), m_paperSize.height()},
        {QStringLiteral("labelWidth"), m_labelSize.width()},
        {QStringLiteral("labelHeight"), m_labelSize.height()},
        {QStringLiteral("paperTopMargin"), m_paperTopMargin},
        {QStringLiteral("paperLeftMargin"), m_paperLeftMargin},
        {QStringLiteral("labelVertilcalSpacing"), m_labelVertilcalSpacing},
        {QStringLiteral("labelHorizontalSpacing"), m_labelHorizontalSpacing},
        {QStringLiteral("numberOfHorizontalLabels"), m_numberOfHorizontalLabels},
        {QStringLiteral("numberOfVerticalLabels"), m_numberOfVerticalLabels},
        {QStringLiteral("numberOfSkipLabels"), m_numberOfSkipLabels},
        {QStringLiteral("numberOfLabelCopies"), m_numberOfLabelCopies},
    };
}

bool KTDELabelProperties::validateForPrinting(const QVariantMap &d, vp::Error *error)
{
    // A missing key converts to 0 and is refused here, whereas missing copies or skip below pass,
    // matching the defaults used on loading.
    for (const char *key : {"numberOfHorizontalLabels", "numberOfVerticalLabels"})
        if (d.value(QLatin1String(key)).toLongLong() < 1)
            return vp::setError(error, sheetError(QStringLiteral("The label sheet has no labels across or down.")));
    if (d.contains(QStringLiteral("numberOfLabelCopies")) && d.value(QStringLiteral("numberOfLabelCopies")).toLongLong() < 1)
        return vp::setError(error, sheetError(QStringLiteral("The label sheet prints no copy of a label.")));
    if (d.value(QStringLiteral("numberOfSkipLabels")).toLongLong() < 0)
        return vp::setError(error, sheetError(QStringLiteral("The label sheet skips a negative number of labels.")));
    // Zero is refused here although the limits of a label-layout file accept it, so a sheet can
    // load and still not be printable. Margins and spacings are not tested.
    for (const char *key : {"paperWidth", "paperHeight", "labelWidth", "labelHeight"}) {
        const double v = d.value(QLatin1String(key)).toDouble();
        if (!std::isfinite(v) || v <= 0)
            return vp::setError(error, sheetError(QStringLiteral("The label sheet has an empty paper or label size.")));
    }
    return true;
}

// Lays all labels in one row of slots, the skipped ones first, and cuts off what lies before and
// after the wanted sheets. Example used below: 20 addressees, 2 copies, 3 skipped, 12 per sheet,
// sheets 2 to 3.
bool KTDELabelProperties::calculateLabelCount(qint64 F, qint64 T, qint64 m, qint64 k, qint64 n, qint64 R,
                                              qint64 *printedLabels, qint64 *printedRecords,
                                              qint64 *requiredLabelSheets, vp::Error *error)
{
    // These tests keep the divisions by n and m below from dividing by zero. No addressees and no
    // skipped labels are both allowed.
    if (n < 1 || m < 1 || k < 0 || R < 0 || F < 1 || T < F)
        return vp::setError(error, sheetError(QStringLiteral("The label sheet or the page range cannot be printed.")));
    qint64 labels = R * m;
    qint64 records = R;
    // The index, from 0, of the last sheet used: (3 + 40 - 1) / 12 = 3, so the example fills four
    // sheets.
    const qint64 last = (k + R * m - 1) / n;
    const qint64 sheets = last + 1;
    // A range beyond the end is pulled back to the last sheet: asking for sheets 9 to 9 of four
    // gives sheet 4, and at least one sheet is always reported.
    const qint64 T2 = std::min(T, sheets);
    const qint64 F2 = std::min(F, sheets);
    const qint64 required = T2 - F2 + 1;
    if (F2 > 1) {
        // Labels on the sheets before the range, without the skipped slots: 12 * 1 - 3 = 9. The
        // division rounds down, so 4 addressees are dropped and the fifth, whose second copy falls
        // on sheet 2, still counts.
        const qint64 before = n * (F2 - 1) - k;
        records -= before / m;
        labels -= before;
    }
    // last counts from 0 and T2 from 1, so this holds exactly when sheets remain after the range.
    if (last >= T2) {
        // Slots used on the final sheet: 43 % 12 = 7. A remainder of 0 means that sheet is full,
        // not empty.
        qint64 rest = (k + R * m) % n;
        if (rest == 0)
            rest = n;
        // Adds the full sheets between the range and the final one, none in the example. Taking
        // off 7 labels and 7 / 2 = 3 addressees leaves 24 labels, two full sheets, and 13
        // addressees.
        const qint64 after = rest + n * (last - T2);
        records -= after / m;
        labels -= after;
    }
    // Each output may be null, and none is written before the arguments have passed the test.
    if (printedLabels)
        *printedLabels = labels;
    if (printedRecords)
        *printedRecords = records;
    if (requiredLabelSheets)
        *requiredLabelSheets = required;
    return true;
}

// The observer is declared after the definition it reports on, so it is built last and destroyed
// first. Its callback holds this, which is why the object must stay where it was created.
KTDEFlippableLabelProperties::KTDEFlippableLabelProperties()
    : m_changeObserver(QString::fromLatin1(KTDELabelProperties::ChangedNotification), nullptr,
                       [this](const vp::Notification &) { labelPropertiesDidChange(); })
{
}

void KTDEFlippableLabelProperties::labelPropertiesDidChange()
{
    // The flag is renewed before the hook runs, so the hook reads the new result. The update posts
    // no notice itself and cannot start another round.
    m_properties.updateIsValidLabelSize();
    if (verifyLabelSizeDidChange)
        verifyLabelSizeDidChange();
}

// In landscape the stored height is the shown width. The pairs below swap in the same way, and a
// getter and its setter must pick the same stored field or a value would not read back.
double KTDEFlippableLabelProperties::paperWidth() const
{
    return m_isVertical ? m_properties.paperWidth() : m_properties.paperHeight();
}
void KTDEFlippableLabelProperties::setPaperWidth(double v)
{
    m_isVertical ? m_properties.setPaperWidth(v) : m_properties.setPaperHeight(v);
}
double KTDEFlippableLabelProperties::paperHeight() const
{
    return m_isVertical ? m_properties.paperHeight() : m_properties.paperWidth();
}
void KTDEFlippableLabelProperties::setPaperHeight(double v)
{
    m_isVertical ? m_properties.setPaperHeight(v) : m_properties.setPaperWidth(v);
}
double KTDEFlippableLabelProperties::labelWidth() const
{
    return m_isVertical ? m_properties.labelWidth() : m_properties.labelHeight();
}
void KTDEFlippableLabelProperties::setLabelWidth(double v)
{
    m_isVertical ? m_properties.setLabelWidth(v) : m_properties.setLabelHeight(v);
}
double KTDEFlippableLabelProperties::labelHeight() const
{
    return m_isVertical ? m_properties.labelHeight() : m_properties.labelWidth();
}
void KTDEFlippableLabelProperties::setLabelHeight(double v)
{
    m_isVertical ? m_properties.setLabelHeight(v) : m_properties.setLabelWidth(v);
}
double KTDEFlippableLabelProperties::labelVertilcalSpacing() const
{
    return m_isVertical ? m_properties.labelVertilcalSpacing() : m_properties.labelHorizontalSpacing();
}
void KTDEFlippableLabelProperties::setLabelVertilcalSpacing(double v)
{
    m_isVertical ? m_properties.setLabelVertilcalSpacing(v) : m_properties.setLabelHorizontalSpacing(v);
}
double KTDEFlippableLabelProperties::labelHorizontalSpacing() const
{
    return m_isVertical ? m_properties.labelHorizontalSpacing() : m_properties.labelVertilcalSpacing();
}
void KTDEFlippableLabelProperties::setLabelHorizontalSpacing(double v)
{
    m_isVertical ? m_properties.setLabelHorizontalSpacing(v) : m_properties.setLabelVertilcalSpacing(v);
}
// Across and down swap together with the label sizes; the margin formulas below rely on both being
// in the same orientation.
qint64 KTDEFlippableLabelProperties::numberOfHorizontalLabels() const
{
    return m_isVertical ? m_properties.numberOfHorizontalLabels() : m_properties.numberOfVerticalLabels();
}
void KTDEFlippableLabelProperties::setNumberOfHorizontalLabels(qint64 v)
{
    m_isVertical ? m_properties.setNumberOfHorizontalLabels(v) : m_properties.setNumberOfVerticalLabels(v);
}
qint64 KTDEFlippableLabelProperties::numberOfVerticalLabels() const
{
    return m_isVertical ? m_properties.numberOfVerticalLabels() : m_properties.numberOfHorizontalLabels();
}
void KTDEFlippableLabelProperties::setNumberOfVerticalLabels(qint64 v)
{
    m_isVertical ? m_properties.setNumberOfVerticalLabels(v) : m_properties.setNumberOfHorizontalLabels(v);
}
// After the turn, the stored left margin lies along the top edge.
double KTDEFlippableLabelProperties::paperTopMargin() const
{
    return m_isVertical ? m_properties.paperTopMargin() : m_properties.paperLeftMargin();
}
void KTDEFlippableLabelProperties::setPaperTopMargin(double v)
{
    m_isVertical ? m_properties.setPaperTopMargin(v) : m_properties.setPaperLeftMargin(v);
}
// In landscape the stored top margin lies at the right edge, so the left one is what remains of
// the width. The default sheet gives 297 - 10 - 6 * 42.3 - 5 * 5 = 8.2 mm.
double KTDEFlippableLabelProperties::paperLeftMargin() const
{
    if (m_isVertical)
        return m_properties.paperLeftMargin();
    const double across = double(numberOfHorizontalLabels());
    return paperWidth() - m_properties.paperTopMargin() - across * labelWidth() - (across - 1) * labelHorizontalSpacing();
}
// In landscape this works out to the stored top margin again, 10 mm for the default sheet; upright
// it is 210 - 10 - 2 * 90 - 1 = 19 mm.
double KTDEFlippableLabelProperties::paperRightMargin() const
{
    const double across = double(numberOfHorizontalLabels());
    return paperWidth() - paperLeftMargin() - across * labelWidth() - (across - 1) * labelHorizontalSpacing();
}
// Solves the getter's formula for the stored top margin: 5 mm on the default landscape sheet
// stores 13.2. The result depends on the present paper, label size, count and spacing, so set
// those first; changing them later moves the shown left margin.
void KTDEFlippableLabelProperties::setPaperLeftMargin(double v)
{
    if (m_isVertical)
        return m_properties.setPaperLeftMargin(v);
    const double across = double(numberOfHorizontalLabels());
    m_properties.setPaperTopMargin(paperWidth() - v - across * labelWidth() - (across - 1) * labelHorizontalSpacing());
}

// Any value other than 0 means landscape. No change notice is posted, so a caller that shows the
// geometry has to refresh it itself.
void KTDEFlippableLabelProperties::setPaperOrientaion(qint64 orientation)
{
    if (orientation != paperOrientation())
        m_isVertical = orientation == 0;
}

void KTDEFlippableLabelProperties::loadFromDictionaryPresentation(const QVariantMap &d)
{
    // The change notice goes out in this call, before the orientation below is taken over; the fit
    // flag does not depend on it. Without the key the present orientation stays.
    m_properties.loadFromDictionaryPresentation(d);
    if (d.contains(QStringLiteral("printOrientation")))
        m_isVertical = d.value(QStringLiteral("printOrientation")).toLongLong() != 1;
}

// Lengths and counts are written upright even for a landscape sheet; the orientation key alone
// tells a reader to turn them.
QVariantMap KTDEFlippableLabelProperties::dictionaryPresentation() const
{
    QVariantMap d = m_properties.dictionaryPresentation();
    d.insert(QStringLiteral("printOrientation"), qint64(m_isVertical ? 0 : 1));
    return d;
}

double KTDEFlippableLabelProperties::aspectRatio() const { return ratio(paperWidth(), paperHeight()); }
// Fractions of the sheet as shown: the default label in landscape is 42.3 / 297, about 0.14, wide
// and 90 / 210, about 0.43, high. A paper side of 0 gives 0 instead of a division by zero.
QSizeF KTDEFlippableLabelProperties::relativeLabelSize() const
{
    return QSizeF(ratio(labelWidth(), paperWidth()), ratio(labelHeight(), paperHeight()));
}
double KTDEFlippableLabelProperties::relativePaperTopMargin() const { return ratio(paperTopMargin(), paperHeight()); }
double KTDEFlippableLabelProperties::relativePaperLeftMargin() const { return ratio(paperLeftMargin(), paperWidth()); }
// Vertical distances are divided by the height and horizontal ones by the width, so each fraction
// must be scaled back by the same side.
double KTDEFlippableLabelProperties::relativeLabelVertilcalSpacing() const
{
    return ratio(labelVertilcalSpacing(), paperHeight());
}
double KTDEFlippableLabelProperties::relativeLabelHorizontalSpacing() const
{
    return ratio(labelHorizontalSpacing(), paperWidth());
}
