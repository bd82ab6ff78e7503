// The history filter popover.
#include "KTCMPrintFilterViewController.h"

#include "KTCMPrintControls.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/PropertyList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Builds the popover that edits a history filter in place and keeps its controls matched to the
// filter's kind. setPrintFilter() copies the filter into the controls, after which each change by
// the user is written straight back and announced with filterChanged(). The m_reading flag
// separates the two directions, so that filling the controls does not write to the filter. The
// duration pop-up decides which date editor is visible. OK additionally posts a notification, and
// each way of hiding the popover ends in closed().
QSpinBox *count(QWidget *parent, const char *name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, 9999);
    return box;
}

QDateEdit *picker(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    return edit;
}

// The gift subtypes of the resources, without an empty first entry.
QStringList giftSubTypes()
{
    // Without the resource the list is empty; the event name can still be typed, as the combo box
    // is editable.
    const QString path = vp::Bundle::mainBundle().pathForResource(QStringLiteral("KTCMHistoryGiftSubTypes"),
                                                                   QStringLiteral("plist"));
    const auto read = path.isEmpty() ? vp::Result<QVariant>(vp::Error()) : vp::PropertyList::readFile(path);
    QStringList types = read ? read.value().toStringList() : QStringList();
    if (!types.isEmpty() && types.first().isEmpty())
        types.removeFirst();
    return types;
}

} // namespace

