#pragma once

// Crash points for the tests of crash safety: when the environment variable
// ZOKAMO_FAULT_AT names `step`, the process ends right there as a crash
// would end it (no clean-up, no destructors, nothing flushed).
void FaultPoint(const char *step);
