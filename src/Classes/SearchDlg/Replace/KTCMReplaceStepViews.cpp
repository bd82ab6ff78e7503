// The confirmation and completion views of find-and-replace.
#include "KTCMReplaceStepViews.h"

#include "KTCMReplaceWindowDelegate.h"

#include "Classes/SearchCore/KTCMReplaceFuncController.h"
#include "Classes/SearchCore/KTCMReplaceUtil.h"

#include "Platform/Foundation/Bundle.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Provides the two pages that follow the conditions of a replacement: one presents a single match
// for a decision, the other sums up the finished run. The confirmation page reads the current
// match from the delegate's engine when updateControls is called, and its buttons only pass the
// decision on to the delegate. The completion page gets its figures through the constructor and
// builds its message from them once, before it is shown. Neither page changes contacts itself, and
// both use the delegate without a null check, so it must outlive them.
QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    return l;
}
} // namespace

// Builds the page with empty labels. Nothing here fills them, so updateControls has to be called
// before the page is shown and again whenever the engine moves to another match.
KTCMConfirmReplaceViewController::KTCMConfirmReplaceViewController(KTCMReplaceWindowDelegate *delegate, QWidget *parent)
    : QWidget(parent), m_delegate(delegate)
{
    setObjectName(QStringLiteral("KTCMConfirmReplaceViewController"));
    auto *layout = new QVBoxLayout(this);
    m_found = valueLabel(this, "foundLine");
    layout->addWidget(m_found);
    auto *form = new QFormLayout;
    m_name = valueLabel(this, "targetName");
    m_item = valueLabel(this, "targetItemName");
    m_before = valueLabel(this, "beforeText");
    m_after = valueLabel(this, "afterText");
    form->addRow(QStringLiteral("名前:"), m_name);
    form->addRow(QStringLiteral("項目:"), m_item);
    form->addRow(QStringLiteral("置換前:"), m_before);
    form->addRow(QStringLiteral("置換後:"), m_after);
    layout->addLayout(form);
    m_cutNote = valueLabel(this, "cutNote");
    layout->addWidget(m_cutNote);
    auto *buttons = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_doNotReplace = new QPushButton(QStringLiteral("置換しない"), this);
    m_replace = new QPushButton(QStringLiteral("置換"), this);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    buttons->addWidget(m_doNotReplace);
    buttons->addWidget(m_replace);
    layout->addLayout(buttons);
    connect(m_replace, &QPushButton::clicked, this, &KTCMConfirmReplaceViewController::selectedDoReplaceButton);
    connect(m_doNotReplace, &QPushButton::clicked, this, &KTCMConfirmReplaceViewController::selectedDoNotReplaceButton);
    connect(m_cancel, &QPushButton::clicked, this, &KTCMConfirmReplaceViewController::selectedCancelButton);
}

void KTCMConfirmReplaceViewController::updateControls()
{
    const KTCMReplaceFuncController *engine = m_delegate->replaceEngine();
    // Without an engine the labels keep what they last showed.
    if (!engine)
        return;
    const QString replacement = m_delegate->replacementText();
    // The position is counted from 0 in the engine and from 1 on screen: index 0 of 12 matches is
    // shown as 1 and 12. The placeholders are replaced as plain text, so the localized message
    // must contain exactly %d for the position and %lu for the total, in whichever order suits the
    // language.
    m_found->setText(vp::localizedString(QStringLiteral("KTCMConfirmReplaceViewMessageFound"))
                         .replace(QStringLiteral("%d"), QString::number(engine->replaceIndex() + 1))
                         .replace(QStringLiteral("%lu"), QString::number(engine->foundResults().size())));
    m_name->setText(engine->currentReplaceTargetName());
    m_item->setText(engine->currentReplaceTargetItemName());
    m_before->setText(engine->currentBeforeReplaceStrWithoutNewLineChar());
    m_after->setText(engine->currentAfterReplaceStrWithoutNewLineChar(replacement));
    bool cut = false;
    // The index may lie outside the results, for instance when there are none. No match is read
    // then, and the note about cutting stays hidden.
    if (engine->replaceIndex() >= 0 && engine->replaceIndex() < engine->foundResults().size()) {
        const KTCMSerachResultForReplace &r = engine->foundResults().at(engine->replaceIndex());
        // Only the cut flag is wanted, so the shortened text is dropped. This is a trial run that
        // tells the user beforehand whether the new text exceeds the field's limit; the limit is
        // looked up by a key made from the match's two property names.
        KTCMReplaceUtil::cutToMaxLength(r.replacedString(replacement),
                                        KTCMReplaceUtil::replaceTargetMaxLength(
                                            KTCMReplaceUtil::maxLengthKey(r.propertyNameInContact, r.targetPropertyName)),
                                        &cut);
    }
    m_cutNote->setText(cut ? vp::localizedString(QStringLiteral("KTCMConfirmReplaceViewMessageCut")) : QString());
    // Hiding the label, and not just emptying it, gives its space in the layout back.
    m_cutNote->setVisible(cut);
}

