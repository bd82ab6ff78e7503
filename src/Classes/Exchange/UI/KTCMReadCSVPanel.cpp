/*
 * Shows the first records of a comma- or tab-separated file beside one pop-up per column, from
 * which the assignment of columns to items is read. reload is the centre: a new path, separator or
 * encoding empties the table, reads the samples afresh, proposes an assignment and lays a chosen
 * saved list over it. m_dirty tells whether the pop-ups or the first-row tick were changed since,
 * which run asks about before it closes the panel. Assignments number the columns from 1, table
 * rows from 0.
 */
#include "Classes/Exchange/UI/KTCMReadCSVPanel.h"

#include "Classes/Exchange/KTCMAssignLists.h"
#include "Classes/Exchange/KTCMAutoAssignCSV.h"
#include "Classes/Exchange/KTCMCSVFiles.h"
#include "Classes/Exchange/UI/KTCMEncodingPopUpButton.h"
#include "Classes/Exchange/KTCSVItemKeys.h"
#include "Classes/Exchange/KTCSVSplitter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"

#include <algorithm>

namespace {
// How many records the column table shows as samples.
constexpr int kSampleRecords = 3;
// The most text read for the samples once a record is in, and the most of a
// value a sample cell shows (a screen's worth; the rest is elided).
constexpr qsizetype kSampleTextLength = 1024 * 1024;
constexpr qsizetype kShownValueLength = 1000;
// The samples are read in small pieces: the leading records fit in the
// first one, and decoding a whole import-sized piece held the window.
constexpr qint64 kSamplePieceBytes = 64 * 1024;

QString shownValue(const QString &value)
{
    // A value of 1500 characters shows its first 1000 and an ellipsis. Only the cell's text is
    // cut; m_records keeps the whole value for the automatic assignment.
    return value.size() <= kShownValueLength ? value : value.left(kShownValueLength) + u'…';
}
const QString kLastListKey = QStringLiteral("CSV_ASSIGNLIST");

QString loc(const char *key)
{
    return vp::localizedString(QString::fromLatin1(key));
}

QString withName(const char *key, const QString &name)
{
    // The localized texts mark the place of the name with %@; a text without the mark comes back
    // unchanged.
    return loc(key).replace(QStringLiteral("%@"), name);
}
} // namespace

