// The save panel of the program: Qt's own file panel (so that a document kind
// can add its accessory) that checks the chosen place before it closes. The
// application sets one validator for every save panel; a refused place keeps
// the panel open and shows why.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QFileDialog>

#include <functional>

namespace vp {

class SavePanel : public QFileDialog {
    Q_OBJECT
public:
    // True when a file may be written at the path; else the error says why.
    using Validator = std::function<bool(const QString &path, Error *error)>;
    static void setValidator(Validator validator);
    static const Validator &validator();

    explicit SavePanel(QWidget *parent = nullptr, const QString &title = {});

    // Proposes the file at path (taken against the working folder when
    // relative): the panel shows its folder, or the nearest folder above it
    // that exists, with the file's name alone in the name field. What the
    // user accepts is then that folder joined with the name, never a path
    // typed into the name field.
    void proposeFile(const QString &path);

    // The validator's answer for a path (true without a validator).
    static bool validatePath(const QString &path, Error *error);

    // Closes the panel with the chosen file only when the validator takes it.
    void accept() override;
};

} // namespace vp
