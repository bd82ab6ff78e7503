// The manual pairing step (see KTCMSyncTargetSearchViewController.h).
#include "KTCMSyncTargetSearchViewController.h"

#include "KTCMSyncAddressBookWindowController.h"
#include "KTCMSyncFormat.h"

#include "Classes/KTSync/KTSyncLabelTables.h"
#include "Classes/KTSync/KTSyncUtil.h"
#include "KTSyncUtilAlerts.h"
#include "ContactXMLItem.h"
#include "ContactPrintLocation.h"
#include "EMailItem.h"
#include "InstantMessageItem.h"
#include "JointNameItem.h"
#include "PhoneItem.h"
#include "Platform/Contacts/ContactsLabels.h"
#include "Platform/Foundation/Bundle.h"
#include "SocialItem.h"
#include "URLItem.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using Rows = QList<QPair<QString, QString>>;

// Lets the user pair own contacts with address-book persons by hand, one pair per press of the
// next button. setUpTargetList() and the company mode must be set before startTargetSearch(),
// which fills both pop-ups, decides which side is fixed and which can be chosen, and draws both
// panes. A pop-up change redraws just its own pane. The next button files the current pair with
// the driver, takes the used records off the two lists, and either starts over with what remains
// or hands control back to the driver.
QString withoutLineBreaks(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// A value that is not a map, or a map without the key, gives an empty string, so callers may pass
// an empty QVariant for a missing entry.
QString mapText(const QVariant &value, const char *key)
{
    return value.toMap().value(QString::fromLatin1(key)).toString();
}

} // namespace