// As a Qt::Popup the frame also closes on a click outside it, without passing through either
// button; hideEvent() covers that case.
KTCMPrintFilterViewController::KTCMPrintFilterViewController(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("KTCMPrintFilterView"));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);

    m_filterDateCheckbox = new QCheckBox(QStringLiteral("日付"), this);
    m_filterDateCheckbox->setObjectName(QStringLiteral("filterDateCheckbox"));
    layout->addWidget(m_filterDateCheckbox);
    auto *dateRow = new QHBoxLayout;
    layout->addLayout(dateRow);
    m_dateViews = new QStackedWidget(this);
    m_dateText = count(this, "dateText");
    auto *durationView = new QWidget(this);
    auto *durationLayout = new QHBoxLayout(durationView);
    durationLayout->setContentsMargins(0, 0, 0, 0);
    m_dateBeginText = count(durationView, "dateBeginText");
    m_dateEndText = count(durationView, "dateEndText");
    durationLayout->addWidget(m_dateBeginText);
    durationLayout->addWidget(new QLabel(QStringLiteral("〜"), durationView));
    durationLayout->addWidget(m_dateEndText);
    m_dateDatePicker = picker(this, "dateDatePicker");
    auto *pickerDurationView = new QWidget(this);
    auto *pickerLayout = new QHBoxLayout(pickerDurationView);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    m_dateBeginDatePicker = picker(pickerDurationView, "dateBeginDatePicker");
    m_dateEndDatePicker = picker(pickerDurationView, "dateEndDatePicker");
    pickerLayout->addWidget(m_dateBeginDatePicker);
    pickerLayout->addWidget(new QLabel(QStringLiteral("〜"), pickerDurationView));
    pickerLayout->addWidget(m_dateEndDatePicker);
    // The order of these four pages is fixed by the indices in durationPopUpSelected(): 0 one
    // count, 1 two counts, 2 one date, 3 two dates.
    m_dateViews->addWidget(m_dateText);
    m_dateViews->addWidget(durationView);
    m_dateViews->addWidget(m_dateDatePicker);
    m_dateViews->addWidget(pickerDurationView);
    // The numbers are stored in the filter and multiplied out by KTCMPrintFilterDate: a count of 2
    // with unit 2 means 14 days.
    m_intervalPopUp = KTCMPrintControls::popUpWithTags(this, "intervalPopUp", {{"日", 1}, {"週間", 2}, {"か月", 3}, {"年", 4}});
    m_intervalLabel = new QLabel(QStringLiteral("前から"), this);
    m_intervalLabel->setObjectName(QStringLiteral("intervalLabel"));
    // The tags are the duration kinds that KTCMPrintFilterDate::matches() switches on. Those below
    // 100 use the counts and the unit, those above 100 the date pickers.
    m_durationPopUp = KTCMPrintControls::popUpWithTags(this, "durationPopUp",
                            {{"前の日", 1}, {"前から今日まで", 2}, {"前から今日まで以外", 3}, {"前までの間", 4},
                             {"の日", 101}, {"より後", 102}, {"より前", 103}, {"の間", 104}});
    dateRow->addWidget(m_dateViews);
    dateRow->addWidget(m_intervalPopUp);
    dateRow->addWidget(m_intervalLabel);
    dateRow->addWidget(m_durationPopUp);

    m_filterEventNameCheckbox = new QCheckBox(QStringLiteral("行事名"), this);
    m_filterEventNameCheckbox->setObjectName(QStringLiteral("filterEventNameCheckbox"));
    layout->addWidget(m_filterEventNameCheckbox);
    auto *eventRow = new QHBoxLayout;
    layout->addLayout(eventRow);
    m_eventNameCombobox = new QComboBox(this);
    m_eventNameCombobox->setObjectName(QStringLiteral("eventNameCombobox"));
    m_eventNameCombobox->setEditable(true);
    m_eventNameCombobox->addItems(giftSubTypes());
    // Adding items to an empty combo box selects the first one; this clears it, so that no subtype
    // appears chosen.
    m_eventNameCombobox->setCurrentIndex(-1);
    m_eventNameCombobox->lineEdit()->setMaxLength(30);
    m_eventNameTextField = new QLineEdit(this);
    m_eventNameTextField->setObjectName(QStringLiteral("eventNameTextField"));
    m_eventNameTextField->setMaxLength(30);
    m_filterEventMehodPopup = KTCMPrintControls::popUpWithTags(this, "filterEventMehodPopup", {{"を含む", 1}, {"と一致する", 2}});
    eventRow->addWidget(m_eventNameCombobox, 1);
    eventRow->addWidget(m_eventNameTextField, 1);
    eventRow->addWidget(m_filterEventMehodPopup);

    auto *categoryRow = new QHBoxLayout;
    layout->addLayout(categoryRow);
    m_filterCategoryCheckbox = new QCheckBox(QStringLiteral("区分"), this);
    m_filterCategoryCheckbox->setObjectName(QStringLiteral("filterCateogryCheckbox"));
    // The tags are one above the category stored in an entry, the same offset that entryMatches()
    // subtracts.
    m_categoryPopUp = KTCMPrintControls::popUpWithTags(this, "categoryPopUp", {{"贈り物", 1}, {"頂き物", 2}, {"返礼", 3}});
    categoryRow->addWidget(m_filterCategoryCheckbox);
    categoryRow->addWidget(m_categoryPopUp, 1);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch(1);
    m_cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &KTCMPrintFilterViewController::cancelButtonClicked);
    connect(m_okButton, &QPushButton::clicked, this, &KTCMPrintFilterViewController::okButtonClicked);

    // Every control writes its field of the filter.
    const auto write = [this](auto apply) {
        // Wraps a setter call into a slot that fits every signal used below, whatever its
        // arguments, because the value is read from the control itself. Nothing is written while
        // readFilter() fills the controls or while no filter is set.
        return [this, apply](auto...) {
            if (m_reading || !m_filter)
                return;
            apply(*m_filter);
            emit filterChanged();
        };
    };
    connect(m_filterDateCheckbox, &QCheckBox::toggled, this,
            write([this](KTCMPrintFilter &f) { f.setIsFilterDate(m_filterDateCheckbox->isChecked()); }));
    connect(m_dateText, &QSpinBox::valueChanged, this,
            write([this](KTCMPrintFilter &f) { f.setDateText(m_dateText->value()); }));
    connect(m_dateBeginText, &QSpinBox::valueChanged, this,
            write([this](KTCMPrintFilter &f) { f.setDateBeginText(m_dateBeginText->value()); }));
    connect(m_dateEndText, &QSpinBox::valueChanged, this,
            write([this](KTCMPrintFilter &f) { f.setDateEndText(m_dateEndText->value()); }));
    // activated() comes only from a choice by the user, not from selectTag() or another change in
    // code.
    connect(m_intervalPopUp, &QComboBox::activated, this,
            write([this](KTCMPrintFilter &f) { f.setInterval(m_intervalPopUp->currentData().toInt()); }));
    // The page has to follow the kind just chosen, as no other signal updates it.
    connect(m_durationPopUp, &QComboBox::activated, this, write([this](KTCMPrintFilter &f) {
        f.setDuration(m_durationPopUp->currentData().toInt());
        durationPopUpSelected();
    }));
    // The picker yields a day only, while the filter keeps a date and time; the day is stored with
    // the time 0:00.
    const auto dateOf = [](QDateEdit *e) { return QDateTime(e->date(), QTime(0, 0)); };
    connect(m_dateDatePicker, &QDateEdit::dateChanged, this,
            write([this, dateOf](KTCMPrintFilter &f) { f.setDate(dateOf(m_dateDatePicker)); }));
    connect(m_dateBeginDatePicker, &QDateEdit::dateChanged, this,
            write([this, dateOf](KTCMPrintFilter &f) { f.setDateBegin(dateOf(m_dateBeginDatePicker)); }));
    connect(m_dateEndDatePicker, &QDateEdit::dateChanged, this,
            write([this, dateOf](KTCMPrintFilter &f) { f.setDateEnd(dateOf(m_dateEndDatePicker)); }));
    connect(m_filterEventNameCheckbox, &QCheckBox::toggled, this,
            write([this](KTCMPrintFilter &f) { f.setIsFilterEventName(m_filterEventNameCheckbox->isChecked()); }));
    connect(m_eventNameCombobox, &QComboBox::currentTextChanged, this,
            write([this](KTCMPrintFilter &f) { f.setGiftEventName(m_eventNameCombobox->currentText()); }));
    connect(m_eventNameTextField, &QLineEdit::textChanged, this,
            write([this](KTCMPrintFilter &f) { f.setEventName(m_eventNameTextField->text()); }));
    connect(m_filterEventMehodPopup, &QComboBox::activated, this,
            write([this](KTCMPrintFilter &f) { f.setFilterEventMehod(m_filterEventMehodPopup->currentData().toInt()); }));
    connect(m_filterCategoryCheckbox, &QCheckBox::toggled, this,
            write([this](KTCMPrintFilter &f) { f.setIsFilterCategory(m_filterCategoryCheckbox->isChecked()); }));
    connect(m_categoryPopUp, &QComboBox::activated, this,
            write([this](KTCMPrintFilter &f) { f.setFilterCategory(m_categoryPopUp->currentData().toInt()); }));
    // Brings pages, unit and label in line with the first duration item before a filter is set.
    durationPopUpSelected();
}

