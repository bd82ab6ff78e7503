// A design window's boilerplate texts: the picker in a popup below the
// button that asked for it; a chosen text goes into a new text area.
#pragma once
#include "Classes/DesignEditor/Window/KTDEBoilerPlateViewController.h"

#include <QPointer>

class KTDEDesignWindowController;

class KTDEDesignWindowBoilerPlate : public KTDEBoilerPlateDelegate {
public:
    explicit KTDEDesignWindowBoilerPlate(KTDEDesignWindowController &window) : m_window(window) {}

    void templateButtonClicked(QWidget *sender);
    void didSubmitString(const QString &text) override;
    void didCancel() override;
    QWidget *boilerPlateViewPopover() const { return m_boilerPlateViewPopover; }

private:
    void closePopover();

    KTDEDesignWindowController &m_window;
    QPointer<QWidget> m_boilerPlateViewPopover;
};
