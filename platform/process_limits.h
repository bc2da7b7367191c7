// What the current process may use: its limits of processor time and address
// space, and the memory of the machine it runs on.
#pragma once

#include <cstdint>

namespace platform {

// Allows this process `seconds` of processor time beyond what it has used so
// far: the kernel ends it with SIGXCPU past that. Nothing for 0 or less.
void LimitProcessorTimeFromNow(int seconds);

// Limits this process's address space to `megabytes`. Nothing for 0 or less.
void LimitAddressSpace(std::int64_t megabytes);

// The machine's physical memory in megabytes; 0 when unknown.
std::int64_t MachineMegabytes();

}  // namespace platform