void KTCMPrintFilterViewController::setPrintFilter(KTCMPrintFilter *filter)
{
    // The filter is not copied or owned: it must outlive its use here or be replaced, and null
    // stops the writing. With null the controls keep their last contents.
    m_filter = filter;
    readFilter();
}

void KTCMPrintFilterViewController::readFilter()
{
    if (!m_filter)
        return;
    // Setting a check box, count, date or text below emits the same signals as the user's input.
    // Unguarded, they would write displayed values back: a stored count of 12000 is shown as 9999,
    // the limit of the spin box, and a name over 30 characters is cut. With the flag the filter
    // keeps its own values until the user edits them.
    m_reading = true;
    const KTCMPrintFilter &f = *m_filter;
    // Only a filter of the event type is confirmed or cancelled here; for the print type both
    // buttons are hidden and filterChanged() alone reports edits.
    m_okButton->setVisible(f.isFilterTypeEvent());
    m_cancelButton->setVisible(f.isFilterTypeEvent());
    m_filterDateCheckbox->setChecked(f.isFilterDate());
    m_dateText->setValue(int(f.dateText()));
    m_dateBeginText->setValue(int(f.dateBeginText()));
    m_dateEndText->setValue(int(f.dateEndText()));
    KTCMPrintControls::selectTag(m_intervalPopUp, f.interval());
    KTCMPrintControls::selectTag(m_durationPopUp, f.duration());
    m_dateDatePicker->setDate(f.date().date());
    m_dateBeginDatePicker->setDate(f.dateBegin().date());
    m_dateEndDatePicker->setDate(f.dateEnd().date());
    m_filterEventNameCheckbox->setChecked(f.isFilterEventName());
    m_eventNameCombobox->setCurrentText(f.giftEventName());
    m_eventNameTextField->setText(f.eventName());
    KTCMPrintControls::selectTag(m_filterEventMehodPopup, f.filterEventMehod());
    m_filterCategoryCheckbox->setChecked(f.isFilterCategory());
    KTCMPrintControls::selectTag(m_categoryPopUp, f.filterCategory());
    // These are the two kinds for which entryMatches() reads the gift event name, so the visible
    // name editor is the one whose text takes effect. The category exists for gifts only.
    const bool gifts = f.presetType() == 6 || f.presetType() == 11;
    m_eventNameCombobox->setVisible(gifts);
    m_eventNameTextField->setVisible(!gifts);
    m_filterCategoryCheckbox->setVisible(gifts);
    m_categoryPopUp->setVisible(gifts);
    // selectTag() blocks the pop-up's signals, so the date page must be updated by hand.
    durationPopUpSelected();
    m_reading = false;
    // The set of visible controls has changed, and with it the size the popover needs.
    adjustSize();
}

