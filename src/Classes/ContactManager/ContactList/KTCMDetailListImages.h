// The images of the detail list's two-line rows: a contact's own picture
// (or the "User" image when it has none or it cannot be read) and the
// "Office" image of an organization row, both shipped as images/User.png and
// images/Office.png; every image is kept once per size.
#pragma once

#include <QPixmap>

class ContactXMLItem;

class KTCMDetailListImages {
public:
    static QPixmap imageForContact(const ContactXMLItem *contact, int side);
    static QPixmap userImage(int side);
    static QPixmap officeImage(int side);
};
