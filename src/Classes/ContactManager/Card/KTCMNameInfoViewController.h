// The name editor at the top of the card: last, first and middle names, their
// readings and the honorific of the selected contacts. A reading left empty
// is filled from what the automatic-reading field editor captured while the
// name was typed.
#pragma once

#include "KTCMAbstractCardPanelViewController.h"
#include "KTCMAutoRubyTextView.h"
#include "KTCMDicButtonAttachedTextField.h"

class KTCMAutoRubyTextField;
class KTCMContactPictureView;
class KTCMTextField;
class QComboBox;
class QGridLayout;
class QPushButton;
class QToolButton;

class KTCMNameInfoViewController : public KTCMAbstractCardPanelViewController, public KTCMAutoRubyDelegate {
    Q_OBJECT
public:
    explicit KTCMNameInfoViewController(QWidget *parent = nullptr);

    void initView() override;
    void setupFormatters() override;
    void setupPopButtons() override;
    void synchronizeViews() override;
    int defaultViewHeight() const override { return 117; }

    // The three name fields take the automatic readings of this field editor.
    void setupAutoRubyControls(KTCMAutoRubyTextView *fieldEditor);
    bool needsAutoRubyFieldEditorForControl(QWidget *control) const;
    KTCMTextField *getInitActiveField() const;

    // The middle-name row, shown or hidden for the whole book.
    bool isShowMiddleName() const { return m_isShowMiddleName; }
    void addMiddleName();
    void synchronizeMiddleNameView();

    KTCMAutoRubyTextField *lastNameField() const { return m_lastName; }
    KTCMAutoRubyTextField *firstNameField() const { return m_firstName; }
    KTCMAutoRubyTextField *middleNameField() const { return m_middleName; }
    KTCMTextField *lastNameKanaField() const { return m_lastNameKana; }
    KTCMTextField *firstNameKanaField() const { return m_firstNameKana; }
    KTCMTextField *middleNameKanaField() const { return m_middleNameKana; }
    QComboBox *honorificNameComboBox() const { return m_honorific; }
    KTCMContactPictureView *picView() const { return m_picture; }
    QToolButton *dictionaryButton() const { return m_dictionaryButton; }

    // KTCMAutoRubyDelegate
    void autoRubyTextViewObjectDidBecomeEmpty(KTCMAutoRubyTextView *fieldEditor, QObject *object) override;

private:
    struct NameField {
        KTCMAutoRubyTextField *name;
        KTCMTextField *kana;
        const char *nameKey;
        const char *kanaKey;
    };
    const NameField *nameFieldFor(const QObject *control) const;
    void updateName(const NameField &f);
    void updateHonorificName();
    void synchronizeHonorificName();

    KTCMDicButtonAttachedTextField *m_lastName, *m_firstName, *m_middleName;
    KTCMTextField *m_lastNameKana, *m_firstNameKana, *m_middleNameKana;
    QComboBox *m_honorific;
    KTCMContactPictureView *m_picture;
    QToolButton *m_dictionaryButton = nullptr;
    NameField m_fields[3];
    KTCMAutoRubyTextView *m_fieldEditor = nullptr;
    bool m_isShowMiddleName = false;
};
