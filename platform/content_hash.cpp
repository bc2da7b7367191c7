// Fingerprints over xxHash's streaming XXH3.
#include "platform/content_hash.h"

#include <fcntl.h>
#include <unistd.h>
#include <xxhash.h>

#include <array>
#include <cerrno>
#include <memory>

#include "platform/file_descriptor.h"

namespace platform {
namespace {

// Lets unique_ptr release an XXH3 state through the library's own free call.
struct FreeState {
  void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};
using StatePointer = std::unique_ptr<XXH3_state_t, FreeState>;

// Throws std::bad_alloc when the state cannot be created or reset, so callers never receive an
// unready state.
StatePointer NewState() {
  StatePointer state(XXH3_createState());
  if (!state || XXH3_64bits_reset(state.get()) != XXH_OK) throw std::bad_alloc();
  return state;
}

}  // namespace

// Holding the XXH3 state here keeps xxhash.h out of the header.
struct HashBuilder::State {
  StatePointer xxh = NewState();
};

std::uint64_t HashBytes(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

// Reads in chunks of 1<<16 = 65536 bytes and retries reads interrupted by EINTR. An empty file
// gives the digest of no input and size 0.
std::optional<FileHash> HashFile(const std::string& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) return std::nullopt;
  StatePointer state = NewState();
  std::array<char, 1 << 16> buffer;
  FileHash result;
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    if (count == 0) break;
    XXH3_64bits_update(state.get(), buffer.data(), static_cast<std::size_t>(count));
    result.size += count;
  }
  result.hash = XXH3_64bits_digest(state.get());
  return result;
}

HashBuilder::HashBuilder() : state_(std::make_unique<State>()) {}
HashBuilder::~HashBuilder() = default;

// The length prefix is what delimits parts: ("ab", "c") feeds 2, "ab", 1, "c", while ("a", "bc")
// feeds 1, "a", 2, "bc".
HashBuilder& HashBuilder::Add(std::string_view text) {
  Add(static_cast<std::int64_t>(text.size()));
  XXH3_64bits_update(state_->xxh.get(), text.data(), text.size());
  return *this;
}

HashBuilder& HashBuilder::Add(std::int64_t number) {
  // Little-endian bytes, so that a fingerprint is the same on every machine.
  std::array<unsigned char, 8> bytes;
  // Byte i is number >> 8i, so 0x0102 feeds 02 01 00 00 00 00 00 00.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(number >> (8 * i));
  XXH3_64bits_update(state_->xxh.get(), bytes.data(), bytes.size());
  return *this;
}

// Taking the digest leaves the state unchanged, so later Add calls continue the same stream.
std::uint64_t HashBuilder::Finish() const { return XXH3_64bits_digest(state_->xxh.get()); }

}  // namespace platform
