// The settings panes of a design window and the choice of inspector.
#include "Classes/DesignEditor/Inspector/KTDESettingViewControllerFactory.h"

#include "Classes/DesignEditor/Inspector/KTDEAbstractSettingViewController.h"
#include "Classes/DesignEditor/Inspector/KTDEAddressInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEAutoAddressInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEAutoCustomerBarcodeInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEAutoNameInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEAutoPostalCodeInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEDateInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEGroupInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEHandleImageAndMaskInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEHandleShapeAndMaskInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEImageInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEItemInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDELockInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEMaskInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEMultiLayoutViewController.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTypesSenderInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDENameInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEPaperSelectViewController.h"
#include "Classes/DesignEditor/Inspector/KTDEPlacementInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEPostCodeInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEQRCodeInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDESenderInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDESenderPostalCodeInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEShapeInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDETextAdjustmentInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDETextInspectorController.h"
#include "Classes/DesignEditor/Items/KTDEDate.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoCustomerBarcode.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Layout/KTDEQRCode.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
#include "Classes/DesignEditor/Layout/KTDESubitem.h"

#include <algorithm>

using namespace KTDEItemKinds;
using Items = QList<KTDEObject *>;

namespace {

// Picks the inspector for a selection by name, makes it on first use and keeps it. The name comes
// from one of two ordered tables: one tests the first item when all items share a class, the other
// tests the whole list. inspectorOfClass then looks the name up among the kept panes and, failing
// that, in the table of makers. The pane for the document settings is kept in the same way, apart
// from the inspectors. As panes are reused, each request gives the kept pane a new document and
// new items.
struct Choice {
    const char *inspector;
    std::function<bool(KTDEObject *)> acceptsItem;
    std::function<bool(const Items &)> acceptsList;
};

// The inspectors of one item kind, tested in order on the first item.
const std::vector<Choice> &singleKindChoices()
{
    // The first row that accepts wins, so order counts: a mask group in ModeGroup also passes
    // KTDEShapeInspectorController::acceptsItem, and only the earlier mask row keeps it from
    // getting the shape inspector. These rows fill acceptsItem alone; acceptsList is an empty
    // std::function, and calling it would throw.
    static const std::vector<Choice> choices = {
        {"KTDEAutoAddressInspectorController", isKindOf<KTDEAutoAddress>, {}},
        {"KTDEAutoCustomerBarcodeInspectorController", isKindOf<KTDEAutoCustomerBarcode>, {}},
        {"KTDEAutoNameInspectorController", isKindOf<KTDEAutoName>, {}},
        {"KTDEAutoPostalCodeInspectorController", isKindOf<KTDEAutoPostalCode>, {}},
        {"KTDEDateInspectorController", isKindOf<KTDEDate>, {}},
        {"KTDEImageInspectorController",
         [](KTDEObject *o) { return isKindOf<KTDEImage>(o) || maskGroupMode(o) == KTDEMaskGroup::ModeImage; }, {}},
        {"KTDEItemInspectorController", isKindOf<KTDESubitem>, {}},
        {"KTDEQRCodeInspectorController", isKindOf<KTDEQRCode>, {}},
        {"KTDESenderInspectorController", isKindOf<KTDESender>, {}},
        {"KTDESenderPostalCodeInspectorController", isKindOf<KTDEAutoSenderPostalCode>, {}},
        {"KTDEMaskInspectorController", [](KTDEObject *o) { return maskGroupMode(o) == KTDEMaskGroup::ModeGroup; }, {}},
        {"KTDEShapeInspectorController", KTDEShapeInspectorController::acceptsItem, {}},
        {"KTDETextInspectorController", isKindOf<KTDETextArea>, {}},
        {"KTDEGroupInspectorController", KTDEGroupInspectorController::acceptsItem, {}},
    };
    return choices;
}

// Only items of the named exact classes, at least two of them present.
bool twoOrMoreKinds(const Items &items, std::initializer_list<const char *> classes)
{
    // Counts the classes found, not the items: two KTDETextArea and one KTDEDate give 2 and pass,
    // while two KTDETextArea alone give 1 and fail.
    int present = 0;
    for (const char *c : classes)
        if (std::any_of(items.begin(), items.end(), [c](KTDEObject *o) { return isExactly(o, c); }))
            ++present;
    // A single item of a class not named rejects the list, however many of the named classes are
    // present.
    for (KTDEObject *o : items)
        if (std::none_of(classes.begin(), classes.end(), [o](const char *c) { return isExactly(o, c); }))
            return false;
    return present >= 2;
}

// The inspectors of a selection of several kinds, tested in order on the list.
const std::vector<Choice> &mixedChoices()
{
    // Narrow rows stand before wide ones. A KTDEAutoPostalCode with a KTDEAutoSenderPostalCode
    // would also pass the KTDETextAdjustment2 row, so the row for that pair has to come first. The
    // last row accepts every list, which means that a row added below it would not be reached.
    // Here only acceptsList is filled.
    static const std::vector<Choice> choices = {
        {"KTDEShapeInspectorController", {},
         [](const Items &l) { return std::all_of(l.begin(), l.end(), [](KTDEObject *o) { return isShape(o); }); }},
        {"KTDEPostCodeInspectorController", {},
         [](const Items &l) { return onlyAndAll(l, {"KTDEAutoPostalCode", "KTDEAutoSenderPostalCode"}); }},
        {"KTDEAddressInspectorController", {}, [](const Items &l) { return onlyAndAll(l, {"KTDEAutoAddress", "KTDESender"}); }},
        {"KTDEHandleShapeAndMaskInspectorController", {}, KTDEHandleShapeAndMaskInspectorController::acceptsList},
        {"KTDEHandleImageAndMaskInspectorController", {}, KTDEHandleImageAndMaskInspectorController::acceptsList},
        {"KTDENameInspectorController", {}, [](const Items &l) { return onlyAndAll(l, {"KTDEAutoName", "KTDESender"}); }},
        {"KTDEMultipleTypesSenderInspectorController", {},
         [](const Items &l) { return onlyAndAll(l, {"KTDEAutoSenderPostalCode", "KTDESender"}); }},
        {"KTDETextAdjustment1InspectorController", {},
         [](const Items &l) { return twoOrMoreKinds(l, {"KTDETextArea", "KTDESubitem", "KTDEDate"}); }},
        {"KTDETextAdjustment2InspectorController", {},
         [](const Items &l) {
             return twoOrMoreKinds(l, {"KTDEAutoPostalCode", "KTDEAutoAddress", "KTDEAutoName", "KTDEAutoSenderPostalCode",
                                       "KTDESender"});
         }},
        {"KTDETextAdjustment3InspectorController", {},
         [](const Items &l) {
             // These eight classes are those of the two rows above together, so this row is left
             // with lists that cross them, such as a KTDEDate with a KTDESender.
             return twoOrMoreKinds(l, {"KTDETextArea", "KTDESubitem", "KTDEDate", "KTDEAutoPostalCode", "KTDEAutoAddress",
                                       "KTDEAutoName", "KTDEAutoSenderPostalCode", "KTDESender"});
         }},
        {"KTDELockInspectorController", {}, KTDELockInspectorController::acceptsList},
        {"KTDEPlacementInspectorController", {}, [](const Items &) { return true; }},
    };
    return choices;
}

// Kinds whose items one inspector edits together.
bool editableTogether(const KTDEObject *first)
{
    // These names are compared exactly, so a subclass does not count unless isShape accepts it
    // below.
    for (const char *c : {"KTDETextArea", "KTDEDate", "KTDEImage", "KTDEGroup", "KTDEMaskGroup"})
        if (isExactly(first, c))
            return true;
    return isShape(first);
}

// The inspectors this program has, by class name. A new inspector is one
// line here (and its acceptance in the tables above).
template <typename T>
KTDEAbstractInspectorController *make(KTDESettingViewHost *host)
{
    // No parent is passed, so the pane belongs to the factory until it is put into a widget; the
    // destructor relies on this.
    return new T(host);
}
// The kind is a template argument so that each instance is a plain function taking only the host,
// which is the form Maker stores.
template <int kind>
KTDEAbstractInspectorController *makeTextAdjustment(KTDESettingViewHost *host)
{
    return new KTDETextAdjustmentInspectorController(kind, host);
}
// Pairs a class name with the function that makes the inspector; a bare function pointer is
// enough, as nothing is captured.
struct Maker {
    const char *inspector;
    KTDEAbstractInspectorController *(*make)(KTDESettingViewHost *);
};
// The names must match those in the choice tables letter for letter. A name chosen there but
// absent here makes inspectorOfClass return null, and the selection then gets no inspector.
const Maker kInspectorMakers[] = {
    {"KTDEPlacementInspectorController", make<KTDEPlacementInspectorController>},
    {"KTDEGroupInspectorController", make<KTDEGroupInspectorController>},
    {"KTDELockInspectorController", make<KTDELockInspectorController>},
    {"KTDEShapeInspectorController", make<KTDEShapeInspectorController>},
    {"KTDEHandleShapeAndMaskInspectorController", make<KTDEHandleShapeAndMaskInspectorController>},
    {"KTDEQRCodeInspectorController", make<KTDEQRCodeInspectorController>},
    {"KTDEImageInspectorController", make<KTDEImageInspectorController>},
    {"KTDEMaskInspectorController", make<KTDEMaskInspectorController>},
    {"KTDEHandleImageAndMaskInspectorController", make<KTDEHandleImageAndMaskInspectorController>},
    {"KTDEAutoAddressInspectorController", make<KTDEAutoAddressInspectorController>},
    {"KTDEAutoPostalCodeInspectorController", make<KTDEAutoPostalCodeInspectorController>},
    {"KTDEAutoNameInspectorController", make<KTDEAutoNameInspectorController>},
    {"KTDEAutoCustomerBarcodeInspectorController", make<KTDEAutoCustomerBarcodeInspectorController>},
    {"KTDEAddressInspectorController", make<KTDEAddressInspectorController>},
    {"KTDEPostCodeInspectorController", make<KTDEPostCodeInspectorController>},
    {"KTDENameInspectorController", make<KTDENameInspectorController>},
    {"KTDEDateInspectorController", make<KTDEDateInspectorController>},
    {"KTDETextInspectorController", make<KTDETextInspectorController>},
    {"KTDEItemInspectorController", make<KTDEItemInspectorController>},
    {"KTDESenderInspectorController", make<KTDESenderInspectorController>},
    {"KTDESenderPostalCodeInspectorController", make<KTDESenderPostalCodeInspectorController>},
    {"KTDEMultipleTypesSenderInspectorController", make<KTDEMultipleTypesSenderInspectorController>},
    {"KTDETextAdjustment1InspectorController", makeTextAdjustment<1>},
    {"KTDETextAdjustment2InspectorController", makeTextAdjustment<2>},
    {"KTDETextAdjustment3InspectorController", makeTextAdjustment<3>},
};

// Compares class names, so a subclass counts as another class. For an empty list the predicate
// does not run, first() is not touched and the result is true.
bool sameClass(const Items &items)
{
    return std::all_of(items.begin(), items.end(),
                       [&](KTDEObject *o) { return o->className() == items.first()->className(); });
}

} // namespace

