/*
 * Fetches the libarchive call table by the module's name and its exported function's name.
 */
#include "platform/files/ArchiveLibrary.h"

#include "platform/loader/LoadableModule.h"

namespace platform {

const ArchiveLibrary *archiveLibrary()
{
    return moduleTable<ArchiveLibrary>("vesk_archive", "vesk_archive_library");
}

} // namespace platform
