// The placed entries of an address layout.
#include "Classes/DesignEditor/Layout/KTDELayoutEntries.h"

#include <algorithm>

void KTDELayoutEntries::addJoinedContact(const QString &text, const AtRect &area, double width, double height)
{
    AtLayData e;
    e.ctrl.code = AtLayJoinedContact;
    // Taken before the push, so it is the new text's slot.
    e.ctrl.value = qint64(m_unionTexts.size());
    // The clamp keeps the thousandths within 32 bits: 4.0e6 * 1000 = 4.0e9, below 4,294,967,295.
    e.ctrl.aux1 = quint32(std::clamp(width, 0.0, 4.0e6) * 1000);
    e.ctrl.aux2 = quint32(std::clamp(height, 0.0, 4.0e6) * 1000);
    m_unionTexts.push_back(text);
    add(e);
    AtLayData a;
    a.rect = area;
    add(a);
}
