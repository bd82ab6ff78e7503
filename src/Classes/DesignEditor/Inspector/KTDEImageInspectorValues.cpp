// The picture inspector's adjustment and filter pages.
#include "Classes/DesignEditor/Inspector/KTDEImageInspectorValues.h"

#include "Classes/DesignEditor/Inspector/KTDEImageInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorValueRow.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "KTImageFilter/KTImageFilterCollectionView.h"

#include <QFormLayout>
#include <QPushButton>

#include <algorithm>

namespace {

// Builds the adjustment and filter pages, fills their controls from the edited pictures and writes
// the user's choices back. A control's signal leads to changePictures() with a small function that
// sets one value on one picture; update() carries the values the other way. Both pages have to be
// built before update(), which uses their controls unchecked. This id and the next are entries of
// the filter picker and are translated here rather than stored as a picture's filter.
const QString kAutoCorrection = QStringLiteral("autocorrection");
// Selected in the picker when the pictures' filters differ, so that the first picture's filter
// does not pass for all of them.
const QString kEmptySelection = QStringLiteral("emptySelection");

// Automatic adjustment counts only without a filter: a picture with both is treated as filtered
// and keeps its strength setting.
bool autoAdjustOnly(const KTDEImage *p) { return p->settings().autoAdjust() && p->settings().filterID().isEmpty(); }

} // namespace

// Brightness 20, 20, 20 gives 20, while 20, 20, 35 gives none. The values are compared in full
// width and narrowed to int only at the end.
std::optional<int> KTDEImageInspectorValues::commonValue(const QList<KTDEImage *> &list,
                                                         const std::function<qint64(KTDEImage *)> &get)
{
    if (list.isEmpty())
        return std::nullopt;
    const qint64 first = get(list.first());
    for (KTDEImage *p : list)
        if (get(p) != first)
            return std::nullopt;
    return int(first);
}

QWidget *KTDEImageInspectorValues::buildAdjustPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *form = new QFormLayout(page);
    m_brightness = new KTDEInspectorValueRow(page, QStringLiteral("brightness"), -100, 100);
    m_contrast = new KTDEInspectorValueRow(page, QStringLiteral("contrast"), -100, 100);
    m_saturation = new KTDEInspectorValueRow(page, QStringLiteral("saturation"), -100, 100);
    m_imageAlpha = new KTDEInspectorValueRow(page, QStringLiteral("imageAlpha"), 0, 100);
    form->addRow(QStringLiteral("明るさ"), m_brightness->widget());
    form->addRow(QStringLiteral("コントラスト"), m_contrast->widget());
    form->addRow(QStringLiteral("彩度"), m_saturation->widget());
    form->addRow(QStringLiteral("不透明度"), m_imageAlpha->widget());
    KTDEImageInspectorController *inspector = &m_inspector;
    // The pictures are asked for when the value is chosen, so the change reaches the selection of
    // that moment, not the one present when the page was built. No test for isSettingControls() is
    // needed here, since changePictures() does nothing while the controls are being filled.
    QObject::connect(m_brightness, &KTDEInspectorValueRow::valueChosen, inspector, [inspector](int v) {
        inspector->changePictures(QStringLiteral("ChangeImageBrightness"), inspector->pictures(),
                                  [v](KTDEImage *p) { p->settings().setBrightness(v); });
    });
    QObject::connect(m_contrast, &KTDEInspectorValueRow::valueChosen, inspector, [inspector](int v) {
        inspector->changePictures(QStringLiteral("ChangeImageContrast"), inspector->pictures(),
                                  [v](KTDEImage *p) { p->settings().setContrast(v); });
    });
    QObject::connect(m_saturation, &KTDEInspectorValueRow::valueChosen, inspector, [inspector](int v) {
        inspector->changePictures(QStringLiteral("ChangeImageSaturation"), inspector->pictures(),
                                  [v](KTDEImage *p) { p->settings().setSaturation(v); });
    });
    QObject::connect(m_imageAlpha, &KTDEInspectorValueRow::valueChosen, inspector, [inspector](int v) {
        inspector->changePictures(QStringLiteral("ChangeImageAlpha"), inspector->pictures(),
                                  [v](KTDEImage *p) { p->settings().setImageAlpha(v); });
    });
    m_revertButton = new QPushButton(QStringLiteral("元に戻す"), page);
    m_revertButton->setObjectName(QStringLiteral("revertButton"));
    QObject::connect(m_revertButton, &QPushButton::clicked, inspector, [this] { revertEdit(); });
    form->addRow(m_revertButton);
    return page;
}

