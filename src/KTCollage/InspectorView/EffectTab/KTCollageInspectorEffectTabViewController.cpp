// The effect tab.
#include "KTCollage/InspectorView/EffectTab/KTCollageInspectorEffectTabViewController.h"

#include "KTCollage/Common/Filter/KTCollageImageFilterCore.h"
#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"
#include "KTCollage/Common/KTCollageStrings.h"
#include "KTCollage/Common/KTCollageUndoManager.h"
#include "KTCollage/InspectorView/EffectTab/KTCollageInspectorFilterCollectionViewItem.h"
#include "KTCollage/InspectorView/KTCollageInspectorControls.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Edge of a filter icon in pixels. The list derives its cells from it (80 by 92), and
// reloadFilterPreviews scales the photo to fit twice this edge, 128 by 128.
constexpr int kPreviewSize = 64;
}

// Builds the tab once; later changes go through refresh. The widgets belong to m_view by
// parentage, while the delegate and the data source are borrowed and must outlive this object. The
// data source has to be ready to answer already here, because the last line calls refresh.
KTCollageInspectorEffectTabViewController::KTCollageInspectorEffectTabViewController(
    KTCollageInspectorViewControllerDelegate *delegate, KTCollageInspectorViewControllerDataSource *dataSource)
    : m_view(new QWidget), m_delegate(delegate), m_dataSource(dataSource)
{
    m_view->setObjectName(QStringLiteral("KTCollageInspectorEffectTabView"));
    auto *outer = new QVBoxLayout(m_view);
    m_notice = new QLabel(QStringLiteral("写真の入った枠を選んでください。"), m_view);
    m_notice->setObjectName(QStringLiteral("notSelectedFrameWithPhotoView"));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    outer->addWidget(m_notice);
    m_controls = new QWidget(m_view);
    outer->addWidget(m_controls, 1);
    auto *form = new QFormLayout(m_controls);
    // Makes the callback of one slider. Live values go out without an undo group; the end of a
    // drag or a key step is wrapped in one, which stays open for the whole delegate call. The
    // inner lambda copies `what`, since it outlives this constructor.
    auto report = [this](KTCollagePhotoValue what) {
        return [this, what](KTCollageChange change, double value) {
            if (change == KTCollageChange::Live) {
                m_delegate->inspectorDidChangeImageValue(what, change, value);
                return;
            }
            KTCollageUndoGroup group;
            m_delegate->inspectorDidChangeImageValue(what, change, value);
        };
    };
    // 100 steps over 100 to 200, so one step is 1; the angle slider likewise moves by 1 over 0 to
    // 360.
    m_sizeSlider = KTCollageInspectorControls::makeSlider(100, 200, 100, report(KTCollagePhotoValue::Size), m_controls);
    m_sizeSlider->setObjectName(QStringLiteral("imageSizeSlider"));
    m_angleSlider = KTCollageInspectorControls::makeSlider(0, 360, 360, report(KTCollagePhotoValue::Angle), m_controls);
    m_angleSlider->setObjectName(QStringLiteral("imageAngleSlider"));
    form->addRow(QStringLiteral("サイズ"), m_sizeSlider);
    form->addRow(QStringLiteral("角度"), m_angleSlider);

    auto *bringRow = new QGridLayout;
    const char *titles[4] = {"前面へ", "背面へ", "最前面へ", "最背面へ"};
    const KTCollageBring kinds[4] = {KTCollageBring::Front, KTCollageBring::Back, KTCollageBring::MostFront,
                                     KTCollageBring::MostBack};
    // The index ties everything together: titles, kinds and m_bring share it, bringButton casts
    // the enum to it, and adjustBringButtonsEnabledToCollageFrame uses 0 and 2 for front, 1 and 3
    // for back. Reordering KTCollageBring or either array means changing all of them. The grid
    // gets front and back in the first row, their "most" forms in the second.
    for (int i = 0; i < 4; ++i) {
        m_bring[i] = new QPushButton(QString::fromUtf8(titles[i]), m_controls);
        const KTCollageBring where = kinds[i];
        QObject::connect(m_bring[i], &QPushButton::clicked, m_bring[i], [this, where] {
            KTCollageUndoGroup group;
            m_delegate->inspectorBringSelectedCollageFrame(where);
        });
        bringRow->addWidget(m_bring[i], i / 2, i % 2);
    }
    form->addRow(QStringLiteral("重なり"), bringRow);

    m_filters = new QListWidget(m_controls);
    m_filters->setObjectName(QStringLiteral("filterCollectionView"));
    m_filters->setViewMode(QListView::IconMode);
    m_filters->setIconSize(QSize(kPreviewSize, kPreviewSize));
    m_filters->setGridSize(QSize(kPreviewSize + 16, kPreviewSize + 28));
    m_filters->setResizeMode(QListView::Adjust);
    m_filters->setMovement(QListView::Static);
    m_filters->setSelectionMode(QAbstractItemView::SingleSelection);
    m_filters->setItemDelegate(new KTCollageInspectorFilterCollectionViewItem(m_filters));
    // Two rows of cells stay visible: 2 * 92 + 8 = 192 pixels.
    m_filters->setMinimumHeight(2 * (kPreviewSize + 28) + 8);
    // The row of an item equals its filter number, with auto correction last. reloadFilterPreviews
    // and fixSelectedFilterForCollageFrame look items up by that number, so the list must stay
    // unsorted and without gaps.
    for (int kind = 0; kind <= KTCollageFrameImageFilterAutoCorrection; ++kind) {
        auto *item = new QListWidgetItem(KTCollageLocalizedString(KTCollageFrameImageFilterStringValue(kind).toLatin1().constData()),
                                         m_filters);
        item->setData(Qt::UserRole, kind);
    }
    // itemClicked comes from the user's clicks and not from setSelected, so showing a frame's
    // filter never reports it back as a change.
    QObject::connect(m_filters, &QListWidget::itemClicked, m_filters, [this](QListWidgetItem *item) {
        if (m_dataSource->selectedFrameImageForInspectorViewController().isNull())
            return;
        const int kind = item->data(Qt::UserRole).toInt();
        {
            // The inner braces end the undo group before the strength controls are switched, so
            // the group holds the filter change alone.
            KTCollageUndoGroup group;
            m_delegate->inspectorDidChangeImageFilter(kind);
        }
        switchEnabledFilterApplicationControl(kind);
    });
    form->addRow(QStringLiteral("フィルタ"), m_filters);

    auto *ratioRow = new QHBoxLayout;
    // With 100 steps over 0 to 1 the slider's integer position is the percentage itself, which
    // lets the field below take value() unconverted.
    m_ratioSlider = KTCollageInspectorControls::makeSlider(0, 1, 100, report(KTCollagePhotoValue::FilterApplicationRatio),
                                                           m_controls);
    m_ratioSlider->setObjectName(QStringLiteral("filterApplicationRatioSlider"));
    m_ratioField = new QSpinBox(m_controls);
    m_ratioField->setObjectName(QStringLiteral("filterApplicationRatioField"));
    m_ratioField->setRange(0, 100);
    m_ratioField->setSuffix(QStringLiteral("%"));
    // Without this, typing 75 would report 7 and then 75, each as its own undo step; now the value
    // is reported once the entry is finished.
    m_ratioField->setKeyboardTracking(false);
    // Runs on each slider action, live ones included. The blocker keeps the field's valueChanged
    // silent; otherwise every movement of a drag would be reported a second time as ByKeyOrText,
    // with an undo group.
    QObject::connect(m_ratioSlider, &KTEndMouseDownEventSendActionSlider::action, m_ratioField, [this] {
        const QSignalBlocker block(m_ratioField);
        m_ratioField->setValue(m_ratioSlider->value());
    });
    // The opposite direction: the slider follows silently, then the ratio is reported once as a
    // single undo step. An entry of 40 moves the slider to position 40 and reports 0.4.
    QObject::connect(m_ratioField, &QSpinBox::valueChanged, m_ratioField, [this](int percent) {
        KTCollageInspectorControls::setSliderValue(m_ratioSlider, percent / 100.0);
        KTCollageUndoGroup group;
        m_delegate->inspectorDidChangeImageValue(KTCollagePhotoValue::FilterApplicationRatio,
                                                 KTCollageChange::ByKeyOrText, percent / 100.0);
    });
    ratioRow->addWidget(m_ratioSlider, 1);
    ratioRow->addWidget(m_ratioField);
    form->addRow(QStringLiteral("適用量"), ratioRow);

    m_removeButton = new QPushButton(QStringLiteral("写真を外す"), m_controls);
    m_removeButton->setObjectName(QStringLiteral("removeImageButton"));
    QObject::connect(m_removeButton, &QPushButton::clicked, m_removeButton, [this] {
        KTCollageUndoGroup group;
        m_delegate->inspectorRemoveFrameImage();
    });
    form->addRow(QString(), m_removeButton);

    m_selectObserver = vp::NotificationCenter::defaultCenter().observe(
        KTCollageDidChangeSelectCollageFrameNotificationName, nullptr, [this](const vp::Notification &) { refresh(true); });
    // Any frame's photo may change, but the tab shows the selected one, so others are ignored. The
    // object is cast unchecked: whoever posts this notification must pass a KTCollageCollageFrame
    // or null.
    m_imageObserver = vp::NotificationCenter::defaultCenter().observe(
        KTCollageDidChangeCollageFrameImageNotificationName, nullptr, [this](const vp::Notification &n) {
            const auto *frame = static_cast<const KTCollageCollageFrame *>(n.object);
            if (frame && frame->isSelect())
                refresh(true);
        });
    refresh(true);
}

