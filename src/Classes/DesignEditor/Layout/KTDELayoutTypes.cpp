// The character buffer's clearing and its cut-at-a-character-boundary writer.
#include "Classes/DesignEditor/Layout/KTDELayoutTypes.h"

namespace {

// True when the unit at i continues the character before it: the low half of
// a surrogate pair or a combining mark.
bool continuesCharacter(const QString &s, qsizetype i)
{
    if (i <= 0 || i >= s.size())
        return false;
    const QChar c = s.at(i);
    if (c.isLowSurrogate() && s.at(i - 1).isHighSurrogate())
        return true;
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
        const char32_t u = QChar::surrogateToUcs4(c, s.at(i + 1));
        return QChar::isMark(u) || (u >= 0xE0100 && u <= 0xE01EF);
    }
    return c.isMark() || c.unicode() == 0x200D || (c.unicode() >= 0xFE00 && c.unicode() <= 0xFE0F);
}

} // namespace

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
    qsizetype n = std::max(0, capacity - 1);
    if (text.size() <= n) {
        member = text;
        return;
    }
    while (n > 0 && continuesCharacter(text, n))
        --n;
    member = text.left(n);
}
