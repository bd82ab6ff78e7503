// What the settings views of a design window ask of their window: a paper
// or label sheet change has happened (the window ends its temporary modes
// and shows the document's settings again), the print controls may need new
// enabling, and the paper type the user picked.
#pragma once
#include <QString>

class KTDESettingViewHost {
public:
    virtual ~KTDESettingViewHost() = default;
    virtual void changePaperSize() = 0;
    virtual void changeMultiLayoutSetting() = 0;
    virtual void updateEnablePrintSegmentedControl() = 0;
    virtual void setPaperType(const QString &paperType) = 0;
};
