// Qt's translations, from the folder Qt was built to read them from.
#include "Platform/Foundation/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vp {

bool installQtTranslations(QCoreApplication *application)
{

    auto *qtTexts = new QTranslator(application);
    if (!qtTexts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtTexts;
        return false;
    }
    QCoreApplication::installTranslator(qtTexts);
    return true;
}

} // namespace vp
