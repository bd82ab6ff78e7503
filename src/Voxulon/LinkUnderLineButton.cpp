// The link-styled button of the feedback window.
#include "Voxulon/LinkUnderLineButton.h"

LinkUnderLineButton::LinkUnderLineButton(const QString &title, QWidget *parent) : QPushButton(title, parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton { color: #0a60ff; text-decoration: underline; border: none;"
                                 " background: transparent; padding: 0; }"));
}
