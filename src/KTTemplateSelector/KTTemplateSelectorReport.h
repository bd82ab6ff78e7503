// The template selector's reports of what the user did to the operation
// statistics (a click action with one option).
#pragma once

#include <QString>

void KTTemplateSelectorReport(const QString &function, const QString &option1 = QString());
