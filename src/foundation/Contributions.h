#pragma once

#include "foundation/ServiceGate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <initializer_list>
#include <memory>

class QObject;
class Service;

// A page a module builds. Its identifier is one of the window's pages; the
// window keeps their order, titles, symbols and sections.
struct PageContribution
{
    QString id = {};
    // The page's view: a QML file in the module's own QML module, loaded by
    // address when the page is first shown ("qrc:/Vesk/Cleaning/qml/pages/JunkPageView.qml").
    QString view = {};
    // For a tool of the toolbox: the line under its title in both languages,
    // and the words its search finds it by (both languages in one list).
    QString toolboxZh = {};
    QString toolboxEn = {};
    QStringList searchWords = {};
};

// A long-lived service a module adds: the stage of the launch sequence that
// starts it and the gate that may keep it off. The service itself is made
// when the program (or a test) composes the services, not at registration.
struct ServiceContribution
{
    int stage = 1;
    ServiceGate gate;
    std::function<std::unique_ptr<Service>()> make;
};

// A part of the settings page a module draws: a view of its own module and,
// when it has state, the model made for it each time the page is made. The
// view is placed on a tab of the page ("general", "privacy", …) or, for
// rows that belong in another module's group, in that group's named slot
// ("automation.alerts"); within its place, lower orders come first.
struct SettingsSectionContribution
{
    QString place = {};
    int order = 0;
    // The section's QML view ("qrc:/Vesk/Cleaning/qml/ScheduledCleanSection.qml").
    // It gets its model as the property `section`; a view without a model
    // declares none.
    QString view = {};
    // Makes the section's model, owned by `parent` (the page); none for a
    // view that keeps no state.
    std::function<QObject *(QObject *parent)> makeModel = {};
};

// What the modules hand to the application: each module's one registration
// function adds its pages, services and settings sections here, and the
// application reads the whole, in the order of its one list of modules.
// Commands go to the command registry (foundation/CommandRegistry.h).
class Contributions
{
public:
    void addPage(PageContribution page);
    // A service of type T, made with `args` when the services are composed.
    template<class T, class... Args>
    void addService(int stage, ServiceGate gate, Args... args)
    {
        addService(stage, std::move(gate),
                   [args...]() -> std::unique_ptr<Service> { return std::make_unique<T>(args...); });
    }
    void addService(int stage, ServiceGate gate, std::function<std::unique_ptr<Service>()> make);
    void addSettingsSection(SettingsSectionContribution section);

    // Search words from UTF-8 literals, both languages in one list.
    static QStringList words(std::initializer_list<const char *> list);

    // In the order added.
    const QList<PageContribution> &pages() const { return m_pages; }
    // The contribution for page `id`; nullptr when no module builds it.
    const PageContribution *page(QStringView id) const;
    // In the order added.
    const QList<ServiceContribution> &services() const { return m_services; }
    // Every settings section, sorted by place and then by order (equal
    // orders keep the order added).
    QList<SettingsSectionContribution> settingsSections() const;

private:
    QList<PageContribution> m_pages;
    QList<ServiceContribution> m_services;
    QList<SettingsSectionContribution> m_settingsSections;
};
