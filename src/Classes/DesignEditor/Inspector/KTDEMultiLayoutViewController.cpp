// The label sheet editor.
#include "Classes/DesignEditor/Inspector/KTDEMultiLayoutViewController.h"

#include "Classes/DesignEditor/Document/KTDELabelProperties.h"
#include "Classes/DesignEditor/Inspector/KTDESettingViewHost.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/UndoManager.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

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
    KTDELabelProperties properties;
    properties.loadFromDictionaryPresentation(*m_document->labelLayoutInfoDict());
    const QVariantMap d = properties.dictionaryPresentation();
    m_paperName->setText(d.value(QStringLiteral("paperName")).toString());
    const qint64 perSheet = properties.numberOfHorizontalLabels() * properties.numberOfVerticalLabels();
    for (const Field &f : kFields) {
        const QString key = QString::fromLatin1(f.key);
        if (auto *s = qobject_cast<QSpinBox *>(m_fields.value(key))) {
            if (key == QLatin1String("numberOfSkipLabels"))
                s->setMaximum(int(std::max<qint64>(0, perSheet - 1)));
            if (key == QLatin1String("numberOfLabelCopies"))
                s->setMinimum(1);
            s->setValue(int(d.value(key).toLongLong()));
        } else if (auto *s = qobject_cast<QDoubleSpinBox *>(m_fields.value(key))) {
            s->setValue(d.value(key).toDouble());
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
    QVariantMap d = *m_document->labelLayoutInfoDict();
    d.insert(QStringLiteral("paperName"), m_paperName->text());
    for (const Field &f : kFields) {
        const QString key = QString::fromLatin1(f.key);
        if (auto *s = qobject_cast<QSpinBox *>(m_fields.value(key)))
            d.insert(key, qint64(s->value()));
        else if (auto *s = qobject_cast<QDoubleSpinBox *>(m_fields.value(key)))
            d.insert(key, s->value());
    }
    if (d == *m_document->labelLayoutInfoDict())
        return;
    m_document->setLabelLayoutInfoDict(d);
    setLayoutSizeUndoably(m_document, QSizeF(d.value(QStringLiteral("labelWidth")).toDouble(),
                                             d.value(QStringLiteral("labelHeight")).toDouble()));
    updateView();
    if (m_host) {
        m_host->updateEnablePrintSegmentedControl();
        m_host->changeMultiLayoutSetting();
    }
}
