#pragma once

#include <QObject>
#include <QString>
#include <optional>

// The application's own updater, not built yet: it never fetches a manifest,
// so its phase stays idle, and a check does nothing. The About window reads
// it as it will read the real one.
class Updater : public QObject
{
    Q_OBJECT
public:
    enum class Phase { idle, checking, upToDate, available, downloading, preparing, ready, installing, failed };

    // The newest release as the update server describes it.
    struct Manifest
    {
        QString version;
        QString notes;
    };

    // Tests build their own; the program uses shared().
    explicit Updater(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    static Updater &shared()
    {
        static Updater instance;
        return instance;
    }

    Phase phase() const { return m_phase; }
    const std::optional<Manifest> &latest() const { return m_latest; }
    // A newer build than the running one is known.
    bool availableUpdate() const { return m_available; }
    // Asks the update server; does nothing until the updater is built.
    void check(bool userInitiated) { Q_UNUSED(userInitiated); }
    // Asks the main window to present the update sheet.
    void setPrompt(bool value) { m_prompt = value; }
    bool prompt() const { return m_prompt; }
    // Where a check's outcome lands.
    void setResult(Phase phase, std::optional<Manifest> latest, bool available)
    {
        m_phase = phase;
        m_latest = std::move(latest);
        m_available = available;
        emit changed();
    }

signals:
    void changed();

private:
    Phase m_phase = Phase::idle;
    std::optional<Manifest> m_latest;
    bool m_available = false;
    bool m_prompt = false;
};

// User feedback with replies, not built yet: opening its sheet does nothing.
struct FeedbackCenter
{
    static void openSheet() {}
};
