// The code panel of the postal look-up: candidates of a postal code.
#include "Classes/JapaneseText/PostalLUZipdic.h"

#include "Classes/JapaneseText/KTStringUtil.h"
#include "Classes/JapaneseText/PostalPanelSupport.h"

#include "Platform/Foundation/PropertyList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Builds one titled column of radio buttons and appends it to the row. Each cell's tag becomes the
// button's id in the group, so checkedId() later gives the setting value directly; it also ends
// the object name, as in "fuken2". The group is a child of the box, so it goes away with the
// window.
QButtonGroup *radioGroup(QWidget *parent, QHBoxLayout *row, const QString &name, const QString &title,
                         const QList<QPair<int, QString>> &cells)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (const auto &[tag, label] : cells) {
        auto *b = new QRadioButton(label, box);
        b->setObjectName(name + QString::number(tag));
        group->addButton(b, tag);
        layout->addWidget(b);
    }
    row->addWidget(box);
    return group;
}

} // namespace

namespace {

// The designated-city list, read again only when its file changes: every
// look-up makes a new panel.
QVariantMap designatedCities()
{
    static QString cachedPath;
    static QDateTime cachedTime;
    static QVariantMap cached;
    const QString path = postal::resourcePath("zipcode dic CityPlistName");
    const QDateTime modified = QFileInfo(path).lastModified();
    // Path and time are remembered even when reading fails. An unreadable or malformed list
    // therefore yields an empty map and isn't tried again until the file's path or modification
    // time changes.
    if (path != cachedPath || modified != cachedTime) {
        cached.clear();
        const vp::Result<QVariant> cities = vp::PropertyList::readFile(path);
        if (cities.ok() && cities.value().typeId() == QMetaType::QVariantMap)
            cached = cities.value().toMap();
        cachedPath = path;
        cachedTime = modified;
    }
    return cached;
}

} // namespace

LUZipdic::LUZipdic()
{
    m_lookupStatus = -1;
    m_cities = designatedCities();
}

LUZipdic::~LUZipdic()
{
    // The window is created without a parent, so this object must delete it; the table, buttons
    // and groups inside go with it as its children.
    delete m_window;
}

int LUZipdic::setZipDic(const QString &digits, LUDic *service)
{
    // The digits and service are kept because doAction() repeats the search with them after a
    // setting changes.
    m_inputZip = digits;
    m_dic = service;
    if (!service)
        return m_lookupStatus;
    // A silent look-up needs a full code of at least seven digits and is never shortened, since no
    // user is there to judge a wider match.
    if (service->zipSilentFlg()) {
        if (digits.size() >= 7)
            m_array = lookup(digits);
    } else if (digits.size() >= 3) {
        qsizetype n = digits.size();
        m_array = lookup(digits.left(n));
        // Drops one digit from the end per pass until something is found. "1234567" is tried as
        // 1234567, 123456, 12345, 1234 and last 123; three digits are the floor, so an empty
        // result there is final.
        while (m_array.isEmpty() && n > 3) {
            --n;
            m_array = lookup(digits.left(n));
        }
    }
    return m_lookupStatus;
}

// Joins both dictionaries' results with addresses before offices, an order that decides which
// candidate is first. It only ever sets the status to 0; an empty result leaves the earlier status
// as it was, which statusWithZipAddrOffice() makes up for by checking the list again.
LUCandidateList LUZipdic::lookup(const QString &digits)
{
    LUCandidateList a = m_dic->lookupZip(digits);
    LUCandidateList b;
    if (m_dic->showMajorOffice() == 0)
        b = m_dic->lookupMajorOfficeZip(digits);
    if (!a.isEmpty()) {
        m_lookupStatus = 0;
        a += b;
        return a;
    }
    if (!b.isEmpty())
        m_lookupStatus = 0;
    return b;
}

int LUZipdic::selectedRow() const
{
    return postal::selectedRow(r_table);
}

int LUZipdic::statusWithZipAddrOffice(QString *zip, QString *addr, QString *office)
{
    // A cancelled panel or a search without result ends here, before any out-string is touched.
    if (m_lookupStatus != 0)
        return m_lookupStatus;
    const int row = selectedRow();
    if (!m_array.isEmpty() && row >= 0 && row < m_array.size()) {
        if (zip)
            *zip = zipAtIndex(row);
        if (addr) {
            QString a = addrAtIndex(row);
            // The address handed out ends before its first parenthesis, while the table goes on
            // showing it whole. The half-width form is looked for only when there is no full-width
            // one, so "A（B）" gives "A".
            qsizetype cut = a.indexOf(postal::text("zipcode dic LeftParenthesisFullWidth"));
            if (cut < 0)
                cut = a.indexOf(postal::text("zipcode dic LeftParenthesis"));
            if (cut >= 0)
                a.truncate(cut);
            *addr = KTStringUtil::replacebadHyphensFrom(a);
        }
        if (office)
            *office = KTStringUtil::replacebadHyphensFrom(officeAtIndex(row));
        return 0;
    }
    // Reached when the status is still 0 but there is no valid row, for instance after a changed
    // setting emptied the list. The status is corrected so that later calls agree.
    m_lookupStatus = -1;
    return -1;
}

