#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <optional>

// The eight tabs of the settings page. The selected tab is kept as its
// identifier under "settingsTab" (default "general"); any other part of the
// application opens a tab by writing that key.
class SettingsTab
{
    Q_GADGET
public:
    enum Id { general, appearance, pemmo, menuBar, shortcuts, automation, privacy, advanced };
    Q_ENUM(Id)
    static constexpr int count = advanced + 1;

    constexpr SettingsTab(Id id = general)
        : m_id(id)
    {
    }
    // The tab with exactly this identifier; none for any other string.
    static std::optional<SettingsTab> fromRawValue(const QString &raw);
    static QList<SettingsTab> allCases();

    Id value() const { return m_id; }
    QString rawValue() const;
    QString title() const;
    QString symbol() const;

    friend constexpr bool operator==(SettingsTab a, SettingsTab b) { return a.m_id == b.m_id; }

private:
    Id m_id;
};

// The tabs as QML sees them (`SettingsTabs`): identifiers, titles, symbols
// and the stored selection.
class SettingsTabs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList all READ all CONSTANT)
    Q_PROPERTY(QString selected READ selected WRITE setSelected NOTIFY selectedChanged)
public:
    static SettingsTabs *shared();
    static SettingsTabs *create(QQmlEngine *, QJSEngine *);

    QStringList all() const;
    // The stored identifier as it is, even when it names no tab.
    QString selected() const;
    void setSelected(const QString &raw);
    Q_INVOKABLE bool isTab(const QString &raw) const { return SettingsTab::fromRawValue(raw).has_value(); }
    Q_INVOKABLE QString title(const QString &raw) const;
    Q_INVOKABLE QString symbol(const QString &raw) const;

signals:
    void selectedChanged();

private:
    explicit SettingsTabs(QObject *parent = nullptr);
};