// A pane with a parent is left to that parent, since Qt deletes child widgets with it. A QPointer
// turns null when its pane is destroyed elsewhere, so such a pane is not deleted twice.
KTDESettingViewControllerFactory::~KTDESettingViewControllerFactory()
{
    // Panes not shown in the settings area have no parent of their own.
    if (m_documentSettings && !m_documentSettings->parentWidget())
        delete m_documentSettings.data();
    for (auto &[name, inspector] : m_inspectors)
        if (inspector && !inspector->parentWidget())
            delete inspector.data();
}

// Splits on whether all items share one class: if so, the first item stands for all in the single
// kind table; if not, the whole list goes through the mixed table.
QString KTDESettingViewControllerFactory::inspectorClassForItems(const Items &items)
{
    // A null anywhere in the list yields no inspector, because the tests below call methods on the
    // items.
    if (items.isEmpty() || items.contains(nullptr))
        return QString();
    KTDEObject *first = items.first();
    if (sameClass(items)) {
        // Two KTDEQRCode items get the placement inspector, since editableTogether does not name
        // that class; one alone goes on to the table and gets its own inspector. Two KTDETextArea
        // items go on to the table as well.
        if (items.size() > 1 && !editableTogether(first))
            return QStringLiteral("KTDEPlacementInspectorController");
        // Only the first item is asked. For several mask groups this means that the mode of the
        // first one decides between the image and the mask inspector.
        for (const Choice &c : singleKindChoices())
            if (c.acceptsItem(first))
                return QString::fromLatin1(c.inspector);
        return QString();
    }
    for (const Choice &c : mixedChoices())
        if (c.acceptsList(items))
            return QString::fromLatin1(c.inspector);
    return QString();
}

