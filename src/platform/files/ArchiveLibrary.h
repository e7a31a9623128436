#pragma once

#include <QString>
#include <archive.h>
#include <archive_entry.h>

namespace platform {

// The calls of libarchive the program makes, reached through the module
// "vesk_archive": the library and the compression and XML libraries it pulls
// in load with the first archive read or written, not at start. The program
// includes libarchive's headers for their types and constants only; it never
// calls the library directly.
struct ArchiveLibrary
{
    decltype(&::archive_error_string) errorString = nullptr;

    decltype(&::archive_read_new) readNew = nullptr;
    decltype(&::archive_read_free) readFree = nullptr;
    decltype(&::archive_read_support_format_zip) readSupportFormatZip = nullptr;
    decltype(&::archive_read_open_filename) readOpenFilename = nullptr;
    decltype(&::archive_read_next_header) readNextHeader = nullptr;
    decltype(&::archive_read_data_block) readDataBlock = nullptr;
    decltype(&::archive_read_data_skip) readDataSkip = nullptr;

    decltype(&::archive_write_new) writeNew = nullptr;
    decltype(&::archive_write_free) writeFree = nullptr;
    decltype(&::archive_write_set_format_zip) writeSetFormatZip = nullptr;
    decltype(&::archive_write_zip_set_compression_deflate) writeZipSetCompressionDeflate = nullptr;
    decltype(&::archive_write_open_filename) writeOpenFilename = nullptr;
    decltype(&::archive_write_header) writeHeader = nullptr;
    decltype(&::archive_write_data) writeData = nullptr;
    decltype(&::archive_write_data_block) writeDataBlock = nullptr;
    decltype(&::archive_write_finish_entry) writeFinishEntry = nullptr;
    decltype(&::archive_write_close) writeClose = nullptr;

    decltype(&::archive_write_disk_new) writeDiskNew = nullptr;
    decltype(&::archive_write_disk_set_options) writeDiskSetOptions = nullptr;
    decltype(&::archive_write_disk_set_standard_lookup) writeDiskSetStandardLookup = nullptr;

    decltype(&::archive_entry_new) entryNew = nullptr;
    decltype(&::archive_entry_free) entryFree = nullptr;
    decltype(&::archive_entry_pathname) entryPathname = nullptr;
    decltype(&::archive_entry_set_pathname) entrySetPathname = nullptr;
    decltype(&::archive_entry_hardlink) entryHardlink = nullptr;
    decltype(&::archive_entry_set_hardlink) entrySetHardlink = nullptr;
    decltype(&::archive_entry_symlink) entrySymlink = nullptr;
    decltype(&::archive_entry_set_symlink) entrySetSymlink = nullptr;
    decltype(&::archive_entry_set_filetype) entrySetFiletype = nullptr;
    decltype(&::archive_entry_set_perm) entrySetPerm = nullptr;
    decltype(&::archive_entry_set_mtime) entrySetMtime = nullptr;
    decltype(&::archive_entry_set_size) entrySetSize = nullptr;
};

// The library, its module loaded on the first call; null when the module is
// missing (the failure is logged once). Any thread.
const ArchiveLibrary *archiveLibrary();

} // namespace platform
