// The feedback message view.
#include "Voxulon/TextViewWithPlaceHolder.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

TextViewWithPlaceHolder::TextViewWithPlaceHolder(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setPlaceholderStr(QString());
}

void TextViewWithPlaceHolder::setPlaceholderStr(const QString &text)
{
    m_placeholderStr = text;
    setPlaceholderText(text);
}

void TextViewWithPlaceHolder::setPlaceholderStrSize(double size)
{
    m_placeholderStrSize = size;
    QFont f = font();
    f.setPointSizeF(size);
    setFont(f);
}

void TextViewWithPlaceHolder::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> standard(createStandardContextMenu(event->pos()));
    std::unique_ptr<QMenu> shown;
    if (contextMenuFilter)
        shown.reset(contextMenuFilter(standard.get()));
    QMenu *menu = shown ? shown.get() : standard.get();
    menu->exec(event->globalPos());
    event->accept();
}
