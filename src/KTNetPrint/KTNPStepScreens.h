// The print-order window's step screens: the one shown fills the window
// (laid out at the window's starting size), the others are kept hidden for
// the moves back. A new screen of a kind replaces the old one, which goes
// once the event loop turns; every step's Next and Cancel reach the window.
#pragma once

#include "KTNetPrint/KTCreateNetPrintEstimateViewController.h"
#include "KTNetPrint/KTNPDesignOutputViewController.h"
#include "KTNetPrint/KTNPPlainStepViews.h"
#include "KTNetPrint/KTNetPrintDesignPreviewViewController.h"
#include "KTNetPrint/KTNetPrintDesignSelectViewController.h"
#include "KTNetPrint/KTNetPrintPaperSelectViewController.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>

class QVBoxLayout;

class KTNPStepScreens {
public:
    KTNPStepScreens(QWidget &window, std::function<void()> next, std::function<void()> cancel);

    QSize startWindowSize() const { return m_startWindowSize; }
    QWidget *content() const { return m_content; }
    bool shows(const QWidget *step) const { return step && m_content == step; }
    // Images are being made or orders sent: closing asks first.
    bool isWorking() const { return shows(designOutput) || shows(estimate); }
    // Where the paper step goes back to: the description page of a
    // design-only order, else the back-side design step.
    QWidget *descriptionOrDesignSelect(bool isPrintDesign) const;

    void setContent(QWidget *step);
    template <typename Step>
    void replaceStep(QPointer<Step> &field, Step *step)
    {
        if (field && field != step) {
            if (m_content == field)
                setContent(nullptr);
            field->deleteLater();
        }
        field = step;
        QObject::connect(step, &KTNPStepView::nextRequested, &m_window, m_next);
        QObject::connect(step, &KTNPStepView::cancelRequested, &m_window, m_cancel);
        setContent(step);
    }

    QPointer<QWidget> description;
    QPointer<KTNetPrintDesignSelectViewController> designSelect;
    QPointer<KTNetPrintPaperSelectViewController> paperSelect;
    QPointer<KTNetPrintDesignPreviewViewController> preview;
    QPointer<KTNPOnlyBackDesignOutputViewController> obdo;
    QPointer<KTNPDesignOutputViewController> designOutput;
    QPointer<KTNPDesignImageSummaryViewController> summary;
    QPointer<KTCreateNetPrintEstimateViewController> estimate;

private:
    QWidget &m_window;
    std::function<void()> m_next;
    std::function<void()> m_cancel;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_content;
    QSize m_startWindowSize;
};
