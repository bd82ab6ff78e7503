// The arrangement tab.
#include "KTCollage/InspectorView/Arrangement/KTCollageInspectorArrangementTabViewController.h"

#include "KTCollage/Common/KTCollageEditArea.h"
#include "KTCollage/Common/KTCollageUndoManager.h"
#include "KTLog/KTLog.h"

#include "KTCollage/Common/KTCollageRandomTemplateGenerator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Builds the tab and passes its controls' changes to the delegate, wrapping the popup and button
// actions in undo groups. The layout popup, the stacked panel and m_layoutType change together in
// switchDisplayLayoutSettingView(), which registers its own reverse step. The two frame count
// panels report through callbacks tied to their layout type. In the other direction
// fixControlsForEditArea() reads ratio and frame count from the data source and adjusts the
// controls to them. The panels have to exist before the first switch, and the undo steps must be
// dropped before the tab is destroyed.
KTCollageUndoManager &undo() { return KTCollageUndoManager::shared(); }

// A missing key reads as 0, so an empty map gives 0 x 0. Widened back to double, 1.48 comes out as
// about 1.48000002, so a value from here must not be compared with the literal.
QSizeF ratioOfEntry(const QVariantMap &entry)
{
    // Read in single precision, as every comparison of ratios is.
    return {static_cast<double>(entry.value(KTCollageInspectorArrangementAspectRatioWidthKey).toFloat()),
            static_cast<double>(entry.value(KTCollageInspectorArrangementAspectRatioHeightKey).toFloat())};
}

QVariantMap ratio(double w, double h)
{
    return {{KTCollageInspectorArrangementAspectRatioWidthKey, w}, {KTCollageInspectorArrangementAspectRatioHeightKey, h}};
}

} // namespace

const QVariantList &KTCollageInspectorArrangementTabViewController::aspectRatioPopupMenuList()
{
    // A map with a single key is a menu title with its ratio, a plain string a separator. The
    // ratios are width by height in upright form: "16:9" stores 9 wide and 16 high. The first
    // entry is the one selected at start.
    static const QVariantList list = {
        QVariantMap{{QStringLiteral("1:1"), ratio(1, 1)}},
        QVariantMap{{QStringLiteral("3:2"), ratio(2, 3)}},
        QVariantMap{{QStringLiteral("4:3"), ratio(3, 4)}},
        QVariantMap{{QStringLiteral("16:9"), ratio(9, 16)}},
        QStringLiteral("separator"),
        QVariantMap{{QStringLiteral("はがき"), ratio(1, 1.48)}},
        QVariantMap{{QStringLiteral("A判・B判"), ratio(1, static_cast<double>(1.4142135f))}},
    };
    return list;
}

const QVariantMap &KTCollageInspectorArrangementTabViewController::aspectRatioPopupMenuDictionary()
{
    // The list keeps the menu order, this map gives lookup by title. Separators are left out, and
    // of two equal titles the later would win, so titles have to differ.
    static const QVariantMap map = [] {
        QVariantMap m;
        for (const QVariant &entry : aspectRatioPopupMenuList())
            if (entry.typeId() == QMetaType::QVariantMap)
                m.insert(entry.toMap());
        return m;
    }();
    return map;
}

