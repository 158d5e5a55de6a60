// The telnet layer of the practice game: the options it offers when a
// player connects, and the reader that takes telnet commands off what the
// player sends and answers the option requests.
#pragma once

#include <string>
#include <string_view>

namespace orv::practice {

namespace telnet {
constexpr unsigned char kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251;
constexpr unsigned char kSb = 250, kSe = 240;
constexpr unsigned char kEcho = 1, kSuppressGoAhead = 3, kTerminalType = 24;
}  // namespace telnet

// What the game sends first: WILL ECHO, WILL SUPPRESS-GO-AHEAD and
// DO TERMINAL-TYPE.
std::string telnet_greeting();

// Deliberately malformed telnet: an unknown command, a subnegotiation end
// without a beginning, an escaped 255 data byte and a request for an
// option nobody knows.
std::string telnet_garbage();

class TelnetReader {
 public:
  // Takes the telnet layer off `bytes`: data bytes go to `data` (every
  // Enter, whether CR LF, CR NUL, a lone CR or a lone LF, as one CR),
  // answers to option requests to `reply`.
  void feed(std::string_view bytes, std::string& data, std::string& reply);
  // The terminal type the player's program reported, if any.
  const std::string& terminal_type() const { return terminal_type_; }

 private:
  enum class State { kData, kIac, kOption, kSub, kSubIac };
  State state_ = State::kData;
  unsigned char verb_ = 0;
  bool after_cr_ = false;
  bool asked_type_ = false;
  std::string sub_;
  std::string terminal_type_;
};

}  // namespace orv::practice
