#include "platform/files/ArchiveLibrary.h"

#include "platform/loader/LoadableModule.h"

namespace platform {

const ArchiveLibrary *archiveLibrary()
{
    using Get = const ArchiveLibrary *(*)();
    static const ArchiveLibrary *const library = [] {
        const Get get = moduleFunction<Get>("vesk_archive", "vesk_archive_library");
        return get ? get() : nullptr;
    }();
    return library;
}

} // namespace platform
