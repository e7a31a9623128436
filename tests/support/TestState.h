#pragma once

// The process-wide state that tests share through singletons, reset to what a
// fresh test process has before each test starts (before its fixture is made),
// so no test passes or fails because of the ones run before it.
namespace TestState {

// Puts the shared state back now: the user defaults in a fresh, empty memory
// store (never the user's real settings file), and the system clock, usage
// events and platform services the product itself uses, in place of any fake
// a test installed. The one exception is the volumes' capacity: a roomy disk
// of the tests' own, never the machine's (how full the disk that runs the
// tests is must change no test).
void reset();

// Installs a gtest listener that calls reset() before every test. Call once,
// after InitGoogleTest.
void resetBeforeEachTest();

} // namespace TestState
