/*
 * Reads and flips the system switches behind the quick tools and keeps the states that are shown.
 * Readings are gathered on a pool thread by readStates() and merged by apply(). toggle() sends
 * each tool to its way of switching; the slow ones run their system calls through runSwitch() and
 * come back to update the state, tell the user or read again. Both paths share the counter
 * m_reloads: a newer reading or a switch raises it, which voids the readings still under way.
 * Emptying the Trash only raises a question here.
 */
#include "tools/QuickToolsModel.h"

#include "foundation/ClockTimer.h"
#include "foundation/IfAlive.h"
#include "foundation/RunZsh.h"
#include "platform/desktop/AppleScriptRunner.h"
#include "platform/desktop/DesktopSwitches.h"
#include "platform/desktop/ForeignDefaults.h"
#include "platform/desktop/ScreenSaver.h"
#include "tools/CleaningMode.h"
#include "tools/QuickToolMessages.h"
#include "tools/ToolsSettings.h"

#include <QCoreApplication>
#include <QtConcurrent>

using QuickTool::Tool;
using Switch = platform::DesktopSwitches::Switch;

namespace {

// A preference another application keeps, read for a toggle, and the line
// that writes it for the file manager's four.
struct Preference
{
    Tool tool;
    const char *domain;
    const char *key;
    // The toggle is on when the preference is explicitly false (the desktop
    // draws its icons unless told not to).
    bool onWhenFalse;
    // The write, ending in a space before "true" or "false"; none for the
    // switches scripted through their application.
    const char *write;
};

// The global domain every application reads.
#define GLOBAL_DOMAIN "NSGlobalDomain"

// The two rows without a write are flipped by script in switchScripted(). A tool that toggle()
// sends to switchFinderPreference() needs a row with a write line.
constexpr Preference kPreferences[] = {
    {QuickTool::dockHide, "com.apple.dock", "autohide", false, nullptr},
    {QuickTool::menuBarHide, GLOBAL_DOMAIN, "_HIHideMenuBar", false, nullptr},
    {QuickTool::desktopIcons, "com.apple.finder", "CreateDesktop", true,
     "/usr/bin/defaults write com.apple.finder CreateDesktop -bool "},
    {QuickTool::hiddenFiles, "com.apple.finder", "AppleShowAllFiles", false,
     "/usr/bin/defaults write com.apple.finder AppleShowAllFiles -bool "},
    {QuickTool::pathBar, "com.apple.finder", "ShowPathbar", false,
     "/usr/bin/defaults write com.apple.finder ShowPathbar -bool "},
    {QuickTool::fileExtensions, GLOBAL_DOMAIN, "AppleShowAllExtensions", false,
     "/usr/bin/defaults write " GLOBAL_DOMAIN " AppleShowAllExtensions -bool "},
};

// Null for a tool without a row; switchFinderPreference() uses the result unchecked, so its tools
// must be in the table.
const Preference *preferenceOf(Tool tool)
{
    for (const Preference &p : kPreferences) {
        if (p.tool == tool)
            return &p;
    }
    return nullptr;
}

// The switches the desktop keeps itself, and the one probe of each.
struct DesktopToggle
{
    Tool tool;
    Switch which;
};

// A tool listed here is probed at each reading and marked unsupported when the probe gives
// nothing.
constexpr DesktopToggle kProbed[] = {
    {QuickTool::nightShift, Switch::nightLight},
    {QuickTool::trueTone, Switch::ambientColor},
    {QuickTool::naturalScroll, Switch::naturalScroll},
};

// A tool outside kProbed yields darkMode, so callers must pass one of the three listed above.
Switch switchOf(Tool tool)
{
    for (const DesktopToggle &t : kProbed) {
        if (t.tool == tool)
            return t.which;
    }
    return Switch::darkMode;
}

// The preference as a Boolean: a Boolean as itself, a number as non-zero, a
// text as "1", "yes" or "true" in any case; none for anything else.
std::optional<bool> asBool(const std::optional<QVariant> &value)
{
    if (!value)
        return std::nullopt;
    switch (value->metaType().id()) {
    case QMetaType::Bool:
        return value->toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // Zero is false and any other number true, so both 1 and 2 turn a switch on.
        return value->toDouble() != 0;
    case QMetaType::QString: {
        const QString text = value->toString().toLower();
        // Other texts are false, not none: "NO" becomes an explicit false, which turns
        // desktopIcons on.
        return text == QLatin1String("1") || text == QLatin1String("yes") || text == QLatin1String("true");
    }
    default:
        return std::nullopt;
    }
}

// Every tool but dockHide gets the menu bar script, so only dockHide and menuBarHide belong here.
// Both scripts invert the system's own value, so no state has to be passed in.
const char *scriptOf(Tool tool)
{
    return tool == QuickTool::dockHide
               ? "tell application \"System Events\" to tell dock preferences to set autohide to not autohide"
               : "tell application \"System Events\" to tell dock preferences to set autohide menu bar to not "
                 "autohide menu bar";
}

constexpr int kRefreshSoonMs = 400;
constexpr int kChangeCheckMs = 600;
constexpr double kFinderTimeout = 60;

} // namespace

