#pragma once

/// A line of /proc/self/status, such as "VmHWM", in kB.
long MemoryKilobytes(const char* field);

/// Starts the process's peak resident size afresh from its current size.
void ResetPeakMemory();
