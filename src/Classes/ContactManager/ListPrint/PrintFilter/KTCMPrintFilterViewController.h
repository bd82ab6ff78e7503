// The popover that edits one history filter: the date condition (N days,
// weeks, months or years ago, since then, outside that span, between two
// such days, or on, after, before or between dates), the event name
// (contains or equals; the gift subtypes offered for gifts) and, for gifts,
// the category. A print filter's changes take effect at once; an event
// filter (a history view's) is confirmed with OK, which posts
// "KTCMPrintFilterDidChange" (object: the filter), and dropped with Cancel.
#pragma once

#include "KTCMPrintFilter.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

class KTCMPrintFilterViewController : public QFrame {
    Q_OBJECT
public:
    explicit KTCMPrintFilterViewController(QWidget *parent = nullptr);

    // The filter edited (not owned; it must outlive the popover's showing).
    void setPrintFilter(KTCMPrintFilter *filter);
    KTCMPrintFilter *printFilter() const { return m_filter; }
    // Shows the popover below a control.
    void showBelow(QWidget *anchor);

    // OK and Cancel, as their buttons do.
    void okButtonClicked();
    void cancelButtonClicked();

signals:
    // A condition changed.
    void filterChanged();
    // The popover went away (OK, Cancel, a click outside, Escape).
    void closed();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void durationPopUpSelected();
    void readFilter();

    KTCMPrintFilter *m_filter = nullptr;
    bool m_reading = false;
    QCheckBox *m_filterDateCheckbox;
    QSpinBox *m_dateText, *m_dateBeginText, *m_dateEndText;
    QComboBox *m_intervalPopUp, *m_durationPopUp;
    QLabel *m_intervalLabel;
    QDateEdit *m_dateDatePicker, *m_dateBeginDatePicker, *m_dateEndDatePicker;
    QStackedWidget *m_dateViews;
    QCheckBox *m_filterEventNameCheckbox;
    QComboBox *m_eventNameCombobox;
    QLineEdit *m_eventNameTextField;
    QComboBox *m_filterEventMehodPopup;
    QCheckBox *m_filterCategoryCheckbox;
    QComboBox *m_categoryPopUp;
    QPushButton *m_okButton, *m_cancelButton;
};
