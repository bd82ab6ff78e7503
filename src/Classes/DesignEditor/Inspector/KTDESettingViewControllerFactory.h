// One design window's settings panes: the inspector of the selected items,
// chosen by their kinds, and the document settings (the paper list of a card
// design or the label sheet editor of a label design). Every pane is made on
// first use and kept for the window, one per inspector class; the inspectors
// the program has are one table in the source, a line each.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <map>

class KTDEAbstractInspectorController;
class KTDEAbstractSettingViewController;
class KTDEDocument;
class KTDESettingViewHost;

class KTDESettingViewControllerFactory {
public:
    explicit KTDESettingViewControllerFactory(KTDESettingViewHost *host) : m_host(host) {}
    ~KTDESettingViewControllerFactory();
    KTDESettingViewControllerFactory(const KTDESettingViewControllerFactory &) = delete;
    KTDESettingViewControllerFactory &operator=(const KTDESettingViewControllerFactory &) = delete;

    // The document settings pane, given the document and refreshed: made on
    // the first request (the label sheet editor for a label design, else the
    // paper list) and re-initialised each time it is asked for again.
    KTDEAbstractSettingViewController *viewControllerForLayout(KTDEDocument *document);
    // The inspector of the selection, given the document and then the whole
    // selection; none for an empty selection or one no inspector serves.
    KTDEAbstractInspectorController *viewControllerForItems(const QList<KTDEObject *> &items, KTDEDocument *document);
    // The shape inspector for a path the pen tool is about to draw: the kept
    // one, given the document and no items, and refreshed.
    KTDEAbstractInspectorController *viewControllerForPenTool(KTDEDocument *document);
    // The inspector that shows its mask tab after a mask was set (true) or
    // removed (false) on the items; neither document nor items are given.
    KTDEAbstractInspectorController *viewControllerForSetMaskTab(bool maskSet, const QList<KTDEObject *> &items);
    // The paper type the document settings show (the row name or sheet name).
    QString selectedPaperType(KTDEDocument *document);

    // The inspector class name that serves the selection, empty for none.
    static QString inspectorClassForItems(const QList<KTDEObject *> &items);
    // The kept inspector of that class, made on first use; none for a class
    // this program has no inspector of.
    KTDEAbstractInspectorController *inspectorOfClass(const QString &className);

private:
    KTDESettingViewHost *m_host;
    QPointer<KTDEAbstractSettingViewController> m_documentSettings;
    std::map<QString, QPointer<KTDEAbstractInspectorController>> m_inspectors;
};