// One reading's results, carried as a value from the pool thread to apply(). A missing probe value
// stays distinct from false, because apply() turns it into "unsupported".
struct QuickToolsModel::States
{
    // The preference switches and the dark appearance.
    QHash<Tool, bool> read;
    // The desktop's own switches; none where they cannot be read.
    QHash<Tool, std::optional<bool>> probes;
};

QuickToolsModel &QuickToolsModel::shared()
{
    // Made at the first use and never deleted, so it stays out of the destruction of statics at
    // exit.
    static QuickToolsModel *model = new QuickToolsModel;
    return *model;
}

QuickToolsModel::QuickToolsModel(QObject *parent)
    : QuickToolsModel(CleaningMode::shared(), parent)
{
}

// `cleaning` is kept by reference and must outlive the model. The lid notice starts from the
// stored flag alone; checkLidAwake() clears it once no override is found.
QuickToolsModel::QuickToolsModel(CleaningMode &cleaning, QObject *parent)
    : QObject(parent)
    , m_cleaning(cleaning)
    , m_needsLidRecovery(ToolsSettings::lidAwakeByVesk.get())
{
}

QuickToolsModel::~QuickToolsModel() = default;

QString QuickToolsModel::keepAwakeReason()
{
    return QStringLiteral("Pemmo保持亮屏");
}

// ---------------------------------------------------------------- reading

QuickToolsModel::States QuickToolsModel::readStates()
{
    // Runs on a pool thread, so it fills a local value and touches no member of the model.
    States states;
    const platform::ForeignDefaults &defaults = platform::ForeignDefaults::shared();
    for (const Preference &p : kPreferences) {
        const std::optional<bool> value =
            asBool(defaults.value(QString::fromLatin1(p.domain), QString::fromLatin1(p.key)));
        // A preference that is not set compares unequal to both true and false, so the toggle is
        // off either way. For CreateDesktop: absent gives off, true gives off, false gives on.
        states.read.insert(p.tool, p.onWhenFalse ? value == false : value == true);
    }
    platform::DesktopSwitches &switches = platform::DesktopSwitches::shared();
    // An unreadable dark mode simply counts as off; the probes below keep the missing value so
    // that it can be told apart.
    states.read.insert(QuickTool::darkMode, switches.read(Switch::darkMode).value_or(false));
    for (const DesktopToggle &t : kProbed)
        states.probes.insert(t.tool, switches.read(t.which));
    return states;
}

void QuickToolsModel::refresh()
{
    // Queued, so the reading starts from the event loop after the caller has finished its own
    // changes.
    QMetaObject::invokeMethod(this, &QuickToolsModel::reload, Qt::QueuedConnection);
}

void QuickToolsModel::reload()
{
    // Each reading remembers its number. If reading 5 is under way and setOn() raises the counter
    // to 6, the result of 5 is dropped and the switched state stays.
    const quint64 reading = ++m_reloads;
    QtConcurrent::run(&QuickToolsModel::readStates).then(qApp, ifAlive(this, [this, reading](const States &states) {
                                                             // A later reading, or a switch made meanwhile, knows
                                                             // better.
                                                             if (reading == m_reloads)
                                                                 apply(states);
                                                         }));
}

