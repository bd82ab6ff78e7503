// What the settings views of a design window ask of their window: a paper
// or label sheet change has happened (the window ends its temporary modes
// and shows the document's settings again), the print controls may need new
// enabling, the paper type the user picked, and the arrangement commands of
// its canvas (lock, align, order, group, flip) that the inspectors offer.
#pragma once
#include <QPointer>
#include <QRectF>
#include <QString>

#include <memory>

class KTCMContactXMLItemList;
class KTDEBoilerPlateDelegate;
class QWidget;
class KTDEImage;

class KTDESettingViewHost {
public:
    virtual ~KTDESettingViewHost() = default;
    virtual void changePaperSize() = 0;
    virtual void changeMultiLayoutSetting() = 0;
    virtual void updateEnablePrintSegmentedControl() = 0;
    virtual void setPaperType(const QString &paperType) = 0;
    // Whether the canvas scrolls by itself to follow a change (off while the
    // paper list changes the size, so the sheet does not jump).
    virtual void setDoScroll(bool) {}
    // Whether the canvas can run the command ("lockItem:", "alignItemTo:" …)
    // with the tag now, and running it on the canvas selection.
    virtual bool validateDesignCommand(const QString &command, int tag) = 0;
    virtual void performDesignCommand(const QString &command, int tag) = 0;
    // Masks of the picture inspector: puts the selected pictures into new
    // mask shapes of the toolbar item's kind, turns the selected mask groups
    // back into pictures, and afterwards has the inspector of the new
    // selection show its mask tab. A window without a canvas does nothing.
    virtual void createMask(int toolbarItemIdentifier) { (void)toolbarItemIdentifier; }
    virtual void removeMask() {}
    virtual void selectMaskTabInInspector(bool maskWasSet) { (void)maskWasSet; }
    // The contacts selected in the address book the window is bound to,
    // asked afresh at each question; none without a bound book.
    virtual std::shared_ptr<KTCMContactXMLItemList> selectedContactList() { return nullptr; }
    // Whether the window is bound to an open address book.
    virtual bool isOpenContactList() { return false; }
    // Switches the selected contacts between the design's sender and one
    // of their own, as the format bar's check box does.
    virtual void changeIndividualSender() {}
    // Rescales a replaced picture so that its area matches the old one's.
    virtual void resizeImageForReplaceMask(KTDEImage &picture, const QRectF &oldImageRect)
    {
        (void)picture;
        (void)oldImageRect;
    }
    // Shows the boilerplate picker below the view for the delegate; the open
    // popup is kept in popover. A window without the picker shows nothing.
    virtual void showBoilerPlatePicker(QWidget *view, KTDEBoilerPlateDelegate *delegate, QPointer<QWidget> &popover)
    {
        (void)view;
        (void)delegate;
        (void)popover;
    }
};
