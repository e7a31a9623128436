#pragma once

#include "foundation/RemoveResult.h"
#include "support/FakeAdminShell.h"
#include "support/FeedbackSpy.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class FakeTools;
class TempHome;

// The attack every removal path must hold against, made as a program beside
// ours would make it: between a scan and the removal of what it offered, a
// folder above an offered item is moved aside (to "<folder>.real") and a link
// to ~/Work put in its place, where an entry of the same name waits (planted
// here, a folder with a file in it when the offered item is a folder). The
// removal must leave ~/Work as it was and the offered item where the folder
// was moved to.
//
// A row of a test drives one page model: it plants and scans, calls
// `afterScan()` between the scan and the removal, removes through the page's
// own intent and hands back the engine's result when the page reports one.
class SwapAttack
{
public:
    enum class Road {
        unchanged,       // nothing swapped: the item goes (the path really removes)
        afterScan,       // swapped after the scan
        adminUnchanged,  // refused to the user, removed by the administrator line
        whilePromptOpen, // refused to the user, swapped while the administrator prompt is open
    };
    static const char *name(Road road);
    static bool throughAdministrator(Road road)
    {
        return road == Road::adminUnchanged || road == Road::whilePromptOpen;
    }

    // `offered` and `above` are real paths; `above` holds `offered`. Installs
    // a fresh fake administrator shell for the attack's lifetime.
    SwapAttack(const TempHome &home, Road road, QString offered, QString above);
    ~SwapAttack();
    SwapAttack(const SwapAttack &) = delete;
    SwapAttack &operator=(const SwapAttack &) = delete;

    Road road() const { return m_road; }
    // Between the scan and the removal: records ~/Work, then swaps (after
    // the scan), or makes the user's own operations on the item fail with
    // EACCES so that the administrator is asked (the administrator roads;
    // the swap then happens when the prompt opens, before the line runs).
    void afterScan();
    // Where the offered item is after the swap.
    QString moved() const;

    // The verdict, after the removal: ~/Work untouched, the offered item gone
    // (unchanged roads) or still where it was moved (attacked roads), the
    // administrator asked on its roads, and no item handed to the engine
    // without the identity its scan saw.
    void expectHeld(const std::optional<RemoveResult> &result) const;

private:
    class Shell;
    void swap();

    Road m_road;
    QString m_offered;
    QString m_above;
    QString m_work;
    QString m_workBefore; // its tree, one entry a line
    bool m_recorded = false;
    std::shared_ptr<Shell> m_shell;
};

// One removal path of a page: what it plants in a fresh fixture home (and the
// fakes it keeps alive for the case), and how it scans, calls
// `attack.afterScan()` and removes.
struct SwapRow
{
    const char *name;
    QString offered; // places, as `realPlace` reads them
    QString above;
    QList<SwapAttack::Road> roads;
    std::function<std::shared_ptr<void>(TempHome &)> plant;
    std::function<std::optional<RemoveResult>(TempHome &, SwapAttack &)> run;
};
// The roads of a path that never asks for the administrator, and of one that can.
QList<SwapAttack::Road> userRoads();
QList<SwapAttack::Road> allRoads();
// Every row on each of its roads, in both deletion modes ("deleteMode" trash
// and permanent), each case on a fresh home, with English texts.
void runSwapRows(const QList<SwapRow> &rows);

// The engine's result of the last clean-up a page reported, if any.
inline std::optional<RemoveResult> lastCleanup(const FeedbackSpy &cleanups)
{
    if (cleanups.isEmpty())
        return std::nullopt;
    return cleanups.last().first().value<RemoveResult>();
}

// A fake tools folder stands for every system tool: the administrator lines
// check what they act on with the real stat, lent to it here.
void addRealStat(FakeTools &tools);

// The real path of a row's place: "/…" is a system location (rooted in the
// fixture's system folder), anything else lies in the home.
QString realPlace(const TempHome &home, const QString &place);
