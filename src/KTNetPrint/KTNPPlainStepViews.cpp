// The waiting screens.
#include "KTNetPrint/KTNPPlainStepViews.h"

#include "KTNetPrint/KTNetPrintStrings.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
// Fills a waiting screen with a centred text between two stretches and a busy bar under it; both
// constructors build on it, and neither starts any work.
void fill(KTNPStepView *view, const char *textKey)
{
    auto *layout = new QVBoxLayout(view);
    layout->addStretch(1);
    auto *label = new QLabel(KTNetPrintText(textKey), view);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *busy = new QProgressBar(view);
    // A range of 0 to 0 makes Qt show a moving busy bar, as no amount of work is known here.
    busy->setRange(0, 0);
    layout->addWidget(busy);
    layout->addStretch(1);
}
} // namespace

KTNPOnlyBackDesignOutputViewController::KTNPOnlyBackDesignOutputViewController(QWidget *parent) : KTNPStepView(parent)
{
    setObjectName(QStringLiteral("KTNPOnlyBackDesignOutputViewController"));
    fill(this, "KTOnlyBackDesignOutputText");
}

KTNPDesignImageSummaryViewController::KTNPDesignImageSummaryViewController(QWidget *parent) : KTNPStepView(parent)
{
    setObjectName(QStringLiteral("KTNPDesignImageSummaryViewController"));
    fill(this, "KTDesignImageSummaryText");
    // Comes after fill(), which sets the layout the row is added to; false leaves out Next.
    addButtonRow(false);
}
