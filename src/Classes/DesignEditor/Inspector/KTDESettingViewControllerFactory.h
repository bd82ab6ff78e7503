// One design window's settings views: the document settings (the paper
// list of a card design or the label sheet editor of a label design), made
// on first use and kept for the window. The inspectors of selected items
// come from here too once they exist; until then a selection has none.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class KTDEDocument;
class KTDESettingViewHost;

class KTDESettingViewControllerFactory {
public:
    explicit KTDESettingViewControllerFactory(KTDESettingViewHost *host) : m_host(host) {}
    ~KTDESettingViewControllerFactory();

    // The document settings view, refreshed; a label design gets the label
    // sheet editor, a card design the paper list.
    QWidget *viewControllerForLayout(KTDEDocument *document);
    // The inspector of the items, or none.
    QWidget *viewControllerForItems(const QList<KTDEObject *> &items, KTDEDocument *document);
    // The paper type the document settings show (the row name or sheet name).
    QString selectedPaperType(KTDEDocument *document);

private:
    KTDESettingViewHost *m_host;
    QPointer<QWidget> m_paperView;
    QPointer<QWidget> m_labelView;
};
