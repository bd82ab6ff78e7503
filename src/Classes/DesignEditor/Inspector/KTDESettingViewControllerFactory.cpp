// The settings views of a design window.
#include "Classes/DesignEditor/Inspector/KTDESettingViewControllerFactory.h"

#include "Classes/DesignEditor/Inspector/KTDEMultiLayoutViewController.h"
#include "Classes/DesignEditor/Inspector/KTDEPaperSelectViewController.h"
#include "Classes/DesignEditor/KTDEDocument.h"

KTDESettingViewControllerFactory::~KTDESettingViewControllerFactory()
{
    // Views not shown in the settings area have no parent of their own.
    for (QWidget *w : {m_paperView.data(), m_labelView.data()})
        if (w && !w->parentWidget())
            delete w;
}

QWidget *KTDESettingViewControllerFactory::viewControllerForLayout(KTDEDocument *document)
{
    if (!document)
        return nullptr;
    if (document->isLabelDesign()) {
        if (!m_labelView)
            m_labelView = new KTDEMultiLayoutViewController(document, m_host);
        static_cast<KTDEMultiLayoutViewController *>(m_labelView.data())->updateView();
        return m_labelView;
    }
    if (!m_paperView)
        m_paperView = new KTDEPaperSelectViewController(document, m_host);
    static_cast<KTDEPaperSelectViewController *>(m_paperView.data())->updateView();
    return m_paperView;
}

QWidget *KTDESettingViewControllerFactory::viewControllerForItems(const QList<KTDEObject *> &, KTDEDocument *)
{
    return nullptr;
}

QString KTDESettingViewControllerFactory::selectedPaperType(KTDEDocument *document)
{
    QWidget *view = viewControllerForLayout(document);
    if (auto *paper = qobject_cast<KTDEPaperSelectViewController *>(view))
        return paper->selectedPaperType();
    if (auto *label = qobject_cast<KTDEMultiLayoutViewController *>(view))
        return label->selectedPaperType();
    return QString();
}