QString LUZipdic::zipAtIndex(int row) const
{
    return postal::candidateZip(m_array, row);
}

QString LUZipdic::officeAtIndex(int row) const
{
    return postal::candidateOffice(m_array, row);
}

// The prefecture setting decides the result: 0 puts the prefecture in front, 1 leaves it out, and
// 2 leaves it out only for designated cities. With 2, 神奈川県 and 横浜市中区 give just 横浜市中区 if the list
// has 横浜市 under 神奈川県. A row outside the list gives an empty text.
QString LUZipdic::addrAtIndex(int row) const
{
    if (row < 0 || row >= m_array.size())
        return QString(QLatin1String(""));
    const QString prefecture = m_array.at(row).value(1);
    const QString address = m_array.at(row).value(2);
    const int fuken = m_dic ? m_dic->showFuken() : 0;
    if (fuken == 1)
        return address;
    if (fuken == 2 && isSeireiKey(address, prefecture))
        return address;
    return prefecture + address;
}

bool LUZipdic::isSeireiKey(const QString &address, const QString &prefecture) const
{
    if (m_cities.isEmpty())
        return false;
    const QVariantList cities = m_cities.value(prefecture).toList();
    if (cities.isEmpty())
        return false;
    // Leading white space is skipped for the comparison only; the caller still gets the address
    // unchanged.
    qsizetype i = 0;
    while (i < address.size() && address.at(i).isSpace())
        ++i;
    const QString trimmed = address.mid(i);
    for (const QVariant &city : cities) {
        const QString name = city.toString();
        // An empty name is passed over because every text starts with the empty string, which
        // would make any address match.
        if (!name.isEmpty() && trimmed.startsWith(name))
            return true;
    }
    return false;
}

QString LUZipdic::tableViewObjectValueForTableColumnRow(const QString &column, int row) const
{
    if (column == QLatin1String("addr"))
        return KTStringUtil::replacebadHyphensFrom(addrAtIndex(row));
    if (column == QLatin1String("majoroffice"))
        return KTStringUtil::replacebadHyphensFrom(officeAtIndex(row));
    return zipAtIndex(row);
}

QDialog *LUZipdic::window()
{
    if (m_window)
        return m_window;
    m_window = new postal::PanelDialog();
    m_window->setObjectName(QStringLiteral("LUZipPanel"));
    m_window->setWindowTitle(QStringLiteral("郵便番号から住所を入力"));
    auto *layout = new QVBoxLayout(m_window);
    auto *options = new QHBoxLayout();
    r_fkenRadio = radioGroup(m_window, options, QStringLiteral("fuken"), QStringLiteral("都道府県名"),
                             {{0, QStringLiteral("表示する")}, {1, QStringLiteral("表示しない")},
                              {2, QStringLiteral("政令指定都市では表示しない")}});
    r_buildingRadio = radioGroup(m_window, options, QStringLiteral("building"), QStringLiteral("高層ビルの階"),
                                 {{0, QStringLiteral("表示する")}, {1, QStringLiteral("表示しない")}});
    r_majorOfficeRadio = radioGroup(m_window, options, QStringLiteral("majorOffice"), QStringLiteral("大口事業所"),
                                    {{0, QStringLiteral("表示する")}, {1, QStringLiteral("表示しない")}});
    layout->addLayout(options);
    r_outOfficeCheck = new QCheckBox(QStringLiteral("事業所名を会社名に入力する"), m_window);
    r_outOfficeCheck->setObjectName(QStringLiteral("outOfficeCheck"));
    layout->addWidget(r_outOfficeCheck);

    r_table = postal::candidateTable(
        m_window, [this] { return numberOfRowsInTableView(); },
        [this](const QString &column, int row) { return tableViewObjectValueForTableColumnRow(column, row); },
        &m_model);
    layout->addWidget(r_table);

    const postal::PanelButtons buttons = postal::addCancelOkButtons(m_window, layout, true);
    m_cancelButton = buttons.cancel;
    r_okButton = buttons.ok;

    QObject::connect(r_okButton, &QPushButton::clicked, m_window, [this] { closeZipPanel(1); });
    QObject::connect(m_cancelButton, &QPushButton::clicked, m_window, [this] { closeZipPanel(-1); });
    QObject::connect(r_table, &QTableView::doubleClicked, m_window, [this] { closeZipPanel(1); });
    // idClicked and clicked fire on user clicks only, not on setChecked(), so windowDidLoad() can
    // preset the buttons without starting new searches.
    for (QButtonGroup *g : {r_fkenRadio, r_buildingRadio, r_majorOfficeRadio})
        QObject::connect(g, &QButtonGroup::idClicked, m_window, [this, g](int) { doAction(g); });
    QObject::connect(r_outOfficeCheck, &QCheckBox::clicked, m_window, [this] { doAction(r_outOfficeCheck); });
    m_window->onReturn = [this] { keyDown(); };
    m_window->onCancel = [this] { closeZipPanel(-1); };
    m_window->onFlagsChanged = [this] { flagsChanged(); };
    windowDidLoad();
    reloadTable();
    return m_window;
}

