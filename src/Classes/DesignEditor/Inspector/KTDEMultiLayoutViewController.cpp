// The label sheet editor. It shows the sheet as it lies on the printer: in
// landscape the sheet is turned, so widths, heights, across and down and
// the spacings are those of the turned sheet (the orientation-aware view).
#include "Classes/DesignEditor/Inspector/KTDEMultiLayoutViewController.h"

#include "Classes/DesignEditor/Document/KTDELabelProperties.h"
#include "Classes/DesignEditor/Inspector/KTDESettingViewHost.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/UndoManager.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <cmath>

namespace {
struct Field {
    const char *key;
    const char *title;
    bool count; // a number of labels, else a length in millimetres
};
const Field kFields[] = {
    {"paperHeight", "用紙の高さ", false},        {"paperWidth", "用紙の幅", false},
    {"paperTopMargin", "上の余白", false},       {"paperLeftMargin", "左の余白", false},
    {"labelHeight", "ラベルの高さ", false},      {"labelWidth", "ラベルの幅", false},
    {"labelVertilcalSpacing", "縦の間隔", false}, {"labelHorizontalSpacing", "横の間隔", false},
    {"numberOfVerticalLabels", "縦の枚数", true}, {"numberOfHorizontalLabels", "横の枚数", true},
    {"numberOfSkipLabels", "飛ばすラベル", true}, {"numberOfLabelCopies", "宛先ごとの枚数", true},
};

// A field's value as the turned sheet shows it.
double orientedValue(const KTDEFlippableLabelProperties &v, const QString &key)
{
    if (key == QLatin1String("paperHeight")) return v.paperHeight();
    if (key == QLatin1String("paperWidth")) return v.paperWidth();
    if (key == QLatin1String("paperTopMargin")) return v.paperTopMargin();
    if (key == QLatin1String("paperLeftMargin")) return v.paperLeftMargin();
    if (key == QLatin1String("labelHeight")) return v.labelHeight();
    if (key == QLatin1String("labelWidth")) return v.labelWidth();
    if (key == QLatin1String("labelVertilcalSpacing")) return v.labelVertilcalSpacing();
    if (key == QLatin1String("labelHorizontalSpacing")) return v.labelHorizontalSpacing();
    if (key == QLatin1String("numberOfVerticalLabels")) return double(v.numberOfVerticalLabels());
    if (key == QLatin1String("numberOfHorizontalLabels")) return double(v.numberOfHorizontalLabels());
    if (key == QLatin1String("numberOfSkipLabels")) return double(v.delegatedProperty().numberOfSkipLabels());
    return double(v.delegatedProperty().numberOfLabelCopies());
}

void setOrientedValue(KTDEFlippableLabelProperties &v, const QString &key, double value)
{
    if (key == QLatin1String("paperHeight")) v.setPaperHeight(value);
    else if (key == QLatin1String("paperWidth")) v.setPaperWidth(value);
    else if (key == QLatin1String("paperTopMargin")) v.setPaperTopMargin(value);
    else if (key == QLatin1String("paperLeftMargin")) v.setPaperLeftMargin(value);
    else if (key == QLatin1String("labelHeight")) v.setLabelHeight(value);
    else if (key == QLatin1String("labelWidth")) v.setLabelWidth(value);
    else if (key == QLatin1String("labelVertilcalSpacing")) v.setLabelVertilcalSpacing(value);
    else if (key == QLatin1String("labelHorizontalSpacing")) v.setLabelHorizontalSpacing(value);
    else if (key == QLatin1String("numberOfVerticalLabels")) v.setNumberOfVerticalLabels(qint64(value));
    else if (key == QLatin1String("numberOfHorizontalLabels")) v.setNumberOfHorizontalLabels(qint64(value));
    else if (key == QLatin1String("numberOfSkipLabels")) v.delegatedProperty().setNumberOfSkipLabels(qint64(value));
    else v.delegatedProperty().setNumberOfLabelCopies(qint64(value));
}

double fieldValue(const QAbstractSpinBox *box)
{
    if (auto *s = qobject_cast<const QSpinBox *>(box))
        return s->value();
    auto *d = qobject_cast<const QDoubleSpinBox *>(box);
    return d ? d->value() : 0;
}

// Sets the layout size (one label) with an undo step of its own.
void setLayoutSizeUndoably(KTDEDocument *d, QSizeF mm)
{
    const QSizeF old = d->layoutSize();
    if (old == mm)
        return;
    d->setLayoutSize(mm);
    d->undoManager()->registerUndo(d, [d, old] { setLayoutSizeUndoably(d, old); });
}
} // namespace

