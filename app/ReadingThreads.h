#pragma once

// How many threads read the blocks of one page. One unless ORV_THREADS asks for more: a page read
// block by block does not always give the words of a page read whole (docs/threads.md), so
// reading in parallel is the host's choice. ORV_THREADS=auto reads on the cores this process may
// run on (at most OMP_THREAD_LIMIT); a host that runs one worker per core leaves it unset or 1.

namespace orv {

/// Most threads one page is read on: more engines cost memory and rarely find blocks to share.
constexpr unsigned int kMostReadingThreads = 8;

/// The thread count for `orvThreads` (the ORV_THREADS value, or null when unset), `ompThreadLimit`
/// (OMP_THREAD_LIMIT, or null) and the `usableCores` of the process: a whole number from 1 in
/// ORV_THREADS as it is; "auto": the usable cores, at most OMP_THREAD_LIMIT when that is a whole
/// number from 1; anything else (unset, 0, not a number) 1. Always 1 to kMostReadingThreads.
unsigned int ChooseReadingThreads(const char* orvThreads, const char* ompThreadLimit,
                                  unsigned int usableCores);

/// Cores the process may run on: its affinity mask (the process affinity mask on Windows); 1 when
/// that cannot be read.
unsigned int UsableCores();

/// ChooseReadingThreads for this process's environment and affinity.
unsigned int ReadingThreadsFromEnvironment();

}  // namespace orv