KTCMSyncTargetSearchViewController::KTCMSyncTargetSearchViewController(KTCMSyncAddressBookWindowController *window)
    : QWidget(window), m_window(window)
{
    setObjectName(QStringLiteral("targetSearch"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(vp::localizedString(QStringLiteral("sync target search msg")), this));
    auto *sides = new QHBoxLayout;
    m_vr = makeSide(QStringLiteral("vr"), vp::localizedString(QStringLiteral("sync varno side")));
    m_ab = makeSide(QStringLiteral("ab"), vp::localizedString(QStringLiteral("sync addressbook side")));
    for (Side *s : {&m_vr, &m_ab}) {
        auto *box = new QGridLayout;
        box->addWidget(s->picture, 0, 0, 3, 1);
        box->addWidget(s->title, 0, 1);
        // The pop-up shares grid cell (0, 1) with the title. startTargetSearch() shows exactly one
        // of the two on each side, so they don't overlap.
        box->addWidget(s->popUp, 0, 1);
        box->addWidget(s->name, 1, 1);
        box->addWidget(s->reading, 2, 1);
        box->addWidget(s->date, 3, 0, 1, 2);
        box->addWidget(s->table, 4, 0, 1, 2);
        box->setRowStretch(4, 1);
        sides->addLayout(box);
    }
    layout->addLayout(sides, 1);
    auto *buttons = new QHBoxLayout;
    m_cancel = new QPushButton(vp::localizedString(QStringLiteral("Cancel")), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_goNext = new QPushButton(vp::localizedString(QStringLiteral("sync next")), this);
    m_goNext->setObjectName(QStringLiteral("goNextButton"));
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_goNext);
    layout->addLayout(buttons);
    connect(m_goNext, &QPushButton::clicked, this, &KTCMSyncTargetSearchViewController::clickGoNextButton);
    connect(m_cancel, &QPushButton::clicked, this, &KTCMSyncTargetSearchViewController::clickCancelButton);
    // activated is emitted for a user's choice only, not for setCurrentIndex(), so refilling the
    // pop-ups in fillPopUp() does not redraw the panes through these slots.
    connect(m_vr.popUp, &QComboBox::activated, this, &KTCMSyncTargetSearchViewController::vrPopUpChanged);
    connect(m_ab.popUp, &QComboBox::activated, this, &KTCMSyncTargetSearchViewController::abPopUpChanged);
}

// The returned struct holds plain pointers. The widgets belong to this view through their parent,
// so copying a Side is harmless and nothing has to delete them. The prefix makes the object names
// differ by side: "vr" gives "vrTitle", "vrPopUp" and so on.
KTCMSyncTargetSearchViewController::Side KTCMSyncTargetSearchViewController::makeSide(const QString &prefix,
                                                                                    const QString &caption)
{
    Side s;
    s.picture = new QLabel(this);
    s.picture->setFixedSize(64, 64);
    s.picture->setScaledContents(true);
    s.title = new QLabel(this);
    s.title->setObjectName(prefix + QStringLiteral("Title"));
    s.popUp = new QComboBox(this);
    s.popUp->setObjectName(prefix + QStringLiteral("PopUp"));
    s.name = new QLabel(this);
    s.name->setObjectName(prefix + QStringLiteral("Name"));
    s.reading = new QLabel(this);
    s.reading->setObjectName(prefix + QStringLiteral("Reading"));
    s.date = new QLabel(this);
    s.date->setObjectName(prefix + QStringLiteral("Date"));
    s.table = new QTableWidget(0, 2, this);
    s.table->setObjectName(prefix + QStringLiteral("Table"));
    s.table->setHorizontalHeaderLabels({caption, QString()});
    s.table->horizontalHeader()->setStretchLastSection(true);
    s.table->verticalHeader()->hide();
    s.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return s;
}

// Only stores the lists; the widgets keep their old content until startTargetSearch() runs. The
// order matters, since pop-up entries refer to candidates by their position in these lists.
void KTCMSyncTargetSearchViewController::setUpTargetList(const QList<ContactXMLItem *> &vrTarget,
                                                         const QList<KTABPersonPtr> &abTarget)
{
    m_targetVrList = vrTarget;
    m_targetAbList = abTarget;
}

QString KTCMSyncTargetSearchViewController::vrTitleOf(const ContactXMLItem *contact) const
{
    if (!contact)
        return {};
    return m_isCompanyMode ? contact->organizationName() : contact->names().compName();
}

QString KTCMSyncTargetSearchViewController::abTitleOf(const KTABPerson *person) const
{
    if (!person)
        return {};
    const vp::contacts::Person &p = person->person();
    if (m_isCompanyMode)
        return p.organization;
    // The space is added together with the last name, so a person with just a first name gets a
    // title without a leading space.
    QString t;
    if (!p.lastName.isEmpty())
        t = p.lastName + QLatin1Char(' ');
    if (!p.firstName.isEmpty())
        t += p.firstName;
    return t;
}

// Each entry carries its list index as data, and "対象なし" carries -1. Two titles give rows 0 and 1,
// a separator at row 2 and "対象なし" at row 3, so readers must use the data and not the row number.
void KTCMSyncTargetSearchViewController::fillPopUp(QComboBox *popUp, const QStringList &titles)
{
    popUp->clear();
    for (int i = 0; i < titles.size(); ++i)
        popUp->addItem(titles.at(i), i);
    popUp->insertSeparator(popUp->count());
    popUp->addItem(QStringLiteral("対象なし"), -1);
    popUp->setCurrentIndex(0);
}

void KTCMSyncTargetSearchViewController::startTargetSearch()
{
    QStringList vrTitles, abTitles;
    for (ContactXMLItem *c : std::as_const(m_targetVrList))
        vrTitles << vrTitleOf(c);
    for (const KTABPersonPtr &p : std::as_const(m_targetAbList))
        abTitles << abTitleOf(p.get());
    fillPopUp(m_vr.popUp, vrTitles);
    fillPopUp(m_ab.popUp, abTitles);

    // A single contact is the fixed side, even when there is also just one person. Otherwise a
    // single person is fixed and the contacts can be chosen. Dates count only when neither list
    // has exactly one entry.
    bool vrChoosable;
    if (m_targetVrList.size() == 1)
        vrChoosable = false;
    else if (m_targetAbList.size() == 1)
        vrChoosable = true;
    else {
        // The side whose first candidate changed earlier is the fixed one.
        const QDateTime ab = m_targetAbList.isEmpty() ? QDateTime() : m_targetAbList.first()->modificationDate();
        const QDateTime vr = m_targetVrList.isEmpty() ? QDateTime() : m_targetVrList.first()->lastUpdate();
        // With the first person changed on 1 March and the first contact on 5 March this is false:
        // the contact is fixed and the persons' pop-up appears. Equal dates, or a missing one,
        // make the contacts choosable.
        vrChoosable = !(ab.isValid() && vr.isValid() && ab < vr);
    }
    m_vr.popUp->setVisible(vrChoosable);
    m_vr.title->setVisible(!vrChoosable);
    m_ab.popUp->setVisible(!vrChoosable);
    m_ab.title->setVisible(vrChoosable);
    // value(0) copes with an empty list: the title becomes blank and the pane functions below get
    // null, which they draw as an empty pane.
    m_vr.title->setText(vrTitles.value(0));
    m_ab.title->setText(abTitles.value(0));
    fillVrPane(m_targetVrList.value(0));
    fillAbPane(m_targetAbList.value(0).get());
}

void KTCMSyncTargetSearchViewController::vrPopUpChanged()
{
    // The separator has no data, so it is treated like "対象なし". Either one passes null and blanks
    // the pane; the candidate lists stay as they are until the next button is pressed.
    const int tag = m_vr.popUp->currentData().isValid() ? m_vr.popUp->currentData().toInt() : -1;
    fillVrPane(tag >= 0 ? m_targetVrList.value(tag) : nullptr);
}

void KTCMSyncTargetSearchViewController::abPopUpChanged()
{
    // Same mapping as in vrPopUpChanged(): the data is an index into m_targetAbList, and -1 or no
    // data empties the pane.
    const int tag = m_ab.popUp->currentData().isValid() ? m_ab.popUp->currentData().toInt() : -1;
    fillAbPane(tag >= 0 ? m_targetAbList.value(tag).get() : nullptr);
}

// An invalid date gives an empty text. For example, 3 May 1605 becomes "05/03", while 3 May 1990
// becomes "1990/05/03".
QString KTCMSyncTargetSearchViewController::birthDateText(const QDate &date)
{
    if (!date.isValid())
        return {};
    const int year = date.year();
    const bool omitted = year == KTSyncFormat::omitYear() || year == 1605;
    return date.toString(omitted ? QStringLiteral("MM/dd") : QStringLiteral("yyyy/MM/dd"));
}

void KTCMSyncTargetSearchViewController::fillTable(QTableWidget *table, const QList<QPair<QString, QString>> &rows)
{
    // Setting the row count first drops surplus rows of the previous record and makes room for
    // setItem(), which needs an existing row. The table takes ownership of the new items and
    // deletes those they replace.
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        table->setItem(r, 0, new QTableWidgetItem(rows.at(r).first));
        table->setItem(r, 1, new QTableWidgetItem(rows.at(r).second));
    }
}