void QuickToolsModel::apply(const States &states)
{
    // Starts from the present states, so tools that the reading does not cover keep theirs.
    QHash<Tool, bool> next = m_on;
    for (auto it = states.read.begin(); it != states.read.end(); ++it)
        next.insert(it.key(), it.value());
    // The system is not asked about this one: a held cookie is the state.
    next.insert(QuickTool::keepAwake, m_awakeCookie != 0);
    QSet<Tool> unsupported;
    for (auto it = states.probes.begin(); it != states.probes.end(); ++it) {
        // A switch that cannot be read is shown as off and also listed as unsupported.
        next.insert(it.key(), it.value().value_or(false));
        if (!it.value())
            unsupported.insert(it.key());
    }
    // The set is replaced, not added to, so a probe that answers again makes its switch supported
    // again. Both signals are sent only on a real difference.
    if (unsupported != m_unsupported) {
        m_unsupported = unsupported;
        emit unsupportedChanged();
    }
    if (next != m_on) {
        m_on = next;
        emit onChanged();
    }
}

// ---------------------------------------------------------------- state

void QuickToolsModel::setOn(Tool tool, bool value)
{
    // What was just switched outdates the readings under way.
    ++m_reloads;
    // The counter has already moved, even if the value turns out to be the same. A tool not in the
    // map yet counts as changed, so a first false is stored and announced too.
    const auto found = m_on.constFind(tool);
    if (found != m_on.constEnd() && *found == value)
        return;
    m_on.insert(tool, value);
    emit onChanged();
}

void QuickToolsModel::markUnsupported(Tool tool)
{
    if (m_unsupported.contains(tool))
        return;
    m_unsupported.insert(tool);
    emit unsupportedChanged();
}

void QuickToolsModel::setNeedsLidRecovery(bool value)
{
    if (m_needsLidRecovery == value)
        return;
    m_needsLidRecovery = value;
    emit needsLidRecoveryChanged();
}

void QuickToolsModel::setConfirmingTrash(bool value)
{
    if (m_confirmingTrash == value)
        return;
    m_confirmingTrash = value;
    emit confirmingTrashChanged();
}

void QuickToolsModel::tell(const Toast &message)
{
    emit feedback(Feedback::toastMessage(message));
}

// The timer is a child of the model, so work still waiting is dropped with the model and may
// capture `this`.
void QuickToolsModel::after(int ms, std::function<void()> work)
{
    auto *timer = new ClockTimer(this);
    timer->setObjectName(QStringLiteral("quickToolsDelay"));
    connect(timer, &ClockTimer::timeout, this, [timer, work = std::move(work)] {
        // Not deleted directly: this runs inside the timer's own signal, and the connection owns
        // the `work` called next.
        timer->deleteLater();
        work();
    });
    timer->start(ms);
}

void QuickToolsModel::refreshSoon()
{
    after(kRefreshSoonMs, [this] { refresh(); });
}

// Runs `work` on a pool thread and hands its result to `done` on the application's thread. `work`
// must capture plain values and leave the model alone; changes to the model belong in `done`. The
// guard is per tool, so different tools can switch at the same time.
template<typename R>
void QuickToolsModel::runSwitch(Tool tool, std::function<R()> work, std::function<void(const R &)> done)
{
    // A second tap while the system has not answered the first would switch
    // from a state about to change: it is let go.
    if (m_switching.contains(tool))
        return;
    m_switching.insert(tool);
    QtConcurrent::run(std::move(work)).then(qApp, ifAlive(this, [this, tool, done = std::move(done)](const R &result) {
                                                // Released before `done` runs, and for failed
                                                // results too, since failure is an ordinary value of
                                                // R; otherwise the tool would ignore later taps.
                                                m_switching.remove(tool);
                                                done(result);
                                            }));
}

// ---------------------------------------------------------------- switching

