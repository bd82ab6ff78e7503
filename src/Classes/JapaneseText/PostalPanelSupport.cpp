// Shared pieces of the postal look-up service and its candidate panels.
#include "Classes/JapaneseText/PostalPanelSupport.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Paths.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBoundaryFinder>

namespace postal {

QString text(const char *key)
{
    // Without the table the key itself would come back, and its letters
    // would act as markers and file names.
    const QString k = QString::fromUtf8(key);
    const QString value = vp::localizedString(k, QStringLiteral("LUDic"));
    return value == k ? QString(QLatin1String("")) : value;
}

void runAlert(const QString &button, const QString &message, const QString &informative)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowModality(Qt::ApplicationModal);
    box.setText(message);
    box.setInformativeText(informative);
    QPushButton *ok = box.addButton(button.isEmpty() ? QStringLiteral("OK") : button, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // The single button also answers Escape and closing the box, so the alert can be dismissed
    // either way.
    box.setEscapeButton(ok);
    box.exec();
}

QString resourcePath(const char *fileNameKey)
{
    const QString name = text(fileNameKey);
    const QString found = vp::Paths::findResource(name);
    if (!found.isEmpty())
        return found;
    // When the file isn't found, the result is the place it would have in the first resource
    // directory, or the bare name if there are no directories. Callers must therefore expect a
    // path to a file that doesn't exist.
    const QStringList dirs = vp::Paths::resourceDirectories();
    return dirs.isEmpty() ? name : dirs.first() + QLatin1Char('/') + name;
}

namespace {

// Counts what a reader sees as characters: a surrogate pair or a letter with combining marks is
// one, though QString::size() counts several. Past the end the finder returns -1, so an empty text
// gives 0.
qsizetype characterCount(const QString &s)
{
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
    qsizetype n = 0;
    while (f.toNextBoundary() > 0)
        ++n;
    return n;
}

QString firstCharacters(const QString &s, qsizetype count)
{
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
    qsizetype end = 0;
    // Cuts only at character boundaries, so no pair or combined character is split; a text shorter
    // than count comes back whole.
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype next = f.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return s.left(end);
}

} // namespace

void limitCharacters(QLineEdit *field, int maxCharacters)
{
    QObject::connect(field, &QLineEdit::textChanged, field, [field, maxCharacters](const QString &value) {
        // A negative limit means no limit. This test also ends the recursion: setText() below
        // emits textChanged again, and the shortened text passes here.
        if (maxCharacters < 0 || characterCount(value) <= maxCharacters)
            return;
        // setText() moves the cursor to the end, so its position is saved first and then held
        // within the shorter text.
        const int cursor = field->cursorPosition();
        field->setText(firstCharacters(value, maxCharacters));
        field->setCursorPosition(std::min<int>(cursor, int(field->text().size())));
        QApplication::beep();
    });
}

void PanelDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Returning here keeps the key from QDialog, which would otherwise click the default
        // button as well. Without a handler the dialog's usual behaviour applies.
        if (onReturn) {
            onReturn();
            return;
        }
        break;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        // Modifier keys only notify the panel and still reach the base class; the release handler
        // does the same, so the panel hears of both changes.
        if (onFlagsChanged)
            onFlagsChanged();
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void PanelDialog::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        if (onFlagsChanged)
            onFlagsChanged();
        break;
    default:
        break;
    }
    QDialog::keyReleaseEvent(event);
}

// Escape and the window's close button both arrive here. With a handler set, the dialog stays open
// unless the handler closes it, and it should do so with done(), since calling reject() would come
// straight back.
void PanelDialog::reject()
{
    if (onCancel)
        onCancel();
    else
        QDialog::reject();
}

QVariant PanelTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    // The model stores no cell texts but asks the panel's callback each time, by column
    // identifier. The tooltip repeats the text so that one cut off by a narrow column can still be
    // read.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_value(m_columns.at(index.column()).identifier, index.row());
    return {};
}

QVariant PanelTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace postal