// Null is allowed and clears the pane. The first ten rows (joint names, three pairs of postal code
// and address, company, department, job title) are added even when blank, and fillAbPane() starts
// with ten matching rows, so the two tables can be compared line by line. Rows after those depend
// on the record.
void KTCMSyncTargetSearchViewController::fillVrPane(ContactXMLItem *c)
{
    m_vrInfo.clear();
    const QString title = vrTitleOf(c);
    m_vr.name->setText(title);
    m_vr.reading->setText(!c ? QString() : m_isCompanyMode ? c->organizationNamePronunciation() : c->names().compNamePronunciation());
    m_vr.picture->setPixmap(KTSyncFormat::picture(c ? c->picture() : QByteArray(), m_isCompanyMode));
    m_vr.date->setText(c ? KTSyncFormat::dateText(c->lastUpdate()) : QString());
    // A reference to the member, so vrInfo() returns exactly the rows that the table shows.
    Rows &rows = m_vrInfo;
    QStringList joint;
    if (c && c->jointNameItems())
        for (const auto &e : c->jointNameItems()->getMultiValue().entries)
            joint << e.first.toString();
    rows << qMakePair(QStringLiteral("連名"), joint.join(QStringLiteral("、")));
    const char *locations[] = {"自宅", "会社", "その他"};
    const QString postCodes[] = {c ? c->homePostCode() : QString(), c ? c->officePostCode() : QString(),
                                 c ? c->etcPostCode() : QString()};
    const QString addresses[] = {c ? c->printLocation().homeAddress() : QString(), c ? c->printLocation().officeAddress() : QString(),
                                 c ? c->printLocation().etcAddress() : QString()};
    for (int l = 0; l < 3; ++l) {
        rows << qMakePair(QString::fromUtf8(locations[l]) + QStringLiteral("〒"), postCodes[l]);
        rows << qMakePair(QString::fromUtf8(locations[l]) + QStringLiteral("住所"), addresses[l]);
    }
    rows << qMakePair(QStringLiteral("会社"), c ? c->organizationName() : QString());
    rows << qMakePair(QStringLiteral("部署"), c ? c->departmentLine1() + c->departmentLine2() : QString());
    rows << qMakePair(QStringLiteral("役職"), c ? c->jobTitle() : QString());
    if (c) {
        // One line per kind of value, with the columns in the order of locations, because the loop
        // below uses the same index for both. A missing item list becomes an empty multi-value and
        // adds no rows.
        const KTCMMultiValue values[][3] = {
            {c->homePhoneItems() ? c->homePhoneItems()->getMultiValue() : KTCMMultiValue(),
             c->officePhoneItems() ? c->officePhoneItems()->getMultiValue() : KTCMMultiValue(),
             c->etcPhoneItems() ? c->etcPhoneItems()->getMultiValue() : KTCMMultiValue()},
            {c->homeEMailItems() ? c->homeEMailItems()->getMultiValue() : KTCMMultiValue(),
             c->officeEMailItems() ? c->officeEMailItems()->getMultiValue() : KTCMMultiValue(),
             c->etcEMailItems() ? c->etcEMailItems()->getMultiValue() : KTCMMultiValue()},
            {c->homeUrlItems() ? c->homeUrlItems()->getMultiValue() : KTCMMultiValue(),
             c->officeUrlItems() ? c->officeUrlItems()->getMultiValue() : KTCMMultiValue(),
             c->etcUrlItems() ? c->etcUrlItems()->getMultiValue() : KTCMMultiValue()},
            {c->homeInstantMessageItems() ? c->homeInstantMessageItems()->getMultiValue() : KTCMMultiValue(),
             c->officeInstantMessageItems() ? c->officeInstantMessageItems()->getMultiValue() : KTCMMultiValue(),
             c->etcInstantMessageItems() ? c->etcInstantMessageItems()->getMultiValue() : KTCMMultiValue()},
            {c->homeSocialItems() ? c->homeSocialItems()->getMultiValue() : KTCMMultiValue(),
             c->officeSocialItems() ? c->officeSocialItems()->getMultiValue() : KTCMMultiValue(),
             c->etcSocialItems() ? c->etcSocialItems()->getMultiValue() : KTCMMultiValue()},
        };
        // Entries are (value, label) pairs, and the row label is the location followed by the
        // entry's label: "自宅" and "電話" give "自宅電話". Each entry gets its own row.
        for (const auto &kind : values)
            for (int l = 0; l < 3; ++l)
                for (const auto &e : kind[l].entries)
                    rows << qMakePair(QString::fromUtf8(locations[l]) + e.second, e.first.toString());
        const std::pair<const char *, QString> optional[] = {
            {"ミドルネーム", c->middleName()},
            {"ミドルネームかな", c->middleNamePronunciation()},
            {"敬称", c->honorificName()},
            {"備考", withoutLineBreaks(c->appendixInf1())},
        };
        for (const auto &[label, value] : optional)
            if (!value.isEmpty())
                rows << qMakePair(QString::fromUtf8(label), value);
        if (c->dateOfBirth().isValid())
            rows << qMakePair(QStringLiteral("誕生日"), birthDateText(c->dateOfBirth().date()));
    }
    fillTable(m_vr.table, rows);
}

