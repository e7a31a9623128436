#pragma once

#include <vector>

namespace platform {

// Reads the entries of a folder that is already open, straight from the
// kernel into a buffer the caller lends: no stream is set up per folder, so
// listing a folder costs only its reads. The descriptor stays the caller's to
// close. "." and ".." are left out.
class DirectoryListing
{
public:
    struct Entry
    {
        const char *name;   // valid until the next call to next()
        unsigned char type; // as dirent's d_type; DT_UNKNOWN when the file system does not say
    };

    // `buffer` is grown to the reading size when it is smaller; a walk lends
    // one buffer to each folder it lists in turn.
    DirectoryListing(int fd, std::vector<char> &buffer);

    // The next entry; false at the end of the listing or when reading failed.
    bool next(Entry &entry);
    // 0 when the listing ended normally, else the system's error.
    int error() const { return m_error; }

private:
    int m_fd;
    std::vector<char> &m_buffer;
    long m_filled = 0;
    long m_offset = 0;
    int m_error = 0;
    bool m_ended = false;
};

} // namespace platform
