// The page of a printed contact list: the paper's size and orientation, the
// four margins in points with their millimetre views, and the limits each
// margin may take (the printer's margins below, the paper less the opposite
// margin above). A plain value part of the print options, which post the
// preview's notifications when a setter of theirs changes it.
#pragma once

#include "KTCMPrintOptionParts.h"

#include <QSizeF>
#include <QVariantMap>

class KTCMPrintPageMargins {
public:
    double topMargin() const { return m_top; }
    double leftMargin() const { return m_left; }
    double bottomMargin() const { return m_bottom; }
    double rightMargin() const { return m_right; }
    // Each moves the opposite maximum limit.
    void setTopMargin(double v);
    void setLeftMargin(double v);
    void setBottomMargin(double v);
    void setRightMargin(double v);

    // Millimetre views: two decimals of the margin cut to three.
    static double inMM(double points);
    // The points of a millimetre value as the controls give it.
    static double pointsFromMM(double mm);

    quint16 paperOrientation() const { return m_paperOrientation; }
    void setPaperOrientation(quint16 orientation) { m_paperOrientation = orientation; }
    QSizeF paperSize() const { return m_paperSize; }
    void setPaperSize(const QSizeF &size) { m_paperSize = size; }
    KTCMPrintMarginLimit minMargin, maxMargin;

    // The stored "Margin" entry; sides missing from a stored one stay.
    QVariantMap dictionary() const;
    void loadFromDictionary(const QVariantMap &margin);

private:
    double m_top = 0, m_left = 0, m_bottom = 0, m_right = 0;
    quint16 m_paperOrientation = 0;
    QSizeF m_paperSize;
};