// Null draws an empty pane, as in fillVrPane(). The reading is filled for persons only and stays
// blank in company mode.
void KTCMSyncTargetSearchViewController::fillAbPane(const KTABPerson *person)
{
    m_abInfo.clear();
    m_ab.name->setText(abTitleOf(person));
    QString reading;
    if (person && !m_isCompanyMode) {
        const vp::contacts::Person &p = person->person();
        reading = p.lastNamePhonetic;
        if (!reading.isEmpty())
            reading += QLatin1Char(' ');
        reading += p.firstNamePhonetic;
    }
    m_ab.reading->setText(reading);
    m_ab.picture->setPixmap(KTSyncFormat::picture(person ? person->person().imageData : QByteArray(), m_isCompanyMode));
    m_ab.date->setText(person ? KTSyncFormat::dateText(person->modificationDate()) : QString());
    Rows &rows = m_abInfo;
    // An empty person takes the place of a null one, so the row code below needs no further null
    // checks. It is declared before the reference p because it has to outlive it.
    const vp::contacts::Person empty;
    const vp::contacts::Person &p = person ? person->person() : empty;
    QStringList related;
    // The two-argument arg() fills both places in one pass, so a name that itself contains "%2" is
    // not expanded again.
    for (const auto &e : p.relatedNames.entries())
        related << QStringLiteral("%1(%2)").arg(e.value.toString(), KTSyncLabelTables::addressBookLabelToDisplayString(e.label));
    rows << qMakePair(QStringLiteral("関係と名前"), related.join(QStringLiteral("、")));
    // The first address of each kind: home, work, any other label.
    const vp::contacts::MultiValueEntry *found[3] = {nullptr, nullptr, nullptr};
    for (const auto &e : p.addresses.entries()) {
        const int kind = e.label == QLatin1String(vp::contacts::HomeLabel)   ? 0
                         : e.label == QLatin1String(vp::contacts::WorkLabel) ? 1
                                                                            : 2;
        // A later address of the same kind is skipped: with two home addresses the second is not
        // shown. Every label other than home and work competes for the third slot.
        if (!found[kind])
            found[kind] = &e;
    }
    const char *labels[] = {"自宅", "勤務先", "その他"};
    for (int k = 0; k < 3; ++k) {
        const QVariant v = found[k] ? found[k]->value : QVariant();
        rows << qMakePair(QString::fromUtf8(labels[k]) + QStringLiteral("〒"), mapText(v, vp::contacts::AddressZIPKey));
        // State, city and street are joined without separators, in the order of a Japanese
        // address. Line breaks within the street are removed so that the value stays on one line.
        rows << qMakePair(QString::fromUtf8(labels[k]) + QStringLiteral("住所"),
                          mapText(v, vp::contacts::AddressStateKey) + mapText(v, vp::contacts::AddressCityKey) +
                              withoutLineBreaks(mapText(v, vp::contacts::AddressStreetKey)));
    }
    rows << qMakePair(QStringLiteral("会社"), p.organization);
    rows << qMakePair(QStringLiteral("部署"), p.department);
    rows << qMakePair(QStringLiteral("役職"), p.jobTitle);
    for (const auto &e : p.phones.entries())
        rows << qMakePair(KTSyncLabelTables::abPhoneLabelToDisplayLabel(e.label), e.value.toString());
    for (const auto &e : p.emails.entries())
        rows << qMakePair(KTSyncLabelTables::addressBookLabelToDisplayString(e.label) + QStringLiteral("メール"), e.value.toString());
    for (const auto &e : p.urls.entries())
        rows << qMakePair(KTSyncLabelTables::addressBookLabelToDisplayString(e.label) + QStringLiteral("URL"), e.value.toString());
    for (const auto &e : p.instantMessages.entries())
        rows << qMakePair(KTSyncLabelTables::addressBookLabelToDisplayString(e.label) +
                              mapText(e.value, vp::contacts::InstantMessageServiceKey),
                          mapText(e.value, vp::contacts::InstantMessageUsernameKey));
    // The service name is the row's label here, not the entry's own label. The profile's URL is
    // shown when it has no user name.
    for (const auto &e : p.socialProfiles.entries()) {
        const QString user = mapText(e.value, vp::contacts::SocialProfileUsernameKey);
        rows << qMakePair(mapText(e.value, vp::contacts::SocialProfileServiceKey),
                          user.isEmpty() ? mapText(e.value, vp::contacts::SocialProfileURLKey) : user);
    }
    const std::pair<const char *, QString> optional[] = {
        {"ミドルネーム", p.middleName},
        {"ミドルネームかな", p.middleNamePhonetic},
        {"敬称", QString()},
        {"メモ", withoutLineBreaks(p.note)},
    };
    for (const auto &[label, value] : optional)
        if (!value.isEmpty())
            rows << qMakePair(QString::fromUtf8(label), value);
    if (p.birthday)
        rows << qMakePair(QStringLiteral("誕生日"), birthDateText(*p.birthday));
    fillTable(m_ab.table, rows);
}

