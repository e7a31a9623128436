#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <optional>

class QScreen;

namespace platform {

// The machine's own screen, as the lid depth effect draws over it.
struct LidScreen
{
    quint32 displayId = 0;
    QRect frame; // in points
    QScreen *screen = nullptr;

    bool operator==(const LidScreen &other) const = default;
};

// The screens and which of them is built in: the first, in the system's
// order, on an eDP, LVDS or DSI connector. Announces every change of the
// screens or their geometry. Main thread.
class LidScreens : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::optional<LidScreen> builtInScreen() const = 0;

    static LidScreens &shared();
    static void install(LidScreens *screens);

signals:
    void changed();
};

// QScreen's list. A test on a virtual X server names the screen that counts
// as built in (its connector is none of the panel kinds there).
class QtLidScreens final : public LidScreens
{
    Q_OBJECT
public:
    explicit QtLidScreens(QObject *parent = nullptr);

    std::optional<LidScreen> builtInScreen() const override;

    // Whether a connector name is a built-in panel's.
    static bool isPanelConnector(const QString &name);
    // Counts the screen of this name as built in too (nothing: none).
    static void setBuiltInNameForTesting(std::optional<QString> name);

private:
    void follow(QScreen *screen);
};

} // namespace platform
