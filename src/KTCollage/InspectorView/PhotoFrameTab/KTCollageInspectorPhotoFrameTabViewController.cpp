// The photo-frame tab.
#include "KTCollage/InspectorView/PhotoFrameTab/KTCollageInspectorPhotoFrameTabViewController.h"

#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"
#include "KTCollage/Common/KTCollageUndoManager.h"
#include "KTCollage/InspectorView/KTCollageInspectorControls.h"

#include <QFormLayout>
#include <QLabel>

// Builds one slider per row of the table and ends by loading the current values, so the data
// source must be able to answer during construction.
KTCollageInspectorPhotoFrameTabViewController::KTCollageInspectorPhotoFrameTabViewController(
    KTCollageInspectorViewControllerDelegate *delegate, KTCollageInspectorViewControllerDataSource *dataSource)
    : m_view(new QWidget), m_delegate(delegate), m_dataSource(dataSource)
{
    m_view->setObjectName(QStringLiteral("KTCollageInspectorPhotoFrameTabView"));
    auto *form = new QFormLayout(m_view);
    // Adding a style takes an enum value and a row here; the callback, the form row and the lookup
    // follow from it.
    struct Row {
        KTCollageFrameStyle style;
        const char *title;
        const char *name;
        double minimum, maximum;
    } rows[] = {
        {KTCollageFrameStyle::Space, "間隔", "frameSpaceSlider", KTCollageCollageFrameMinSpaceValue, KTCollageCollageFrameMaxSpaceValue},
        {KTCollageFrameStyle::Round, "角丸", "frameRoundSlider", KTCollageCollageFrameMinRoundValue, KTCollageCollageFrameMaxRoundValue},
        {KTCollageFrameStyle::Shadow, "影", "frameShadowSlider", KTCollageCollageFrameMinShadowValue, KTCollageCollageFrameMaxShadowValue},
        {KTCollageFrameStyle::Blur, "ぼかし", "frameBlurSlider", KTCollageCollageFrameMinBlurValue, KTCollageCollageFrameMaxBlurValue},
    };
    for (const Row &row : rows) {
        // Copied because the callback outlives the local table.
        const KTCollageFrameStyle style = row.style;
        // Each range is split into 1000 steps whatever its size, so one step is a thousandth of
        // the range.
        auto *slider = KTCollageInspectorControls::makeSlider(
            row.minimum, row.maximum, 1000,
            [this, style](KTCollageChange change, double value) {
                if (change == KTCollageChange::Live) {
                    m_delegate->inspectorDidChangeFrameStyle(style, change, value);
                    return;
                }
                // The end of a drag and a key step each get their own undo group, open until the
                // delegate returns; live values return above without one.
                KTCollageUndoGroup group;
                m_delegate->inspectorDidChangeFrameStyle(style, change, value);
            },
            m_view);
        slider->setObjectName(QString::fromLatin1(row.name));
        form->addRow(QString::fromUtf8(row.title), slider);
        // fixSliderValueForCollageFrame walks this map, so a slider must be in it before the call
        // below.
        m_sliders.insert(style, slider);
    }
    fixSliderValueForCollageFrame();
}

// Deleting the view also deletes the sliders, which are its children; the map merely points to
// them.
KTCollageInspectorPhotoFrameTabViewController::~KTCollageInspectorPhotoFrameTabViewController()
{
    delete m_view.data();
}

// Uses the silent setter, so showing the values reports no style change and adds no undo step.
void KTCollageInspectorPhotoFrameTabViewController::fixSliderValueForCollageFrame()
{
    for (auto it = m_sliders.constBegin(); it != m_sliders.constEnd(); ++it)
        KTCollageInspectorControls::setSliderValue(it.value(),
                                                   m_dataSource->collageFrameStyleForInspectorViewController(it.key()));
}
