// Memory settings for converting large pictures (see memory_tuning.h).
#include "imaging/memory_tuning.h"

#include <malloc.h>

namespace imaging {

void TuneMemoryForPictures() {
  // A picture buffer above glibc's largest mmap threshold (32 MiB, a 12-megapixel
  // picture is 36 MiB) would get a fresh mapping each time: take every buffer
  // from the heap instead, where the next image reuses it.
  mallopt(M_MMAP_MAX, 0);
  // Freed memory at the top of the heap is kept up to this size; beyond it (a
  // huge panorama) it goes back to the kernel.
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

}  // namespace imaging
