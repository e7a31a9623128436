/*
 * Keeps the panel's state and turns each real change into a signal. Setters compare, store, then
 * announce, so a slot reads the new value. The panel size is not stored but computed from the
 * page, the preview flag, the housing, the page height and the classic layout setting, so whatever
 * changes one of these also emits panelSizeChanged. The page is saved as a name and read back on
 * construction.
 */
#include "notch/NotchState.h"

#include "NotchLog.h"

#include "foundation/Defaults.h"
#include "foundation/Lang.h"
#include "notch/NotchSettings.h"

#include <algorithm>

namespace {

// The name is both the stored value and the one QML uses; renaming it would send a saved page back
// to home.
struct PageRow
{
    NotchPage page;
    const char *name;
    const char *zh;
    const char *en;
    const char *symbol;
};

// Rows must stand in the order of the enum, since row() indexes by its number. A new page needs a
// row here and a place in allCases.
const PageRow kPages[] = {
    {NotchPage::home, "home", "主页", "Home", "house.fill"},
    {NotchPage::music, "music", "音乐", "Music", "music.note"},
    {NotchPage::shelf, "shelf", "文件架", "Tray", "tray.fill"},
    {NotchPage::system, "system", "状态", "Stats", "gauge.with.dots.needle.67percent"},
    {NotchPage::tools, "tools", "工具", "Tools", "square.grid.2x2.fill"},
};

const PageRow &row(NotchPage page)
{
    return kPages[int(page)];
}

int position(NotchPage page)
{
    return int(std::find(NotchPages::allCases.begin(), NotchPages::allCases.end(), page)
               - NotchPages::allCases.begin());
}

// Stores `value` and announces it, unless nothing changes.
template<typename T, typename Signal>
void assign(NotchState *state, T &field, const T &value, Signal signal)
{
    if (field == value)
        return;
    field = value;
    emit(state->*signal)();
}

} // namespace

QString NotchPages::name(NotchPage page)
{
    return QString::fromLatin1(row(page).name);
}

std::optional<NotchPage> NotchPages::fromName(const QString &name)
{
    // The match is exact and case-sensitive: "Music" names no page.
    for (const PageRow &r : kPages) {
        if (name == QLatin1String(r.name))
            return r.page;
    }
    return std::nullopt;
}

QString NotchPages::title(NotchPage page)
{
    return Lang::pick(row(page).zh, row(page).en);
}

QString NotchPages::symbol(NotchPage page)
{
    return QString::fromLatin1(row(page).symbol);
}

NotchState::NotchState(QObject *parent)
    : QObject(parent)
    , m_page(NotchPages::fromName(NotchSettings::notchLastPage.get()).value_or(NotchPage::home))
{
    // panelSize() reads this setting directly, so no setter here would notice its change.
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        if (key == NotchSettings::notchClassicLayout.key())
            emit panelSizeChanged();
    });
}

void NotchState::setExpanded(bool value)
{
    assign(this, m_expanded, value, &NotchState::expandedChanged);
}

void NotchState::setHovering(bool value)
{
    assign(this, m_hovering, value, &NotchState::hoveringChanged);
}

void NotchState::setContentVisible(bool value)
{
    assign(this, m_contentVisible, value, &NotchState::contentVisibleChanged);
}

// Not done through assign, because the flag also decides the panel size and needs a second signal.
void NotchState::setPreview(bool value)
{
    if (m_preview == value)
        return;
    m_preview = value;
    emit previewChanged();
    emit panelSizeChanged();
}

void NotchState::setPinned(bool value)
{
    assign(this, m_pinned, value, &NotchState::pinnedChanged);
}

void NotchState::setPage(NotchPage page)
{
    if (m_page == page)
        return;
    const NotchPage old = m_page;
    m_page = page;
    emit pageChanged();
    emit panelSizeChanged();
    // Forward follows the tab order: music (1) to system (3) is forward, tools (4) to home (0) is
    // not.
    assign(this, m_forward, position(page) >= position(old), &NotchState::forwardChanged);
    NotchSettings::notchLastPage.set(NotchPages::name(page));
    qCInfo(lcNotch) << "page" << NotchPages::name(page);
}

QString NotchState::pageName() const
{
    return NotchPages::name(m_page);
}

void NotchState::setPageName(const QString &name)
{
    // An unknown name leaves the page as it is.
    if (const std::optional<NotchPage> page = NotchPages::fromName(name))
        setPage(*page);
}

void NotchState::setMessage(const std::optional<Toast> &message)
{
    // Compared before the store, which overwrites the old message. A message that does not differ
    // is still stored, only without a signal.
    const bool announce = Toast::differs(m_message, message);
    m_message = message;
    if (announce)
        emit messageChanged();
}

QVariant NotchState::messageVariant() const
{
    return m_message ? QVariant(m_message->toVariant()) : QVariant();
}

void NotchState::setNotchSize(QSizeF size)
{
    if (m_notchSize == size)
        return;
    m_notchSize = size;
    emit notchSizeChanged();
    emit panelSizeChanged();
}

void NotchState::setHasNotch(bool value)
{
    assign(this, m_hasNotch, value, &NotchState::hasNotchChanged);
}

void NotchState::setPageHeight(double height)
{
    // qFuzzyCompare is relative and useless near zero, the height of a page that asks for none;
    // adding 1 to both sides avoids that.
    if (qFuzzyCompare(m_pageHeight + 1, height + 1))
        return;
    m_pageHeight = height;
    emit panelSizeChanged();
}

QSizeF NotchState::panelSize() const
{
    // Tested first, so neither the preview nor the page height affects the classic size.
    if (NotchSettings::notchClassicLayout.get())
        return m_page == NotchPage::shelf ? QSizeF(500, 306) : QSizeF(500, 238);
    if (m_preview)
        return QSizeF(560, 164);
    // The header and the margins around the page take 20 points besides the
    // housing; the panel's window is 440 tall.
    const double page = std::max(190.0, m_pageHeight + 20);
    // With a 32-point housing, a page asking for 0 gives 32 + 190 = 222, one asking for 300 gives
    // 32 + 320 = 352, and one asking for 450 would reach 502 and is held at 440.
    return QSizeF(560, std::min(m_notchSize.height() + page, 440.0));
}

#include "moc_NotchState.cpp"
