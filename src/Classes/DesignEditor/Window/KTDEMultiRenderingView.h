// Label sheets: many labels per page, one addressee per label, with labels
// skipped at the start of the first sheet and several consecutive copies per
// addressee. Placement and numbering are the printing layer's LabelSheet.
#pragma once
#include "Classes/DesignEditor/Window/KTDERenderingView.h"
#include "Platform/Print/LabelSheet.h"

#include <QVariantMap>
#include <optional>

class KTDEMultiRenderingView : public KTDERenderingView {
public:
    KTDEMultiRenderingView(const QList<KTDEObjectRef> &graphics, KTDEDocument *document,
                           const std::optional<QVariantMap> &labelLayoutInfo);

    void setLabelLayoutInfoDict(const std::optional<QVariantMap> &dict) { m_labelLayoutInfo = dict; }
    const std::optional<QVariantMap> &labelLayoutInfoDict() const { return m_labelLayoutInfo; }
    void setNumberOfLabelSkips(qint64 skips) { m_numberOfLabelSkips = skips; }
    qint64 numberOfLabelSkips() const { return m_numberOfLabelSkips; }
    void setNumberOfCopies(qint64 copies) { m_numberOfCopies = copies; }
    qint64 numberOfCopies() const { return m_numberOfCopies; }

    // The sheet as printed in this orientation, with this view's skips and copies.
    vp::LabelSheet labelSheet(bool portrait) const;
    // The 1-based addressee position of a label (skips and copies applied).
    qint64 itemIndexFromLabelIndex(qint64 labelIndex) const;
    // A sheet places its labels apart: its pages are drawn whole.
    SharedLayers sharedLayers() const override { return {}; }

    protected:
    bool drawPageContents(QPainter &painter, const vp::PageContext &context, vp::Error *error) override;
    bool movesFillsToPageEnd() const override { return false; }


private:
    std::optional<QVariantMap> m_labelLayoutInfo;
    qint64 m_numberOfLabelSkips = 0;
    qint64 m_numberOfCopies = 1;
};
