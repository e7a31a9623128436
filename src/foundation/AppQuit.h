#pragma once

#include "platform/processes/RunningApplications.h"

#include <QFuture>
#include <QList>
#include <functional>
#include <memory>

class QObject;

// Asking running applications to quit before their files are removed: every
// instance gets one polite terminate request (never a forced end), then the
// instances are checked on the shared clock until all have ended or the
// checks run out. Nothing waits: the processes are listed and signalled on a
// worker, and the checks are timer steps of the context's thread.
namespace AppQuit {

// One instance that was asked to quit.
class Instance
{
public:
    virtual ~Instance() = default;
    // Whether it still runs; answers at once, never waits.
    virtual bool alive() const = 0;
};

// Sends one running instance the terminate request and gives what tells
// whether it still runs. Called on a worker thread.
using Opener = std::function<std::unique_ptr<Instance>(const platform::RunningApplication &)>;
// The instances to ask, listed on a worker thread.
using Lister = std::function<QList<platform::RunningApplication>()>;

// The opener of the product: the running applications' list
// (RunningApplications::terminate / hasTerminated), which pins each process
// while signalling it, so a process number used again is never signalled.
Opener processOpener();

// How often and how far apart the instances are checked. The first check
// follows the requests at once; `checks` counts every check.
struct Pace
{
    int checks = 20;
    int intervalMs = 150;
};

// Lists the instances with `list`, asks each to quit through `open` and
// checks them at `pace`. Answers true when none is left running (also when
// none ran). `context` owns the checks: when it goes, the answer is false.
QFuture<bool> quit(Lister list, Pace pace, QObject *context, Opener open = processOpener());

} // namespace AppQuit
