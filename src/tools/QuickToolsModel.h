#pragma once

#include "foundation/Feedback.h"
#include "tools/QuickTool.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <functional>
#include <optional>

class CleaningMode;

// The quick tools' one state: which switches are on, which this machine does
// not expose, and the actions behind every tile, shortcut, palette entry and
// file-manager request. Every reading and every switch that waits on the
// system runs on a worker; results come back here, on the GUI thread, which
// the model never blocks. What the user should see goes out as `feedback`.
class QuickToolsModel : public QObject
{
    Q_OBJECT
public:
    // The program's model, made on first use.
    static QuickToolsModel &shared();
    // A model that starts the program's cleaning mode for the two wiping tools.
    explicit QuickToolsModel(QObject *parent = nullptr);
    explicit QuickToolsModel(CleaningMode &cleaning, QObject *parent = nullptr);
    ~QuickToolsModel() override;

    // The last known state of each toggle (a missing key is off; actions
    // never get one, unsupported switches are kept as off). Keys, once
    // written, stay.
    const QHash<QuickTool::Tool, bool> &on() const { return m_on; }
    bool isOn(QuickTool::Tool tool) const { return m_on.value(tool, false); }
    // Switches whose state this machine does not expose (only nightShift,
    // trueTone and naturalScroll can be here).
    const QSet<QuickTool::Tool> &unsupported() const { return m_unsupported; }
    bool isUnsupported(QuickTool::Tool tool) const { return m_unsupported.contains(tool); }
    // A system-wide sleep override of an older installation may still be on.
    bool needsLidRecovery() const { return m_needsLidRecovery; }
    // The Trash is waiting for the user's yes or no.
    bool confirmingTrash() const { return m_confirmingTrash; }
    // The inhibition that keeps the display awake; 0 when none is held.
    quint32 awakeCookie() const { return m_awakeCookie; }

    // Reads every state again on a worker, from the next turn of the event
    // loop. When reads overlap, the one asked for last decides.
    void refresh();
    // Performs the tool. Emptying the Trash only asks first (see
    // `confirmEmptyTrash`), whoever calls.
    void toggle(QuickTool::Tool tool);
    // Locks the screen, and says so when it is not locked 1.5 s later.
    void lockScreen();
    // The answers to the Trash question: emptying runs only after it was
    // asked, through the deletion engine, for good.
    void confirmEmptyTrash();
    void cancelEmptyTrash();
    // The sleep-override check: at launch (`restore` false) it warns while
    // the override is on; at quit and from the page's button it undoes it
    // with administrator rights. Nothing happens while "lidAwakeByVesk" is
    // not set.
    void checkLidAwake(bool restore);

    // The reason the display stays awake, as the desktop lists it.
    static QString keepAwakeReason();

signals:
    void onChanged();
    void unsupportedChanged();
    void needsLidRecoveryChanged();
    void confirmingTrashChanged();
    void feedback(const Feedback &feedback);

private:
    struct States;
    static States readStates();
    void reload();
    void apply(const States &states);

    void setOn(QuickTool::Tool tool, bool value);
    void markUnsupported(QuickTool::Tool tool);
    void setNeedsLidRecovery(bool value);
    void setConfirmingTrash(bool value);
    void tell(const Toast &message);
    // Runs `work` after `ms` on the shared clock (tests move the clock and
    // check the model's timers).
    void after(int ms, std::function<void()> work);
    void refreshSoon();

    void switchKeepAwake();
    void switchScripted(QuickTool::Tool tool);
    void switchDarkMode();
    void switchFinderPreference(QuickTool::Tool tool);
    void switchDisplayOrInput(QuickTool::Tool tool);
    void checkChange(QuickTool::Tool tool, bool desired);
    void emptyTrash();
    // Runs `work` on a worker unless the tool's previous switch is still
    // under way; `done` gets its result here.
    template<typename R>
    void runSwitch(QuickTool::Tool tool, std::function<R()> work, std::function<void(const R &)> done);

    CleaningMode &m_cleaning;
    QHash<QuickTool::Tool, bool> m_on;
    QSet<QuickTool::Tool> m_unsupported;
    bool m_needsLidRecovery = false;
    bool m_confirmingTrash = false;
    bool m_emptyingTrash = false;
    quint32 m_awakeCookie = 0;
    // A keep-awake request is out; whether the user still wants it when the
    // answer comes.
    bool m_awakePending = false;
    bool m_awakeWanted = false;
    quint64 m_reloads = 0;
    QSet<QuickTool::Tool> m_switching;
};