QWidget *KTDEImageInspectorValues::buildFilterPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *form = new QFormLayout(page);
    auto *picker = new KTImageFilterCollectionView(page);
    // Kept as a plain QListWidget pointer; updateFilterThumbnailCollection() casts it back, which
    // holds only while this member is given a KTImageFilterCollectionView.
    m_filterThumbnailCollectionView = picker;
    form->addRow(m_filterThumbnailCollectionView);
    KTDEImageInspectorController *inspector = &m_inspector;
    QObject::connect(picker, &KTImageFilterCollectionView::didSelectFilterItem, inspector,
                     [this, inspector](const QString &id) {
                         // Selecting an entry while the controls are being filled must not count
                         // as the user's choice, or showing a filter would turn into an edit.
                         if (!inspector->isSettingControls())
                             chooseFilter(id);
                     });
    m_filterRate = new KTDEInspectorValueRow(page, QStringLiteral("filterRate"), 0, 100);
    form->addRow(QStringLiteral("強さ"), m_filterRate->widget());
    QObject::connect(m_filterRate, &KTDEInspectorValueRow::valueChosen, inspector, [this, inspector](int v) {
        // Pictures on automatic adjustment alone are left out: with one of those among three
        // selected, the other two get the new strength.
        inspector->changePictures(QStringLiteral("ChangeImageFilterRate"), itemsWithoutAutoAdjust(),
                                  [v](KTDEImage *p) { p->settings().setFilterRate(v); });
    });
    return page;
}

QList<KTDEImage *> KTDEImageInspectorValues::itemsWithoutAutoAdjust() const
{
    QList<KTDEImage *> out;
    for (KTDEImage *p : m_inspector.pictures())
        if (!autoAdjustOnly(p))
            out.append(p);
    return out;
}

// Qt's == treats a null and an empty string as equal, so nullness is compared as well. With no
// pictures the test is never called, so first() is not reached on an empty list, and the answer is
// true.
bool KTDEImageInspectorValues::isAllSameFilter() const
{
    const QList<KTDEImage *> list = m_inspector.pictures();
    return std::all_of(list.begin(), list.end(), [&](KTDEImage *p) {
        const QString a = p->settings().filterID(), b = list.first()->settings().filterID();
        return a.isNull() == b.isNull() && a == b;
    });
}

// True for no pictures too, so update() also disables the strength row when there is nothing to
// edit.
bool KTDEImageInspectorValues::isAllAutoAdjust() const
{
    const QList<KTDEImage *> list = m_inspector.pictures();
    return std::all_of(list.begin(), list.end(), autoAdjustOnly);
}

void KTDEImageInspectorValues::update()
{
    updateFilterThumbnailCollection();
    updateValueControls();
    m_filterRate->setEnabled(!isAllAutoAdjust());
}

void KTDEImageInspectorValues::updateValueControls()
{
    const QList<KTDEImage *> list = m_inspector.pictures();
    m_brightness->showValue(commonValue(list, [](KTDEImage *p) { return p->settings().brightness(); }), 0);
    m_contrast->showValue(commonValue(list, [](KTDEImage *p) { return p->settings().contrast(); }), 0);
    m_saturation->showValue(commonValue(list, [](KTDEImage *p) { return p->settings().saturation(); }), 0);
    // Opacity and strength pass their maximum as the second value, where the signed adjustments
    // above pass 0.
    m_imageAlpha->showValue(commonValue(list, [](KTDEImage *p) { return p->settings().imageAlpha(); }), m_imageAlpha->maximum());
    // With every picture on automatic adjustment the filtered list would be empty and give no
    // value, so the full list is used and the disabled row still shows their strength. In a mixed
    // selection only the others count: 40 and 40 beside an automatic 100 shows 40.
    const QList<KTDEImage *> rated = isAllAutoAdjust() ? list : itemsWithoutAutoAdjust();
    m_filterRate->showValue(commonValue(rated, [](KTDEImage *p) { return p->settings().filterRate(); }), m_filterRate->maximum());
}

void KTDEImageInspectorValues::updateFilterThumbnailCollection()
{
    auto *picker = static_cast<KTImageFilterCollectionView *>(m_filterThumbnailCollectionView);
    const QList<KTDEImage *> list = m_inspector.pictures();
    KTDEImage *first = list.isEmpty() ? nullptr : list.first();
    // Without a picture or its image the picker is given no new image.
    if (first && first->image())
        picker->setImage(*first->image());
    QString id;
    // Has to come first: the tests below look at the first picture alone and speak for the rest
    // only once the filters are known to agree.
    if (first && !isAllSameFilter())
        id = kEmptySelection;
    else if (first && autoAdjustOnly(first))
        id = kAutoCorrection;
    else if (first)
        id = first->settings().filterID();
    // Turns an empty id into a null one, so the picker gets a single form for no filter.
    picker->setSelectionItemID(id.isEmpty() ? QString() : id);
    picker->ensureVisible();
}

void KTDEImageInspectorValues::revertEdit()
{
    // Goes through changePictures() like the other edits, so the revert is itself one undo step.
    m_inspector.changePictures(QStringLiteral("RevertImageToOriginal"), m_inspector.pictures(),
                               [](KTDEImage *p) { p->settings().revertToOriginal(); });
}

void KTDEImageInspectorValues::chooseFilter(const QString &filterID)
{
    // The automatic entry becomes true with a null id, the state autoAdjustOnly() recognises when
    // reading back. Another entry becomes false with its own id, so choosing a filter passes
    // automatic adjustment as off.
    const bool automatic = filterID == kAutoCorrection;
    const QString id = automatic ? QString() : filterID;
    m_inspector.changePictures(QStringLiteral("ChangeImageFilter"), m_inspector.pictures(),
                               [automatic, id](KTDEImage *p) { p->settings().changeAutoAdjustFilterID(automatic, id); });
}