KTCollageInspectorEffectTabViewController::~KTCollageInspectorEffectTabViewController()
{
    // m_view is a QPointer, so it is null if a parent widget has already deleted the view, and the
    // delete then does nothing.
    delete m_view.data();
}

QPushButton *KTCollageInspectorEffectTabViewController::bringButton(KTCollageBring where) const
{
    return m_bring[static_cast<int>(where)];
}

// Leaves the filter icons as they are; they are rebuilt on the selection and photo notifications,
// which call refresh(true).
void KTCollageInspectorEffectTabViewController::fixConrolsForCollageFrame()
{
    refresh(false);
}

// Copies the data source's state into the controls. Sliders, field and list are set with their
// signals blocked, so a refresh neither reaches the delegate nor creates undo steps.
void KTCollageInspectorEffectTabViewController::refresh(bool reloadPreviews)
{
    KTCollageInspectorControls::setSliderValue(
        m_sizeSlider, m_dataSource->selectedFrameImageValueForInspectorViewController(KTCollagePhotoValue::Size));
    KTCollageInspectorControls::setSliderValue(
        m_angleSlider, m_dataSource->selectedFrameImageValueForInspectorViewController(KTCollagePhotoValue::Angle));
    if (reloadPreviews)
        reloadFilterPreviews();
    fixSelectedFilterForCollageFrame();
    const double ratio =
        m_dataSource->selectedFrameImageValueForInspectorViewController(KTCollagePhotoValue::FilterApplicationRatio);
    KTCollageInspectorControls::setSliderValue(m_ratioSlider, ratio);
    {
        const QSignalBlocker block(m_ratioField);
        // Rounds because the product can fall just below the whole number: 0.29 * 100 is slightly
        // under 29 in double and a plain cast would show 28.
        m_ratioField->setValue(static_cast<int>(std::lround(ratio * 100)));
    }
    const bool hasPhoto = !m_dataSource->selectedFrameImageForInspectorViewController().isNull();
    m_notice->setVisible(!hasPhoto);
    // Disabling the parent disables every control in it, whatever its own flag says. The strength
    // controls may therefore keep the state of the previous frame while there is no photo.
    m_controls->setEnabled(hasPhoto);
    m_removeButton->setEnabled(hasPhoto && m_removeAllowed);
    adjustBringButtonsEnabledToCollageFrame();
}

