// A label sheet definition: paper, label size, margins, spacings, labels
// across and down, skipped labels and copies (all lengths millimetres), its
// dictionary form (the document's labelLayoutInfoDict), the fit test, the
// orientation-aware view the label-sheet settings use, and the label
// arithmetic of a print run.
#pragma once
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <functional>

#include <QSizeF>
#include <QString>
#include <QVariantMap>

class KTDELabelProperties {
public:
    static constexpr const char *ChangedNotification = "KTDELabelPropertiesChanged";

    QString paperName() const { return m_paperName; }
    void setPaperName(const QString &name);
    double paperWidth() const { return m_paperSize.width(); }
    void setPaperWidth(double v);
    double paperHeight() const { return m_paperSize.height(); }
    void setPaperHeight(double v);
    double labelWidth() const { return m_labelSize.width(); }
    void setLabelWidth(double v);
    double labelHeight() const { return m_labelSize.height(); }
    void setLabelHeight(double v);
    double paperTopMargin() const { return m_paperTopMargin; }
    void setPaperTopMargin(double v);
    double paperLeftMargin() const { return m_paperLeftMargin; }
    void setPaperLeftMargin(double v);
    double labelVertilcalSpacing() const { return m_labelVertilcalSpacing; }
    void setLabelVertilcalSpacing(double v);
    double labelHorizontalSpacing() const { return m_labelHorizontalSpacing; }
    void setLabelHorizontalSpacing(double v);
    qint64 numberOfHorizontalLabels() const { return m_numberOfHorizontalLabels; }
    void setNumberOfHorizontalLabels(qint64 v);
    qint64 numberOfVerticalLabels() const { return m_numberOfVerticalLabels; }
    void setNumberOfVerticalLabels(qint64 v);
    qint64 numberOfSkipLabels() const { return m_numberOfSkipLabels; }
    void setNumberOfSkipLabels(qint64 v);
    qint64 numberOfLabelCopies() const { return m_numberOfLabelCopies; }
    void setNumberOfLabelCopies(qint64 v);

    // Change notices ("KTDELabelPropertiesChanged", object: this definition).
    void didChange();
    void blockNotifyChange() { m_shouldNotifyChange = false; }
    void unblockNotifyChange() { m_shouldNotifyChange = true; }

    bool verifyLabelSize() const { return m_isValidLabelSize; }
    // The labels fit the paper with at most 1 mm of overhang on each axis.
    void updateIsValidLabelSize();

    void loadFromDictionaryPresentation(const QVariantMap &dictionary);
    QVariantMap dictionaryPresentation() const;

    // A sheet a print run can use: at least one label across, down and per
    // addressee, sizes finite and not negative. Otherwise false with an error
    // that says what is wrong (such sheets would divide by zero).
    static bool validateForPrinting(const QVariantMap &dictionary, vp::Error *error);

    // Label arithmetic of a print run: first and last sheet (from 1), copies,
    // skipped labels, labels per sheet and addressees give the labels and
    // addressees printed and the sheets needed. False (with an error, outputs
    // untouched) when a count that divides is not positive.
    static bool calculateLabelCount(qint64 firstPage, qint64 lastPage, qint64 multiple, qint64 skip,
                                    qint64 perSheet, qint64 recordCount, qint64 *printedLabels,
                                    qint64 *printedRecords, qint64 *requiredLabelSheets, vp::Error *error = nullptr);

private:
    void setDouble(double &field, double v);
    void setSizeComponent(QSizeF &size, bool width, double v);
    void setInteger(qint64 &field, qint64 v);

    QString m_paperName = QStringLiteral("sample label");
    QSizeF m_paperSize{210, 297};
    QSizeF m_labelSize{90, 42.3};
    double m_paperTopMargin = 10;
    double m_paperLeftMargin = 10;
    double m_labelVertilcalSpacing = 5;
    double m_labelHorizontalSpacing = 1;
    qint64 m_numberOfHorizontalLabels = 2;
    qint64 m_numberOfVerticalLabels = 6;
    bool m_shouldNotifyChange = true;
    bool m_isValidLabelSize = false;
    qint64 m_numberOfSkipLabels = 0;
    qint64 m_numberOfLabelCopies = 1;
};

// The definition seen in the sheet's orientation: in landscape the sheet is
// shown turned by a quarter turn (widths and heights, across and down and
// the spacings swap; the margins are measured from the turned edges). This
// is the one turned geometry of the program: the settings view and the
// printed sheet both read it. The view recomputes its fit flag whenever a
// definition announces a change.
class KTDEFlippableLabelProperties {
public:
    KTDEFlippableLabelProperties();
    KTDEFlippableLabelProperties(const KTDEFlippableLabelProperties &) = delete;
    KTDEFlippableLabelProperties &operator=(const KTDEFlippableLabelProperties &) = delete;

    // Called after the fit flag was recomputed on a change notice (the
    // settings view refreshes what shows verifyLabelSize).
    std::function<void()> verifyLabelSizeDidChange;
    void labelPropertiesDidChange();
    bool verifyLabelSize() const { return m_properties.verifyLabelSize(); }

    bool isVertical() const { return m_isVertical; }
    void setIsVertical(bool on) { m_isVertical = on; }
    KTDELabelProperties &delegatedProperty() { return m_properties; }
    const KTDELabelProperties &delegatedProperty() const { return m_properties; }

    double paperWidth() const;
    void setPaperWidth(double v);
    double paperHeight() const;
    void setPaperHeight(double v);
    double labelWidth() const;
    void setLabelWidth(double v);
    double labelHeight() const;
    void setLabelHeight(double v);
    double paperTopMargin() const;
    void setPaperTopMargin(double v);
    double paperLeftMargin() const;
    void setPaperLeftMargin(double v);
    // From the paper's right edge to the labels (in landscape the stored top margin).
    double paperRightMargin() const;
    double labelVertilcalSpacing() const;
    void setLabelVertilcalSpacing(double v);
    double labelHorizontalSpacing() const;
    void setLabelHorizontalSpacing(double v);
    qint64 numberOfHorizontalLabels() const;
    void setNumberOfHorizontalLabels(qint64 v);
    qint64 numberOfVerticalLabels() const;
    void setNumberOfVerticalLabels(qint64 v);
    qint64 paperOrientation() const { return m_isVertical ? 0 : 1; }
    void setPaperOrientaion(qint64 orientation);

    void loadFromDictionaryPresentation(const QVariantMap &dictionary);
    QVariantMap dictionaryPresentation() const;

    double aspectRatio() const;
    QSizeF relativeLabelSize() const;
    double relativePaperTopMargin() const;
    double relativePaperLeftMargin() const;
    double relativeLabelVertilcalSpacing() const;
    double relativeLabelHorizontalSpacing() const;

private:
    bool m_isVertical = true;
    KTDELabelProperties m_properties;
    vp::ScopedObserver m_changeObserver;
};
