/*
 * Keeps the four page margins in points, converts them to and from millimetres for the controls,
 * and stores them in a dictionary.
 */
#include "KTCMPrintPageMargins.h"

#include <QString>

#include <cmath>

namespace {

constexpr double kPointsPerMM = 72.0 / 25.4;

} // namespace

void KTCMPrintPageMargins::setTopMargin(double v)
{
    m_top = v;
    // On paper 842 high, a top margin of 50 limits the bottom one to 792. The paper size must be
    // set first, since setPaperSize() does not renew the limits.
    maxMargin.bottomMargin = m_paperSize.height() - v;
}

void KTCMPrintPageMargins::setLeftMargin(double v)
{
    m_left = v;
    maxMargin.rightMargin = m_paperSize.width() - v;
}

void KTCMPrintPageMargins::setBottomMargin(double v)
{
    m_bottom = v;
    maxMargin.topMargin = m_paperSize.height() - v;
}

void KTCMPrintPageMargins::setRightMargin(double v)
{
    m_right = v;
    maxMargin.leftMargin = m_paperSize.width() - v;
}

double KTCMPrintPageMargins::inMM(double points)
{
    // 50 points are 17.6388 mm, cut to 17.638 and shown as 17.64.
    const double mm = std::floor(points / kPointsPerMM * 1000.0) / 1000.0;
    return QString::asprintf("%.2f", mm).toDouble();
}

double KTCMPrintPageMargins::pointsFromMM(double mm)
{
    return double(float(mm)) * kPointsPerMM;
}

QVariantMap KTCMPrintPageMargins::dictionary() const
{
    return {{QStringLiteral("Top"), m_top},
            {QStringLiteral("Bottom"), m_bottom},
            {QStringLiteral("Left"), m_left},
            {QStringLiteral("Right"), m_right}};
}

// Writes the fields directly, so the maximum limits stay as they were.
void KTCMPrintPageMargins::loadFromDictionary(const QVariantMap &m)
{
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