// Only reports the decision. The page does not refresh itself afterwards, and the same holds for
// the other two buttons.
void KTCMConfirmReplaceViewController::selectedDoReplaceButton()
{
    m_delegate->runReplace();
}

void KTCMConfirmReplaceViewController::selectedDoNotReplaceButton()
{
    m_delegate->doNotReplace();
}

void KTCMConfirmReplaceViewController::selectedCancelButton()
{
    m_delegate->doCancel();
}

// cutFields holds the names of fields whose text was shortened, and changed is a count that is
// reported only when above zero. All values are fixed for the life of the page, so a new run needs
// a new page.
KTCMCompleteReplaceViewController::KTCMCompleteReplaceViewController(KTCMReplaceWindowDelegate *delegate,
                                                                     bool hitSearch, int replacedCount,
                                                                     const QStringList &cutFields, int changed,
                                                                     QWidget *parent)
    : QWidget(parent), m_delegate(delegate), m_hit(hitSearch), m_replacedCount(replacedCount), m_cutFields(cutFields),
      m_changed(changed)
{
    setObjectName(QStringLiteral("KTCMCompleteReplaceViewController"));
    auto *layout = new QVBoxLayout(this);
    m_message = valueLabel(this, "completeMessage");
    layout->addWidget(m_message);
    auto *buttons = new QHBoxLayout;
    m_back = new QPushButton(QStringLiteral("戻る"), this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    buttons->addWidget(m_back);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &KTCMCompleteReplaceViewController::okButtonAction);
    connect(m_back, &QPushButton::clicked, this, &KTCMCompleteReplaceViewController::backButtonAction);
    // Comes last because it writes to m_message, which has to exist by then.
    setupCompleteMessage();
}

void KTCMCompleteReplaceViewController::setupCompleteMessage()
{
    m_message->setText(message());
}

// Puts the summary together from up to three parts, each starting on a new line. With 3
// replacements, a changed count of 1 and two cut fields, it gives the replaced message with 3, the
// changed message with 1, then the cut message followed by the two field names on lines of their
// own.
QString KTCMCompleteReplaceViewController::message() const
{
    // When the search found nothing, the other figures are ignored. A search that did hit but
    // replaced nothing still goes on to the normal message, with a count of 0.
    if (!m_hit)
        return vp::localizedString(QStringLiteral("KTCMCompleteReplaceViewMessageNotReplace"));
    QString text = vp::localizedString(QStringLiteral("KTCMCompleteReplaceViewMessageReplace"))
                       .replace(QStringLiteral("%d"), QString::number(m_replacedCount));
    if (m_changed > 0)
        text += QLatin1Char('\n') + vp::localizedString(QStringLiteral("KTCMCompleteReplaceViewMessageChanged"))
                                        .replace(QStringLiteral("%d"), QString::number(m_changed));
    if (!m_cutFields.isEmpty())
        text += QLatin1Char('\n') + vp::localizedString(QStringLiteral("KTCMCompleteReplaceViewMessageCut")) +
                QLatin1Char('\n') + m_cutFields.join(QLatin1Char('\n'));
    return text;
}

void KTCMCompleteReplaceViewController::okButtonAction()
{
    m_delegate->doClickCompleteReplaceViewOKButton();
}

void KTCMCompleteReplaceViewController::backButtonAction()
{
    m_delegate->doClickCompleteReplaceViewBackButton();
}
