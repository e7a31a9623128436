#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The nine categories the folder organizer files loose files into, in
// display order. A category's title is also the name of its folder.
namespace OrganizeCategory {

enum Category { screenshots, images, documents, pdf, video, audio, archives, installers, other };
inline constexpr Category allCases[] = {screenshots, images, documents, pdf, video, audio, archives, installers, other};

QString rawValue(Category category);
// None for any text that is not a raw value.
std::optional<Category> fromRawValue(const QString &raw);
// The title by the language rule at the time of the call.
QString title(Category category);
// The category of a file from its name (never a path). `installerPackages`
// names the host's own installer packages (lowercase extensions) that count
// as installers beside disk images and .pkg files.
Category classify(const QString &name, const QStringList &installerPackages = {});

} // namespace OrganizeCategory
