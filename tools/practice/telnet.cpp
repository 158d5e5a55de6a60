/*
 * Builds the telnet bytes the game sends and strips telnet from what a player sends, one byte at a
 * time. TelnetReader::feed is a state machine whose state lives in the object, so a command split
 * between two calls is still recognised and each connection needs its own reader. Data and replies
 * are appended to the caller's strings, which feed does not clear.
 */
#include "telnet.h"

namespace orv::practice {

using namespace telnet;

namespace {
std::string command(unsigned char verb, unsigned char option) {
  return {static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(option)};
}
}  // namespace

std::string telnet_greeting() {
  return command(kWill, kEcho) + command(kWill, kSuppressGoAhead) + command(kDo, kTerminalType);
}

std::string telnet_garbage() {
  std::string g;
  g += static_cast<char>(kIac);
  g += '\x42';  // not a telnet command
  g += static_cast<char>(kIac);
  g += static_cast<char>(kSe);  // end of a subnegotiation that never began
  g += command(kDo, 200);        // an option that does not exist
  g += static_cast<char>(kIac);
  g += static_cast<char>(kIac);  // a 255 data byte
  g += "\r\n";
  return g;
}

void TelnetReader::feed(std::string_view bytes, std::string& data, std::string& reply) {
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    switch (state_) {
      case State::kData:
        if (c == kIac) {
          state_ = State::kIac;
        } else if (after_cr_ && (c == '\n' || c == 0)) {
          // The CR already produced the Enter, so its LF or NUL is dropped. The flag outlives the
          // call, which covers a pair split across two reads.
          after_cr_ = false;
        } else if (c == '\r' || c == '\n') {
          data += '\r';
          after_cr_ = c == '\r';
        } else {
          after_cr_ = false;
          data += ch;
        }
        break;
      case State::kIac:
        if (c == kIac) {
          data += ch;
          state_ = State::kData;
        } else if (c >= kWill && c <= kDont) {
          verb_ = c;
          state_ = State::kOption;
        } else if (c == kSb) {
          sub_.clear();
          state_ = State::kSub;
        } else {
          state_ = State::kData;  // NOP, GA and the like
        }
        break;
      case State::kOption:
        state_ = State::kData;
        // DO for ECHO or SUPPRESS-GO-AHEAD gets no reply, as it matches a WILL in
        // telnet_greeting(). WONT and DONT get none either.
        if (verb_ == kDo && c != kEcho && c != kSuppressGoAhead) {
          reply += command(kWont, c);
        } else if (verb_ == kWill && c == kTerminalType && !asked_type_) {
          asked_type_ = true;
          reply += std::string{static_cast<char>(kIac), static_cast<char>(kSb), static_cast<char>(kTerminalType),
                               '\x01', static_cast<char>(kIac), static_cast<char>(kSe)};
        } else if (verb_ == kWill && c != kTerminalType) {
          reply += command(kDont, c);
        }
        break;
      case State::kSub:
        if (c == kIac) {
          state_ = State::kSubIac;
        } else if (sub_.size() < 64) {
          sub_ += ch;
        }
        break;
      case State::kSubIac:
        if (c == kSe) {
          // Needs at least one byte of name after the option and the 0 that marks a reported type.
          // As sub_ stops at 64 bytes, a name is cut at 62.
          if (sub_.size() > 2 && static_cast<unsigned char>(sub_[0]) == kTerminalType && sub_[1] == 0) {
            terminal_type_ = sub_.substr(2);
          }
          state_ = State::kData;
        } else {
          if (c == kIac && sub_.size() < 64) sub_ += ch;
          state_ = State::kSub;
        }
        break;
    }
  }
}

}  // namespace orv::practice
