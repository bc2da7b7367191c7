// The process-wide FreeImage message callback, installed once; messages go to
// the innermost listener of the thread that caused them.
#include "model/freeimage_messages.h"

#include <mutex>

namespace {
thread_local FreeImageMessages* listener = nullptr;
}  // namespace

void FreeImageMessages::Deliver(FREE_IMAGE_FORMAT, const char* message) {
  if (!listener || !message) return;
  if (!listener->text_.empty()) listener->text_ += "; ";
  listener->text_ += message;
}

FreeImageMessages::FreeImageMessages() : outer_(listener) {
  static std::once_flag installed;
  std::call_once(installed, [] { FreeImage_SetOutputMessage(Deliver); });
  listener = this;
}

FreeImageMessages::~FreeImageMessages() { listener = outer_; }
