/*
 * Plays a scripted player against the game, driven by the game's own calls. Output arrives through
 * put(), and take() turns each byte into the current line, the history, the menu location and the
 * check for the wait text. When the game wants input, get() hands out pending bytes first, then
 * answers automatic questions and haggle prompts, and starts the next step only once the current
 * wait text has been seen. It leaves by exception: Stalled when that text is still outstanding,
 * Hangup when the steps are used up.
 */
#include "script_client.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace orv::practice::test {

namespace {

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool starts_with(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

std::string send_text(std::string send) {
  if (!send.empty() && send.back() == ';') send.back() = '\r';
  return send;
}

}  // namespace

std::string cols(const std::string& line, std::size_t a, std::size_t b) {
  // substr throws when its start lies past the end of the line.
  if (line.size() < a) return "";
  return line.substr(a - 1, b - a + 1);
}

int int_value(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  int v = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') v = v * 10 + (text[i++] - '0');
  return v;
}

// The percentage is a fraction: "[1,000]" with '-' and 0.25 gives 750. The sum is done in float
// and the cast drops what is left of a credit.
long long first_offer(const std::string& line, char sign, double percent) {
  std::string t = line;
  const auto open = t.find('[');
  if (open != std::string::npos) t = t.substr(open + 1);
  t = t.substr(0, t.find(']'));
  const auto comma = t.find(',');
  if (comma != std::string::npos) t.erase(comma, 1);
  const float price = std::strtof(t.c_str(), nullptr);
  const float pct = static_cast<float>(percent);
  const float offer = sign == '+' ? price + price * pct : price - price * pct;
  return static_cast<long long>(offer);
}

std::vector<ScriptClient::Step> ScriptClient::macro(const std::string& text) {
  std::vector<Step> steps;
  std::size_t i = 0;
  while ((i = text.find("{send ", i)) != std::string::npos) {
    const std::size_t send_end = text.find('}', i);
    Step s;
    s.send = send_text(text.substr(i + 6, send_end - i - 6));
    const std::size_t wait_open = send_end + 1;
    // A group right after the send part is its wait text unless it is another send: "{send
    // d;}{Command}" sends "d" and a carriage return, then waits for "Command".
    if (wait_open < text.size() && text[wait_open] == '{' && text.compare(wait_open, 6, "{send ") != 0) {
      const std::size_t wait_end = text.find('}', wait_open);
      s.wait = text.substr(wait_open + 1, wait_end - wait_open - 1);
      i = wait_end + 1;
    } else {
      i = send_end + 1;
    }
    steps.push_back(s);
  }
  return steps;
}

void ScriptClient::add(std::vector<Step> steps) {
  for (Step& s : steps) steps_.push_back(std::move(s));
}

void ScriptClient::haggle(char sign, double percent, const std::string& wait) {
  Step s;
  s.wait = wait;
  s.haggle = sign;
  // Runs when the step starts, because the offer depends on the price on the line at that moment.
  s.make = [sign, percent](ScriptClient& c) {
    c.offer_ = first_offer(c.line(), sign, percent);
    c.offers.push_back(std::to_string(c.offer_));
    return std::to_string(c.offer_) + "\r";
  };
  steps_.push_back(s);
}

std::string ScriptClient::last_line_starting(const std::string& start) const {
  for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
    if (starts_with(*it, start)) return *it;
  }
  return "";
}

void ScriptClient::start_next_step() {
  Step& s = steps_[next_step_++];
  if (!s.marker) step_start_ = history_.size();
  // Must come before the blank is added to line_ below, since a haggle step reads the price from
  // that line.
  pending_ = s.make ? s.make(*this) : s.send;
  pending_pos_ = 0;
  wait_ = s.wait;
  // After this only take() sets the flag, so wait text already on the line is not enough by
  // itself.
  satisfied_ = wait_.empty();
  haggle_sign_ = s.haggle;
  // The prompt the first offer answers is never countered.
  if (haggle_sign_ && ends_with(line_, " ? ")) line_ += ' ';
  counter_ready_ = haggle_sign_ != 0;
}

