/*
 * Forwards the panel's requests to whichever handlers the application supplied, and signals the
 * panel when the advice or update differs from the one held.
 */
#include "foundation/StatusPanelLink.h"

StatusPanelLink &StatusPanelLink::shared()
{
    // Never deleted, so it stays valid during static destruction at exit.
    static StatusPanelLink *link = new StatusPanelLink;
    return *link;
}

void StatusPanelLink::showMainWindow() const
{
    if (m_handlers.showMainWindow)
        m_handlers.showMainWindow();
}

void StatusPanelLink::navigate(const QString &page) const
{
    if (m_handlers.navigate && !page.isEmpty())
        m_handlers.navigate(page);
}

void StatusPanelLink::promptUpdate() const
{
    if (m_handlers.promptUpdate)
        m_handlers.promptUpdate();
}

void StatusPanelLink::quit() const
{
    if (m_handlers.quit)
        m_handlers.quit();
}

void StatusPanelLink::link(Handlers handlers)
{
    m_handlers = std::move(handlers);
}

void StatusPanelLink::setAdvice(const std::optional<Advice> &advice)
{
    if (advice == m_advice)
        return;
    // Stored before the signal, so a directly connected slot already reads the new value from
    // advice().
    m_advice = advice;
    emit adviceChanged();
}

void StatusPanelLink::setUpdate(const std::optional<QString> &version)
{
    // Two empty values compare equal, so clearing twice signals once.
    if (version == m_update)
        return;
    m_update = version;
    emit updateChanged();
}

#include "moc_StatusPanelLink.cpp"
