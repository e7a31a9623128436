#pragma once

// Tests of what a scaled screen changes (a high-density screen, or
// QT_SCALE_FACTOR): Qt reads the scale once, when the application starts, so
// the test runs again in a child process of the test program that starts
// with QT_SCALE_FACTOR set.
//
//     TEST(Suite, Case)
//     {
//         if (!ScaledRun::inChildAt(2))
//             return; // the child ran the case; its failures are this test's
//         ... the case, with every screen at a ratio of 2 ...
//     }
namespace ScaledRun {

// True in the child, whose screens are at `factor`; here, runs only the
// current test in that child, fails the test with the child's output when
// the child fails, and returns false.
bool inChildAt(double factor);

} // namespace ScaledRun
