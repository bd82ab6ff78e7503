// The character buffer's clearing and its cut-at-a-character-boundary writer.
#include "Classes/DesignEditor/Layout/KTDELayoutTypes.h"

#include "Classes/DesignEditor/Layout/KTDELayoutText.h"


// Empties the character buffer's texts and puts the contact arrangement and join codes back to
// their initial 2; put() leaves room for a terminator, so a capacity of 61 keeps at most 60 units.
void AtLayChar::clear()
{
    for (QString *s : {&zip, &adrs1, &adrs2, &adrs3, &name, &nameKana, &renmei, &keisho, &renKeisho, &kaisha,
                       &busho1, &busho2, &yakushoku})
        s->clear();
    for (AtTelLine &t : tel) {
        t.text.clear();
        t.title.clear();
        t.sideArrange = 2;
    }
    telJoin12 = telJoin34 = 2;
}

void AtLayChar::put(QString &member, const QString &text, int capacity)
{
    member = KTDELayoutText::cutAtCharacterBoundary(text, std::max(0, capacity - 1));
}
