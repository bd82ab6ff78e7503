// What the boilerplate picker answers: the chosen sentence, or that the
// user closed it without one. The text inspector is one such delegate, so
// this lives below the window that shows the picker.
#pragma once

#include <QString>

class KTDEBoilerPlateDelegate {
public:
    virtual ~KTDEBoilerPlateDelegate() = default;
    virtual void didSubmitString(const QString &text) = 0;
    virtual void didCancel() = 0;
};
