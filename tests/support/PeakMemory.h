#pragma once

/// How much more memory the process holds at its peak than when this was
/// made: the kernel's peak resident size (VmHWM) is started afresh from the
/// current size.
class PeakMemory
{
public:
    PeakMemory();
    /// The peak since construction, above the resident size at construction, in kB.
    long GrowthKilobytes() const;

private:
    long m_before;
};