KTCMReadCSVPanel::KTCMReadCSVPanel(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KTCMReadCSVPanel"));
    setWindowTitle(QStringLiteral("読み込む"));
    auto *layout = new QVBoxLayout(this);
    m_fileName = new QLabel(this);
    layout->addWidget(m_fileName);
    auto *row = new QHBoxLayout;
    m_comma = new QRadioButton(QStringLiteral("カンマ区切り形式"), this);
    m_tab = new QRadioButton(QStringLiteral("タブ区切り形式"), this);
    auto *group = new QButtonGroup(this);
    group->addButton(m_comma);
    group->addButton(m_tab);
    m_comma->setChecked(true);
    row->addWidget(m_comma);
    row->addWidget(m_tab);
    m_encoding = new KTCMEncodingPopUpButton(this);
    m_encoding->setEncoding(vp::Encoding::Automatic, true);
    row->addWidget(new QLabel(QStringLiteral("テキストエンコーディング:"), this));
    row->addWidget(m_encoding);
    layout->addLayout(row);
    auto *listRow = new QHBoxLayout;
    m_lists = new QComboBox(this);
    m_lists->setObjectName(QStringLiteral("AssignList"));
    auto *saveList = new QPushButton(QStringLiteral("保存…"), this);
    saveList->setObjectName(QStringLiteral("WariateAdd"));
    m_deleteList = new QPushButton(QStringLiteral("削除"), this);
    m_deleteList->setObjectName(QStringLiteral("WariateDel"));
    listRow->addWidget(new QLabel(loc("AssignInfo") + QStringLiteral(":"), this));
    listRow->addWidget(m_lists, 1);
    listRow->addWidget(saveList);
    listRow->addWidget(m_deleteList);
    layout->addLayout(listRow);
    m_skipFirst = new QCheckBox(QStringLiteral("1行目は項目名（読み込まない）"), this);
    m_skipFirst->setObjectName(QStringLiteral("CSV_FIRSTROW_CHECK"));
    auto *autoAssign = new QPushButton(QStringLiteral("自動割り当て"), this);
    autoAssign->setObjectName(QStringLiteral("KoumokuAutoAssign"));
    auto *assignRow = new QHBoxLayout;
    assignRow->addWidget(m_skipFirst, 1);
    assignRow->addWidget(autoAssign);
    layout->addLayout(assignRow);
    connect(autoAssign, &QPushButton::clicked, this, &KTCMReadCSVPanel::KoumokuAutoAssign);
    m_columns = new QTableWidget(this);
    m_columns->setObjectName(QStringLiteral("AssignTable"));
    m_columns->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_columns, 1);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("ReadCSVMessage"));
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_run = new QPushButton(QStringLiteral("読み込む"), this);
    m_run->setObjectName(QStringLiteral("Run"));
    m_run->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_run);
    layout->addLayout(buttons);

    // These connections come after the first settings of the buttons and the pop-up, so reload
    // does not run on a half-built panel. The two buttons exclude each other, so listening to the
    // comma button alone catches both directions and reads the file once per switch.
    connect(m_comma, &QRadioButton::toggled, this, &KTCMReadCSVPanel::reload);
    connect(m_encoding, &QComboBox::currentIndexChanged, this, &KTCMReadCSVPanel::reload);
    connect(m_run, &QPushButton::clicked, this, &KTCMReadCSVPanel::run);
    // activated comes from the user's choice alone, so fillLists can set the index from code
    // without loading a list.
    connect(m_lists, &QComboBox::activated, this, [this] { chooseList(m_lists->currentText()); });
    connect(saveList, &QPushButton::clicked, this, &KTCMReadCSVPanel::askAndSaveList);
    connect(m_deleteList, &QPushButton::clicked, this, &KTCMReadCSVPanel::deleteChosenList);
    connect(m_skipFirst, &QCheckBox::toggled, this, &KTCMReadCSVPanel::markDirty);
    // Selects the list that run stored last time. Its assignment is applied later, when reload has
    // built the rows it belongs to.
    fillLists(vp::UserDefaults::standard().objectForKey(kLastListKey).toString());
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_state = Cancel;
        reject();
    });
    resize(640, 480);
}

void KTCMReadCSVPanel::setReadCSVFilePath(const QString &path)
{
    m_path = path;
    m_fileName->setText(QFileInfo(path).fileName());
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Keeps the switch of separator from starting a reload of its own; the one below reads the
    // file once. "names.tsv" selects tab, "names.csv" or a name without a suffix selects comma.
    // This overrides an earlier setIsCSV, so a caller that wants another separator must set it
    // after the path.
    const QSignalBlocker block(m_comma);
    (suffix == u"txt"_qs || suffix == u"tsv"_qs ? m_tab : m_comma)->setChecked(true);
    reload();
}

void KTCMReadCSVPanel::setIsCSV(bool csv)
{
    // Returning early saves reading the file again, which would also throw away the assignments
    // made by hand.
    if (csv == isCSV())
        return;
    {
        const QSignalBlocker block(m_comma);
        (csv ? m_comma : m_tab)->setChecked(true);
    }
    if (!m_path.isEmpty())
        reload();
}

bool KTCMReadCSVPanel::isCSV() const
{
    return m_comma->isChecked();
}

bool KTCMReadCSVPanel::isSkipFirstRec() const
{
    return m_skipFirst->isChecked();
}

vp::Encoding KTCMReadCSVPanel::encoding() const
{
    return m_encoding->encoding();
}

