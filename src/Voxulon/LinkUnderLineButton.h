// A button drawn as a hyperlink: blue, underlined, with the pointing hand.
#pragma once

#include <QPushButton>

class LinkUnderLineButton : public QPushButton {
    Q_OBJECT
public:
    explicit LinkUnderLineButton(const QString &title, QWidget *parent = nullptr);
};
