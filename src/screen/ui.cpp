#include "screen/ui.h"

namespace orv::screen {

namespace {
// How long a key wait sleeps between polls. Short enough that typing and
// received text feel immediate, long enough that an idle program rests.
constexpr int kPollWaitMs = 20;
}  // namespace

Key Ui::poll_key(bool animate) {
  Key k = plat.read_key();
  if (!k.empty()) return k;
  if (animate && idle && panel_shown && panel_shown()) idle();
  plat.wait_for_input(kPollWaitMs);
  return {};
}

Key Ui::wait_key(bool animate) {
  for (;;) {
    Key k = poll_key(animate);
    if (!k.empty()) return k;
  }
}

}  // namespace orv::screen
