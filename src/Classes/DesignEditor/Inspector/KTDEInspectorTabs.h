// Tabs of the inspectors: a segmented control whose segments name the tabs,
// and a page stack whose pages carry a label (and an identifier), so that
// choosing a segment shows the page labelled like it.
#pragma once
#include <QString>
#include <QStringList>

class KTTabSegmentedControl;
class QStackedWidget;
class QWidget;

namespace KTDEInspectorTabs {

// A segmented control with the labels, drawn as the inspectors draw theirs.
KTTabSegmentedControl *newSegments(QWidget *parent, const QStringList &labels, const char *name);
void appendSegment(KTTabSegmentedControl *control, const QString &label);
// The segment with the label, -1 for none.
int segmentWithLabel(const KTTabSegmentedControl *control, const QString &label);
// The label of the selected segment, empty for none.
QString selectedLabel(const KTTabSegmentedControl *control);
void selectLabel(KTTabSegmentedControl *control, const QString &label);

// A page for a stack, with its label and identifier.
QWidget *labelPage(QWidget *page, const QString &label, const QString &identifier = QString());
QString pageLabel(const QWidget *page);
QString pageIdentifier(const QWidget *page);
// The page with the label or identifier, or none.
QWidget *pageWithLabel(const QStackedWidget *stack, const QString &label);
QWidget *pageWithIdentifier(const QStackedWidget *stack, const QString &identifier);
// Shows the page with the label; false when the stack has none.
bool selectPageWithLabel(QStackedWidget *stack, const QString &label);

} // namespace KTDEInspectorTabs