// Gives the same pane for the same name each time, as long as that pane exists.
KTDEAbstractInspectorController *KTDESettingViewControllerFactory::inspectorOfClass(const QString &className)
{
    auto found = m_inspectors.find(className);
    // An entry can outlast its pane: the QPointer is then null, and the search goes on to make a
    // new pane that takes over the entry.
    if (found != m_inspectors.end() && found->second)
        return found->second;
    for (const Maker &m : kInspectorMakers)
        if (className == QLatin1String(m.inspector)) {
            KTDEAbstractInspectorController *made = m.make(m_host);
            m_inspectors[className] = made;
            return made;
        }
    return nullptr; // an inspector this program does not have
}

KTDEAbstractInspectorController *KTDESettingViewControllerFactory::viewControllerForItems(const Items &items,
                                                                                         KTDEDocument *document)
{
    const QString className = inspectorClassForItems(items);
    if (className.isEmpty())
        return nullptr;
    // The pane is shared by all selections that lead to this class, so the items set here replace
    // those of the previous request, also for a caller still holding the pointer.
    KTDEAbstractInspectorController *inspector = inspectorOfClass(className);
    if (!inspector)
        return nullptr;
    inspector->setDocument(document);
    inspector->setItems(items);
    return inspector;
}

KTDEAbstractInspectorController *KTDESettingViewControllerFactory::viewControllerForPenTool(KTDEDocument *document)
{
    KTDEAbstractInspectorController *inspector = inspectorOfClass(QStringLiteral("KTDEShapeInspectorController"));
    if (!inspector)
        return nullptr;
    inspector->setDocument(document);
    // The kept inspector may still hold the last selection; the empty list takes it away, so that
    // its controls do not act on those items while a path is drawn.
    inspector->setItems(Items());
    return inspector;
}