void KTCMReadCSVPanel::reload()
{
    m_problem.clear();
    m_records.clear();
    m_usedEncoding = vp::Encoding::Invalid;
    m_columns->clear();
    m_columns->setRowCount(0);
    // Only the leading records are read, for the samples and the automatic
    // assignment (which looks at no more), and no more text than a sample
    // needs: the import itself reads the whole file and refuses what it
    // cannot take (too many contacts, a fault later in the file).
    const qsizetype kept = std::max<qsizetype>(KTCMAutoAssignCSV::SampledRecords, kSampleRecords);
    // The widest sampled record decides the number of rows: records of 3, 5 and 4 fields give 5.
    qsizetype columns = 0;
    qsizetype read = 0;
    bool enough = false;
    // The callback answers whether more records are wanted, so the splitter is told to stop as
    // soon as the kept number is reached.
    KTCSVSplitter::Incremental splitter(isCSV() ? u',' : u'\t', [&](QStringList &record) {
        columns = std::max(columns, record.size());
        m_records << record;
        return m_records.size() < kept;
    });
    const auto sample = [&](QStringView piece) {
        read += piece.size();
        // The length limit counts only once a record is complete, so a first record longer than
        // the limit is still read to its end. The flag is worked out before the piece is fed: a
        // record completed by this piece is noticed at the next one.
        enough = read > kSampleTextLength && !m_records.isEmpty();
        return splitter.feed(piece) && !enough;
    };
    if (!m_path.isEmpty()) {
        KTCMCSVFiles::refuseOutOfMemory(QFileInfo(m_path).fileName(), &m_problem, [&] {
            if (!KTCMCSVFiles::readTextPieces(m_path, encoding(), sample, &m_usedEncoding, &m_problem,
                                              kSamplePieceBytes, '\r', KTCSVSplitter::MaxLineBytes))
                return;
            // The splitter is finished only when the text really ran out. After an early stop the
            // last record may be half read, and finishing would close it as if the file ended
            // there.
            if (!splitter.stopped() && !enough)
                splitter.finish();
            m_problem = splitter.error();
            if (m_problem.isEmpty() && m_records.isEmpty())
                m_problem = QStringLiteral("ファイルに読み込める連絡先がありません。");
        });
    }
    if (m_problem.isEmpty() && encoding() == vp::Encoding::Automatic)
        m_message->setText(QStringLiteral("テキストエンコーディング: %1").arg(vp::TextEncoding::localizedName(m_usedEncoding)));
    else
        m_message->setText(m_problem);
    // run tests the same two conditions again, so it does not depend on the button's state.
    m_run->setEnabled(m_problem.isEmpty() && !m_path.isEmpty());
    if (!m_problem.isEmpty()) {
        // With the records dropped and the table at zero rows, assignDic returns an empty
        // assignment after a failed read.
        m_records.clear();
        return;
    }

    const KTCSV::Assignment automatic = KTCMAutoAssignCSV::assign(m_records);
    const QSignalBlocker block(m_skipFirst);
    // The tick is proposed when the first record yields an assignment as titles. The blocker above
    // keeps this from counting as a change by the user.
    m_skipFirst->setChecked(!KTCSV::assignmentFromTitles(m_records.value(0)).isEmpty());
    const int samples = std::min<int>(kSampleRecords, int(m_records.size()));
    // Column 0 holds the pop-ups and sample s stands in column s + 1, so two records make three
    // columns.
    m_columns->setColumnCount(samples + 1);
    QStringList header{QStringLiteral("項目")};
    for (int s = 0; s < samples; ++s)
        header << QStringLiteral("%1 件目").arg(s + 1);
    m_columns->setHorizontalHeaderLabels(header);
    m_columns->setRowCount(int(columns));
    for (int c = 0; c < columns; ++c) {
        auto *combo = new QComboBox(m_columns);
        // The empty key stands for a column that is not read; assignDic leaves such rows out.
        combo->addItem(QStringLiteral("（読み込まない）"), QString());
        for (const QString &key : KTCSVItemKeys::all())
            combo->addItem(KTCSVItemKeys::title(key), key);
        // Row c is column c + 1 of the assignment, so row 0 looks for the number 1.
        for (auto it = automatic.cbegin(); it != automatic.cend(); ++it)
            if (it.value().contains(c + 1))
                combo->setCurrentIndex(combo->findData(it.key()));
        connect(combo, &QComboBox::currentIndexChanged, this, &KTCMReadCSVPanel::markDirty);
        m_columns->setCellWidget(c, 0, combo);
        // Shorter records have no field c, and value then gives an empty text where at would fail.
        for (int s = 0; s < samples; ++s)
            m_columns->setItem(c, s + 1, new QTableWidgetItem(shownValue(m_records.at(s).value(c))));
    }
    // A chosen saved list wins over the automatic assignment.
    if (!chosenList().isEmpty())
        chooseList(chosenList());
    // Filling the table is no change by the user. This comes last because the steps above may
    // touch the flag.
    m_dirty = false;
}

