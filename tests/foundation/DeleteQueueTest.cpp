/*
 * Takes a queue with one holder at a time through waiting, cancelling and release, reading each
 * turn's answer from its future.
 */
#include "foundation/DeleteQueue.h"

#include <gtest/gtest.h>

TEST(DeleteQueue, HandsOverInArrivalOrderAndDropsCancelledWaiters)
{
    DeleteQueue queue;
    const DeleteQueue::Turn first = queue.acquire();
    ASSERT_TRUE(first.granted.isFinished());
    EXPECT_TRUE(first.granted.result());

    const DeleteQueue::Turn second = queue.acquire();
    const DeleteQueue::Turn third = queue.acquire();
    const DeleteQueue::Turn fourth = queue.acquire();
    EXPECT_FALSE(second.granted.isFinished());
    // The first turn holds the queue and is not counted among the waiters.
    EXPECT_EQ(queue.waiting(), 3);

    queue.cancelWaiter(third.id);
    ASSERT_TRUE(third.granted.isFinished());
    EXPECT_FALSE(third.granted.result());
    EXPECT_FALSE(second.granted.isFinished()); // the others keep their place

    queue.release(); // to the second, straight through
    ASSERT_TRUE(second.granted.isFinished());
    EXPECT_TRUE(second.granted.result());
    EXPECT_TRUE(queue.isBusy());
    EXPECT_FALSE(fourth.granted.isFinished());

    queue.cancelWaiter(second.id); // already answered: nothing happens
    // Skips the cancelled third turn and goes to the fourth.
    queue.release();
    EXPECT_TRUE(fourth.granted.result());
    queue.release();
    EXPECT_FALSE(queue.isBusy());

    // A request cancelled on arrival is refused at once and takes no turn, so no release is owed.
    EXPECT_FALSE(queue.acquire(/*cancelled=*/true).granted.result());
    EXPECT_FALSE(queue.isBusy());
}
