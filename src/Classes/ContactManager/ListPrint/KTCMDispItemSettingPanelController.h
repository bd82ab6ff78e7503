// The display-item sheet of an address-book window: the columns of the view
// on screen, chosen, ordered and renamed in the display-item editor, and an
// option that shows fax numbers beside the phone columns. OK saves them as
// one undo step named "KTCM Change Display Item"; Cancel leaves the book and
// the fax option as they were.
#pragma once

#include "KTCMBaseDispItemSettingPanelController.h"
#include "Classes/ContactManager/ListPrint/KTCMDispItemSetting.h"

#include "Platform/Foundation/NotificationCenter.h"

#include <vector>

class QCheckBox;
class QPushButton;

class KTCMDispItemSettingPanelController : public KTCMBaseDispItemSettingPanelController {
    Q_OBJECT
public:
    // The sheet over `window` for a view type 0..5 of the book's list.
    KTCMDispItemSettingPanelController(KTCMAddressBook *book, int viewType, QWidget *window);
    ~KTCMDispItemSettingPanelController() override;

    KTCMBaseDispItemSetting *dispItemSetting() override { return &m_setting; }
    KTCMDispItemSetting &setting() { return m_setting; }
    QCheckBox *faxCheckBox() const { return m_faxCheckBox; }
    QPushButton *okButton() const { return m_okButton; }

    // The fax option of a window's list (on unless its sheet turned it off).
    static bool isDisplaysFaxWithPhone(const QWidget *window);
    // At least one phone column is displayed.
    bool isFaxCheckBoxEnabled() const;
    bool okButtonEnabled() const { return !m_setting.displayItems().isEmpty(); }
    void faxCheckBoxClicked();
    bool isChangedSetting() const { return m_isChangedSetting; }

    void accept() override;
    void reject() override;

private:
    void dispItemDidUpdate();
    void selectedAvailableItemDidChange();
    void addDispItemSettingObservers();

    KTCMDispItemSetting m_setting;
    QWidget *m_window;
    QCheckBox *m_faxCheckBox;
    QPushButton *m_okButton;
    bool m_isChangedSetting = false;
    bool m_oldIsDisplaysFaxWithPhone = true;
    std::vector<vp::ScopedObserver> m_observers;
};