KTDEAbstractInspectorController *KTDESettingViewControllerFactory::viewControllerForSetMaskTab(bool maskSet,
                                                                                              const Items &items)
{
    // A selection of several classes takes precedence over the flag. For an empty list or one of a
    // single class the flag alone decides: true gives the mask inspector, false the image
    // inspector.
    const QString className = !items.isEmpty() && !sameClass(items) ? QStringLiteral("KTDEHandleImageAndMaskInspectorController")
                              : maskSet                              ? QStringLiteral("KTDEMaskInspectorController")
                                                                     : QStringLiteral("KTDEImageInspectorController");
    return inspectorOfClass(className);
}

KTDEAbstractSettingViewController *KTDESettingViewControllerFactory::viewControllerForLayout(KTDEDocument *document)
{
    if (!document)
        return nullptr;
    // The label design question is asked only when there is no pane yet. Once made, the pane keeps
    // its type for later calls, whatever document they pass, until it is destroyed and the
    // QPointer reads null.
    if (m_documentSettings) {
        m_documentSettings->initView();
    } else if (document->labelSheet().isLabelDesign()) {
        m_documentSettings = new KTDEMultiLayoutViewController(document, m_host);
    } else {
        m_documentSettings = new KTDEPaperSelectViewController(document, m_host);
    }
    // Runs for a new pane and a kept one alike; the document goes in first so that updateView
    // shows this one.
    m_documentSettings->setDocument(document);
    m_documentSettings->updateView();
    return m_documentSettings;
}

// Asking is not a pure read: it goes through viewControllerForLayout, which makes the pane if
// needed, or initialises it again, and refreshes it before the type is read.
QString KTDESettingViewControllerFactory::selectedPaperType(KTDEDocument *document)
{
    KTDEAbstractSettingViewController *view = viewControllerForLayout(document);
    return view ? view->selectedPaperType() : QString();
}