void QuickToolsModel::toggle(Tool tool)
{
    // No default case, so a compiler that checks enum switches can point out a tool without a
    // branch.
    switch (tool) {
    case QuickTool::cleanKeyboard:
    case QuickTool::cleanScreen:
        return m_cleaning.start(tool == QuickTool::cleanScreen);
    case QuickTool::keepAwake:
        return switchKeepAwake();
    case QuickTool::darkMode:
        return switchDarkMode();
    case QuickTool::dockHide:
    case QuickTool::menuBarHide:
        return switchScripted(tool);
    case QuickTool::desktopIcons:
    case QuickTool::hiddenFiles:
    case QuickTool::pathBar:
    case QuickTool::fileExtensions:
        return switchFinderPreference(tool);
    case QuickTool::emptyTrash:
        // Nothing is deleted yet: confirmEmptyTrash() does that, and only while this question is
        // open.
        return setConfirmingTrash(true);
    case QuickTool::lockScreen:
        return lockScreen();
    case QuickTool::screenSaver:
        return platform::ScreenSaver::shared().activate();
    case QuickTool::nightShift:
    case QuickTool::trueTone:
    case QuickTool::naturalScroll:
        return switchDisplayOrInput(tool);
    }
}

void QuickToolsModel::switchKeepAwake()
{
    platform::ScreenSaver &screenSaver = platform::ScreenSaver::shared();
    // A cookie other than 0 means the request is held; giving it back needs no answer, so the
    // state changes at once.
    if (m_awakeCookie != 0) {
        screenSaver.uninhibit(m_awakeCookie);
        m_awakeCookie = 0;
        setOn(QuickTool::keepAwake, false);
        return;
    }
    // A tap while the desktop has not answered changes what is wanted; the
    // answer is then kept or given back.
    if (m_awakePending) {
        // One extra tap makes this false and the coming cookie is given back; a second extra tap
        // makes it true again and the cookie is kept. No second request is sent.
        m_awakeWanted = !m_awakeWanted;
        return;
    }
    // Both flags are set before the call, so the answer finds them even if it arrives before
    // inhibit() returns.
    m_awakePending = true;
    m_awakeWanted = true;
    screenSaver.inhibit(keepAwakeReason(), [model = QPointer<QuickToolsModel>(this)](quint32 cookie) {
        if (!model) {
            // With the model gone nobody would hold the cookie, and the screen would stay awake
            // with no switch to end it.
            platform::ScreenSaver::shared().uninhibit(cookie);
            return;
        }
        model->m_awakePending = false;
        // The user changed their mind while waiting. The cookie is given back and zeroed, so the
        // lines below store "off".
        if (!model->m_awakeWanted) {
            platform::ScreenSaver::shared().uninhibit(cookie);
            cookie = 0;
        }
        model->m_awakeWanted = false;
        model->m_awakeCookie = cookie;
        // A cookie of 0 leaves the tool off, and a later tap asks anew.
        model->setOn(QuickTool::keepAwake, cookie != 0);
    });
}

void QuickToolsModel::switchScripted(Tool tool)
{
    // Where no script can run there is no permission to ask for: the tool
    // has nothing to switch here.
    if (!platform::AppleScriptRunner::shared().available()) {
        markUnsupported(tool);
        tell(QuickToolMessages::notAvailable(tool));
        return;
    }
    const QString script = QString::fromLatin1(scriptOf(tool));
    runSwitch<bool>(
        tool, [script] { return platform::AppleScriptRunner::shared().run(script); },
        [this](const bool &ran) {
            // The script flips the system's own value; the reading after it tells.
            if (!ran)
                tell(QuickToolMessages::permissionNeeded());
            refreshSoon();
        });
}

void QuickToolsModel::switchDarkMode()
{
    runSwitch<bool>(
        QuickTool::darkMode,
        [] {
            platform::DesktopSwitches &switches = platform::DesktopSwitches::shared();
            // The opposite is taken from the system's present value, not from the shown state,
            // which may be outdated. An unreadable value counts as light, so dark is written.
            return switches.write(Switch::darkMode, !switches.read(Switch::darkMode).value_or(false));
        },
        [this](const bool &written) {
            if (!written)
                tell(QuickToolMessages::notChanged(QuickTool::darkMode));
            refreshSoon();
        });
}

