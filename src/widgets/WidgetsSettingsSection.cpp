/*
 * Backs the settings row for widgets with a thin layer over the controller. It stores no count of
 * its own: count and label ask the controller at each read, and its configsChanged is passed on as
 * changed so the view reads them again.
 */
#include "widgets/WidgetsSettingsSection.h"

#include "foundation/Lang.h"
#include "widgets/DesktopWidgetController.h"

WidgetsSettingsSection::WidgetsSettingsSection(QObject *parent)
    : WidgetsSettingsSection(DesktopWidgetController::shared(), parent)
{
}

WidgetsSettingsSection::WidgetsSettingsSection(DesktopWidgetController &controller, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
{
    connect(&m_controller, &DesktopWidgetController::configsChanged, this, &WidgetsSettingsSection::changed);
}

int WidgetsSettingsSection::count() const
{
    return m_controller.count();
}

QString WidgetsSettingsSection::label() const
{
    const int n = count();
    if (n == 0)
        return Lang::pick("添加", "Add");
    return Lang::pick(QString::fromUtf8("已放 %1 个").arg(n), QStringLiteral("%1 placed").arg(n));
}

void WidgetsSettingsSection::arrange()
{
    m_controller.arrange();
}

void WidgetsSettingsSection::removeAll()
{
    m_controller.removeAll();
}

void WidgetsSettingsSection::addWidget()
{
    // The null id asks the gallery for a new widget rather than an edit.
    emit m_controller.galleryRequested(QUuid());
}

#include "moc_WidgetsSettingsSection.cpp"
