#pragma once

#include "foundation/ServiceGate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <initializer_list>
#include <memory>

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

// What the modules hand to the application: each module's one registration
// function adds its pages and services here, and the application reads the
// whole, in the order of its one list of modules.
//
// Beside pages and services, the commands a module offers (menus, shortcuts,
// links, the palette) and the sections it adds to the settings page will be
// contributed here in the same way: one add function and one list each.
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

    // Search words from UTF-8 literals, both languages in one list.
    static QStringList words(std::initializer_list<const char *> list);

    // In the order added.
    const QList<PageContribution> &pages() const { return m_pages; }
    // The contribution for page `id`; nullptr when no module builds it.
    const PageContribution *page(QStringView id) const;
    // In the order added.
    const QList<ServiceContribution> &services() const { return m_services; }

private:
    QList<PageContribution> m_pages;
    QList<ServiceContribution> m_services;
};
