// The per-game settings kept in the game's settings file.
#pragma once

#include <cstdint>
#include <string>

namespace orv::config {

struct Settings {
  std::string printer_port = "LPT1";   // "LPT1" or "LPT2"
  int comm_port = 2;                   // 0 no link, 1-4
  int handshake = 0;                   // 0 none, 1 XON/XOFF, 2 CTS/RTS, 3 both
  int irq = 3;                         // 2-7
  std::int32_t baud_bps = 2400;
  int universe_size = 1000;            // 1000-5000 in steps of 500
  std::string port_alert_1 = "Class 0";
  std::string port_alert_2 = "Class 9";
  bool sound = true;
  bool space_graphics = true;
};

// The ship data kept on line 4 of the settings file (macro variables 22,
// 21 and 20): "YES", "NO " or empty, and the ship's password (at most 15
// characters; a secret, never traced or logged).
struct ShipData {
  std::string planet_scanner;
  std::string transwarp;
  std::string password;
};
inline constexpr std::size_t kPasswordLength = 15;

}  // namespace orv::config
