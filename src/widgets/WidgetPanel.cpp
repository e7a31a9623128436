#include "widgets/WidgetPanel.h"

#include "widgets/QuickWidgetDesktop.h"

#include <QCursor>

WidgetPanel::WidgetPanel(const DesktopWidgetConfig &config, QuickWidgetDesktop &desktop, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_desktop(desktop)
{
}

QString WidgetPanel::title() const
{
    return WidgetKinds::title(m_config.effectiveKind());
}

QString WidgetPanel::kind() const
{
    return WidgetKinds::rawValue(m_config.effectiveKind());
}

QString WidgetPanel::size() const
{
    return WidgetSizes::rawValue(m_config.size);
}

void WidgetPanel::setLook(bool fullColor, bool dark)
{
    if (fullColor == m_fullColor && dark == m_dark)
        return;
    m_fullColor = fullColor;
    m_dark = dark;
    emit lookChanged();
}

void WidgetPanel::dragChanged()
{
    // The pointer's place on the screen, not the gesture's own: the panel
    // moves under it while it is read.
    const QPointF pointer = m_desktop.fromScreen(QCursor::pos());
    const QUuid id = m_config.id;
    if (const std::optional<QPointF> origin =
            m_drag.changed(pointer, [this, id] { return m_desktop.origin(id).value_or(QPointF(0, 0)); }))
        m_desktop.moveTo(id, *origin, false);
}

void WidgetPanel::dragEnded()
{
    // The snap waits for the pointer to rest with the button up; the panel
    // may have rested under a held button already, so the release starts the
    // wait once more.
    if (m_drag.ended())
        emit m_desktop.moved(m_config.id);
    else
        live()->open(kind());
}

void WidgetPanel::dragCanceled()
{
    if (m_drag.ended())
        emit m_desktop.moved(m_config.id);
}

QStringList WidgetPanel::actions() const
{
    QStringList list;
    for (NotchAction::Action action : m_config.effectiveActions())
        list.append(NotchAction::rawValue(action));
    return list;
}

void WidgetPanel::edit()
{
    emit m_desktop.galleryRequested(m_config.id);
}

void WidgetPanel::addWidget()
{
    emit m_desktop.galleryRequested(QUuid());
}

void WidgetPanel::chooseButton(int slot, const QString &action)
{
    if (const std::optional<NotchAction::Action> a = NotchAction::fromRawValue(action); a && (slot == 0 || slot == 1))
        emit m_desktop.buttonChosen(m_config.id, slot, *a);
}

void WidgetPanel::arrange()
{
    emit m_desktop.arrangeRequested();
}

void WidgetPanel::remove()
{
    emit m_desktop.removeRequested(m_config.id);
}

#include "moc_WidgetPanel.cpp"
