// What the views of the find-and-replace sheet ask of the sheet's controller.
#pragma once

#include <QVariant>

class KTCMReplaceFuncController;

class KTCMReplaceWindowDelegate {
public:
    virtual ~KTCMReplaceWindowDelegate() = default;

    virtual bool isEnableSelectedGroupRadioButton() const = 0;
    virtual bool isEnableSelectedAddressRadioButton() const = 0;
    // 0 all contacts, 1 the selected group's contacts, 2 the selected contacts.
    virtual void changeTarget(int target) = 0;
    // The conditions view's replace button, with the fields to search.
    virtual void doReplace(const QVariantList &targets) = 0;
    virtual void doCancel() = 0;
    // The confirmation's buttons.
    virtual void runReplace() = 0;
    virtual void doNotReplace() = 0;
    // The completion's buttons.
    virtual void doClickCompleteReplaceViewOKButton() = 0;
    virtual void doClickCompleteReplaceViewBackButton() = 0;

    virtual const KTCMReplaceFuncController *replaceEngine() const = 0;
    virtual QString replacementText() const = 0;
};
