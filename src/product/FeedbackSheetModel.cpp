/*
 * Holds what the user is writing in the feedback sheet and passes it to the feedback centre. Edits
 * come in through the setters, send hands them to submit, and the callback turns the outcome into
 * a notice. The sending, error, sent and canSend properties share noticeChanged, so a change to
 * what they depend on has to emit it. The centre is held by a QPointer, which turns null if the
 * centre is destroyed, and the methods check it before use.
 */
#include "product/FeedbackSheetModel.h"

#include "design/Haptics.h"
#include "foundation/Lang.h"
#include "product/FeedbackCenter.h"

FeedbackSheetModel::FeedbackSheetModel(QObject *parent)
    : FeedbackSheetModel(FeedbackCenter::shared(), parent)
{
}

FeedbackSheetModel::FeedbackSheetModel(FeedbackCenter &center, QObject *parent)
    : QObject(parent)
    , m_center(&center)
{
    connect(&center, &FeedbackCenter::unreadRepliesChanged, this, &FeedbackSheetModel::unreadChanged);
    // Replies that arrive while My Feedback is shown never count as unread.
    connect(&center, &FeedbackCenter::itemsChanged, this, &FeedbackSheetModel::seeReplies);
}

FeedbackSheetModel::~FeedbackSheetModel() = default;

void FeedbackSheetModel::setTab(int tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    emit tabChanged();
    // This covers replies already loaded; those that arrive later reach seeReplies through
    // itemsChanged.
    seeReplies();
}

void FeedbackSheetModel::seeReplies()
{
    if (m_tab == 1 && m_center)
        m_center->markRepliesSeen();
}

void FeedbackSheetModel::setKind(int kind)
{
    if (m_kind == kind || kind < 0 || kind >= FeedbackKinds::all().size())
        return;
    m_kind = kind;
    emit kindChanged();
}

void FeedbackSheetModel::setContent(const QString &content)
{
    // With 2,000 characters stored, typing one more at the end gives a cut equal to m_content:
    // changed is false and the notice stays, but contentChanged still fires so the editor can drop
    // the extra character.
    const QString cut = FeedbackCenter::firstCharacters(content, FeedbackCenter::maxContent);
    // A cut text differs from what the editor holds: it is told even when
    // the stored text stays the same.
    const bool changed = cut != m_content;
    m_content = cut;
    if (changed || cut != content)
        emit contentChanged();
    if (changed) {
        m_error.clear();
        m_sent = false;
        emit noticeChanged();
    }
}

void FeedbackSheetModel::setContact(const QString &contact)
{
    if (m_contact == contact)
        return;
    m_contact = contact;
    emit contactChanged();
}

bool FeedbackSheetModel::canSend() const
{
    return !m_sending && !m_content.trimmed().isEmpty();
}

QString FeedbackSheetModel::counterText() const
{
    return QString::number(FeedbackCenter::characterCount(m_content)) + QStringLiteral(" / ")
           + QString::number(FeedbackCenter::maxContent);
}

QVariantList FeedbackSheetModel::kinds() const
{
    QVariantList kinds;
    for (FeedbackKind kind : FeedbackKinds::all())
        kinds.append(QVariantMap{{QStringLiteral("label"), FeedbackKinds::label(kind)},
                                 {QStringLiteral("mark"), FeedbackKinds::mark(kind)},
                                 {QStringLiteral("title"), FeedbackKinds::title(kind)},
                                 {QStringLiteral("placeholder"), FeedbackKinds::placeholder(kind)}});
    return kinds;
}

QString FeedbackSheetModel::myFeedbackTitle() const
{
    const int unread = m_center ? m_center->unreadReplies() : 0;
    if (unread > 0)
        return Lang::pick("我的反馈 · ", "My Feedback · ") + QString::number(unread) + Lang::pick(" 条新回复", " new");
    return Lang::pick("我的反馈", "My Feedback");
}

bool FeedbackSheetModel::appeared()
{
    if (!m_center)
        return false;
    // Read before setTab, which marks the replies seen and would leave nothing unread to decide
    // the return value.
    const bool unread = m_center->unreadReplies() > 0;
    if (unread) {
        setTab(1);
        // setTab returns early when tab 1 is already open, so the replies are marked here too.
        m_center->markRepliesSeen();
    }
    m_center->refresh(true);
    return !unread;
}

void FeedbackSheetModel::send()
{
    if (m_sending || !m_center)
        return;
    m_sending = true;
    m_error.clear();
    emit noticeChanged();
    const QString contact = m_center->contactHandle();
    // The callback may run after the sheet is gone, so it holds a guarded pointer and its own copy
    // of the contact handle.
    m_center->submit(FeedbackKinds::all().value(m_kind), m_content, m_contact,
                     [self = QPointer<FeedbackSheetModel>(this), contact](std::optional<FeedbackError> error) {
                         if (!self)
                             return;
                         if (error) {
                             self->m_error = error->description(contact);
                         } else {
                             // Emptying the editor is no edit: the notice stays.
                             self->m_content.clear();
                             emit self->contentChanged();
                             self->m_sent = true;
                             Haptics::shared()->tap();
                         }
                         // Cleared before the signal, so that canSend is read with the send
                         // already over.
                         self->m_sending = false;
                         emit self->noticeChanged();
                     });
}

#include "moc_FeedbackSheetModel.cpp"
