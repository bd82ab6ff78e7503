// The width that fits a contact-list column to its contents ("最適な表示幅"):
// the header title and the three widest values of the column, each value
// with a margin; fixed measures for the number, star, pop-up and date
// columns.
#pragma once

#include <QString>
#include <QStringList>

class ContactXMLItem;
class QFontMetrics;
struct KTCMCellContext;

class KTCMListColumnFitting {
public:
    // values: every value the column shows (valuesOfContact over the
    // contacts); only the three widest in display width (full-width
    // characters count double) are measured.
    static int appropriateColumnWidth(const QString &identifier, const QString &headerTitle,
                                      const QFontMetrics &cellFont, const QFontMetrics &headerFont,
                                      const QStringList &values);
    // What one contact shows in the column: the cell's text; for a slot
    // column every filled slot with its label; for the joint names the
    // first joint name with its honorific.
    static QStringList valuesOfContact(ContactXMLItem *contact, const QString &identifier,
                                       const KTCMCellContext &context);
};
