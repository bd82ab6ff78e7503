// The step screens' common button row.
#include "KTNetPrint/KTNPStepView.h"

#include "KTNetPrint/KTNetPrintStrings.h"

#include <QBoxLayout>
#include <QPushButton>

// Gives the step screens their size call and button row. The buttons only emit the view's signals,
// so a screen never moves the window itself. A derived view sets its layout first and then asks
// for the row.
KTNPStepView::KTNPStepView(QWidget *parent) : QWidget(parent) {}

QSize KTNPStepView::resizeViewControllerFram(const QSize &size)
{
    resize(size);
    return size;
}

QHBoxLayout *KTNPStepView::addButtonRow(bool withNext, bool withCancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    if (withCancel) {
        m_cancel = new QPushButton(KTNetPrintText("KTNetPrintBackButtonName"), this);
        m_cancel->setObjectName(QStringLiteral("cancelToNetPrint"));
        connect(m_cancel, &QPushButton::clicked, this, &KTNPStepView::cancelRequested);
        row->addWidget(m_cancel);
    }
    if (withNext) {
        m_next = new QPushButton(KTNetPrintText("KTNetPrintNextButtonName"), this);
        m_next->setObjectName(QStringLiteral("nextButtonToNetPrint"));
        m_next->setDefault(true);
        connect(m_next, &QPushButton::clicked, this, &KTNPStepView::nextRequested);
        row->addWidget(m_next);
    }
    // Without a box layout the row stays unattached and the caller has to place it; the buttons
    // already belong to the view.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->addLayout(row);
    return row;
}