void KTCMSyncTargetSearchViewController::clickGoNextButton()
{
    // Checked before anything is filed, so after the alert the step, its lists and the current
    // choice are unchanged.
    if (KTSyncUtil::isSierraAndJapaneseCalendar()) {
        KTSyncUtilAlerts::createSyncInterruptedByJapaneseCalendarAlert()->exec();
        return;
    }
    KTSyncAddressBook *driver = m_window->syncAddressBook();
    if (!driver)
        return;
    // A hidden pop-up keeps its first entry: a fixed side yields its one candidate.
    auto chosen = [](QComboBox *popUp, qsizetype count) {
        const int tag = popUp->currentData().isValid() ? popUp->currentData().toInt() : -1;
        // The upper bound keeps the at() calls below within the lists; at() must not be given an
        // index outside them.
        return tag >= 0 && tag < count ? tag : -1;
    };
    const int ab = chosen(m_ab.popUp, m_targetAbList.size());
    const int vr = chosen(m_vr.popUp, m_targetVrList.size());
    KTABPersonPtr person = ab >= 0 ? m_targetAbList.at(ab) : KTABPersonPtr();
    ContactXMLItem *contact = vr >= 0 ? m_targetVrList.at(vr) : nullptr;
    // With no record on either side there is nothing to file, and the step stays open.
    if (!person && !contact)
        return;
    // One side may be null here. Choosing "対象なし" files the fixed record without a partner.
    driver->addManualPair(contact, person);
    if (person)
        m_targetAbList.removeAll(person);
    if (contact)
        m_targetVrList.removeAll(contact);
    // Two contacts and two persons leave one of each after a pairing, so the step is shown again.
    // One contact and three persons leave no contact, so control goes to the driver, although two
    // persons remain in the list.
    if (!m_targetAbList.isEmpty() && !m_targetVrList.isEmpty()) {
        startTargetSearch();
        return;
    }
    driver->restart();
}

// If the user does not confirm, nothing changes and the step goes on.
void KTCMSyncTargetSearchViewController::clickCancelButton()
{
    if (KTSyncFormat::confirmStopSync())
        m_window->cancelSynchro();
}
