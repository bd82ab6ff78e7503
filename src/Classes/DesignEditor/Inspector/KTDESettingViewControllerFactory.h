// One design window's settings panes: the inspector of the selected items,
// chosen by their kinds, and the document settings (the paper list of a card
// design or the label sheet editor of a label design). Every pane is made on
// first use and kept for the window, one per inspector class.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

class KTDEAbstractInspectorController;
class KTDEDocument;
class KTDESettingViewHost;

class KTDESettingViewControllerFactory {
public:
    explicit KTDESettingViewControllerFactory(KTDESettingViewHost *host) : m_host(host) {}
    ~KTDESettingViewControllerFactory();
    KTDESettingViewControllerFactory(const KTDESettingViewControllerFactory &) = delete;
    KTDESettingViewControllerFactory &operator=(const KTDESettingViewControllerFactory &) = delete;

    // The document settings view, refreshed; a label design gets the label
    // sheet editor, a card design the paper list.
    QWidget *viewControllerForLayout(KTDEDocument *document);
    // The inspector of the selection, given the document and then the whole
    // selection; none for an empty selection or one no inspector serves.
    KTDEAbstractInspectorController *viewControllerForItems(const QList<KTDEObject *> &items, KTDEDocument *document);
    // The paper type the document settings show (the row name or sheet name).
    QString selectedPaperType(KTDEDocument *document);

    // The inspector class name that serves the selection, empty for none.
    static QString inspectorClassForItems(const QList<KTDEObject *> &items);

private:
    KTDEAbstractInspectorController *inspectorOfClass(const QString &className);

    KTDESettingViewHost *m_host;
    QPointer<QWidget> m_paperView;
    QPointer<QWidget> m_labelView;
    std::map<QString, QPointer<KTDEAbstractInspectorController>> m_inspectors;
};
