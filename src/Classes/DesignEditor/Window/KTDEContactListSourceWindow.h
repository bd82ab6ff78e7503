// The window of an open address book, for the design windows that bring it
// to the front or place a sheet over it. An address book with a window of its
// own offers this beside its KTDEContactListSource; a book opened without a
// window (the command-line renderer's) does not.
#pragma once

class KTDEContactListSource;
class QWidget;

class KTDEContactListSourceWindow {
public:
    virtual ~KTDEContactListSourceWindow() = default;
    // The book's window, or none while it has none.
    virtual QWidget *window() const = 0;

    // The window of the source, or none for a book shown without one.
    static QWidget *windowOf(const KTDEContactListSource *source);
};
