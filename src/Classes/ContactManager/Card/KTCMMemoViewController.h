// The memo area of the card: the personal information editor (memo lines,
// hobby, personality, nickname, former name, birth date with the age, zodiac
// sign and year animal it gives, blood type, sex) and the appendix editor
// (three texts of at most 250 characters), in two tabs.
#pragma once

#include "KTCMAbstractCardPanelViewController.h"

class QComboBox;
class QLabel;
class KTTextView;
class QTabWidget;

class KTCMPersonalInfoViewController : public KTCMAbstractCardPanelViewController {
    Q_OBJECT
public:
    explicit KTCMPersonalInfoViewController(QWidget *parent = nullptr);

    void initView() override;
    void setupFormatters() override;
    void setupPopButtons() override;
    void synchronizeViews() override;
    bool isTextFieldIsApplyKeyScriptRoman(QWidget *field) const override;

    // "男性" ↔ "男", "女性" ↔ "女"; anything else unchanged.
    static QString changeSexStr(const QString &text);

    QComboBox *comboBox(const QString &key) const;
    KTCMTextField *textField(const QString &key) const;
    KTCMTextField *dateOfBirthField() const { return m_dateOfBirth; }
    QLabel *ageField() const { return m_age; }
    QLabel *constellationField() const { return m_constellation; }
    QLabel *etoField() const { return m_eto; }
    QComboBox *bloodType() const { return m_bloodType; }
    QComboBox *sex() const { return m_sex; }

    void updateDateOfBirth();
    void updateBloodType();
    void updateSex();

private:
    void synchronizeDateOfBirth();
    // Shows the formatting alert for a birth date the field could not read.
    void refuseDateOfBirth(const QString &error);
    void synchronizePopUp(QComboBox *box, const QString &key, bool sexValues);

    QList<QComboBox *> m_boxes;   // memo lines 1-5, hobby, personality
    KTCMTextField *m_nickName, *m_formerName, *m_dateOfBirth;
    QLabel *m_age, *m_constellation, *m_eto;
    QComboBox *m_bloodType, *m_sex;
};

class KTCMAppendixViewController : public KTCMAbstractCardPanelViewController {
    Q_OBJECT
public:
    explicit KTCMAppendixViewController(QWidget *parent = nullptr);
    void synchronizeViews() override;
    KTTextView *appendixTextView(int n) const { return m_texts[n - 1]; }
    // Writes a text back (cut to 250 characters) when it changed.
    void updateAppendix(int n);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KTTextView *m_texts[3];
};

class KTCMMemoViewController : public QWidget {
    Q_OBJECT
public:
    explicit KTCMMemoViewController(QWidget *parent = nullptr);
    void setCurrentDocCardPanelController(KTCMAddressBook *doc, KTCMCardPanelController *card);
    void initView();
    void synchronizeViews();
    KTCMPersonalInfoViewController *personalInfoViewController() const { return m_personal; }
    KTCMAppendixViewController *appendixInfoViewController() const { return m_appendix; }
    QTabWidget *remarksTabView() const { return m_tabs; }
    // The simple display shows only the appendix editor; the detailed one
    // shows the personal information beside it.
    void simpleCardWindowDisplay();
    void detailCardWindowDisplay();
    bool isSimpleDisplay() const { return m_simple; }

private:
    QTabWidget *m_tabs;
    KTCMPersonalInfoViewController *m_personal;
    KTCMAppendixViewController *m_appendix;
    bool m_simple = false;
};
