#pragma once

#include <QHashFunctions>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <optional>

// Every place the main window can show. The identifier of a page (its raw
// value, equal to the case name) is stable: it travels in URLs, notification
// payloads, palette item ids and usage events.
class Page
{
    Q_GADGET
public:
    // Declaration order is the order of allCases().
    enum Id : quint8 {
        dashboard,
        assistant,
        journal,
        clean,
        apps,
        space,
        system,
        settings,
        junk,
        chatFiles,
        photos,
        privacy,
        uninstaller,
        slimmer,
        updates,
        extensions,
        loginItems,
        plugins,
        packages,
        diskMap,
        spaceGrowth,
        systemData,
        largeFiles,
        similarPhotos,
        diagnose,
        weeklyReport,
        batteryCare,
        desktopVesk,
        photoPrivacy,
        machine,
        monitor,
        diskHealth,
        security,
        maintenance,
        quickTools,
        openFixer,
        screenshots,
        workbench,
        clipboard,
        windowSnap,
        lidDepth,
        headGuard,
        menuBarIcons,
        finderMenu,
    };
    Q_ENUM(Id)
    static constexpr int count = finderMenu + 1;

    constexpr Page()
        : m_id(dashboard)
    {
    }
    constexpr Page(Id id)
        : m_id(id)
    {
    }

    // The page whose identifier equals `raw` exactly (case-sensitive).
    static std::optional<Page> fromRawValue(QStringView raw);
    // Identifiers of earlier builds first, then fromRawValue. Used for every
    // page identifier that arrives from outside.
    static std::optional<Page> fromLegacyID(QStringView raw);
    static const QList<Page> &allCases();

    constexpr Id value() const { return m_id; }
    QString rawValue() const;
    QString id() const { return rawValue(); }

    // Bilingual title, chosen by the language rule on every read.
    QString title() const;
    // The title in each language.
    QString titleZh() const;
    QString titleEn() const;
    // Symbol name of the page's icon.
    QString symbol() const;
    // The palette slot the page is tinted with: "accent", "clean", "apps",
    // "space" or "care". The view takes the colour from the current theme.
    QString accent() const;

    // The four sections (clean, apps, space, system) group child pages.
    bool isSection() const;
    // The section a child page belongs to; none for sections and top-level pages.
    std::optional<Page> section() const;
    // The section's children in display order (empty for other pages).
    QList<Page> children() const;
    // The children the sidebar shows: in simple mode only the simple set
    // (plus `keep`); the system section is never shortened.
    QList<Page> visibleChildren(std::optional<Page> keep = std::nullopt) const;

    // Unread alerts the page stands for (badges of the sidebar and sub-tabs).
    int unreadCount() const;

    friend constexpr bool operator==(Page a, Page b) { return a.m_id == b.m_id; }
    friend constexpr bool operator!=(Page a, Page b) { return a.m_id != b.m_id; }
    friend size_t qHash(Page p, size_t seed = 0) { return ::qHash(int(p.m_id), seed); }

private:
    Id m_id;
};
