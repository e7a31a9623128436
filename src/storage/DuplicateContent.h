#pragma once

#include <QStringList>
#include <QtGlobal>
#include <string_view>
#include <vector>

// Tells which files of one byte size have identical content. A few files
// are read side by side, chunk by chunk (small chunks first: most files that
// differ do so near their start), and split wherever their bytes differ; a
// file stops being read as soon as it matches no other, and nothing is read
// twice. Many files of one size are first told apart by the SHA-256 of their
// first 64 KiB; the files that share it are then compared from there on, side
// by side when few, else by the SHA-256 of the rest. Memory stays within half a
// MiB per thread (a digest's read buffer aside) whatever the sizes.
namespace DuplicateContent {

// `paths` holds one path per distinct file (bytes as on disk). Returns, per
// file, the number of its class of identical content (numbered in the order
// of the classes' first files), or -1 when it matches no other file. A file
// that cannot be opened or read matches nothing and is added to `unreadable`;
// one that turned shorter meanwhile matches nothing. Honours the current
// task's cancellation (then nothing matches).
std::vector<int> classify(const std::vector<std::string_view> &paths, qint64 size, QStringList &unreadable);

// How many files are compared side by side at most.
constexpr int kSideBySide = 32;

} // namespace DuplicateContent
