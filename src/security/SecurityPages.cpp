/*
 * Makes one page object on first use, never deletes it, and gives the same one to C++ callers and
 * to QML.
 */
#include "security/SecurityPages.h"

SecurityPages::SecurityPages(QObject *parent)
    : QObject(parent)
    , m_permissions(new PermissionAudit(this))
    , m_fixer(new OpenFixerModel(this))
{
}

SecurityPages &SecurityPages::shared()
{
    static SecurityPages *instance = new SecurityPages;
    return *instance;
}

SecurityPages *SecurityPages::create(QQmlEngine *, QJSEngine *)
{
    SecurityPages *pages = &shared();
    // A QML engine owns what a singleton's factory returns unless told otherwise, and would delete
    // the shared instance with itself.
    QJSEngine::setObjectOwnership(pages, QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(pages->check(), QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(pages->guard(), QJSEngine::CppOwnership);
    return pages;
}

#include "moc_SecurityPages.cpp"