int ScriptClient::get() {
  for (;;) {
    if (pending_pos_ < pending_.size()) return static_cast<unsigned char>(pending_[pending_pos_++]);
    if (answer_stop_in && starts_with(line_, "Stop in")) {
      // The blank stops the line from matching again; otherwise the same question would be
      // answered on every later pass.
      line_.insert(0, " ");
      pending_ = "\r";
      pending_pos_ = 0;
      continue;
    }
    if (answer_mined && starts_with(line_, "Mined S")) {
      line_.insert(0, " ");
      pending_ = "N";
      pending_pos_ = 0;
      continue;
    }
    if (!satisfied_ && haggle_sign_ && counter_ready_ && ends_with(line_, " ? ")) {
      const double v = static_cast<double>(offer_);
      // Moves the opposite way to the first offer: '+' started above the price and comes down by
      // 1.2 %, cut to whole credits, so 1055 becomes 1042 and then 1029; '-' goes up.
      const double next = haggle_sign_ == '-' ? v + v * static_cast<double>(0.012f) : v - v * static_cast<double>(0.012f);
      offer_ = static_cast<long long>(next);
      offers.push_back(std::to_string(offer_));
      line_ += ' ';
      pending_ = std::to_string(offer_) + "\r";
      pending_pos_ = 0;
      continue;
    }
    if (!satisfied_) {
      std::string tail;
      const std::size_t from = history_.size() > 6 ? history_.size() - 6 : 0;
      for (std::size_t i = from; i < history_.size(); ++i) tail += history_[i] + "\n";
      throw Stalled("waiting for \"" + wait_ + "\"; the game wants input after:\n" + tail + line_);
    }
    if (next_step_ == steps_.size()) throw Hangup{};
    start_next_step();
  }
}

void ScriptClient::put(std::string_view bytes) {
  raw_ += bytes;
  for (char c : bytes) take(c);
}

void ScriptClient::take(char c) {
  if (in_escape_) {
    // The first letter ends a sequence, as the m does in "[1;32m".
    if (std::isalpha(static_cast<unsigned char>(c))) {
      in_escape_ = false;
    } else if (static_cast<unsigned char>(c) <= 32) {
      in_escape_ = false;  // a broken sequence: the character goes too
    }
    return;
  }
  if (c == '\x1b') {
    in_escape_ = true;
  } else if (c == '\n') {
    history_.push_back(line_);
    line_.clear();
  } else if (c == '\b') {
    if (!line_.empty()) line_.pop_back();
  } else if (c != '\r' && static_cast<unsigned char>(c) >= 32) {
    line_ += c;
    if (line_.size() == 8) {
      // The menu the game is at, from the start of its prompt lines.
      const std::string s = line_;
      const Location at = location_;
      // The texts compared are eight characters long, as the test runs only when the line reaches
      // that length. The first match wins and depends on the previous location; "<Tavern>" has to
      // come before the rule that takes other "<" lines at the dock for shops.
      auto is = [&](const char* t) { return s == t; };
      if ((at == kUnknown || at == kCommand) && is("Computer")) location_ = kComputer;
      else if (at == kCommand && is("Planet #")) location_ = kPlanet;
      else if ((at == kUnknown || at == kCommand || at == kShop || at == kTavern) && is("<StarDoc")) location_ = kStarDock;
      else if ((at == kUnknown || at == kCommand || at == kCitadel) && is("Corporat")) location_ = kCorporate;
      else if ((at == kComputer || at == kCorporate) && is("Citadel ")) location_ = kCitadel;
      else if (at == kPlanet && is("<Enter C")) location_ = kCitadel;
      else if ((at == kUnknown || at == kCitadel) && is("Planet c")) location_ = kPlanet;
      else if (at == kCitadel && is("Computer")) location_ = kComputer;
      else if (at == kStarDock && is("<Tavern>")) location_ = kTavern;
      else if (at == kStarDock && s[0] == '<' && !is("<StarDoc")) location_ = kShop;
      else if (at != kCitadel && is("Command ")) location_ = kCommand;
    }
  }
  // Stays set once the text has been seen, even if the game prints more before it asks for input.
  if (!satisfied_ && ends_with(line_, wait_)) satisfied_ = true;
}

}  // namespace orv::practice::test