void LUZipdic::windowDidLoad()
{
    if (!m_dic)
        return;
    // Checks the button with the given tag, or button 0 when the group has no such tag, so a
    // stored value outside the range still leaves one choice visible.
    auto select = [](QButtonGroup *g, int tag) {
        if (QAbstractButton *b = g->button(tag))
            b->setChecked(true);
        else if (QAbstractButton *first = g->button(0))
            first->setChecked(true);
    };
    select(r_fkenRadio, m_dic->showFuken());
    select(r_buildingRadio, m_dic->showBuilding() == 1 ? 1 : 0);
    // Any value other than 0 shows as 1, matching lookup(), which searches the offices only when
    // the setting is 0.
    select(r_majorOfficeRadio, m_dic->showMajorOffice() == 0 ? 0 : 1);
    r_outOfficeCheck->setChecked(m_dic->outMajorOffice());
}

void LUZipdic::doAction(QObject *sender)
{
    if (!m_dic)
        return;
    // The prefecture choice changes only how rows are worded, so redrawing is enough. The building
    // and office choices need a new search.
    if (sender == r_fkenRadio) {
        m_dic->setShowFuken(r_fkenRadio->checkedId());
    } else if (sender == r_buildingRadio || sender == r_majorOfficeRadio) {
        if (LUDic::dicError(false)) {
            // The status is set first because closing with tag 1 leaves it alone; the caller then
            // sees -1, as if nothing had been chosen.
            m_lookupStatus = -1;
            closeZipPanel(1);
            return;
        }
        if (sender == r_buildingRadio)
            m_dic->setShowBuilding(r_buildingRadio->checkedId());
        else
            m_dic->setShowMajorOffice(r_majorOfficeRadio->checkedId());
        // The new setting must already be stored in the service here, since the search reads it
        // from there. Clearing first matters because setZipDic() leaves the old list in place when
        // the digits are too few to search.
        m_array.clear();
        setZipDic(m_inputZip, m_dic);
    } else if (sender == r_outOfficeCheck) {
        m_dic->setOutMajorOffice(r_outOfficeCheck->isChecked());
    }
    reloadTable();
}

void LUZipdic::reloadTable()
{
    if (!m_model)
        return;
    // The selection is read before the model reloads so that it can be restored. If row 5 was
    // selected and three rows remain, row 2 is selected; with no earlier selection it is row 0.
    const int previous = selectedRow();
    m_model->reload();
    const int rows = numberOfRowsInTableView();
    // With no rows the upper bound below would be -1, under the lower bound 0, which std::clamp
    // doesn't allow.
    if (rows == 0)
        return;
    const int row = std::clamp(previous < 0 ? 0 : previous, 0, rows - 1);
    r_table->selectRow(row);
    r_table->scrollTo(m_model->index(row, 0));
}

void LUZipdic::runModal()
{
    window();
    // An already loaded window may still show an earlier search, so the table is filled again
    // before it opens.
    reloadTable();
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->exec();
}

void LUZipdic::closeZipPanel(int senderTag)
{
    // Only -1 alters the status. Other tags keep it, so OK can't turn a failed search into a
    // success.
    if (senderTag == -1)
        m_lookupStatus = -1;
    // done() ends the exec() in runModal() and bypasses PanelDialog::reject(), whose onCancel
    // handler leads back here.
    if (m_window)
        m_window->done(0);
}

void LUZipdic::keyDown()
{
    closeZipPanel(1);
}

void LUZipdic::flagsChanged()
{
    reloadTable();
}
