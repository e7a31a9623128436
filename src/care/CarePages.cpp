/*
 * Makes the one page-state object on first use and keeps it and its model under C++ ownership, so
 * that the QML engine does not delete them.
 */
#include "care/CarePages.h"

CarePages *CarePages::create(QQmlEngine *, QJSEngine *)
{
    static CarePages *pages = new CarePages;
    QQmlEngine::setObjectOwnership(pages, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(pages->diagnose(), QQmlEngine::CppOwnership);
    return pages;
}

#include "moc_CarePages.cpp"
