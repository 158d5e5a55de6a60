// The headless platform: the screen lives only in memory, tones are only
// recorded, and the program's own timed waits pass at once.
#include <poll.h>

#include <chrono>

#include "platform/platform.h"

namespace orv::platform {

namespace {

class HeadlessPlatform final : public Platform {
 public:
  HeadlessPlatform(std::unique_ptr<Link> link, Dos dos) : Platform(std::move(link), std::move(dos)) {}

  void present() override {}
  bool display_ok() const override { return true; }

  std::int64_t now_ms() override {
    const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
    return real + skipped_ms_;
  }

 protected:
  void emit_tones(const std::vector<Tone>& tones, bool) override {
    for (const Tone& t : tones) skipped_ms_ += static_cast<std::int64_t>(t.duration_ms);
  }
  Key native_read_key() override { return {}; }
  bool native_key_waiting() override { return false; }
  void native_wait(int timeout_ms, int link_fd) override {
    // Only the link (or the end of the wait) can wake a headless program.
    pollfd p{link_fd, POLLIN, 0};
    ::poll(&p, link_fd >= 0 ? 1 : 0, timeout_ms);
  }
  void native_pause(int ms, bool) override { skipped_ms_ += ms; }

 private:
  std::int64_t skipped_ms_ = 0;
};

}  // namespace

std::unique_ptr<Platform> make_headless_platform(std::unique_ptr<Link> link, Dos dos) {
  return std::make_unique<HeadlessPlatform>(std::move(link), std::move(dos));
}

}  // namespace orv::platform
