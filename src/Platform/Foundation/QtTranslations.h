// Qt's own texts (file and print panels, standard buttons, message boxes,
// the context menus of text fields) in the user's language: every program
// with windows installs Qt's translations once, right after its application
// object is made.
#pragma once

class QCoreApplication;

namespace vp {

// Loads Qt's translations for the current locale into the application;
// false when Qt ships none for it (the texts then stay Qt's English ones).
bool installQtTranslations(QCoreApplication *application);

} // namespace vp
