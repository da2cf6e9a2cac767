#pragma once

// Fault points for the tests of crash safety and of the error boundary. When
// the environment variable ZOKAMO_FAULT_AT names `step`, the process ends
// right there as a crash would end it (no clean-up, no destructors, nothing
// flushed); "bad_alloc@step" throws std::bad_alloc there and "exception@step"
// a std::logic_error, as a fault of the program or of the machine would.
void FaultPoint(const char *step);
