/*
 * Gives the QML engine an object made on first use, and marks it and both shared objects as C++
 * owned so the engine won't delete them.
 */
#include "organizer/OrganizerPages.h"

OrganizerPages *OrganizerPages::create(QQmlEngine *, QJSEngine *)
{
    static OrganizerPages *pages = new OrganizerPages;
    QQmlEngine::setObjectOwnership(pages, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&FolderOrganizer::shared(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&ScreenshotAutoVesk::shared(), QQmlEngine::CppOwnership);
    return pages;
}

#include "moc_OrganizerPages.cpp"
