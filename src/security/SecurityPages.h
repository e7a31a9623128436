#pragma once

#include "security/ChangeGuard.h"
#include "security/OpenFixerModel.h"
#include "security/PermissionAudit.h"
#include "security/SecurityModel.h"

#include <QObject>
#include <QQmlEngine>

// What the security pages show: the shared security check and change guard,
// the permission audit and the won't-open fixer. QML sees the shared
// instance as `SecurityPages`.
class SecurityPages : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SecurityModel *check READ check CONSTANT)
    Q_PROPERTY(ChangeGuard *guard READ guard CONSTANT)
    Q_PROPERTY(PermissionAudit *permissions READ permissions CONSTANT)
    Q_PROPERTY(OpenFixerModel *fixer READ fixer CONSTANT)
public:
    explicit SecurityPages(QObject *parent = nullptr);

    static SecurityPages &shared();
    static SecurityPages *create(QQmlEngine *, QJSEngine *);

    SecurityModel *check() const { return &SecurityModel::shared(); }
    ChangeGuard *guard() const { return &ChangeGuard::shared(); }
    PermissionAudit *permissions() const { return m_permissions; }
    OpenFixerModel *fixer() const { return m_fixer; }

private:
    PermissionAudit *m_permissions;
    OpenFixerModel *m_fixer;
};

struct SecurityPagesForeign
{
    Q_GADGET
    QML_FOREIGN(SecurityPages)
    QML_NAMED_ELEMENT(SecurityPages)
    QML_SINGLETON
public:
    static SecurityPages *create(QQmlEngine *engine, QJSEngine *js) { return SecurityPages::create(engine, js); }
};