KTDEMultiLayoutViewController::KTDEMultiLayoutViewController(KTDEDocument *document, KTDESettingViewHost *host,
                                                             QWidget *parent)
    : QWidget(parent), m_document(document), m_host(host)
{
    setObjectName(QStringLiteral("KTDEMultiLayoutView"));
    auto *form = new QFormLayout(this);
    m_paperName = new QLineEdit(this);
    m_paperName->setObjectName(QStringLiteral("paperNameField"));
    m_paperName->setMaxLength(254);
    connect(m_paperName, &QLineEdit::editingFinished, this, [this] { valueChanged(); });
    form->addRow(QStringLiteral("用紙名"), m_paperName);
    for (const Field &f : kFields) {
        QAbstractSpinBox *box;
        if (f.count) {
            auto *s = new QSpinBox(this);
            s->setRange(0, 999);
            connect(s, &QSpinBox::valueChanged, this, [this] { valueChanged(); });
            box = s;
        } else {
            auto *s = new QDoubleSpinBox(this);
            s->setRange(0, 2000);
            s->setDecimals(1);
            s->setSuffix(QStringLiteral(" mm"));
            connect(s, &QDoubleSpinBox::valueChanged, this, [this] { valueChanged(); });
            box = s;
        }
        box->setKeyboardTracking(false);
        box->setObjectName(QString::fromLatin1(f.key));
        m_fields.insert(QString::fromLatin1(f.key), box);
        form->addRow(QString::fromUtf8(f.title), box);
    }
    m_alert = new QLabel(QStringLiteral("ラベルが用紙に収まりません。"), this);
    m_alert->setObjectName(QStringLiteral("alertMessageField"));
    m_alert->setStyleSheet(QStringLiteral("color: red"));
    form->addRow(m_alert);
    updateView();
}

void KTDEMultiLayoutViewController::updateView()
{
    if (!m_document || !m_document->labelLayoutInfoDict())
        return;
    m_updating = true;
    KTDEFlippableLabelProperties view;
    view.loadFromDictionaryPresentation(*m_document->labelLayoutInfoDict());
    KTDELabelProperties &properties = view.delegatedProperty();
    m_paperName->setText(properties.paperName());
    const qint64 perSheet = properties.numberOfHorizontalLabels() * properties.numberOfVerticalLabels();
    for (const Field &f : kFields) {
        const QString key = QString::fromLatin1(f.key);
        const double value = orientedValue(view, key);
        if (auto *s = qobject_cast<QSpinBox *>(m_fields.value(key))) {
            if (key == QLatin1String("numberOfSkipLabels"))
                s->setMaximum(int(std::max<qint64>(0, perSheet - 1)));
            if (key == QLatin1String("numberOfLabelCopies"))
                s->setMinimum(1);
            s->setValue(int(value));
        } else if (auto *s = qobject_cast<QDoubleSpinBox *>(m_fields.value(key))) {
            s->setValue(value);
        }
    }
    properties.updateIsValidLabelSize();
    m_alert->setVisible(!properties.verifyLabelSize());
    m_updating = false;
}

QString KTDEMultiLayoutViewController::selectedPaperType() const { return m_paperName->text(); }

void KTDEMultiLayoutViewController::valueChanged()
{
    if (m_updating || !m_document || !m_document->labelLayoutInfoDict())
        return;
    const QVariantMap stored = *m_document->labelLayoutInfoDict();
    KTDEFlippableLabelProperties view;
    view.loadFromDictionaryPresentation(stored);
    view.delegatedProperty().setPaperName(m_paperName->text());
    // Only the fields the user changed are set (the others keep their exact
    // stored values rather than the rounded ones shown), and the left margin
    // of a turned sheet, measured from the far edge, after the sizes and
    // counts it is computed from.
    QStringList changed;
    for (const Field &f : kFields) {
        const QString key = QString::fromLatin1(f.key);
        const double shown = orientedValue(view, key);
        const double now = fieldValue(m_fields.value(key));
        if (f.count ? qint64(now) != qint64(shown) : std::abs(now - shown) >= 0.05)
            changed.append(key);
    }
    const QString leftMargin = QStringLiteral("paperLeftMargin");
    const bool leftChanged = changed.removeAll(leftMargin) > 0;
    const double left = fieldValue(m_fields.value(leftMargin));
    for (const QString &key : changed)
        setOrientedValue(view, key, fieldValue(m_fields.value(key)));
    if (leftChanged)
        setOrientedValue(view, leftMargin, left);
    QVariantMap d = stored;
    const QVariantMap presented = view.dictionaryPresentation();
    for (auto it = presented.constBegin(); it != presented.constEnd(); ++it)
        if (it.key() != QLatin1String("printOrientation") || stored.contains(it.key()))
            d.insert(it.key(), it.value());
    if (d == stored)
        return;
    m_document->setLabelLayoutInfoDict(d);
    // One label, as it lies on the turned sheet.
    setLayoutSizeUndoably(m_document, KTDEUtil::sizeOfLabel(d));
    updateView();
    if (m_host) {
        m_host->updateEnablePrintSegmentedControl();
        m_host->changeMultiLayoutSetting();
    }
}