void KTCMReadCSVPanel::assignColumn(int column, const QString &key)
{
    // Takes the column number counted from 1. A column beyond the table has no pop-up and is
    // passed over, so a saved list made for a wider file still applies. An unknown or empty key
    // gives index 0 at the least, the entry that reads nothing.
    if (auto *combo = qobject_cast<QComboBox *>(m_columns->cellWidget(column - 1, 0)))
        combo->setCurrentIndex(std::max(0, combo->findData(key)));
}

void KTCMReadCSVPanel::KoumokuAutoAssign()
{
    // Picks made by hand are cleared first, so none survives beside the automatic ones. m_applying
    // stays off here: the changes count as the user's, and run will offer to save them to the
    // chosen list.
    for (int r = 0; r < m_columns->rowCount(); ++r)
        if (auto *combo = qobject_cast<QComboBox *>(m_columns->cellWidget(r, 0)))
            combo->setCurrentIndex(0);
    const KTCSV::Assignment automatic = KTCMAutoAssignCSV::assign(m_records);
    for (auto it = automatic.cbegin(); it != automatic.cend(); ++it)
        for (int column : it.value())
            assignColumn(column, it.key());
}

KTCSV::Assignment KTCMReadCSVPanel::assignDic() const
{
    KTCSV::Assignment a;
    for (int r = 0; r < m_columns->rowCount(); ++r)
        if (auto *combo = qobject_cast<QComboBox *>(m_columns->cellWidget(r, 0)))
            if (const QString key = combo->currentData().toString(); !key.isEmpty())
                a[key] << r + 1;
    return a;
}

void KTCMReadCSVPanel::run()
{
    if (!m_problem.isEmpty() || m_path.isEmpty())
        return;
    const QString list = chosenList();
    // Without a chosen list there is nothing the changes could be saved to, so no question is
    // asked.
    if (!list.isEmpty() && m_dirty) {
        QMessageBox ask(QMessageBox::Warning, windowTitle(), withName("CSV Export Assign isDirty", list),
                        QMessageBox::NoButton, this);
        ask.setInformativeText(loc("CSV Export Assign isDirty infomation"));
        QPushButton *save = ask.addButton(loc("Save"), QMessageBox::AcceptRole);
        QPushButton *cancel = ask.addButton(loc("Cancel"), QMessageBox::RejectRole);
        ask.addButton(loc("NoSave"), QMessageBox::DestructiveRole);
        ask.exec();
        if (ask.clickedButton() == cancel)
            return;
        // A save that failed has shown its message, and the panel stays open. The remaining button
        // falls through: the changed assignment is used for this read and the stored list stays as
        // it was.
        if (ask.clickedButton() == save && !saveList(list))
            return;
    }
    // An empty name is stored too, so the next panel then starts without a list.
    vp::UserDefaults::standard().setObject(list, kLastListKey);
    // Set before accept, so that whoever is told of the closing already finds the final state.
    m_state = Run;
    accept();
}

QString KTCMReadCSVPanel::chosenList() const
{
    // Index 0 is the blank entry that stands for no list.
    return m_lists->currentIndex() > 0 ? m_lists->currentText() : QString();
}

