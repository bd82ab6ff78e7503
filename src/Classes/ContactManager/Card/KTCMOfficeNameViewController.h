// The organization editor of the card's office tab: organization name and its
// reading, two department lines, job title and the occupation-to-print flag
// of the selected contacts, each text with its pick list from the input
// lists; the organization name takes its reading from what was composed.
#pragma once

#include "KTCMAbstractCardPanelViewController.h"
#include "KTCMAutoRubyTextView.h"

class KTCMTextField;
class QCheckBox;
class QComboBox;

class KTCMOfficeNameViewController : public KTCMAbstractCardPanelViewController, public KTCMAutoRubyDelegate {
    Q_OBJECT
public:
    explicit KTCMOfficeNameViewController(QWidget *parent = nullptr);

    void initView() override;
    void setupFormatters() override;
    void setupPopButtons() override;
    void synchronizeViews() override;
    void synchronizeOfficeName();
    void synchronizeOfficeNameKana();
    void synchronizeOccupationToPrint();
    void updateOccupationToPrint();

    void setupAutoRubyControls(KTCMAutoRubyTextView *fieldEditor) { m_fieldEditor = fieldEditor; }
    bool needsAutoRubyFieldEditorForControl(QWidget *control) const;

    // The combo box of an attribute ("organizationName", "departmentLine1", …).
    QComboBox *comboBox(const QString &key) const;
    KTCMTextField *field(const QString &key) const;
    QCheckBox *occupationToPrintCheckBox() const { return m_occupationToPrint; }

    // KTCMAutoRubyDelegate
    void autoRubyTextViewObjectDidBecomeEmpty(KTCMAutoRubyTextView *fieldEditor, QObject *object) override;

private:
    struct Entry {
        const char *key;
        const char *listKey;
        QComboBox *box;
        KTCMTextField *field;
    };
    Entry m_entries[5];
    QCheckBox *m_occupationToPrint;
    KTCMAutoRubyTextView *m_fieldEditor = nullptr;
};
