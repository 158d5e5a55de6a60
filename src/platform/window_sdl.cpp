#include "platform/platform.h"

namespace orv::platform {

// The SDL window arrives with the window work.
std::unique_ptr<Platform> make_window_platform(std::unique_ptr<Link>, Dos, int, std::string& error) {
  error = "this build has no window";
  return nullptr;
}

}  // namespace orv::platform
