#include "platform/files/DirectoryListing.h"

#include <cerrno>
#include <cstddef>
#include <dirent.h>

namespace platform {

namespace {
// As much as the C library reads per call for a directory stream.
constexpr size_t kReadSize = 32 * 1024;
} // namespace

DirectoryListing::DirectoryListing(int fd, std::vector<char> &buffer)
    : m_fd(fd)
    , m_buffer(buffer)
{
    if (m_buffer.size() < kReadSize)
        m_buffer.resize(kReadSize);
}

bool DirectoryListing::next(Entry &entry)
{
    for (;;) {
        if (m_offset >= m_filled) {
            if (m_ended)
                return false;
            const ssize_t read = ::getdents64(m_fd, m_buffer.data(), m_buffer.size());
            if (read <= 0) {
                // A folder removed while it is read lists as empty, as readdir has it.
                m_error = (read < 0 && errno != ENOENT) ? errno : 0;
                m_ended = true;
                return false;
            }
            m_filled = read;
            m_offset = 0;
        }
        const auto *record = reinterpret_cast<const dirent64 *>(m_buffer.data() + m_offset);
        m_offset += record->d_reclen;
        const char *name = record->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        entry.name = name;
        entry.type = record->d_type;
        return true;
    }
}

} // namespace platform