void QuickToolsModel::switchFinderPreference(Tool tool)
{
    const Preference *preference = preferenceOf(tool);
    // Here the shown state decides, not a fresh reading, and it is fixed before the work starts so
    // that `done` sets the opposite of the same value.
    const bool old = isOn(tool);
    // The desktop-icons tool says the icons are hidden, the preference says
    // whether the desktop is drawn.
    const bool value = preference->onWhenFalse ? old : !old;
    // With the tool off, desktopIcons writes "-bool false" (do not draw the icons), while
    // hiddenFiles writes "-bool true".
    const QString line = QString::fromLatin1(preference->write) + QLatin1String(value ? "true" : "false");
    runSwitch<bool>(
        tool,
        [line] {
            // A failed write leaves the Finder running. After a successful one the result of the
            // restart is not looked at: the preference is stored either way.
            if (runZsh(line, {}, kFinderTimeout).status != 0)
                return false;
            // The file manager reads its preferences when it starts again.
            runZsh(QStringLiteral("/usr/bin/killall Finder"), {}, kFinderTimeout);
            return true;
        },
        [this, tool, old](const bool &written) {
            if (written)
                setOn(tool, !old);
            else
                tell(QuickToolMessages::notChanged(tool));
            // Comes after setOn(), which voids the older readings; this new one then shows what
            // the system really holds.
            refresh();
        });
}

void QuickToolsModel::switchDisplayOrInput(Tool tool)
{
    // An empty `current` means the switch could not be read; a false `accepted` with a value means
    // the write was refused or did not show.
    struct Outcome
    {
        std::optional<bool> current;
        bool accepted = false;
    };
    const Switch which = switchOf(tool);
    // Only scrolling is read back at once; for the display switches the answer of write() counts
    // until checkChange() looks later.
    const bool readBack = tool == QuickTool::naturalScroll;
    runSwitch<Outcome>(
        tool,
        [which, readBack] {
            platform::DesktopSwitches &switches = platform::DesktopSwitches::shared();
            Outcome outcome{switches.read(which)};
            // Without a known state there is no opposite to write, so nothing is changed.
            if (!outcome.current)
                return outcome;
            outcome.accepted = switches.write(which, !*outcome.current);
            // The scrolling direction is taken when reading it back shows it.
            if (outcome.accepted && readBack) {
                // If it was true and still reads true after writing false, the change was not
                // taken; an empty reading counts the same way.
                const std::optional<bool> now = switches.read(which);
                outcome.accepted = now && *now != *outcome.current;
            }
            return outcome;
        },
        [this, tool](const Outcome &outcome) {
            if (!outcome.current)
                markUnsupported(tool);
            if (outcome.current && outcome.accepted) {
                // Shown at once, then checked against the system after a delay, since an accepted
                // write may still not last.
                setOn(tool, !*outcome.current);
                checkChange(tool, !*outcome.current);
                return;
            }
            // Reached both when reading failed and when the write was refused; the message is the
            // same, but only the first also marks the tool unsupported.
            tell(QuickToolMessages::switchFailed(tool));
            refreshSoon();
        });
}

void QuickToolsModel::checkChange(Tool tool, bool desired)
{
    const Switch which = switchOf(tool);
    // Waits first, so the system has time to settle, and then reads on a pool thread so that a
    // slow answer does not hold up the interface.
    after(kChangeCheckMs, [this, tool, which, desired] {
        QtConcurrent::run([which] {
            return platform::DesktopSwitches::shared().read(which);
        }).then(qApp, ifAlive(this, [this, tool, desired](const std::optional<bool> &now) {
                    // An empty reading differs from both true and false, so a switch that can no
                    // longer be read is reported as well.
                    if (now != desired)
                        tell(QuickToolMessages::notChanged(tool));
                    // Runs in either case; after a change that did not hold, this brings the shown
                    // state back to the system's.
                    refresh();
                }));
    });
}

#include "moc_QuickToolsModel.cpp"
