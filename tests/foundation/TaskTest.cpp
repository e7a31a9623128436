/*
 * Checks how cancellation travels between tokens, scopes and threads. A token passes its
 * cancellation down to its descendants, a scope makes a token the current one for its thread until
 * the block ends, and inherit carries the caller's token into work run on a pool thread.
 */
#include "foundation/Task.h"

#include <QThreadPool>
#include <QtConcurrent>
#include <gtest/gtest.h>

TEST(Task, ThreadOutsideAnyTaskIsNeverCancelled)
{
    EXPECT_FALSE(Task::isCancelled());
    Task::current().cancel(); // a fresh root: cancelling it reaches nobody else
    EXPECT_FALSE(Task::isCancelled());
    EXPECT_FALSE(Task::child().isCancelled());
}

TEST(Task, CancellingAParentReachesChildrenButNotTheOtherWay)
{
    Task::Token parent;
    const Task::Token child = Task::Token::childOf(parent);
    const Task::Token grandchild = Task::Token::childOf(child);

    grandchild.cancel();
    EXPECT_TRUE(grandchild.isCancelled());
    EXPECT_FALSE(child.isCancelled());
    EXPECT_FALSE(parent.isCancelled());

    // Made while its parent is still uncancelled, to show that a later cancel reaches down two
    // levels.
    const Task::Token other = Task::Token::childOf(child);
    parent.cancel();
    EXPECT_TRUE(child.isCancelled());
    EXPECT_TRUE(other.isCancelled());
}

TEST(Task, ScopesNestAndRestore)
{
    Task::Token outer;
    Task::Token inner;
    inner.cancel();
    {
        Task::Scope a(outer);
        EXPECT_FALSE(Task::isCancelled());
        {
            Task::Scope b(inner);
            EXPECT_TRUE(Task::isCancelled());
        }
        EXPECT_FALSE(Task::isCancelled());
        EXPECT_TRUE(Task::current() == outer);
    }
    EXPECT_FALSE(Task::isCancelled());
}

TEST(Task, WorkOnAPoolThreadSeesTheCallersCancellation)
{
    Task::Token caller;
    QThreadPool pool;
    QFuture<bool> beforeCancel;
    QFuture<bool> afterCancel;
    {
        Task::Scope scope(caller);
        beforeCancel = QtConcurrent::run(&pool, Task::inherit([] { return Task::isCancelled(); }));
        // Without this wait the first job might run only after the cancel below and answer true.
        beforeCancel.waitForFinished();
        caller.cancel();
        // Wrapped inside the scope, where caller is still the current token; the result may be
        // read after the scope has ended.
        afterCancel = QtConcurrent::run(&pool, Task::inherit([] { return Task::isCancelled(); }));
    }
    EXPECT_FALSE(beforeCancel.result());
    EXPECT_TRUE(afterCancel.result());
}
