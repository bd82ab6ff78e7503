// Panes of one automatic item.
#include "Classes/DesignEditor/Inspector/KTDEAutoItemPane.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorUndo.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorFontSettingsController.h"

#include <QLayout>
#include <QVBoxLayout>

KTDEAutoItemPane::KTDEAutoItemPane(KTDESettingViewHost *host, const QString &caption, QWidget *parent)
    : KTDETabbedInspector(host, caption, parent)
{
}

void KTDEAutoItemPane::addFontTab(int sizeControls)
{
    QWidget *fontPage = newPage();
    m_fontSettings = new KTDEMultipleTextTypesInspectorFontSettingsController(sizeControls, fontPage);
    fontPage->layout()->addWidget(m_fontSettings);
    static_cast<QVBoxLayout *>(fontPage->layout())->addStretch(1);
    addTab(QStringLiteral("フォント"), fontPage);
}

void KTDEAutoItemPane::setDocument(KTDEDocument *document)
{
    KTDETabbedInspector::setDocument(document);
    if (m_fontSettings)
        m_fontSettings->setUndoManager(undoManager());
}

KTDEObject *KTDEAutoItemPane::firstItem() const
{
    const Items list = items();
    return list.isEmpty() ? nullptr : list.first();
}

void KTDEAutoItemPane::updateView()
{
    KTDEObject *item = firstItem();
    if (!item || item->isRotating())
        return;
    if (m_fontSettings) {
        m_fontSettings->setItems({item});
        m_fontSettings->updateControls();
    }
    updateControls(item);
    updatePlacement();
}

void KTDEAutoItemPane::writeFirstItem(const QString &undoKey, const std::function<void(KTDEObject *)> &write)
{
    KTDEObject *item = firstItem();
    if (!item)
        return;
    if (undoKey.isEmpty()) {
        write(item);
        return;
    }
    KTDEInspectorUndo::changeAsOneStepWithRefresh(
        undoManager(), undoKey, this, [this] { updateView(); }, [&] { write(item); });
}
