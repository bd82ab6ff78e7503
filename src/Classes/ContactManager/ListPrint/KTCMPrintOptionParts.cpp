// Ruled lines, header and footer positions and their stored forms.
#include "KTCMPrintOptionParts.h"

#include "KTCMPrintDocument.h"
#include "KTCMPrintPage.h"
#include "KTCMPrintText.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QPainter>

namespace {

// Converts colours to and from archived bytes, and gives ruled lines and header and footer
// positions their change notifications, drawing and stored form. A change that can alter measures
// asks for a new layout, any other for a repaint. Loading goes through the same notifying setters
// as editing. Texts are resolved per page at drawing time, from the page and its document.
void post(const char *name, const void *sender)
{
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(name), sender);
}

} // namespace

// A failed archive gives an empty array, which unarchivedColor() reads as no colour.
QByteArray archivedColor(const vp::Color &color)
{
    vp::Color::registerArchiveCoder();
    const auto data = vp::KeyedArchiver::archivedData(QVariant::fromValue(color));
    return data ? data.value() : QByteArray();
}

std::optional<vp::Color> unarchivedColor(const QByteArray &data)
{
    if (data.isEmpty())
        return std::nullopt;
    vp::Color::registerArchiveCoder();
    // Only the colour class and the property-list classes it is made of.
    const auto value = vp::KeyedUnarchiver::unarchivedObject(
        data, vp::KeyedUnarchiver::propertyListClasses() + QStringList{QStringLiteral("NSColor")});
    // The exact type is required as well, since canConvert() also accepts other types that have a
    // conversion to a colour.
    if (!value || !value.value().canConvert<vp::Color>() || value.value().userType() != qMetaTypeId<vp::Color>())
        return std::nullopt;
    return value.value().value<vp::Color>();
}

void KTCMRuledLineOption::setLineTypeValue(qint64 type)
{
    const qint64 old = m_type;
    m_type = type;
    // Type 2 has a line width of its own, so both entering and leaving it need a new layout; going
    // from 0 to 1 only repaints.
    post(old == 2 || type == 2 ? "KTCMPrintPreviewShouldUpdate" : "KTCMPrintPreviewShouldDisplay", this);
}

void KTCMRuledLineOption::setLineColor(const vp::Color &color)
{
    m_color = color;
    post("KTCMPrintPreviewShouldDisplay", this);
}

QPen KTCMRuledLineOption::pathFromOption() const
{
    QPen pen(m_color.toQColor());
    // Qt's default square cap would lengthen each dash by half the pen width at both ends and
    // close the gaps of the dashed type 1.
    pen.setCapStyle(Qt::FlatCap);
    pen.setWidthF(m_type == 2 ? lineWidth() / 3.0 : 1.0);
    if (m_type == 1)
        pen.setDashPattern({1.0, 1.0});
    return pen;
}

QVariantMap KTCMRuledLineOption::dictionary() const
{
    return {{QStringLiteral("Type"), m_type}, {QStringLiteral("Color"), archivedColor(m_color)}};
}

void KTCMRuledLineOption::loadFromDictionary(const QVariantMap &d)
{
    if (d.contains(QStringLiteral("Type")))
        setLineTypeValue(d.value(QStringLiteral("Type")).toLongLong());
    if (auto c = unarchivedColor(d.value(QStringLiteral("Color")).toByteArray()))
        setLineColor(*c);
}

void KTCMPrintHeaderFooterOption::setTypeValue(qint64 type)
{
    const qint64 old = m_type;
    // The label belongs to type 99 only, so leaving that type drops it.
    if (old == 99 && type != 99)
        m_custom.clear();
    m_type = type;
    // Switching a position on or off can change the room the header takes: -1 to 0 lays out again,
    // 0 to 2 repaints.
    post(old == -1 || type == -1 ? "KTCMPrintPreviewShouldUpdate" : "KTCMPrintPreviewShouldDisplay", this);
}

QString KTCMPrintHeaderFooter::textOf(const KTCMPrintHeaderFooterOption &position, const KTCMPrintPage &page)
{
    const KTCMPrintDocument *document = page.printDocument();
    switch (position.type()) {
    case 0:
        // Composed form, so that a file name with separate accent or voicing marks is drawn with
        // whole characters.
        return document ? document->documentFileName().normalized(QString::NormalizationForm_C) : QString();
    case 1:
        return document ? document->groupName() : QString();
    case 2:
        return QStringLiteral("- %1 -").arg(page.pageNumber());
    case 3:
    case 99:
        return position.customString();
    default:
        return {};
    }
}

void KTCMPrintHeaderFooter::drawInRect(QPainter &painter, const QRectF &rect, const KTCMPrintPage &page,
                                       const QFont &font, const vp::Color &color) const
{
    // Each position gets the full rectangle; only the alignment sets them apart.
    const std::pair<const KTCMPrintHeaderFooterOption *, Qt::Alignment> positions[] = {
        {&left, Qt::AlignLeft}, {&middle, Qt::AlignHCenter}, {&right, Qt::AlignRight}};
    for (const auto &[position, alignment] : positions)
        if (position->type() != -1)
            KTCMPrintText::drawLine(painter, rect, textOf(*position, page), font, color.toQColor(), alignment);
}

QVariantMap KTCMPrintHeaderFooter::dictionary() const
{
    // A custom label is stored as -1, because its text has no key here, and so it loads as not
    // printed.
    const auto stored = [](const KTCMPrintHeaderFooterOption &p) { return p.isPrintCustom() ? qint64(-1) : p.type(); };
    return {{QStringLiteral("Left"), stored(left)},
            {QStringLiteral("Middle"), stored(middle)},
            {QStringLiteral("Right"), stored(right)}};
}

// Positions without a key keep their type. A stored type replacing a custom label also clears its
// text, through setTypeValue().
void KTCMPrintHeaderFooter::loadFromDictionary(const QVariantMap &d)
{
    const std::pair<const char *, KTCMPrintHeaderFooterOption *> positions[] = {
        {"Left", &left}, {"Middle", &middle}, {"Right", &right}};
    for (const auto &[key, position] : positions) {
        const QVariant v = d.value(QString::fromLatin1(key));
        if (v.isValid())
            position->setTypeValue(v.toLongLong());
    }
}