// The delegate and data source are used unchecked, so both must be set and stay alive as long as
// the tab; the callback must not be empty either.
KTCollageInspectorArrangementTabViewController::KTCollageInspectorArrangementTabViewController(
    KTCollageInspectorViewControllerDelegate *delegate, KTCollageInspectorViewControllerDataSource *dataSource,
    std::function<void()> didChangeUseAllPhotoState)
    : m_view(new QWidget), m_delegate(delegate), m_dataSource(dataSource)
{
    m_view->setObjectName(QStringLiteral("KTCollageInspectorArrangementTabView"));
    // The switch to the template panel below registers an undo step; without this, building the
    // tab would leave one in the history.
    KTCollageUndoRegistrationOff off;
    auto *layout = new QVBoxLayout(m_view);
    auto *form = new QFormLayout;
    auto *ratioRow = new QHBoxLayout;
    m_ratioPopup = new QComboBox(m_view);
    m_ratioPopup->setObjectName(QStringLiteral("aspectRatioPopupMenuButton"));
    m_reverseButton = new QPushButton(QStringLiteral("縦横を入れ替える"), m_view);
    m_reverseButton->setObjectName(QStringLiteral("reverseAspectRatioButton"));
    ratioRow->addWidget(m_ratioPopup, 1);
    ratioRow->addWidget(m_reverseButton);
    form->addRow(QStringLiteral("縦横比"), ratioRow);
    m_layoutPopup = new QComboBox(m_view);
    m_layoutPopup->setObjectName(QStringLiteral("layoutSettingPopupButton"));
    m_layoutPopup->addItem(QStringLiteral("テンプレート"), int(KTCollageLayoutTypeTemplate));
    m_layoutPopup->addItem(QStringLiteral("モザイク"), int(KTCollageLayoutTypeMosaic));
    m_layoutPopup->addItem(QStringLiteral("センター"), int(KTCollageLayoutTypeCenter));
    form->addRow(QStringLiteral("レイアウト"), m_layoutPopup);
    layout->addLayout(form);

    m_template = std::make_unique<KTCollageInspectorArrangementTemplateViewController>(
        [this](const KTCollageTemplate &t) { m_delegate->inspectorDidSelectTemplate(t); });
    auto countDelegate = [this, didChangeUseAllPhotoState](KTCollageLayoutType type) {
        KTCollageInspectorArrangementFrameCountViewController::Delegate d;
        d.didChangeFrameCount = [this, type](KTCollageChange change, qint64 n) {
            m_delegate->inspectorDidChangeFrameCount(type, change, static_cast<double>(n));
        };
        d.useAllPhoto = [this, type, didChangeUseAllPhotoState] {
            // The state callback comes first, so its listener knows of the change before the
            // delegate acts on it.
            didChangeUseAllPhotoState();
            m_delegate->inspectorUseAllPhoto(type);
        };
        d.didChangeUseAllPhotoState = didChangeUseAllPhotoState;
        return d;
    };
    m_mosaic = std::make_unique<KTCollageInspectorArrangementFrameCountViewController>(KTCollageLayoutTypeMosaic,
                                                                                       countDelegate(KTCollageLayoutTypeMosaic));
    m_center = std::make_unique<KTCollageInspectorArrangementFrameCountViewController>(KTCollageLayoutTypeCenter,
                                                                                       countDelegate(KTCollageLayoutTypeCenter));
    m_layoutSettingView = new QStackedWidget(m_view);
    m_layoutSettingView->setObjectName(QStringLiteral("layoutSettingView"));
    m_layoutSettingView->addWidget(m_template->view());
    m_layoutSettingView->addWidget(m_mosaic->view());
    m_layoutSettingView->addWidget(m_center->view());
    layout->addWidget(m_layoutSettingView, 1);

    auto *rotateRow = new QHBoxLayout;
    m_rotateButton = new QPushButton(QStringLiteral("ランダムに傾ける"), m_view);
    m_rotateButton->setObjectName(QStringLiteral("frameRotateButton"));
    m_resetRotateButton = new QPushButton(QStringLiteral("傾きを戻す"), m_view);
    m_resetRotateButton->setObjectName(QStringLiteral("resetFrameRotateButton"));
    m_resetRotateButton->setEnabled(false);
    rotateRow->addWidget(m_rotateButton);
    rotateRow->addWidget(m_resetRotateButton);
    layout->addLayout(rotateRow);

    switchDisplayLayoutSettingView(KTCollageLayoutTypeTemplate);
    setupAspectRatioPopupMenu();
    // The menu starts on 1:1, which is the same both ways.
    setCanReverseAspectRatio(false);

    // activated comes only from a user's choice, so setting the index in code does not run these
    // actions. The widget is the context object, so the connection ends with it.
    QObject::connect(m_ratioPopup, &QComboBox::activated, m_ratioPopup, [this] { aspectRatioPopupAction(); });
    QObject::connect(m_layoutPopup, &QComboBox::activated, m_layoutPopup, [this] { layoutPopupAction(); });
    QObject::connect(m_reverseButton, &QPushButton::clicked, m_reverseButton, [this] {
        KTCollageUndoGroup group;
        m_delegate->inspectorReverseAspectRatio();
    });
    QObject::connect(m_rotateButton, &QPushButton::clicked, m_rotateButton, [this] {
        KTCollageUndoGroup group;
        m_delegate->inspectorFrameRandomRotate();
    });
    QObject::connect(m_resetRotateButton, &QPushButton::clicked, m_resetRotateButton, [this] {
        KTCollageUndoGroup group;
        m_delegate->inspectorResetFrameRotate();
    });
}

