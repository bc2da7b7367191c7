// The process-wide FreeImage message callback, installed once; messages go to
// the innermost listener of the thread that caused them.
#include "imaging/freeimage_messages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

namespace {

thread_local FreeImageMessages* listener = nullptr;

// libtiff's handler type and setters; FreeImage links libtiff but exports no
// header for it, so the setters are looked up in the running process.
using TiffHandler = void (*)(const char* module, const char* format, va_list arguments);
using TiffHandlerSetter = TiffHandler (*)(TiffHandler);

void IgnoreTiffMessage(const char*, const char*, va_list) {}

void SilenceLibTiff() {
  for (const char* setter : {"TIFFSetErrorHandler", "TIFFSetWarningHandler"}) {
    if (void* found = ::dlsym(RTLD_DEFAULT, setter)) reinterpret_cast<TiffHandlerSetter>(found)(IgnoreTiffMessage);
  }
}

}  // namespace

void FreeImageMessages::Deliver(FREE_IMAGE_FORMAT, const char* message) {
  if (!listener || !message) return;
  if (!listener->text_.empty()) listener->text_ += "; ";
  listener->text_ += message;
}

void FreeImageMessages::Install() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    FreeImage_SetOutputMessage(Deliver);
    SilenceLibTiff();
  });
}

FreeImageMessages::FreeImageMessages() : outer_(listener) {
  Install();
  listener = this;
}

FreeImageMessages::~FreeImageMessages() { listener = outer_; }
