// Owning handles for FreeImage objects, so that no path leaks a picture or tag.
#pragma once

#include <FreeImage.h>

#include <memory>

struct FreeImageBitmapDeleter {
  void operator()(FIBITMAP* dib) const noexcept {
    if (dib) FreeImage_Unload(dib);
  }
};
using Bitmap = std::unique_ptr<FIBITMAP, FreeImageBitmapDeleter>;

struct FreeImageTagDeleter {
  void operator()(FITAG* tag) const noexcept {
    if (tag) FreeImage_DeleteTag(tag);
  }
};
using Tag = std::unique_ptr<FITAG, FreeImageTagDeleter>;

struct FreeImageMetadataFindDeleter {
  void operator()(FIMETADATA* handle) const noexcept {
    if (handle) FreeImage_FindCloseMetadata(handle);
  }
};
using MetadataSearch = std::unique_ptr<FIMETADATA, FreeImageMetadataFindDeleter>;

struct FreeImageMemoryDeleter {
  void operator()(FIMEMORY* memory) const noexcept {
    if (memory) FreeImage_CloseMemory(memory);
  }
};
using MemoryStream = std::unique_ptr<FIMEMORY, FreeImageMemoryDeleter>;

// Initialises FreeImage for the lifetime of the object (one per process).
class FreeImageLibrary {
 public:
  FreeImageLibrary() { FreeImage_Initialise(FALSE); }
  ~FreeImageLibrary() { FreeImage_DeInitialise(); }
  FreeImageLibrary(const FreeImageLibrary&) = delete;
  FreeImageLibrary& operator=(const FreeImageLibrary&) = delete;
};
