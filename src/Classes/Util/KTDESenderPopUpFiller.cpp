// The sender pop-up filler over a combo box.
#include "Classes/Util/KTDESenderPopUpFiller.h"

#include "Classes/Util/KTDESenderMenu.h"

#include <QComboBox>

void KTDESenderPopUpFiller::setupSenderNamePopupHasMultipleValueAddBlankMenu(QComboBox *popup,
                                                                            bool hasMultipleValue,
                                                                            bool addBlankMenu)
{
    if (!popup)
        return;
    // The box is emptied first, so repeated calls do not pile up entries.
    popup->clear();
    for (const KTDESenderMenu::MenuEntry &e : KTDESenderMenu::senderMenuEntries(hasMultipleValue, addBlankMenu)) {
        if (e.separator) {
            popup->insertSeparator(popup->count());
            // insertSeparator() takes no item data, so the tag is set afterwards on what is now
            // the last item. A separator occupies an index of its own: with both flags on, sender
            // 0 sits at index 3, so look senders up by tag, not by position.
            popup->setItemData(popup->count() - 1, e.tag);
        } else {
            popup->addItem(e.title, e.tag);
            popup->setItemData(popup->count() - 1, e.title, Qt::ToolTipRole);
        }
    }
    // Long titles are cut at the end with an ellipsis.
    popup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}
