// The values of the picture inspector's pictures: the adjustment page
// (brightness, contrast, saturation, opacity and revert) and the filter page
// (the filter or automatic adjustment, and its strength). Each change is one
// undo step over every edited picture.
#pragma once
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class KTDEImage;
class KTDEImageInspectorController;
class KTDEInspectorValueRow;
class QListWidget;
class QPushButton;
class QWidget;

class KTDEImageInspectorValues {
public:
    explicit KTDEImageInspectorValues(KTDEImageInspectorController &inspector) : m_inspector(inspector) {}
    KTDEImageInspectorValues(const KTDEImageInspectorValues &) = delete;
    KTDEImageInspectorValues &operator=(const KTDEImageInspectorValues &) = delete;

    QWidget *buildAdjustPage(QWidget *parent);
    QWidget *buildFilterPage(QWidget *parent);
    // Shows the edited pictures' values (the controls stay quiet meanwhile).
    void update();

    // The value every picture gives, none when they differ or for none.
    static std::optional<int> commonValue(const QList<KTDEImage *> &pictures,
                                          const std::function<qint64(KTDEImage *)> &get);

    bool isAllSameFilter() const;
    bool isAllAutoAdjust() const;

    // What the controls do.
    void revertEdit();
    void chooseFilter(const QString &filterID);

    KTDEInspectorValueRow *brightnessControls() const { return m_brightness; }
    KTDEInspectorValueRow *contrastControls() const { return m_contrast; }
    KTDEInspectorValueRow *saturationControls() const { return m_saturation; }
    KTDEInspectorValueRow *imageAlphaControls() const { return m_imageAlpha; }
    KTDEInspectorValueRow *filterRateControls() const { return m_filterRate; }
    QPushButton *revertButton() const { return m_revertButton; }
    QListWidget *filterThumbnailCollectionView() const { return m_filterThumbnailCollectionView; }

private:
    QList<KTDEImage *> itemsWithoutAutoAdjust() const;
    void updateFilterThumbnailCollection();
    void updateValueControls();

    KTDEImageInspectorController &m_inspector;
    KTDEInspectorValueRow *m_brightness = nullptr;
    KTDEInspectorValueRow *m_contrast = nullptr;
    KTDEInspectorValueRow *m_saturation = nullptr;
    KTDEInspectorValueRow *m_imageAlpha = nullptr;
    KTDEInspectorValueRow *m_filterRate = nullptr;
    QPushButton *m_revertButton = nullptr;
    QListWidget *m_filterThumbnailCollectionView = nullptr;
};