// Shrinks the photo once and applies each look to the small copy, so the filters don't process the
// full picture. A 4000 by 3000 photo becomes 128 by 96. Without a photo all icons are cleared.
void KTCollageInspectorEffectTabViewController::reloadFilterPreviews()
{
    const QImage photo = m_dataSource->selectedFrameImageForInspectorViewController();
    const QImage corrected = m_dataSource->selectedFrameAutoAdjustmentImageForInspectorViewController();
    const QImage small = photo.isNull() ? QImage()
                                        : photo.scaled(kPreviewSize * 2, kPreviewSize * 2, Qt::KeepAspectRatio,
                                                       Qt::SmoothTransformation);
    // Auto correction is not computed here but comes from the data source as a finished image;
    // while that is null, its cell shows the uncorrected photo.
    const QImage smallCorrected = corrected.isNull() ? small
                                                     : corrected.scaled(kPreviewSize * 2, kPreviewSize * 2,
                                                                        Qt::KeepAspectRatio, Qt::SmoothTransformation);
    for (int kind = 0; kind < m_filters->count(); ++kind) {
        QImage preview;
        if (!small.isNull())
            preview = kind == KTCollageFrameImageFilterAutoCorrection ? smallCorrected
                                                                      : KTCollageImageFilterCore::applyLook(kind, small);
        m_filters->item(kind)->setIcon(preview.isNull() ? QIcon() : QIcon(QPixmap::fromImage(preview)));
    }
}

