/*
 * Requests one format for both surface and context; the constructor needs the GUI thread, where an
 * off-screen surface must be created.
 */
#include "sensors/LidOffscreenContext.h"

QSurfaceFormat LidOffscreenContext::format()
{
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    return format;
}

LidOffscreenContext::LidOffscreenContext()
{
    m_surface.setFormat(format());
    m_surface.create();
    m_context.setFormat(format());
}

bool LidOffscreenContext::makeCurrent()
{
    return m_context.create() && m_context.makeCurrent(&m_surface);
}
