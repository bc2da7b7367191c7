// FreeImage reports why a file failed (or what it had to patch up) only through
// one process-wide message callback. This routes those messages to whoever is
// listening on the calling thread, so a failure can carry the library's reason.
#pragma once

#include <FreeImage.h>

#include <string>

class FreeImageMessages {
 public:
  FreeImageMessages();
  ~FreeImageMessages();
  FreeImageMessages(const FreeImageMessages&) = delete;
  FreeImageMessages& operator=(const FreeImageMessages&) = delete;

  // The messages FreeImage gave on this thread while the object lived, joined by "; ".
  const std::string& Text() const { return text_; }

 private:
  // Installs the callback, once per process, before the first file is read;
  // also silences libtiff, whose own handlers print to standard error (dozens
  // of lines for every TIFF) where FreeImage words its TIFF failures itself.
  static void Install();
  static void Deliver(FREE_IMAGE_FORMAT format, const char* message);
  std::string text_;
  FreeImageMessages* outer_ = nullptr;
};