void KTCollageInspectorEffectTabViewController::fixSelectedFilterForCollageFrame()
{
    const int n = m_dataSource->selectedFrameImageFilterForInspectorViewController();
    const QSignalBlocker block(m_filters);
    m_filters->clearSelection();
    // The range check keeps -1 (no photo) away from item(), which returns null for a row that
    // doesn't exist. In that case nothing is selected.
    if (n >= 0 && n <= KTCollageFrameImageFilterAutoCorrection) {
        switchEnabledFilterApplicationControl(n);
        m_filters->item(n)->setSelected(true);
    }
}

void KTCollageInspectorEffectTabViewController::switchEnabledFilterApplicationControl(int filter)
{
    // The strength can be set for every filter except none and auto correction.
    const bool on = filter != KTCollageFrameImageFilterNone && filter != KTCollageFrameImageFilterAutoCorrection;
    m_ratioSlider->setEnabled(on);
    m_ratioField->setEnabled(on);
}

void KTCollageInspectorEffectTabViewController::adjustBringButtonsEnabledToCollageFrame()
{
    // 0: on top; 1: at the bottom; 2: between; 3: the only frame; 4: none selected.
    const int position = m_dataSource->selectedCollageFrameZIndexPositionForInspectorViewController();
    // Position 0 allows only the back moves, 1 only the front moves, 2 both and 3 neither. With 4
    // both flags are true, and it is refresh disabling m_controls without a photo that covers this
    // case.
    const bool canFront = position != 0 && position != 3;
    const bool canBack = position != 1 && position != 3;
    m_bring[0]->setEnabled(canFront);
    m_bring[2]->setEnabled(canFront);
    m_bring[1]->setEnabled(canBack);
    m_bring[3]->setEnabled(canBack);
}

// Remembers the permission, because refresh combines it with the photo check again at each
// selection. The button is updated at once with the same condition, so the caller needs no
// refresh.
void KTCollageInspectorEffectTabViewController::setRemoveImageButtonAllowed(bool allowed)
{
    m_removeAllowed = allowed;
    m_removeButton->setEnabled(allowed && !m_dataSource->selectedFrameImageForInspectorViewController().isNull());
}
