// Tabs of the inspectors.
#include "Classes/DesignEditor/Inspector/KTDEInspectorTabs.h"

#include "KTCommon/KTTabSegmentedControl.h"

#include <QStackedWidget>
#include <QVariant>

namespace KTDEInspectorTabs {

namespace {
constexpr int kSegmentHeight = 22;
constexpr int kSegmentWidth = 52;
const char *const kLabel = "ktdeTabLabel";
const char *const kIdentifier = "ktdeTabIdentifier";

void fitWidth(KTTabSegmentedControl *control)
{
    control->setMinimumWidth(kSegmentWidth * control->segmentCount());
    control->setupWidthForSegment();
    control->setupSegmentedRects();
    control->update();
}
} // namespace

KTTabSegmentedControl *newSegments(QWidget *parent, const QStringList &labels, const char *name)
{
    auto *control = new KTTabSegmentedControl(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setViewHeight(kSegmentHeight);
    control->setFixedHeight(kSegmentHeight);
    control->setBorderWidth(1);
    control->setSegmentCornerRadius(4);
    control->setShouldDrawSeparator(true);
    control->setSegmentSeparatorYMargin(4);
    control->setBorderColor(QColor(0x9a, 0x9a, 0x9a));
    control->setLabelColor(QColor(0x20, 0x20, 0x20));
    control->setSelectSegmentedBackgroundColor(QColor(0xc8, 0xdc, 0xf5));
    control->setNotSelectSegmentedBackgroundColor(QColor(0xfa, 0xfa, 0xfa));
    control->setSegmentCount(int(labels.size()));
    for (int i = 0; i < labels.size(); ++i)
        control->setLabelForSegment(labels[i], i);
    fitWidth(control);
    return control;
}

void appendSegment(KTTabSegmentedControl *control, const QString &label)
{
    const int n = control->segmentCount();
    control->setSegmentCount(n + 1);
    control->setLabelForSegment(label, n);
    fitWidth(control);
}

int segmentWithLabel(const KTTabSegmentedControl *control, const QString &label)
{
    for (int i = 0; i < control->segmentCount(); ++i)
        if (control->labelForSegment(i) == label)
            return i;
    return -1;
}

QString selectedLabel(const KTTabSegmentedControl *control)
{
    const int s = control->selectedSegment();
    return s >= 0 ? control->labelForSegment(s) : QString();
}

void selectLabel(KTTabSegmentedControl *control, const QString &label)
{
    control->setSelectedSegment(segmentWithLabel(control, label));
}

QWidget *labelPage(QWidget *page, const QString &label, const QString &identifier)
{
    page->setProperty(kLabel, label);
    page->setProperty(kIdentifier, identifier);
    return page;
}

QString pageLabel(const QWidget *page) { return page ? page->property(kLabel).toString() : QString(); }
QString pageIdentifier(const QWidget *page) { return page ? page->property(kIdentifier).toString() : QString(); }

QWidget *pageWithLabel(const QStackedWidget *stack, const QString &label)
{
    for (int i = 0; i < stack->count(); ++i)
        if (pageLabel(stack->widget(i)) == label)
            return stack->widget(i);
    return nullptr;
}

QWidget *pageWithIdentifier(const QStackedWidget *stack, const QString &identifier)
{
    for (int i = 0; i < stack->count(); ++i)
        if (pageIdentifier(stack->widget(i)) == identifier)
            return stack->widget(i);
    return nullptr;
}

bool selectPageWithLabel(QStackedWidget *stack, const QString &label)
{
    QWidget *page = label.isEmpty() ? nullptr : pageWithLabel(stack, label);
    if (page)
        stack->setCurrentWidget(page);
    return page != nullptr;
}

} // namespace KTDEInspectorTabs
