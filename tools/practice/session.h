// One player's visit to the practice game: the banner, the prompts and
// menus, trading with haggling, moves with the autopilot's questions, the
// computer with its interrogation mode, planets, the StarDock and the
// screens a captured log is scanned for. The player's ship (sector, cargo,
// credits, what the computer knows) is the session's own; the universe is
// either the session's own copy or shared with the other players of one
// game. The code is split by game area into session_*.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pricing.h"
#include "universe.h"

namespace orv::practice {

// Thrown by an Io when the player's connection is gone.
struct Hangup {};

// Where the session reads keys and writes text. Keys arrive with the
// telnet layer already removed and every Enter as one carriage return.
class Io {
 public:
  virtual ~Io() = default;
  virtual int get() = 0;  // the next byte; throws Hangup at the end
  virtual void put(std::string_view bytes) = 0;
};

struct SessionOptions {
  bool transwarp = false;     // the ship has a TransWarp drive
  bool scanner = true;        // the ship has a planet scanner
  std::size_t burst = 0;      // bytes of filler text sent at once after the banner
  bool broken_escapes = false;  // the banner carries malformed ANSI sequences
  bool colour = true;         // false: plain text, as for a player who turned ANSI off
};

// The universe every player of one game plays in, and the lock that
// guards it. A session holds the lock while it works out its answer to the
// player and lets go of it whenever it waits for the player (see
// Session::key), so players are served side by side and none sees another's
// change half made.
struct SharedUniverse {
  explicit SharedUniverse(Universe u) : universe(std::move(u)) {}
  Universe universe;
  std::mutex mutex;
};

class Session {
 public:
  // A game of its own, on this copy of the universe.
  Session(Universe universe, Io& io, SessionOptions options = {});
  // One of several players in `world`, which must outlive the session.
  Session(SharedUniverse& world, Io& io, SessionOptions options = {});
  // Plays until the player quits (true) or the connection ends (false).
  bool run();

  // Read access for tests, once run() has returned.
  int sector() const { return sector_; }
  long long credits() const { return credits_; }
  const std::array<int, 3>& cargo() const { return cargo_; }
  const Universe& universe() const { return u_; }
  bool busted(int s) const { return busted_.count(s) != 0; }
  int alignment() const { return alignment_; }

 private:
  void start();

  // Input and output. What the session writes is kept until it next waits
  // for a key (or ends), and is sent then, without the universe's lock.
  void out(std::string_view markup);                       // colour markup
  void send(std::string_view bytes) { pending_ += bytes; }  // as it is
  int key();
  int upper_key();
  int digit_key();  // skips blanks
  std::string read_line(std::size_t max = 40, std::string start = "");
  long long read_number(long long fallback);
  bool yes_key();

  // Clock.
  void tick(int seconds) { clock_ = (clock_ + seconds) % 86400; }
  std::string time_text() const;
  static std::string date_text() { return "03/14/38"; }

  int empty_holds() const;
  Standing standing() const { return {alignment_, experience_}; }
  void set_standing(Standing s) {
    alignment_ = s.alignment;
    experience_ = s.experience;
  }
  bool knows(int s) const { return known_[static_cast<std::size_t>(s)] != 0; }
  void learn(int s) { known_[static_cast<std::size_t>(s)] = 1; }
  std::string sector_label(int s) const;

  // Main level.
  void banner();
  void command_prompt();
  void command_loop();
  int read_sector(int first);
  void main_help();
  void display_sector(int s);
  void move_to(int target);
  void arrive(int s);
  void after_move();
  int stop_in_sector(int s);  // 1 stop here, 2 go on without stopping, 0 go on
  void port_menu();
  void federation_port(Port& port);
  void commerce_report(const Port& port);
  void trade(Port& port);
  long long haggle(bool port_buys, long long price, int margin);
  void thievery(Port& port);
  void bust();
  void info();
  void probe();
  void attack();
  void deploy_fighters();
  bool quit();

  // Computer.
  void computer();
  void interrogation();
  void course_plot();
  void game_stats();
  void planet_scan(bool corporate);
  void fighter_scan();
  void mine_scan();
  void fleet_scan();
  void disruptor();
  void photon();
  void corporate();

  // Planets.
  void land();
  void terra();
  void planet_menu(Planet& planet);
  void planet_display(const Planet& planet);
  bool other_planet_question();
  void planet_products(Planet& planet);
  void planet_colonists(Planet& planet);
  void planet_fighters(Planet& planet);
  void citadel(Planet& planet);

  // StarDock.
  void stardock();
  void hardware();
  void shipyards();
  void bank();
  void tavern();
  void talk();
  void underground_pitch();
  void underground();

  std::unique_ptr<SharedUniverse> own_world_;  // set when the universe is the session's own
  SharedUniverse& world_;
  Universe& u_;                        // world_.universe
  std::unique_lock<std::mutex> lock_;  // on world_.mutex while run() works
  std::string pending_;                // written, not yet sent
  Io& io_;
  SessionOptions options_;
  std::vector<char> known_;
  std::set<int> busted_;

  int sector_ = 1;
  long long credits_ = 20000;
  long long bank_ = 5000;
  int turns_ = 5000;
  int holds_ = 50;
  std::array<int, 3> cargo_{10, 0, 0};
  int colonists_ = 0;
  int fighters_ = 1500;
  int shields_ = 200;
  int armid_ = 10;
  int limpet_ = 5;
  int photons_ = 3;
  int disruptors_ = 5;
  int probes_ = 8;
  int alignment_ = 100;
  int experience_ = 50;
  int moves_ = 0;
  int clock_ = 10 * 3600 + 15 * 60;
  bool paid_underground_ = false;
  std::string password_;
  bool quit_ = false;
};

}  // namespace orv::practice
