// The editors of the contact list's cells: text fields cut to the column's
// length, pop-ups of the print status, location, blood type, folder and
// greeting marks, and combo boxes of slot values. Entering a cell switches
// the keyboard to roman input for postal codes, numbers and dates and back
// to the remembered input source elsewhere (when the setting asks for it).
#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QLineEdit;

class KTCMListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit KTCMListCellDelegate(QObject *parent = nullptr);

    void setFontSize(int size) { m_fontSize = size; }
    void setAutoControlIME(bool on) { m_autoIME = on; }
    bool isAutoControlIME() const { return m_autoIME; }
    // The delay before the input source changes (0.1 s; tests set 0).
    void setKeyScriptDelay(int msecs) { m_delay = msecs; }
    // The identifier of the column last entered for editing.
    const QString &lastEditedColumnIdentifier() const { return m_lastEdited; }
    void listWindowDidResignKey();
    // Called with every text editor made for a cell (the list attaches the
    // automatic-reading field editor to name cells).
    void setEditorCreated(std::function<void(QLineEdit *, const QModelIndex &)> f) { m_editorCreated = std::move(f); }
    // How a cell is edited: in a text field (a click on the selected row, Tab
    // and Return stop there) or in a pop-up (opens with one click).
    static bool editsAsText(const QModelIndex &index);
    static bool editsAsPopUp(const QModelIndex &index);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The button at the right of postal-code and address-line-1 cells (the
    // look-up) and of slot cells (the label menu): drawn where shown() says,
    // a click on it calls clicked() instead of editing the cell.
    void setCellButton(std::function<bool(const QModelIndex &)> shown, std::function<void(const QModelIndex &)> clicked)
    {
        m_buttonShown = std::move(shown);
        m_buttonClicked = std::move(clicked);
    }
    static QRect cellButtonRect(const QRect &cell);
    // The "checkMark" star: filled when set; an outline only while the mouse
    // is over the row, so unmarked rows stay quiet. A click toggles it.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    void enteredEditColumn(const QString &identifier) const;

    int m_fontSize = 13;
    bool m_autoIME = false;
    int m_delay = 100;
    mutable QString m_lastEdited;
    std::function<void(QLineEdit *, const QModelIndex &)> m_editorCreated;
    std::function<bool(const QModelIndex &)> m_buttonShown;
    std::function<void(const QModelIndex &)> m_buttonClicked;
    bool hasCellButton(const QModelIndex &index) const;
};
