#pragma once

#include <QString>
#include <array>
#include <optional>

// The categories of the large-files page, in the order the page lists them.
// The raw value identifies a category (in QML and in tests).
namespace BigFileKind {

enum Kind { all, video, installer, archive, old, duplicates };
constexpr int count = 6;
constexpr std::array<Kind, count> allCases{all, video, installer, archive, old, duplicates};

QString rawValue(Kind kind);
std::optional<Kind> fromRawValue(const QString &raw);
// "All Large Files" / "全部大文件", … by the language rule.
QString title(Kind kind);
QString symbol(Kind kind);

// The kind a file belongs to by its extension, compared in lower case:
// video, installer or archive; none for any other extension.
std::optional<Kind> forFile(const QString &path);

// One year, the age at which a file counts as unused.
constexpr qint64 unusedSeconds = 31536000;

} // namespace BigFileKind
