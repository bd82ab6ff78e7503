// The opener of the contact-list print preview.
#include "KTCMContactListPrinting.h"

#include <QVariant>
#include <QWidget>

namespace {

// The static is created on the first call, so a setter works however early in start-up it runs.
// Until then the function is empty, and callers must test it before calling it.
KTCMContactListPrinting::Opener &stored()
{
    static KTCMContactListPrinting::Opener opener;
    return opener;
}

KTCMContactListPrinting::DisplayItemsEditor &storedEditor()
{
    static KTCMContactListPrinting::DisplayItemsEditor editor;
    return editor;
}

} // namespace

namespace KTCMContactListPrinting {

void setOpener(Opener opener)
{
    stored() = std::move(opener);
}

const Opener &opener()
{
    return stored();
}

void setDisplayItemsEditor(DisplayItemsEditor editor)
{
    storedEditor() = std::move(editor);
}

const DisplayItemsEditor &displayItemsEditor()
{
    return storedEditor();
}

// The flag is a dynamic property of the top-level window, so widgets inside one window share it. A
// null window or an unset property gives true; only a stored false turns it off.
bool isDisplaysFaxWithPhone(const QWidget *window)
{
    const QVariant on = window ? window->window()->property("KTCMIsDisplaysFaxWithPhone") : QVariant();
    return !on.isValid() || on.toBool();
}

void setIsDisplaysFaxWithPhone(QWidget *window, bool on)
{
    if (window)
        window->window()->setProperty("KTCMIsDisplaysFaxWithPhone", on);
}

} // namespace KTCMContactListPrinting
