#pragma once

// How many threads read the blocks of one page: the cores this process may run on, unless the
// environment says otherwise. A host that runs one worker per core sets ORV_THREADS=1.

namespace orv {

/// Most threads one page is read on: more engines cost memory and rarely find blocks to share.
constexpr unsigned int kMostReadingThreads = 8;

/// The thread count for `orvThreads` (the ORV_THREADS value, or null when unset), `ompThreadLimit`
/// (OMP_THREAD_LIMIT, or null) and the `usableCores` of the process. A whole number from 1 in
/// ORV_THREADS is used as it is; otherwise the usable cores, at most OMP_THREAD_LIMIT when that is
/// a whole number from 1. Always 1 to kMostReadingThreads; values that are not whole numbers are
/// ignored.
unsigned int ChooseReadingThreads(const char* orvThreads, const char* ompThreadLimit,
                                  unsigned int usableCores);

/// Cores the process may run on: its affinity mask (the process affinity mask on Windows); 1 when
/// that cannot be read.
unsigned int UsableCores();

/// ChooseReadingThreads for this process's environment and affinity.
unsigned int ReadingThreadsFromEnvironment();

}  // namespace orv
