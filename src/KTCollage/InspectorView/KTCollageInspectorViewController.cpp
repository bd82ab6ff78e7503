// The inspector shell.
#include "KTCollage/InspectorView/KTCollageInspectorViewController.h"

#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"
#include "KTCollage/Common/KTCollageUndoManager.h"

#include <QTabWidget>

const QStringList &KTCollageInspectorTabLabelList()
{
    static const QStringList labels{QStringLiteral("配置"), QStringLiteral("写真枠"), QStringLiteral("効果")};
    return labels;
}

// An index outside the list gives an empty string, which matches none of the three tabs in
// selectTabWithLabel.
QString KTCollageInspectorTabLabel(qsizetype index)
{
    return index >= 0 && index < KTCollageInspectorTabLabelList().size() ? KTCollageInspectorTabLabelList().at(index)
                                                                        : QString();
}

// The effect tab is created before the arrangement tab, whose callback acts on it. The order of
// the addTab calls is separate: it sets the visible order and has to follow the label list.
KTCollageInspectorViewController::KTCollageInspectorViewController(
    KTCollageInspectorViewControllerDelegate *delegate, KTCollageInspectorViewControllerDataSource *dataSource)
    : m_tabView(new QTabWidget)
{
    m_tabView->setObjectName(QStringLiteral("KTCollageInspectorView"));
    m_photoFrame = std::make_unique<KTCollageInspectorPhotoFrameTabViewController>(delegate, dataSource);
    m_effect = std::make_unique<KTCollageInspectorEffectTabViewController>(delegate, dataSource);
    m_arrangement = std::make_unique<KTCollageInspectorArrangementTabViewController>(
        delegate, dataSource, [this] { updateRemoveImageButtonEnabled(); });
    m_tabView->addTab(m_arrangement->view(), KTCollageInspectorTabLabel(0));
    m_tabView->addTab(m_photoFrame->view(), KTCollageInspectorTabLabel(1));
    m_tabView->addTab(m_effect->view(), KTCollageInspectorTabLabel(2));
    m_selectObserver = vp::NotificationCenter::defaultCenter().observe(
        KTCollageDidChangeSelectCollageFrameNotificationName, nullptr, [this](const vp::Notification &n) {
            // The notification can also carry a frame that is no longer selected, hence the
            // isSelect check. Frames showing the placeholder leave the current tab alone.
            const auto *frame = static_cast<const KTCollageCollageFrame *>(n.object);
            if (!frame || frame->collageFrameImage().isDefaultImage() || !frame->isSelect())
                return;
            selectTabWithLabel(KTCollageInspectorTabLabel(2));
        });
}

// Undo actions registered by selectTabForUndo capture this, so they are removed first. The tab
// controllers go next, while the tab widget still exists, and the widget last.
KTCollageInspectorViewController::~KTCollageInspectorViewController()
{
    KTCollageUndoManager::shared().removeAllActionsWithTarget(this);
    m_arrangement.reset();
    m_photoFrame.reset();
    m_effect.reset();
    delete m_tabView.data();
}

void KTCollageInspectorViewController::selectTabWithLabel(const QString &label)
{
    for (int i = 0; i < m_tabView->count(); ++i) {
        if (m_tabView->tabText(i) == label) {
            m_tabView->setCurrentIndex(i);
            return;
        }
    }
}

// Registers the same call again each time it runs, so running it from undo supplies the action for
// redo, and the reverse.
void KTCollageInspectorViewController::selectTabForUndo(qsizetype index)
{
    KTCollageUndoManager::shared().registerUndo(this, [this, index] { selectTabForUndo(index); });
    selectTabWithLabel(KTCollageInspectorTabLabel(index));
}

void KTCollageInspectorViewController::updateRemoveImageButtonEnabled()
{
    // The arrangement tab may call back while it is still being constructed, when m_arrangement is
    // null; the update is then skipped.
    if (m_effect && m_arrangement)
        m_effect->setRemoveImageButtonAllowed(!m_arrangement->isAllUsePhoto());
}
