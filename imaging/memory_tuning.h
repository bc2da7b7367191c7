// Memory settings for converting large pictures. Call once at the start of a
// program, before any picture is loaded.
#pragma once

namespace imaging {

// Every image allocates and frees several picture buffers of many megabytes.
// glibc hands each back to the kernel at once, and faulting the pages in again
// for the next image costs more than decoding it; this keeps them in the
// process instead.
void TuneMemoryForPictures();

}  // namespace imaging
