// Arbitrary bytes as the telnet peer's stream: the protocol layer must not
// crash, must keep the buffer within its capacity, must keep handing
// queued data to the buffer as it empties, until nothing is left, and must
// never deliver more data than it was given (nothing is inflated: we agree
// to no compression).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/link.h"
#include "platform/link_telnet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using orv::platform::ReceiveBuffer;
  ReceiveBuffer buffer;
  // Answers to the peer go nowhere; the sender is exercised all the same.
  orv::platform::TelnetStream stream(buffer, [](const std::uint8_t*, std::size_t) {});
  // The first byte chooses how the stream is cut into reads and how much is
  // taken out of the buffer between them, as the link would.
  const std::size_t chunk = size > 0 ? 1 + data[0] % 64 : 1;
  std::size_t delivered = 0;
  for (std::size_t at = size > 0 ? 1 : 0; at < size; at += chunk) {
    const std::size_t n = at + chunk <= size ? chunk : size - at;
    stream.receive(data + at, n);
    if (buffer.size() > ReceiveBuffer::kCapacity) std::abort();
    for (std::size_t i = 0; i < n / 2 && !buffer.empty(); ++i) {
      buffer.pop();
      ++delivered;
      stream.refill();
    }
    if (at % 7 == 0) stream.send("x\r\xff");
  }
  while (!buffer.empty() || stream.overflow() > 0) {
    if (buffer.empty()) std::abort();  // refill must keep the buffer fed
    buffer.pop();
    ++delivered;
    stream.refill();
  }
  if (delivered > size) std::abort();
  return 0;
}
