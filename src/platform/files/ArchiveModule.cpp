// libarchive, built as the module "vesk_archive": the program reads and
// writes archives through the table of calls it hands over.
#include "platform/files/ArchiveLibrary.h"

// C linkage keeps the symbol name unmangled, so the loader can look it up by the exact string that
// archiveLibrary() passes. Renaming the function here means changing that string too.
extern "C" Q_DECL_EXPORT const platform::ArchiveLibrary *vesk_archive_library()
{
    // Built by the lambda on the first call and shared by later ones; C++ makes concurrent first
    // calls wait until the table is filled.
    static const platform::ArchiveLibrary library = [] {
        // Every pointer starts null, so a member added to the struct but not assigned here still
        // compiles and crashes when called. A wrong signature, by contrast, fails to compile,
        // since each member takes its type from libarchive's own declaration.
        platform::ArchiveLibrary l;
        l.errorString = &archive_error_string;
        l.readNew = &archive_read_new;
        l.readFree = &archive_read_free;
        l.readSupportFormatZip = &archive_read_support_format_zip;
        l.readOpenFilename = &archive_read_open_filename;
        l.readNextHeader = &archive_read_next_header;
        l.readDataBlock = &archive_read_data_block;
        l.readDataSkip = &archive_read_data_skip;
        l.writeNew = &archive_write_new;
        l.writeFree = &archive_write_free;
        l.writeSetFormatZip = &archive_write_set_format_zip;
        l.writeZipSetCompressionDeflate = &archive_write_zip_set_compression_deflate;
        l.writeOpenFilename = &archive_write_open_filename;
        l.writeHeader = &archive_write_header;
        l.writeData = &archive_write_data;
        l.writeDataBlock = &archive_write_data_block;
        l.writeFinishEntry = &archive_write_finish_entry;
        l.writeClose = &archive_write_close;
        l.writeDiskNew = &archive_write_disk_new;
        l.writeDiskSetOptions = &archive_write_disk_set_options;
        l.writeDiskSetStandardLookup = &archive_write_disk_set_standard_lookup;
        l.entryNew = &archive_entry_new;
        l.entryFree = &archive_entry_free;
        l.entryPathname = &archive_entry_pathname;
        l.entrySetPathname = &archive_entry_set_pathname;
        l.entryHardlink = &archive_entry_hardlink;
        l.entrySetHardlink = &archive_entry_set_hardlink;
        l.entrySymlink = &archive_entry_symlink;
        l.entrySetSymlink = &archive_entry_set_symlink;
        l.entrySetFiletype = &archive_entry_set_filetype;
        l.entrySetPerm = &archive_entry_set_perm;
        l.entrySetMtime = &archive_entry_set_mtime;
        l.entrySetSize = &archive_entry_set_size;
        return l;
    }();
    // Points to static storage: callers must not free it, and it is valid only while this module
    // stays loaded.
    return &library;
}
