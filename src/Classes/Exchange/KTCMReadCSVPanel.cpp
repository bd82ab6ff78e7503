/*
 * Lets the user pick a delimited text file, its delimiter, encoding and title row, and assign an
 * item to each column. A new file, another delimiter or another encoding leads to reload(), which
 * reads the file again, sets the message, enables or disables the run button and rebuilds the
 * table from an automatic assignment. The combo boxes in the table are the only store of the
 * assignment; assignDic() reads it back from them. Nothing is imported here: run() only records
 * the decision and closes the dialog.
 */
#include "KTCMReadCSVPanel.h"

#include "KTCMAutoAssignCSV.h"
#include "KTCMCSVFiles.h"
#include "KTCMEncodingPopUpButton.h"
#include "KTCSVItemKeys.h"
#include "KTCSVSplitter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// How many records the column table shows as samples.
constexpr int kSampleRecords = 3;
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
    m_skipFirst = new QCheckBox(QStringLiteral("1行目は項目名（読み込まない）"), this);
    m_skipFirst->setObjectName(QStringLiteral("CSV_FIRSTROW_CHECK"));
    layout->addWidget(m_skipFirst);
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

    // Connected after the controls have their starting values, so building the panel reads
    // nothing. The radio buttons exclude each other, so m_comma toggles once on a switch either
    // way; connecting m_tab too would load the file twice.
    connect(m_comma, &QRadioButton::toggled, this, &KTCMReadCSVPanel::reload);
    connect(m_encoding, &QComboBox::currentIndexChanged, this, &KTCMReadCSVPanel::reload);
    connect(m_run, &QPushButton::clicked, this, &KTCMReadCSVPanel::run);
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_state = Cancel;
        reject();
    });
    resize(640, 480);
}

bool KTCMReadCSVPanel::chooseFile()
{
    // Leaving the dialog without a choice returns before a member is touched, so an earlier file
    // and its assignment stay.
    QFileDialog dialog(parentWidget(), QStringLiteral("読み込む"));
    dialog.setObjectName(QStringLiteral("ReadCSVOpenPanel"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("カンマ区切り・タブ区切り (*.csv *.txt *.tsv)"), QStringLiteral("すべて (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    setReadCSVFilePath(dialog.selectedFiles().constFirst());
    return true;
}

void KTCMReadCSVPanel::setReadCSVFilePath(const QString &path)
{
    m_path = path;
    m_fileName->setText(QFileInfo(path).fileName());
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Keeps the toggle from calling reload(), which runs once below anyway. Checking m_tab
    // unchecks m_comma through the group, so blocking m_comma covers both directions.
    const QSignalBlocker block(m_comma);
    (suffix == u"txt"_qs || suffix == u"tsv"_qs ? m_tab : m_comma)->setChecked(true);
    reload();
}

void KTCMReadCSVPanel::setIsCSV(bool csv)
{
    // An unchanged value must not reload, as that would discard the assignments made by hand.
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
    // Old results go first, so that a failed read leaves an empty table and not the columns of the
    // previous file.
    m_text.clear();
    m_problem.clear();
    m_columns->clear();
    m_columns->setRowCount(0);
    vp::Encoding used = vp::Encoding::Invalid;
    KTCSVSplitResult split;
    if (!m_path.isEmpty() && KTCMCSVFiles::readText(m_path, encoding(), &m_text, &used, &m_problem)) {
        split = KTCSVSplitter::split(m_text, isCSV() ? u',' : u'\t');
        m_problem = split.error;
        if (m_problem.isEmpty() && split.records.isEmpty())
            m_problem = QStringLiteral("ファイルに読み込める連絡先がありません。");
    }
    if (m_problem.isEmpty() && encoding() == vp::Encoding::Automatic)
        m_message->setText(QStringLiteral("テキストエンコーディング: %1").arg(vp::TextEncoding::localizedName(used)));
    else
        m_message->setText(m_problem);
    m_run->setEnabled(m_problem.isEmpty() && !m_path.isEmpty());
    if (!m_problem.isEmpty())
        return;

    // Records may differ in length; the table gets a row for each column of the longest, so a
    // column absent from the first record can still be assigned.
    qsizetype columns = 0;
    for (const QStringList &r : std::as_const(split.records))
        columns = std::max(columns, r.size());
    const KTCSV::Assignment automatic = KTCMAutoAssignCSV::assign(split.records);
    const QSignalBlocker block(m_skipFirst);
    // The first record is taken for titles when at least one item is recognised in it; the user
    // can still change the box.
    m_skipFirst->setChecked(!KTCSV::assignmentFromTitles(split.records.value(0)).isEmpty());
    const int samples = std::min<int>(kSampleRecords, int(split.records.size()));
    m_columns->setColumnCount(samples + 1);
    QStringList header{QStringLiteral("項目")};
    for (int s = 0; s < samples; ++s)
        header << QStringLiteral("%1 件目").arg(s + 1);
    m_columns->setHorizontalHeaderLabels(header);
    m_columns->setRowCount(int(columns));
    for (int c = 0; c < columns; ++c) {
        auto *combo = new QComboBox(m_columns);
        combo->addItem(QStringLiteral("（読み込まない）"), QString());
        for (const QString &key : KTCSVItemKeys::all())
            combo->addItem(KTCSVItemKeys::title(key), key);
        // Assignment columns count from 1 and table rows from 0, hence c + 1. A column without an
        // automatic item stays at index 0, the entry that is not read.
        for (auto it = automatic.cbegin(); it != automatic.cend(); ++it)
            if (it.value().contains(c + 1))
                combo->setCurrentIndex(combo->findData(it.key()));
        m_columns->setCellWidget(c, 0, combo);
        for (int s = 0; s < samples; ++s)
            m_columns->setItem(c, s + 1, new QTableWidgetItem(split.records.at(s).value(c)));
    }
}

// The column counts from 1. Outside the table there is no combo box and nothing happens; for an
// unknown key findData gives -1, which becomes 0, the entry that is not read.
void KTCMReadCSVPanel::assignColumn(int column, const QString &key)
{
    if (auto *combo = qobject_cast<QComboBox *>(m_columns->cellWidget(column - 1, 0)))
        combo->setCurrentIndex(std::max(0, combo->findData(key)));
}

KTCSV::Assignment KTCMReadCSVPanel::assignDic() const
{
    // Rows 0 and 2 set to the same item give its key the columns 1 and 3. A column that is not
    // read has an empty key and is left out.
    KTCSV::Assignment a;
    for (int r = 0; r < m_columns->rowCount(); ++r)
        if (auto *combo = qobject_cast<QComboBox *>(m_columns->cellWidget(r, 0)))
            if (const QString key = combo->currentData().toString(); !key.isEmpty())
                a[key] << r + 1;
    return a;
}

void KTCMReadCSVPanel::run()
{
    // The same condition that enables the button, so a direct call cannot accept the dialog
    // without a readable file either.
    if (!m_problem.isEmpty() || m_path.isEmpty())
        return;
    m_state = Run;
    accept();
}
