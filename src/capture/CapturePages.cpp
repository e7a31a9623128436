/*
 * Hands QML one lasting page object, and keeps the engine from deleting it or the shared studio.
 */
#include "capture/CapturePages.h"

CapturePages *CapturePages::create(QQmlEngine *, QJSEngine *)
{
    static CapturePages *pages = new CapturePages;
    QQmlEngine::setObjectOwnership(pages, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&CaptureStudio::shared(), QQmlEngine::CppOwnership);
    return pages;
}

#include "moc_CapturePages.cpp"
