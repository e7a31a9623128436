/*
 * Creates the page models as children of one shared object and hands that same object to QML and
 * C++.
 */
#include "storage/StoragePages.h"

StoragePages::StoragePages(QObject *parent)
    : QObject(parent)
    , m_diskMap(new DiskMapModel(this))
    , m_bigFiles(new BigFilesModel(this))
    , m_systemData(new SystemDataModel(this))
{
}

StoragePages &StoragePages::shared()
{
    // Never deleted, so the models are not torn down during static destruction.
    static StoragePages *instance = new StoragePages;
    return *instance;
}

StoragePages *StoragePages::create(QQmlEngine *, QJSEngine *)
{
    StoragePages *pages = &shared();
    // Without this the QML engine could take ownership and delete the shared instance.
    QJSEngine::setObjectOwnership(pages, QJSEngine::CppOwnership);
    return pages;
}

#include "moc_StoragePages.cpp"
