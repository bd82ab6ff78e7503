// A text view that shows a hint while it is empty; the Tab keys move the
// focus instead of typing a tab, and its context menu passes through a
// filter its owner sets.
#pragma once

#include <QPlainTextEdit>

#include <functional>

class QMenu;

class TextViewWithPlaceHolder : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextViewWithPlaceHolder(QWidget *parent = nullptr);

    QString placeholderStr() const { return m_placeholderStr; }
    void setPlaceholderStr(const QString &text);
    double placeholderStrSize() const { return m_placeholderStrSize; }
    void setPlaceholderStrSize(double size);

    // Turns the standard menu into the one shown (the result is deleted after use).
    std::function<QMenu *(QMenu *standard)> contextMenuFilter;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString m_placeholderStr;
    double m_placeholderStrSize = 13.0;
};