KTCollageInspectorArrangementTabViewController::~KTCollageInspectorArrangementTabViewController()
{
    undo().removeAllActionsWithTarget(this);
    // The panel controllers go while the widget tree still stands. Their views are children of the
    // stack, so deleting m_view first would take the views away beneath them.
    m_template.reset();
    m_mosaic.reset();
    m_center.reset();
    delete m_view.data();
}

void KTCollageInspectorArrangementTabViewController::setupAspectRatioPopupMenu()
{
    for (const QVariant &entry : aspectRatioPopupMenuList()) {
        if (entry.typeId() == QMetaType::QString) {
            // A separator takes up an index of its own, so menu and list positions agree: the
            // separator is at index 4 and the title after it at 5.
            m_ratioPopup->insertSeparator(m_ratioPopup->count());
            continue;
        }
        const QVariantMap map = entry.toMap();
        m_ratioPopup->addItem(map.firstKey());
    }
    m_ratioPopup->setCurrentIndex(0);
}

void KTCollageInspectorArrangementTabViewController::setCanReverseAspectRatio(bool on)
{
    m_reverseButton->setEnabled(on);
}

void KTCollageInspectorArrangementTabViewController::aspectRatioPopupAction()
{
    // "3:2" gives 2 x 3 and enables the reverse button, "1:1" disables it. A choice hands over the
    // listed upright form, whichever way round the area was before.
    const QSizeF size = ratioOfEntry(aspectRatioPopupMenuDictionary().value(m_ratioPopup->currentText()).toMap());
    setCanReverseAspectRatio(size.width() != size.height());
    KTCollageUndoGroup group;
    m_delegate->inspectorDidChangeAspectRatio(size);
}

// Moves the popup to the first title whose ratio matches. Separators have no entry in the
// dictionary and are passed over; with no match the popup keeps its selection.
void KTCollageInspectorArrangementTabViewController::selectAspectPopupMenuWidthAspectRatio(QSizeF ratio)
{
    for (int i = 0; i < m_ratioPopup->count(); ++i) {
        const QVariant entry = aspectRatioPopupMenuDictionary().value(m_ratioPopup->itemText(i));
        if (!entry.isValid())
            continue;
        if (KTCollageCollageEditAreaRatio::isEqualToAspectRatioAspcetRatio2(ratioOfEntry(entry.toMap()), ratio)) {
            m_ratioPopup->setCurrentIndex(i);
            return;
        }
    }
}

// Brings the controls in line with the edit area. The frame count goes to the panel on show; the
// template layout has none to set.
void KTCollageInspectorArrangementTabViewController::fixControlsForEditArea()
{
    const QSizeF ratio = m_dataSource->aspectRatioForInspectorViewController();
    setCanReverseAspectRatio(ratio.width() != ratio.height());
    selectAspectPopupMenuWidthAspectRatio(ratio);
    const qint64 count = m_dataSource->frameCountForInspectorViewController();
    if (m_layoutType == KTCollageLayoutTypeCenter)
        m_center->fixFrameCountControlValue(count);
    else if (m_layoutType == KTCollageLayoutTypeMosaic)
        m_mosaic->fixFrameCountControlValue(count);
}

