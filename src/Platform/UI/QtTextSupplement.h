// Japanese for the few texts of Qt's own windows (the file dialog's kind
// column, the print dialog's page choice) that Qt's Japanese catalogue does
// not carry. Installed after Qt's catalogue, it answers only for those texts;
// everything else still comes from Qt's translations.
#pragma once

#include <QTranslator>

namespace vp {

class QtTextSupplement : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Loads Qt's own catalogue for the user's language and the supplement into
// the running application (each program with windows calls it once).
void installQtTranslations(QObject *owner);

} // namespace vp
