// The label-sheet settings of a label design: paper name and size, margins,
// label size and spacing, labels across and down, labels to skip on the
// first sheet and copies per addressee. Each change is one undoable step on
// the design's label sheet definition (and its layout size, the size of one
// label); a warning shows while the labels do not fit on the paper.
#pragma once
#include <QHash>
#include <QWidget>

class KTDEDocument;
class KTDESettingViewHost;
class QAbstractSpinBox;
class QLabel;
class QLineEdit;

class KTDEMultiLayoutViewController : public QWidget {
    Q_OBJECT
public:
    KTDEMultiLayoutViewController(KTDEDocument *document, KTDESettingViewHost *host, QWidget *parent = nullptr);

    void updateView();
    // The paper name of the sheet.
    QString selectedPaperType() const;
    // The editor of a key of the definition ("labelWidth", "numberOfSkipLabels" ...).
    QAbstractSpinBox *field(const QString &key) const { return m_fields.value(key); }
    QLabel *alertMessageField() const { return m_alert; }

private:
    void valueChanged();

    KTDEDocument *m_document;
    KTDESettingViewHost *m_host;
    QLineEdit *m_paperName;
    QHash<QString, QAbstractSpinBox *> m_fields;
    QLabel *m_alert;
    bool m_updating = false;
};
