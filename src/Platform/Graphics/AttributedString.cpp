// Rich text kept as runs of equal attributes; adjacent equal runs are merged
// after every change so that runs() answers the coarsest division.
#include "Platform/Graphics/AttributedString.h"

#include <algorithm>

namespace vp {

// Text and attributes are held apart: one string, and a list of runs that carry only lengths, so a
// run's position is found by summing the lengths before it. Edits clip the range, split runs at
// its two ends, change or swap the whole runs between, then merge. The attribute setters all go
// through modifyAttributes, and both append forms and the plain-string replacement end in the
// attributed replaceCharacters. Empty text stores no run, which keeps the lengths adding up to the
// text size.
AttributedString::AttributedString(const QString &text, const TextAttributes &attributes) : m_text(text)
{
    if (!text.isEmpty())
        m_runs.append({text.size(), attributes});
}

// Bounds both ends separately, so a range starting before the text loses its outside part: {-2, 5}
// on ten characters gives {0, 3}. A negative length counts as zero.
TextRange AttributedString::clip(TextRange r) const
{
    const qsizetype loc = std::clamp<qsizetype>(r.location, 0, m_text.size());
    const qsizetype end = std::clamp<qsizetype>(r.location + std::max<qsizetype>(r.length, 0), loc, m_text.size());
    return {loc, end - loc};
}

TextAttributes AttributedString::attributesAt(qsizetype index, TextRange *effectiveRange) const
{
    qsizetype start = 0;
    for (const Stored &s : m_runs) {
        if (index >= start && index < start + s.length) {
            if (effectiveRange)
                *effectiveRange = {start, s.length};
            return s.attributes;
        }
        start += s.length;
    }
    // No run holds the index (negative, at the end or past it), so the caller gets an empty range
    // there.
    if (effectiveRange)
        *effectiveRange = {index, 0};
    return {};
}

QList<AttributedString::Run> AttributedString::runs() const
{
    QList<Run> out;
    qsizetype start = 0;
    for (const Stored &s : m_runs) {
        out.append({{start, s.length}, s.attributes});
        start += s.length;
    }
    return out;
}

// Makes index a run boundary without changing what any character looks like: a run of 10 split at
// 4 becomes 4 and 6 with equal attributes. An index already on a boundary, or outside the text,
// changes nothing. Callers must merge afterwards.
void AttributedString::splitAt(qsizetype index)
{
    qsizetype start = 0;
    for (int i = 0; i < m_runs.size(); ++i) {
        const qsizetype len = m_runs[i].length;
        if (index > start && index < start + len) {
            Stored tail{start + len - index, m_runs[i].attributes};
            m_runs[i].length = index - start;
            m_runs.insert(i + 1, tail);
            return;
        }
        start += len;
    }
}

// Equality compares runs(), so two equal texts must not differ merely in how their runs are
// divided.
void AttributedString::merge()
{
    QList<Stored> out;
    for (const Stored &s : m_runs) {
        if (s.length <= 0)
            continue;
        if (!out.isEmpty() && out.last().attributes == s.attributes)
            out.last().length += s.length;
        else
            out.append(s);
    }
    m_runs = out;
}

void AttributedString::modifyAttributes(TextRange range, const std::function<void(TextAttributes &)> &change)
{
    const TextRange r = clip(range);
    if (r.length == 0)
        return;
    // After both splits no run straddles an end of the range, so the loop can test whole runs.
    // Range {3, 4} in a run of 10 gives 3, 4 and 3, and only the middle one is changed.
    splitAt(r.location);
    splitAt(r.end());
    qsizetype start = 0;
    for (Stored &s : m_runs) {
        // The callback runs once for each stored run in the range, so it may be called several
        // times with different attributes.
        if (start >= r.location && start + s.length <= r.end())
            change(s.attributes);
        start += s.length;
    }
    merge();
}

void AttributedString::setAttributes(const TextAttributes &attributes, TextRange range)
{
    modifyAttributes(range, [&attributes](TextAttributes &a) { a = attributes; });
}

void AttributedString::setFont(const Font &font, TextRange range)
{
    modifyAttributes(range, [&font](TextAttributes &a) { a.font = font; });
}

void AttributedString::setForegroundColor(const Color &color, TextRange range)
{
    modifyAttributes(range, [&color](TextAttributes &a) { a.foregroundColor = color; });
}

void AttributedString::setKern(double kern, TextRange range)
{
    modifyAttributes(range, [kern](TextAttributes &a) { a.kern = kern; });
}

void AttributedString::setParagraphStyle(const ParagraphStyle &style, TextRange range)
{
    modifyAttributes(range, [&style](TextAttributes &a) { a.paragraphStyle = style; });
}

void AttributedString::setVerticalGlyphForm(int form, TextRange range)
{
    modifyAttributes(range, [form](TextAttributes &a) { a.verticalGlyphForm = form; });
}

void AttributedString::replaceCharacters(TextRange range, const QString &text)
{
    // Attributes must be picked before the text changes, since they come from the characters now
    // in place.
    const TextRange r = clip(range);
    TextAttributes attrs;
    if (r.length > 0)
        attrs = attributesAt(r.location);
    else if (r.location > 0)
        attrs = attributesAt(r.location - 1);
    else if (!m_text.isEmpty())
        attrs = attributesAt(0);
    replaceCharacters(r, AttributedString(text, attrs));
}

void AttributedString::replaceCharacters(TextRange range, const AttributedString &text)
{
    const TextRange r = clip(range);
    splitAt(r.location);
    splitAt(r.end());
    QList<Stored> out;
    qsizetype start = 0;
    bool inserted = false;
    auto insertNew = [&] {
        if (inserted)
            return;
        inserted = true;
        for (const Stored &s : text.m_runs)
            out.append(s);
    };
    for (const Stored &s : m_runs) {
        // The new runs go in ahead of the first run starting at the location, whether that run is
        // then dropped or kept.
        if (start == r.location)
            insertNew();
        if (start >= r.location && start + s.length <= r.end() && r.length > 0) {
            // replaced
        } else {
            out.append(s);
        }
        start += s.length;
    }
    // Covers an insertion at the end of the text or into an empty one, where no run starts at the
    // location.
    insertNew();
    m_runs = out;
    m_text.replace(r.location, r.length, text.m_text);
    merge();
}

void AttributedString::append(const AttributedString &text)
{
    replaceCharacters({m_text.size(), 0}, text);
}

void AttributedString::append(const QString &text, const TextAttributes &attributes)
{
    append(AttributedString(text, attributes));
}

AttributedString AttributedString::attributedSubstring(TextRange range) const
{
    const TextRange r = clip(range);
    AttributedString out;
    out.m_text = m_text.mid(r.location, r.length);
    qsizetype start = 0;
    for (const Stored &s : m_runs) {
        // Overlap of the run with the range: runs of 4 and 6 cut by {2, 5} give lengths 2 and 3.
        const qsizetype a = std::max(start, r.location), b = std::min(start + s.length, r.end());
        if (b > a)
            out.m_runs.append({b - a, s.attributes});
        start += s.length;
    }
    out.merge();
    return out;
}

} // namespace vp
