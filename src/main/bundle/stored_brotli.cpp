// Stored values as Brotli streams (the Linux build's tables).
#include <brotli/decode.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "bundle/asset_table.h"

namespace kovaplan {

namespace {
struct DecoderDeleter {
  void operator()(BrotliDecoderState* s) const noexcept { BrotliDecoderDestroyInstance(s); }
};
constexpr std::size_t kBufferSize = 4096;
}  // namespace

std::optional<std::string> decompress(const AssetEntry& entry) {
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;

  std::string out;
  out.reserve(entry.stored.size());

  unsigned char in_buf[kBufferSize];
  unsigned char out_buf[kBufferSize];
  std::size_t taken = 0;
  std::size_t avail_in = 0;
  const std::uint8_t* next_in = in_buf;

  for (;;) {
    if (avail_in == 0 && taken < entry.stored.size()) {
      const std::size_t n = std::min(kBufferSize, entry.stored.size() - taken);
      std::memcpy(in_buf, entry.stored.data() + taken, n);
      taken += n;
      next_in = in_buf;
      avail_in = n;
    }
    std::uint8_t* next_out = out_buf;
    std::size_t avail_out = kBufferSize;
    const BrotliDecoderResult result =
        BrotliDecoderDecompressStream(decoder.get(), &avail_in, &next_in, &avail_out, &next_out, nullptr);
    const std::size_t produced = kBufferSize - avail_out;
    // The recorded size bounds the output, so a damaged value cannot balloon.
    if (produced > entry.size - out.size()) return std::nullopt;
    // Outgrowing the first capacity, go straight to the final size: one move
    // instead of a string of doublings, each with fresh pages to fault in.
    if (out.size() + produced > out.capacity()) out.reserve(entry.size);
    out.append(reinterpret_cast<const char*>(out_buf), produced);

    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Bytes after the end of the stream mean the value is not what was stored.
        if (avail_in != 0 || taken != entry.stored.size() || out.size() != entry.size) return std::nullopt;
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        if (avail_in == 0 && taken == entry.stored.size()) return std::nullopt;  // truncated
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        break;
      case BROTLI_DECODER_RESULT_ERROR:
      default:
        return std::nullopt;
    }
  }
}

}  // namespace kovaplan
