#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The nineteen flavours of junk the mascot tastes in a clean-up, found from
// the clean-up's title or the paths of what it removed. Raw value: the case
// name ("appCache").
class PemmoFlavor
{
public:
    enum Value {
        appCache,
        browser,
        xcode,
        devCache,
        aiModel,
        chat,
        logs,
        trash,
        installers,
        uninstall,
        leftovers,
        langPack,
        bigFiles,
        photos,
        launchItem,
        plugin,
        privacy,
        phoneBackup,
        mail,
    };
    static constexpr int count = 19;

    constexpr PemmoFlavor(Value value)
        : m_value(value)
    {
    }
    constexpr Value value() const { return m_value; }
    constexpr bool operator==(const PemmoFlavor &other) const = default;
    constexpr bool operator<(const PemmoFlavor &other) const { return m_value < other.m_value; }

    QString rawValue() const;
    static std::optional<PemmoFlavor> fromRawValue(const QString &raw);
    static QList<PemmoFlavor> allCases();

    // For the collection and the mascot's lines: the name and the taste
    // note in the current language, the symbol and the page that cleans it.
    QString title() const;
    QString note() const;
    QString symbol() const;
    QString page() const;
    // The standard named colour of its card: "orange", "blue", ..., or
    // "secondary" for the trash.
    QString tint() const;

    // The flavour a clean-up's title names; none for an uninstall or a reset.
    static std::optional<PemmoFlavor> fromTitle(const QString &title);
    // The flavour of one removed item.
    static std::optional<PemmoFlavor> fromItem(const QString &path);
    // The distinct flavours of one clean-up, in the order of allCases().
    static QList<PemmoFlavor> tastes(const QStringList &paths, const QString &title);

private:
    Value m_value;
};
