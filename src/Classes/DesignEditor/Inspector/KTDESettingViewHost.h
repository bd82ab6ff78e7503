// What the settings views of a design window ask of their window: a paper
// or label sheet change has happened (the window ends its temporary modes
// and shows the document's settings again), the print controls may need new
// enabling, the paper type the user picked, and the arrangement commands of
// its canvas (lock, align, order, group, flip) that the inspectors offer.
#pragma once
#include <QString>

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
};