void KTCMPrintFilterViewController::durationPopUpSelected()
{
    const int tag = m_durationPopUp->currentData().toInt();
    // Kinds 1 to 3 need one count and its unit. The duration item's own text completes the phrase,
    // so the separate label is hidden.
    if (tag >= 1 && tag <= 3) {
        m_dateViews->setCurrentIndex(0);
        m_intervalPopUp->show();
        m_intervalLabel->hide();
    } else if (tag == 4) {
        // Two counts share one unit: 3 and 1 with the unit 2 span from 21 to 7 days ago. The label
        // follows the unit here.
        m_dateViews->setCurrentIndex(1);
        m_intervalPopUp->show();
        m_intervalLabel->show();
    } else if (tag >= 101 && tag <= 103) {
        // Absolute dates have no unit, so the unit pop-up and its label go; its value in the
        // filter stays as it was.
        m_dateViews->setCurrentIndex(2);
        m_intervalPopUp->hide();
        m_intervalLabel->hide();
    } else if (tag == 104) {
        m_dateViews->setCurrentIndex(3);
        m_intervalPopUp->hide();
        m_intervalLabel->hide();
    }
}

void KTCMPrintFilterViewController::showBelow(QWidget *anchor)
{
    adjustSize();
    // The point is the anchor's lower left corner in screen coordinates, which a popup window is
    // placed by. Without an anchor the popover stays at its current position.
    if (anchor)
        move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
}

void KTCMPrintFilterViewController::okButtonClicked()
{
    // A count being typed is taken first.
    for (QSpinBox *box : {m_dateText, m_dateBeginText, m_dateEndText})
        if (box->hasFocus())
            box->interpretText();
    // By now interpretText() has emitted any changed count and the filter holds it. Posting before
    // close() means that observers get the final filter before closed() is emitted.
    if (m_filter)
        vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMPrintFilterDidChange"), m_filter);
    close();
}

void KTCMPrintFilterViewController::cancelButtonClicked()
{
    // Edits were written as they were made and are not undone here; what sets this apart from OK
    // is that KTCMPrintFilterDidChange is not posted.
    close();
}

void KTCMPrintFilterViewController::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // Emitted on hiding, not from the buttons, so OK, Cancel and a click outside all report the
    // end in the same way.
    emit closed();
}