void KTCMReadCSVPanel::fillLists(const QString &choose)
{
    const QSignalBlocker block(m_lists);
    m_lists->clear();
    m_lists->addItem(QString());
    m_lists->addItems(KTCMAssignLists::names());
    // A name that is no longer stored gives -1 from findText and falls back to the blank entry,
    // where deleting is switched off.
    const int at = choose.isEmpty() ? 0 : std::max(0, m_lists->findText(choose));
    m_lists->setCurrentIndex(at);
    m_deleteList->setEnabled(at > 0);
}

void KTCMReadCSVPanel::chooseList(const QString &name)
{
    // The names are read again first, so a list removed in the meantime counts as none. The
    // pop-ups then keep their assignments, and the dirty mark goes because there is no list left
    // to differ from.
    fillLists(name);
    if (chosenList().isEmpty()) {
        m_dirty = false;
        return;
    }
    const std::optional<KTCMAssignLists::List> list = KTCMAssignLists::load(chosenList());
    if (!list) {
        QMessageBox::critical(this, windowTitle(),
                              loc("File Counld't Open: File format was invalid.") + QLatin1Char('\n') +
                                  loc("May be corrupted or choped, invaild file invaild formatted."));
        // A list that cannot be loaded is deselected, and the assignments on screen stay as they
        // were.
        fillLists({});
        return;
    }
    applyList(list->assignment);
    const QSignalBlocker block(m_skipFirst);
    m_skipFirst->setChecked(list->skipFirstRecord);
    m_dirty = false;
}

void KTCMReadCSVPanel::applyList(const KTCSV::Assignment &assignment)
{
    // Each pop-up reports its change to markDirty; the flag silences them all while the list is
    // laid over the table.
    m_applying = true;
    // Columns the list does not name must end up unread, so everything is cleared before its
    // entries are set.
    for (int r = 0; r < m_columns->rowCount(); ++r)
        assignColumn(r + 1, QString());
    // A pop-up holds one item, so if two keys name the same column, the later one stays.
    for (auto it = assignment.cbegin(); it != assignment.cend(); ++it)
        for (int column : it.value())
            assignColumn(column, it.key());
    m_applying = false;
}

bool KTCMReadCSVPanel::saveList(const QString &name)
{
    QString message;
    // On failure the chosen list and the dirty mark stay untouched, and run relies on the false to
    // keep the panel open.
    if (!KTCMAssignLists::save(name, {assignDic(), isSkipFirstRec()}, &message)) {
        QMessageBox::critical(this, windowTitle(), message);
        return false;
    }
    // Reads the names again so that a new list appears, and selects it.
    fillLists(name);
    m_dirty = false;
    return true;
}

void KTCMReadCSVPanel::askAndSaveList()
{
    // A free name proposed: "NewFileName", then with 1, 2, ... appended.
    const QString base = loc("NewFileName");
    QString proposal = base;
    for (int n = 1; KTCMAssignLists::exists(proposal); ++n)
        proposal = base + QString::number(n);
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveAssignWindow"));
    dialog.setWindowTitle(windowTitle());
    dialog.setLabelText(loc("AssignInfo"));
    dialog.setTextValue(proposal);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.textValue().trimmed();
    if (name.isEmpty())
        return;
    // The name is tested after trimming, in the form it is saved under. An existing list is
    // overwritten only after OK, and No is the default.
    if (KTCMAssignLists::exists(name)) {
        const auto answer = QMessageBox::critical(this, windowTitle(), withName("CSV Export Assign Repetition", name),
                                                  QMessageBox::Ok | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Ok)
            return;
    }
    saveList(name);
}

void KTCMReadCSVPanel::deleteChosenList()
{
    const QString name = chosenList();
    if (name.isEmpty())
        return;
    if (QMessageBox::critical(this, windowTitle(), withName("CSV Export Assign Delete", name),
                              QMessageBox::Ok | QMessageBox::No, QMessageBox::No) != QMessageBox::Ok)
        return;
    KTCMAssignLists::remove(name);
    // Back to the blank entry; the pop-ups keep the assignment of the deleted list, which can
    // still be used for this read.
    fillLists({});
    m_dirty = false;
}

void KTCMReadCSVPanel::markDirty()
{
    if (!m_applying)
        m_dirty = true;
}
