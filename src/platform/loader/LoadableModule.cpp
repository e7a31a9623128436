/*
 * Finds a module's file, loads it and resolves functions in it. The outcome of the first attempt
 * is kept per module name, a failure included, so a missing module is searched for and logged
 * once. The application object must exist before the first request: without it there is no folder
 * to search, and that failure would be remembered too.
 */
#include "platform/loader/LoadableModule.h"

#include "PlatformLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

namespace platform {

namespace {

struct Modules
{
    QMutex lock;
    QHash<QByteArray, QLibrary *> loaded; // null: tried and missing
    // Holds a text for just those names whose entry in loaded is null.
    QHash<QByteArray, QString> errors;
};

Modules &modules()
{
    // Never deleted, so a call made while static objects are being destroyed at exit still finds
    // the lock and the tables.
    static Modules *instance = new Modules;
    return *instance;
}

} // namespace

QStringList moduleFolders()
{
    QStringList folders;
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (programFolder.isEmpty())
        return folders;
    folders << QDir::cleanPath(programFolder + QStringLiteral("/../lib/vesk"));
#ifdef VESK_BUILD_TREE
    // Programs of the build tree (the application, the tests, the benches)
    // find the modules the tree built; a program elsewhere never looks there.
    const QString tree = QDir::cleanPath(QStringLiteral(VESK_BUILD_TREE));
    const QString program = QDir::cleanPath(programFolder);
    // The added slash keeps a sibling out: with the tree /b/tree, /b/tree/bin matches but /b/tree2
    // does not.
    if (program == tree || program.startsWith(tree + QLatin1Char('/')))
        folders << tree + QStringLiteral("/modules");
#endif
    return folders;
}

QFunctionPointer moduleFunction(const char *name, const char *symbol, QString *error)
{
    Modules &all = modules();
    // Held while the library loads, so two threads cannot load one module twice. The mutex is not
    // recursive: a module's static initialisers must not call back into this function.
    QMutexLocker locker(&all.lock);
    const QByteArray key(name);
    auto found = all.loaded.constFind(key);
    if (found == all.loaded.cend()) {
        QLibrary *library = nullptr;
        QStringList tried;
        const QString fileName = QStringLiteral("lib%1.so").arg(QString::fromUtf8(name));
        for (const QString &folder : moduleFolders()) {
            const QString path = folder + QLatin1Char('/') + fileName;
            if (!QFileInfo(path).isFile())
                continue;
            auto *candidate = new QLibrary(path);
            if (candidate->load()) {
                library = candidate;
                break;
            }
            // The text has to be taken before candidate is deleted.
            tried << candidate->errorString();
            delete candidate;
        }
        if (!library) {
            const QString why = tried.isEmpty()
                                    ? QStringLiteral("%1 is in none of %2").arg(fileName, moduleFolders().join(u", "))
                                    : tried.join(u"; ");
            all.errors.insert(key, why);
            qCWarning(lcPlatform) << "module" << name << "cannot be loaded:" << why;
        }
        found = all.loaded.insert(key, library);
    }
    QLibrary *library = found.value();
    if (!library) {
        if (error)
            *error = all.errors.value(key);
        return nullptr;
    }
    const QFunctionPointer function = library->resolve(symbol);
    if (!function && error)
        *error = QStringLiteral("%1 has no %2").arg(library->fileName(), QString::fromUtf8(symbol));
    return function;
}

} // namespace platform