bool KTCollageInspectorArrangementTabViewController::isAllUsePhoto() const
{
    if (m_layoutType == KTCollageLayoutTypeMosaic)
        return m_mosaic->isUseAllPhoto();
    if (m_layoutType == KTCollageLayoutTypeCenter)
        return m_center->isUseAllPhoto();
    return false;
}

void KTCollageInspectorArrangementTabViewController::setUseAllPhotoControlState(int state)
{
    // Sets the hidden panel as well as the visible one, but leaves alone a panel that already
    // agrees. A state of 1 or 2 counts as on, 0 as off.
    for (auto *panel : {m_mosaic.get(), m_center.get()})
        if (panel->isUseAllPhoto() != (state != 0))
            panel->setUseAllPhotoCheckBoxState(state);
}

void KTCollageInspectorArrangementTabViewController::setUseAllPhotoControlEnabled(bool enabled)
{
    for (auto *panel : {m_mosaic.get(), m_center.get()})
        if (panel->useAllPhotoCheckBox()->isEnabled() != enabled)
            panel->setUseAllPhotoCheckBoxEnabled(enabled);
}

void KTCollageInspectorArrangementTabViewController::layoutPopupAction()
{
    const int tag = m_layoutPopup->currentData().toInt();
    // Choosing the current layout again must not reset the count or add an undo step.
    if (tag == m_layoutType)
        return;
    // One group, so a single undo brings back both the panel and the frames.
    KTCollageUndoGroup group;
    switchDisplayLayoutSettingView(tag);
    if (tag == KTCollageLayoutTypeCenter) {
        m_center->resetControlToDefault();
        m_delegate->inspectorDidChangeFrameCount(KTCollageLayoutTypeCenter, KTCollageChange::ByKeyOrText,
                                                 static_cast<double>(KTCollageInspectorArrangementDefaultCenterFrameCount));
    } else if (tag == KTCollageLayoutTypeMosaic) {
        m_mosaic->resetControlToDefault();
        m_delegate->inspectorDidChangeFrameCount(KTCollageLayoutTypeMosaic, KTCollageChange::ByKeyOrText,
                                                 static_cast<double>(KTCollageInspectorArrangementDefaultMosaicFrameCount));
    } else {
        // No frame count is sent here; frames change when a template is picked and reported
        // through the template panel's callback.
        m_layoutType = KTCollageLayoutTypeTemplate;
    }
}

void KTCollageInspectorArrangementTabViewController::switchDisplayLayoutSettingView(int type)
{
    // Read before m_layoutType changes below. Going from template to mosaic registers a switch to
    // template; undoing that registers a switch to mosaic, which is the redo.
    const int previous = m_layoutType;
    undo().registerUndo(this, [this, previous] { switchDisplayLayoutSettingView(previous); });
    // During undo and redo the panels are not reset, since that would write the default over a
    // count that is being restored.
    const bool replaying = undo().isUndoing() || undo().isRedoing();
    QWidget *panel = nullptr;
    if (type == KTCollageLayoutTypeCenter) {
        m_layoutType = KTCollageLayoutTypeCenter;
        panel = m_center->view();
        if (!replaying)
            m_center->resetControlToDefault();
    } else if (type == KTCollageLayoutTypeMosaic) {
        m_layoutType = KTCollageLayoutTypeMosaic;
        panel = m_mosaic->view();
        if (!replaying)
            m_mosaic->resetControlToDefault();
    } else {
        m_layoutType = KTCollageLayoutTypeTemplate;
        panel = m_template->view();
        if (!replaying)
            m_template->resetControlToDefault();
    }
    m_layoutPopup->setCurrentIndex(m_layoutPopup->findData(m_layoutType));
    m_layoutSettingView->setCurrentWidget(panel);
}
