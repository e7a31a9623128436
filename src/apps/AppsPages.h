/*
 * Gives C++ and QML the same set of page models. C++ goes through shared(), while the QML engine
 * calls the foreign type's create(), which leads to that same instance. The models are made in the
 * constructor and their pointers have no setters, which is what lets the properties be CONSTANT.
 */
#pragma once

#include "apps/ExtensionsModel.h"
#include "apps/LoginItemsModel.h"
#include "apps/PackagesModel.h"
#include "apps/SystemPluginsModel.h"
#include "apps/UninstallerModel.h"
#include "apps/UpdatesModel.h"

#include <QObject>
#include <QQmlEngine>

// The page models of the applications section, created once and never
// replaced. QML sees the shared instance as `AppsPages`.
class AppsPages : public QObject
{
    Q_OBJECT
    Q_PROPERTY(UninstallerModel *uninstaller READ uninstaller CONSTANT)
    Q_PROPERTY(UpdatesModel *updates READ updates CONSTANT)
    Q_PROPERTY(LoginItemsModel *loginItems READ loginItems CONSTANT)
    Q_PROPERTY(ExtensionsModel *extensions READ extensions CONSTANT)
    Q_PROPERTY(SystemPluginsModel *plugins READ plugins CONSTANT)
    Q_PROPERTY(PackagesModel *packages READ packages CONSTANT)
public:
    explicit AppsPages(QObject *parent = nullptr);

    static AppsPages &shared();
    static AppsPages *create(QQmlEngine *, QJSEngine *);

    // The getters lend the pointers; callers must not delete the models.
    UninstallerModel *uninstaller() const { return m_uninstaller; }
    UpdatesModel *updates() const { return m_updates; }
    LoginItemsModel *loginItems() const { return m_loginItems; }
    ExtensionsModel *extensions() const { return m_extensions; }
    SystemPluginsModel *plugins() const { return m_plugins; }
    PackagesModel *packages() const { return m_packages; }

private:
    // Members are initialised in the order declared here; keep the uninstaller ahead of the
    // updates model, whose callback reads it.
    UninstallerModel *m_uninstaller = nullptr;
    UpdatesModel *m_updates = nullptr;
    LoginItemsModel *m_loginItems = nullptr;
    ExtensionsModel *m_extensions = nullptr;
    SystemPluginsModel *m_plugins = nullptr;
    PackagesModel *m_packages = nullptr;
};

// Registers the QML name separately from the class, with a factory of its own, so QML does not
// construct a second AppsPages.
struct AppsPagesForeign
{
    Q_GADGET
    QML_FOREIGN(AppsPages)
    QML_NAMED_ELEMENT(AppsPages)
    QML_SINGLETON
public:
    static AppsPages *create(QQmlEngine *engine, QJSEngine *js) { return AppsPages::create(engine, js); }
};
