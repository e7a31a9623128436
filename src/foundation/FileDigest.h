#pragma once

#include <QString>
#include <array>
#include <optional>

// SHA-256 digests of file contents for the duplicate search, as lower-case
// hex. Reads go through one buffer of 128 KiB per thread (larger reads are
// no faster from the page cache), so memory stays flat whatever the file
// size. The current task's cancellation is
// checked before every read.
namespace FileDigest {

constexpr qint64 kPrefixBytes = 65536;
constexpr qint64 kReadBytes = 128 * 1024;

// The digest of the first `limit` bytes from `offset` (to the end of the file
// when `limit` is negative); none when the file cannot be opened or read, or
// the task is cancelled while reading.
std::optional<QString> sha256(const QString &path, qint64 limit, qint64 offset = 0);

// The same as the 32 bytes of the digest, for a file named by the bytes of a
// path that is opened as it stands (no "/private" key): what a search over
// many files asks for, without text conversions per file.
using Sha256 = std::array<unsigned char, 32>;
std::optional<Sha256> sha256Bytes(const char *nativePath, qint64 limit, qint64 offset = 0);

// Closes a file descriptor, ignoring a failure to close.
void closeFileHandle(int fd);

} // namespace FileDigest
