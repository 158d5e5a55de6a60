#include "session.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "texts.h"

namespace orv::practice {

namespace {

std::string num(long long v) { return std::to_string(v); }

bool contains_word(std::string text, std::string_view word) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.find(word) != std::string::npos;
}

// Tenths of a credit per unit of Fuel Ore, Organics and Equipment.
constexpr std::array<int, 3> kBasePrice = {250, 380, 600};

long long unit_price_tenths(const Port& port, int product) {
  const int pct = port.percent(product);
  const int base = kBasePrice[static_cast<std::size_t>(product)];
  // A port pays more for what it is short of and asks more for what it has
  // little left of.
  return class_buys(port.port_class, product) ? base * (150 - pct / 2) / 100
                                              : base * (130 - pct / 3) / 100;
}

const char* planet_kind(char c) {
  switch (c) {
    case 'M': return "Earth Type";
    case 'K': return "Desert Wasteland";
    case 'L': return "Mountainous";
    case 'O': return "Oceanic";
    case 'C': return "Glacial/Ice";
    case 'H': return "Volcanic";
    default: return "Gaseous";
  }
}

const char* const kFighterModes[] = {"Defensive", "Offensive", "Toll"};

}  // namespace

Session::Session(Universe universe, Io& io, SessionOptions options)
    : u_(std::move(universe)), io_(io), options_(options) {
  known_.assign(static_cast<std::size_t>(u_.size) + 1, 0);
  for (int s : u_.known) learn(s);
  learn(1);
}

bool Session::run() {
  try {
    banner();
    display_sector(sector_);
    command_loop();
    return true;
  } catch (const Hangup&) {
    return false;
  }
}

// ---------------------------------------------------------------- input/output

void Session::out(std::string_view markup) {
  io_.put(options_.colour ? paint(markup) : strip_ansi(paint(markup)));
}

int Session::key() { return io_.get(); }

int Session::upper_key() { return std::toupper(key()); }

int Session::digit_key() {
  int k;
  do {
    k = key();
  } while (k == ' ');
  return k;
}

std::string Session::read_line(std::size_t max, std::string start) {
  std::string text = std::move(start);
  for (;;) {
    const int k = key();
    if (k == '\r') {
      out("\r\n");
      return text;
    }
    if (k == 8 || k == 127) {
      if (!text.empty()) {
        text.pop_back();
        out("\b \b");
      }
    } else if (k >= 32 && k < 127 && text.size() < max) {
      text += static_cast<char>(k);
      io_.put(std::string(1, static_cast<char>(k)));
    }
  }
}

long long Session::read_number(long long fallback) {
  const std::string text = read_line(12);
  if (text.empty()) return fallback;
  long long v = 0;
  bool any = false;
  for (char c : text) {
    if (c == ',') continue;
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    any = true;
    if (v > 1'000'000'000) break;
  }
  return any ? v : -1;
}

bool Session::yes_key() {
  const int k = upper_key();
  const bool yes = k == 'Y';
  out(yes ? "Y\r\n" : "N\r\n");
  return yes;
}

std::string Session::time_text() const {
  const int h = clock_ / 3600, m = clock_ / 60 % 60, s = clock_ % 60;
  const int h12 = h % 12 == 0 ? 12 : h % 12;
  auto two = [](int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); };
  return two(h12) + ":" + two(m) + ":" + two(s) + (h < 12 ? " AM" : " PM");
}

int Session::empty_holds() const { return holds_ - cargo_[0] - cargo_[1] - cargo_[2] - colonists_; }

std::string Session::sector_label(int s) const {
  return knows(s) ? num(s) : "(" + num(s) + ")";
}

// ---------------------------------------------------------------- main level

void Session::banner() {
  out("\x1b[2J\x1b[H");
  out("`W          Welcome to the practice universe!\r\n\r\n");
  out("`gSeed `y" + num(static_cast<long long>(u_.seed)) + "`g, `y" + num(u_.size) +
      " `gsectors. Nothing you do here reaches a real game.\r\n");
  out("`gYour ship `cWayfarer`g is docked in sector `y1`g, Sol.\r\n\r\n");
  if (options_.broken_escapes) {
    // Sequences a sloppy board might send: cut short by a blank, too long,
    // unknown final letters, out-of-range positions, a lone ESC at a line end.
    io_.put("\x1b[1;3 \r\n");
    io_.put("\x1b[" + std::string(70, '1') + "m\r\n");
    io_.put("\x1b[Z\x1b[?7h\x1b[99;999H\x1b[5B\x1b[M\r\n");
    io_.put("\x1b");
    io_.put("[0m\x1b\r\n");
  }
  if (options_.burst > 0) {
    std::string filler;
    static constexpr std::string_view kLine = "  .   .  subspace static on the long-range scanner  .   .\r\n";
    while (filler.size() < options_.burst) filler += kLine;
    filler.resize(options_.burst);
    io_.put(filler);
    io_.put("\r\n");
  }
}

void Session::command_prompt() {
  out("\r\n`mCommand `y[`YTL=`y00:00:00`y]`m:`y[`Y" + num(sector_) + "`y] `m(`Y?=Help`m)`y : ");
}

void Session::command_loop() {
  while (!quit_) {
    command_prompt();
    const int k = key();
    tick(6);
    if (k >= '1' && k <= '9') {
      move_to(read_sector(k));
      continue;
    }
    switch (std::toupper(k)) {
      case '\r':
        out("\r\n");
        break;
      case 'D':
        out("D\r\n`M<Re-Display>\r\n\r\n");
        display_sector(sector_);
        break;
      case 'M': {
        out("M\r\n`M<Move>\r\n`mTo which sector `y[" + num(sector_) + "] `m? ");
        const long long t = read_number(sector_);
        move_to(static_cast<int>(t));
        break;
      }
      case 'P':
        out("P\r\n");
        port_menu();
        break;
      case 'C':
        out("C\r\n");
        computer();
        break;
      case 'I':
        out("I\r\n");
        info();
        break;
      case 'L':
        out("L\r\n");
        land();
        break;
      case 'E':
        out("E\r\n");
        probe();
        break;
      case 'A':
        out("A\r\n");
        attack();
        break;
      case 'F':
        out("F\r\n");
        deploy_fighters();
        break;
      case 'T':
        out("T\r\n");
        corporate();
        break;
      case 'Q':
        out("Q\r\n");
        if (quit()) return;
        break;
      case '?':
        out("?\r\n");
        main_help();
        break;
      default:
        break;
    }
  }
}

// A sector number typed at the command prompt, its first digit already
// read. Enter ends it; so does a number from 600 on or a fourth digit, which
// no further digit could turn into a sector of this universe, so that
// players and their macros send those without Enter.
int Session::read_sector(int first) {
  std::string text(1, static_cast<char>(first));
  io_.put(text);
  while (std::atoi(text.c_str()) < 600 && text.size() < 4) {
    const int k = key();
    if (k == '\r') break;
    if (k >= '0' && k <= '9') {
      text += static_cast<char>(k);
      io_.put(std::string(1, static_cast<char>(k)));
    } else if ((k == 8 || k == 127) && !text.empty()) {
      text.pop_back();
      io_.put("\b \b");
      if (text.empty()) return 0;
    }
  }
  return std::atoi(text.c_str());
}

void Session::main_help() {
  out("\r\n`y<`MMain Menu`y>\r\n\r\n"
      "`y<`WD`y> `gRe-display sector       `y<`WP`y> `gPort and trade\r\n"
      "`y<`WM`y> `gMove to a sector        `y<`WL`y> `gLand on a planet\r\n"
      "`y<`WC`y> `gOnboard computer        `y<`WI`y> `gShip information\r\n"
      "`y<`WE`y> `gLaunch an Ether Probe   `y<`WA`y> `gAttack\r\n"
      "`y<`WF`y> `gDeploy fighters         `y<`WT`y> `gCorporate menu\r\n"
      "`y<`WQ`y> `gQuit the game\r\n"
      "`gA sector number followed by Enter moves there.\r\n");
}

void Session::display_sector(int s) {
  const Sector& sec = u_.at(s);
  learn(s);
  std::string t;
  t += "`GSector  `Y: `C" + num(s) + " `gin `B" + u_.region(s) + "`g.\r\n";
  if (!sec.beacon.empty()) t += "`bBeacon  `Y: `R" + sec.beacon + "\r\n";
  if (sec.port) {
    const Port& p = *sec.port;
    const std::string kind = p.port_class == 0   ? "Special"
                             : p.port_class == 9 ? "StarDock"
                                                 : class_trade_letters(p.port_class);
    t += "`mPorts   `Y: `C" + p.name + "`y, `mClass `C" + num(p.port_class) + " `y(" + kind + ")\r\n";
  }
  for (std::size_t i = 0; i < sec.planets.size(); ++i) {
    const Planet& pl = sec.planets[i];
    t += std::string(i == 0 ? "`mPlanets `Y: " : "          ") + "`y(`Y" + pl.planet_class + "`y) `g" +
         pl.name + "\r\n";
  }
  bool first_trader = true;
  for (const Trader& tr : sec.traders) {
    if (tr.alien) continue;
    t += std::string(first_trader ? "`mTraders `Y: " : "          ") + "`y" + tr.name + "`g, w/ `y" +
         commas(tr.fighters) + " `gftrs,\r\n           `gin `c" + tr.ship_name + " `g(`y" + tr.ship_type +
         "`g)\r\n";
    first_trader = false;
  }
  for (const ParkedShip& ship : sec.ships) {
    t += "`mShips   `Y: `c" + ship.name + " `y[`gOwned by`y] `y" + ship.owner + "`g, w/ `y" +
         commas(ship.fighters) + " `gftrs,\r\n           `g(`y" + ship.ship_type + "`g)\r\n";
  }
  for (const Trader& al : sec.traders) {
    if (!al.alien) continue;
    t += std::string(al.ferrengi ? "`RFerrengi`Y: " : "`RAliens  `Y: ") + "`y" + al.name + "`g, w/ `y" +
         commas(al.fighters) + " `gftrs,\r\n           `gin `c" + al.ship_name + " `g(`y" + al.ship_type +
         "`g)\r\n";
  }
  if (sec.fighters.count > 0) {
    const std::string owner = sec.fighters.owner == Owner::kPlayer ? "yours"
                              : sec.fighters.owner == Owner::kCorp ? "belong to your Corp"
                                                                   : "belong to " + sec.fighters.enemy;
    t += "`mFighters`Y: `y" + commas(sec.fighters.count) + " `g(" + owner + ") `y[" +
         kFighterModes[sec.fighters.mode] + "]\r\n";
  }
  // Enemy mines first: the first mines line is the one a player's program
  // warns about.
  bool first_mine = true;
  std::vector<const Deployment*> mines{&sec.armid, &sec.limpet};
  if (sec.limpet.owner == Owner::kEnemy && sec.armid.owner != Owner::kEnemy) std::swap(mines[0], mines[1]);
  for (const Deployment* d : mines) {
    if (d->count == 0) continue;
    const bool armid = d == &sec.armid;
    t += std::string(first_mine ? "`mMines   `Y: " : "        `Y: ") + "`y" + num(d->count) + " `g(" +
         (armid ? "Type 1 Armid" : "Type 2 Limpet") + ") " +
         (d->owner == Owner::kEnemy ? "`R(NOT yours!)" : "`g(yours)") + "\r\n";
    first_mine = false;
  }
  t += "`GWarps to Sector(s) `Y:  ";
  for (std::size_t i = 0; i < sec.warps.size(); ++i) {
    if (i > 0) t += " `g- ";
    t += "`G" + sector_label(sec.warps[i]);
  }
  t += "\r\n\r\n";
  out(t);
}

void Session::arrive(int s) {
  sector_ = s;
  learn(s);
  turns_ = std::max(0, turns_ - 2);
  tick(15);
}

// Now and then the player's deployed fighters report a visitor.
void Session::after_move() {
  ++moves_;
  if (moves_ % 3 != 0) return;
  for (int s = 1; s <= u_.size; ++s) {
    if (u_.at(s).fighters.owner != Owner::kPlayer || u_.at(s).fighters.count == 0) continue;
    static const char* const kVisitors[] = {"Captain Zyrk", "Mara Voss", "Orrin Kade", "Juno Pike"};
    static const char* const kShips[] = {"Merchant Cruiser", "Scout Marauder", "Missile Frigate", "Havoc GunStar"};
    const std::size_t v = static_cast<std::size_t>(moves_ / 3) % 4;
    out("`RReceived from Deployed Fighters at `y" + time_text() + "  `Ron `y" + date_text() + "\r\n");
    out("`gFighters report `y" + num(s) + "`g: `c" + kVisitors[v] + "`g's `y" + kShips[v] +
        " `gentered the sector.\r\n");
    return;
  }
}

void Session::move_to(int target) {
  if (target == 0) {
    out("\r\n");
    return;
  }
  if (target < 1 || target > u_.size) {
    out("\r\n`RThat sector does not exist in this universe!\r\n");
    return;
  }
  if (target == sector_) {
    out("\r\n`YYou are already in that sector!\r\n");
    return;
  }
  if (u_.has_warp(sector_, target)) {
    out("\r\n`gWarping to Sector `Y" + num(target) + "\r\n\r\n");
    arrive(target);
    display_sector(target);
    after_move();
    return;
  }
  const std::vector<int> path = u_.course(sector_, target);
  if (path.empty()) {
    out("\r\n`R*** Error - No route within range from sector " + num(sector_) + " to sector " +
        num(target) + "\r\n");
    return;
  }
  const int hops = static_cast<int>(path.size()) - 1;
  out("\r\n`gThe shortest path `y(`c" + num(hops) + " `ghops, `c" + num(2 * hops) + " `gturns`y) `gfrom sector `y" +
      num(sector_) + " `gto sector `y" + num(target) + " `gis:\r\n");
  for (const std::string& line : path_lines(path, [this](int s) { return knows(s); })) {
    out("`y" + line + "\r\n");
  }
  if (options_.transwarp) {
    out("\r\n`mDo you want to engage the TransWarp drive? ");
    if (yes_key()) {
      out("`gThis TransWarp jump will use `y" + num(hops) + " `gturns. Engage? ");
      if (yes_key()) {
        out("\r\n`YTransWarp Locked! `gJumping to sector `y" + num(target) + "`g.\r\n\r\n");
        arrive(target);
        display_sector(target);
        after_move();
      }
      return;
    }
  }
  out("\r\n`mEngage the Autopilot? `y(Y/N/Single step/Express) [Y] ");
  int mode;
  for (;;) {
    mode = upper_key();
    if (mode == '\r') mode = 'Y';
    if (mode == 'Y' || mode == 'N' || mode == 'S' || mode == 'E') break;
  }
  out(std::string(1, static_cast<char>(mode)) + "\r\n");
  if (mode == 'N') return;
  bool express = mode == 'E';
  const bool single = mode == 'S';
  out("\r\n`c<Auto Pilot Engaged>\r\n");
  for (std::size_t i = 1; i < path.size(); ++i) {
    const int s = path[i];
    arrive(s);
    out("\r\n`gAuto Warping to Sector `Y" + num(s) + "\r\n");
    if (!express) {
      out("\r\n");
      display_sector(s);
    }
    const Sector& sec = u_.at(s);
    if (sec.armid.owner == Owner::kEnemy || sec.limpet.owner == Owner::kEnemy) {
      out("`RMined Sector`y: `gDo you wish to Avoid this sector in the future? `y(Y/N) ");
      yes_key();
    }
    if (s == target) break;
    const bool interesting = sec.port.has_value() || !sec.traders.empty();
    if (single || (!express && interesting)) {
      const int answer = stop_in_sector(s);
      if (answer == 1) {
        after_move();
        return;
      }
      if (answer == 2) express = true;
    }
  }
  out("\r\n`gArrived at Destination. Autopilot disengaged.\r\n\r\n");
  if (express) display_sector(target);
  after_move();
}

// The autopilot's question in a sector on the way. 1: stop here, 2: go on
// without further stops, 0: go on.
int Session::stop_in_sector(int s) {
  for (;;) {
    out("`mStop in this sector `y(Y,N,E,I,R,S,D,P,?) (?=Help) [N] `m? ");
    const int k = upper_key();
    switch (k) {
      case 'Y':
        out("Y\r\n");
        return 1;
      case 'N':
      case '\r':
        out("N\r\n");
        return 0;
      case 'E':
        out("E\r\n");
        return 2;
      case 'D':
        out("D\r\n\r\n");
        display_sector(s);
        break;
      case 'P':
        out("P\r\n");
        port_menu();
        out("\r\n");
        break;
      case 'I':
        out("I\r\n");
        info();
        break;
      default:
        out("?\r\n" + std::string("`y<`WY`y> `gStop here   `y<`WN`y> `gGo on   `y<`WE`y> `gGo on without stopping\r\n"
                  "`y<`WD`y> `gDisplay sector   `y<`WP`y> `gPort here   `y<`WI`y> `gShip information\r\n"));
        break;
    }
  }
}

void Session::port_menu() {
  Sector& sec = u_.at(sector_);
  if (!sec.port) {
    out("\r\n`RThere is no port in this sector!\r\n");
    return;
  }
  Port& port = *sec.port;
  if (port.port_class == 9) {
    stardock();
    return;
  }
  turns_ = std::max(0, turns_ - 1);
  tick(20);
  out("\r\n`M<Port>\r\n\r\n`gDocking...\r\n\r\n`gOne turn deducted, `y" + num(turns_) + " `gturns left.\r\n\r\n");
  commerce_report(port);
  if (port.port_class == 0) {
    federation_port(port);
    return;
  }
  out("\r\n`y<`WT`y> `gTrade at this Port\r\n`y<`WR`y> `gRob or steal from this Port\r\n"
      "`y<`WQ`y> `gQuit, nevermind\r\n\r\n`mEnter your choice `y[T] `m? ");
  for (;;) {
    const int k = upper_key();
    if (k == 'T' || k == '\r') {
      out("T\r\n");
      trade(port);
      return;
    }
    if (k == 'R') {
      out("R\r\n");
      thievery(port);
      return;
    }
    if (k == 'Q') {
      out("Q\r\n");
      return;
    }
  }
}

void Session::commerce_report(const Port& port) {
  std::string t = "`gCommerce report for `c" + port.name + "`g: `y" + date_text() + "  " + time_text() + "\r\n\r\n";
  t += "`m-=-=-        Docking Log        -=-=-\r\n";
  switch (port.docking) {
    case 0:
      t += "`gNo current ship docking log on file.\r\n";
      break;
    case 1:
      if (port.docked_hours > 0) {
        t += "`y" + port.docked_name + " `gdocked " + num(port.docked_hours) + " hours and " +
             num(port.docked_minutes) + " minutes ago.\r\n";
        break;
      }
      [[fallthrough]];
    case 2:
      t += "`y" + port.docked_name + " `gdocked " + num(port.docked_minutes) + " minutes ago.\r\n";
      break;
    default:
      t += "`y" + port.docked_name + " `gdocked " + num(port.docked_days) + " day(s) ago.\r\n";
      break;
  }
  if (port.port_class >= 1 && port.port_class <= 8) {
    t += "\r\n`M Items     Status  Trading % of max OnBoard\r\n`m -----     ------  ------- -------- -------\r\n";
    for (int k = 0; k < 3; ++k) {
      const auto i = static_cast<std::size_t>(k);
      t += "`c" + ljust(kProductNames[i], 10) + " `g" + (class_buys(port.port_class, k) ? "Buying " : "Selling") +
           "`y" + rjust(port.quantity[i], 9) + rjust(port.percent(k), 8) + "%" + rjust(cargo_[i], 8) + "\r\n";
    }
  }
  t += "\r\n`gYou have `y" + commas(credits_) + " `gcredits and `y" + num(empty_holds()) +
       " `gempty cargo holds.\r\n";
  out(t);
}

void Session::federation_port(Port& port) {
  out("\r\n`gThe Federation sells fighters here at `y50 `gcredits each.\r\n");
  const long long most = std::max(0LL, std::min(credits_ / 50, 5000LL));
  out("`mHow many fighters do you want to buy `y([" + num(most) + "] max) `m? ");
  long long n = read_number(0);
  if (n <= 0) return;
  n = std::min(n, most);
  credits_ -= n * 50;
  fighters_ += static_cast<int>(n);
  out("\r\n`gYou buy `y" + num(n) + " `gfighters from `c" + port.name + "`g.\r\n");
}

void Session::trade(Port& port) {
  out("\r\n");
  auto ask = [&](int k, bool selling, int most) -> long long {
    const auto i = static_cast<std::size_t>(k);
    out(std::string(selling ? "`gWe are buying up to `y" : "`gWe are selling up to `y") + commas(port.quantity[i]) +
        "`g.  You have `y" + num(cargo_[i]) + "`g in your holds.\r\n");
    for (;;) {
      out("`mHow many holds of `c" + std::string(kProductNames[i]) + " `mdo you want to " +
          (selling ? "sell" : "buy") + " `y[" + num(most) + "]`m? ");
      const long long n = read_number(most);
      if (n >= 0 && n <= most) return n;
      out("`RThat is more than you can " + std::string(selling ? "sell" : "buy") + "!\r\n");
    }
  };
  for (int k = 0; k < 3; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (!class_buys(port.port_class, k) || cargo_[i] == 0 || port.quantity[i] == 0) continue;
    const long long n = ask(k, true, std::min(cargo_[i], port.quantity[i]));
    if (n == 0) continue;
    out("`gAgreed, `y" + num(n) + " `gunits.\r\n\r\n");
    const long long price = std::max(1LL, n * unit_price_tenths(port, k) / 10);
    const long long paid = haggle(true, price, port.margin);
    if (paid > 0) {
      credits_ += paid;
      cargo_[i] -= static_cast<int>(n);
      port.quantity[i] -= static_cast<int>(n);
    }
  }
  for (int k = 0; k < 3; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (class_buys(port.port_class, k) || port.quantity[i] == 0 || empty_holds() == 0) continue;
    const long long unit = std::max(1LL, unit_price_tenths(port, k) / 10);
    const long long most = std::min<long long>({empty_holds(), port.quantity[i], credits_ / unit});
    if (most <= 0) continue;
    const long long n = ask(k, false, static_cast<int>(most));
    if (n == 0) continue;
    out("`gAgreed, `y" + num(n) + " `gunits.\r\n\r\n");
    const long long price = std::max(1LL, n * unit_price_tenths(port, k) / 10);
    const long long paid = haggle(false, price, port.margin);
    if (paid > 0 && paid <= credits_) {
      credits_ -= paid;
      cargo_[i] += static_cast<int>(n);
      port.quantity[i] -= static_cast<int>(n);
    } else if (paid > credits_) {
      out("`RYou don't have that many credits!\r\n");
    }
  }
  out("\r\n`gYou have `y" + commas(credits_) + " `gcredits and `y" + num(empty_holds()) +
      " `gempty cargo holds.\r\n");
}

// The port names its price in square brackets and answers offers it does
// not like with a new price; it gives way up to its margin. Returns what
// was agreed, or 0 when the port lost interest.
long long Session::haggle(bool port_buys, long long price, int margin) {
  const long long limit = port_buys ? price * (100 + margin) / 100 : price * (100 - margin) / 100;
  long long shown = price;
  const std::string says = port_buys ? "`gWe'll buy them for `y" : "`gWe'll sell them for `y";
  out(says + commas(shown) + " `gcredits.\r\n");
  for (int round = 0; round < 8; ++round) {
    out("`mYour offer `y[" + commas(shown) + "] `m? ");
    const long long offer = read_number(shown);
    if (offer <= 0) break;
    if (port_buys ? offer <= limit : offer >= limit) {
      ++experience_;
      out("`gAgreed! For your good trading you receive `y1 `gexperience point(s).\r\n");
      return offer;
    }
    // Meet the player part of the way, never beyond the port's own limit.
    shown = port_buys ? std::min(limit, std::max(shown, (shown + offer) / 2))
                      : std::max(limit, std::min(shown, (shown + offer + 1) / 2));
    out(says + commas(shown) + " `gcredits.\r\n");
  }
  out("`RWe're not interested.\r\n");
  return 0;
}

void Session::thievery(Port& port) {
  out("\r\n`RThe guards of this port watch every move you make. Getting caught costs dearly.\r\n`y[Pause]");
  key();
  out("\r\n\r\n`mDo you want to `y(R)`mob credits or `y(S)`mteal product? `y(?=Help) ");
  int k;
  do {
    k = upper_key();
  } while (k != 'R' && k != 'S' && k != 'Q' && k != '\r');
  const bool caught_before = busted(sector_);
  if (k == 'R') {
    out("R\r\n\r\n`gThe Trade Journals estimate this port is holding about `y" + commas(port.credits * 10 / 11) +
        " `gcreds.\r\n");
    out("`mHow many credits do you want to rob `y(Q=Quit) `m? ");
    const long long n = read_number(0);
    if (n <= 0) {
      out("\r\n`gYou decide against it.\r\n");
      return;
    }
    if (caught_before || n > port.credits) {
      bust();
      return;
    }
    port.credits -= static_cast<int>(n);
    credits_ += n;
    alignment_ -= 5;
    experience_ += 2;
    out("\r\n`gSuccess! You slip away with `y" + commas(n) + " `gcredits.\r\n");
    return;
  }
  if (k == 'S') {
    out("S\r\n\r\n`mWhich product? `y1 `gFuel Ore  `y2 `gOrganics  `y3 `gEquipment\r\n"
        "`mSteal which product `y(1-3, Q=Quit) `m? ");
    const int d = digit_key();
    if (d < '1' || d > '3') {
      out("Q\r\n\r\n`gYou decide against it.\r\n");
      return;
    }
    io_.put(std::string(1, static_cast<char>(d)));
    const auto i = static_cast<std::size_t>(d - '1');
    const int most = std::min(empty_holds(), port.quantity[i]);
    out("\r\n`mHow many holds of `c" + std::string(kProductNames[i]) + " `mdo you want to steal `y[" + num(most) +
        "]`m? ");
    const long long n = read_number(most);
    if (n <= 0 || n > most) {
      out("\r\n`gYou decide against it.\r\n");
      return;
    }
    if (caught_before || n > port.quantity[i] / 4) {
      bust();
      return;
    }
    cargo_[i] += static_cast<int>(n);
    port.quantity[i] -= static_cast<int>(n);
    alignment_ -= 3;
    experience_ += 1;
    out("\r\n`gYou load `y" + num(n) + " `gholds of " + kProductNames[i] + " before anyone notices.\r\n");
    return;
  }
  out("Q\r\n");
}

void Session::bust() {
  busted_.insert(sector_);
  alignment_ -= 10;
  experience_ = std::max(0, experience_ - 5);
  out("\r\n`RThe port Guards catch you red-handed and throw you off the station!\r\n");
}

void Session::info() {
  std::string holds = num(holds_) + " -";
  for (int k = 0; k < 3; ++k) {
    if (cargo_[static_cast<std::size_t>(k)] > 0) {
      holds += std::string(" ") + (k == 0 ? "Fuel Ore" : k == 1 ? "Organics" : "Equipment") + "=" +
               num(cargo_[static_cast<std::size_t>(k)]);
    }
  }
  if (colonists_ > 0) holds += " Colonists=" + num(colonists_);
  holds += " Empty=" + num(empty_holds());
  auto row = [](std::string_view label, const std::string& value) {
    return "`g" + ljust(label, 15) + "`y: `c" + value + "\r\n";
  };
  std::string t = "\r\n`M<Info>\r\n\r\n";
  t += row("Trader Name", "Captain Practice");
  t += row("Rank and Exp", num(experience_) + " points, Alignment=" + num(alignment_) + " Civilian");
  t += row("Corp", "# 7, Practice Corp");
  t += row("Ship Name", "Wayfarer");
  t += row("Ship Info", "Merchant Cruiser");
  t += row("Date Built", date_text());
  t += row("Current Sector", num(sector_));
  t += row("Turns left", num(turns_));
  t += row("Total Holds", holds);
  t += row("Fighters", commas(fighters_));
  t += row("Shield points", commas(shields_));
  t += row("Armid Mines", num(armid_));
  t += row("Limpet Mines", num(limpet_));
  t += row("Photon Missiles", num(photons_));
  t += row("Mine Disruptors", num(disruptors_));
  t += row("Ether Probes", num(probes_));
  t += row("Planet Scanner", options_.scanner ? "Yes" : "No");
  t += row("TransWarp Drive", options_.transwarp ? "Yes" : "No");
  t += row("Credits", commas(credits_));
  t += "\r\n";
  out(t);
}

void Session::probe() {
  if (probes_ == 0) {
    out("\r\n`RYou do not have any Ether Probes.\r\n");
    return;
  }
  out("\r\n`mPlease enter a destination for this probe `y: ");
  const long long t = read_number(0);
  if (t < 1 || t > u_.size || t == sector_) {
    out("\r\n`gThe probe stays in its tube.\r\n");
    return;
  }
  --probes_;
  const std::vector<int> path = u_.course(sector_, static_cast<int>(t));
  for (std::size_t i = 1; i < path.size(); ++i) {
    out("\r\n`yProbe entering sector `Y: `C" + num(path[i]) + "\r\n\r\n");
    display_sector(path[i]);
    if (u_.at(path[i]).fighters.owner == Owner::kEnemy) {
      out("`RProbe Destroyed!\r\n");
      return;
    }
  }
  out("`gProbe Self Destructs\r\n");
}

void Session::attack() {
  Sector& sec = u_.at(sector_);
  if (sec.traders.empty() && sec.fighters.owner != Owner::kEnemy) {
    out("\r\n`RThere is nothing here to attack.\r\n");
    return;
  }
  int* enemy = nullptr;
  std::string what;
  std::size_t trader = 0;
  bool is_trader = false;
  for (std::size_t i = 0; i < sec.traders.size() && !enemy; ++i) {
    out("\r\n`mAttack `y" + sec.traders[i].name + " `min `c" + sec.traders[i].ship_name + " `y(Y/N) [N] `m? ");
    if (yes_key()) {
      enemy = &sec.traders[i].fighters;
      what = sec.traders[i].name;
      trader = i;
      is_trader = true;
    }
  }
  if (!enemy && sec.fighters.owner == Owner::kEnemy && sec.fighters.count > 0) {
    out("\r\n`mAttack the `y" + commas(sec.fighters.count) + " `mfighters of `y" + sec.fighters.enemy +
        " `y(Y/N) [N] `m? ");
    if (yes_key()) {
      enemy = &sec.fighters.count;
      what = "the fighters";
    }
  }
  if (!enemy) return;
  out("\r\n`mHow many fighters do you wish to use `y([" + num(fighters_) + "] max) `m? ");
  long long n = read_number(fighters_);
  n = std::min<long long>(n, fighters_);
  if (n <= 0) return;
  const int killed = static_cast<int>(std::min<long long>(*enemy, n * 2 / 3 + 1));
  const int lost = static_cast<int>(std::max<long long>(1, std::min<long long>(n, *enemy / 3 + 1)));
  *enemy -= killed;
  fighters_ -= lost;
  out("\r\n`gYou destroyed `y" + num(killed) + " `genemy fighters.\r\n`RYou lost `y" + num(lost) +
      " `Rfighters.\r\n");
  if (*enemy <= 0) {
    out("`Y" + what + (is_trader ? " is destroyed!" : " are all destroyed!") + "\r\n");
    if (is_trader) {
      sec.traders.erase(sec.traders.begin() + static_cast<std::ptrdiff_t>(trader));
    } else {
      sec.fighters = {};
    }
  }
}

void Session::deploy_fighters() {
  Sector& sec = u_.at(sector_);
  if (sec.fighters.owner == Owner::kEnemy) {
    out("\r\n`RThese fighters belong to " + sec.fighters.enemy + ". Destroy them first.\r\n");
    return;
  }
  const int there = sec.fighters.count;
  out("\r\n`gYou have `y" + commas(fighters_) + " `gfighters aboard and `y" + commas(there) + " `gin this sector.\r\n");
  out("`mHow many fighters do you want to leave here `y([" + num(fighters_ + there) + "] max) `m? ");
  const long long n = read_number(there);
  if (n < 0 || n > fighters_ + there) return;
  fighters_ = fighters_ + there - static_cast<int>(n);
  if (n == 0) {
    sec.fighters = {};
    return;
  }
  out("`mShould they be `y(D)`mefensive, `y(O)`mffensive or Charge a `y(T)`moll `m? ");
  const int k = upper_key();
  const int mode = k == 'O' ? 1 : k == 'T' ? 2 : 0;
  out(std::string(1, "DOT"[mode]) + "\r\n");
  sec.fighters = {static_cast<int>(n), Owner::kPlayer, "", mode};
  out("`gYou now have `y" + commas(n) + " `gfighters deployed in sector `y" + num(sector_) + "`g.\r\n");
}

bool Session::quit() {
  out("\r\n`mAre you sure you want to quit? `y(Y/N) ");
  if (!yes_key()) return false;
  out("\r\n`gGoodbye, Captain. Come back soon!\r\n");
  quit_ = true;
  return true;
}

// ---------------------------------------------------------------- computer

void Session::computer() {
  for (;;) {
    out("\r\n`mComputer command `y[`YTL=`y00:00:00`y]`m:`y[`Y" + num(sector_) + "`y] `m(`Y?=Help`m)`y? ");
    const int k = key();
    tick(3);
    if (k == 176) {
      // The interrogation mode is entered by six bytes, 176 to 181.
      bool ok = true;
      for (int expected = 177; expected <= 181 && ok; ++expected) ok = key() == expected;
      if (ok) interrogation();
      continue;
    }
    switch (std::toupper(k)) {
      case 'Q':
        out("Q\r\n");
        return;
      case 'F':
        out("F\r\n");
        course_plot();
        break;
      case 'V':
        out("V\r\n");
        game_stats();
        break;
      case 'Y':
        out("Y\r\n");
        planet_scan(false);
        break;
      case 'X':
        out("X\r\n");
        planet_scan(true);
        break;
      case 'G':
        out("G\r\n");
        fighter_scan();
        break;
      case 'K':
        out("K\r\n");
        mine_scan();
        break;
      case 'Z':
        out("Z\r\n");
        fleet_scan();
        break;
      case 'W':
        out("W\r\n");
        disruptor();
        break;
      case 'P':
        out("P\r\n");
        photon();
        break;
      case 'I':
        out("I\r\n");
        info();
        break;
      case '?':
        out("?\r\n\r\n`y<`MComputer`y>\r\n"
            "`y<`WF`y> `gPlot a course          `y<`WV`y> `gGame statistics\r\n"
            "`y<`WY`y> `gPersonal planets       `y<`WX`y> `gCorporate planets\r\n"
            "`y<`WG`y> `gDeployed fighters      `y<`WK`y> `gDeployed mines\r\n"
            "`y<`WZ`y> `gActive ship scan       `y<`WI`y> `gShip information\r\n"
            "`y<`WW`y> `gLaunch a Mine Disruptor `y<`WP`y> `gFire a Photon Missile\r\n"
            "`y<`WQ`y> `gLeave the computer\r\n");
        break;
      default:
        break;
    }
  }
}

// The machine-oriented mode: one-letter commands, plain listings, each
// answer ended by the ": " prompt. Nothing is echoed except the sector
// numbers typed at the course-plot prompts.
void Session::interrogation() {
  io_.put("\r\n: ");
  for (;;) {
    const int k = std::toupper(key());
    switch (k) {
      case 'I': {
        std::string t = "\r\n";
        for (int s = 1; s <= u_.size; ++s) {
          if (knows(s)) t += sector_listing_line(u_, s) + "\r\n";
        }
        io_.put(t + ": ");
        break;
      }
      case 'R': {
        std::string t = "\r\n";
        for (int s = 1; s <= u_.size; ++s) {
          const Sector& sec = u_.at(s);
          if (knows(s) && sec.port && sec.port->port_class >= 1 && sec.port->port_class <= 8) {
            t += port_report_line(*sec.port, s) + "\r\n";
          }
        }
        io_.put(t + ": ");
        break;
      }
      case 'F': {
        io_.put("\r\nFM > ");
        const long long from = read_number(sector_);
        io_.put("  TO > ");
        const long long to = read_number(0);
        if (from < 1 || from > u_.size || to < 1 || to > u_.size) {
          io_.put("Error - sector out of range\r\n: ");
          break;
        }
        std::string t;
        const auto path = u_.course(static_cast<int>(from), static_cast<int>(to));
        for (const std::string& line : path_lines(path, [this](int s) { return knows(s); })) t += line + "\r\n";
        io_.put(t + ": ");
        break;
      }
      case 'Q':
        io_.put("\r\n");
        return;
      default:
        io_.put("\r\n: ");
        break;
    }
  }
}

void Session::course_plot() {
  out("\r\n`mWhat is the starting sector `y[" + num(sector_) + "] `m? ");
  const long long from = read_number(sector_);
  out("`mWhat is the destination sector `m? ");
  const long long to = read_number(0);
  if (from < 1 || from > u_.size || to < 1 || to > u_.size) {
    out("\r\n`RThat sector does not exist in this universe!\r\n");
    return;
  }
  const auto path = u_.course(static_cast<int>(from), static_cast<int>(to));
  out("\r\n`gThe shortest path `y(`c" + num(static_cast<long long>(path.size()) - 1) + " `ghops`y) `gfrom sector `y" +
      num(from) + " `gto sector `y" + num(to) + " `gis:\r\n");
  for (const std::string& line : path_lines(path, [this](int s) { return knows(s); })) out("`y" + line + "\r\n");
}

void Session::game_stats() {
  long long cash = 0, fighters = 0, mines = 0;
  int planets = 0, citadels = 0;
  for (int s = 1; s <= u_.size; ++s) {
    const Sector& sec = u_.at(s);
    if (sec.port && sec.port->port_class >= 1 && sec.port->port_class <= 8) cash += sec.port->credits;
    fighters += sec.fighters.count;
    mines += sec.armid.count + sec.limpet.count;
    for (const Planet& p : sec.planets) {
      ++planets;
      if (p.citadel > 0) ++citadels;
    }
  }
  const int pct = planets == 0 ? 0 : citadels * 100 / planets;
  std::string t = "\r\n`W         Current Stats for this practice universe\r\n";
  t += "`y         =-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=\r\n";
  t += "`g   Cash in all open ports: a combined worth of `y" + commas(cash) + "`g.\r\n";
  t += "`y       " + num(planets) + " `gplanets, `y" + num(pct) + "% `gwith Citadels.\r\n";
  t += "`y       " + commas(fighters) + " `gFighters and `y" + commas(mines) +
       " `gMines are deployed in the Universe.\r\n";
  t += "\r\n";
  out(t);
}

void Session::planet_scan(bool corporate) {
  const Owner owner = corporate ? Owner::kCorp : Owner::kPlayer;
  std::string t = "\r\n" + std::string(27, ' ') + (corporate ? "`WCorporate Planet Scan" : "`WPersonal Planet Scan") +
                  "\r\n\r\n";
  const std::string rule = "`m  ----  ------------------------  ------ ------ ------  --------  -------\r\n";
  std::string lines;
  int count = 0;
  long long fighters = 0;
  for (int s = 1; s <= u_.size; ++s) {
    for (const Planet& p : u_.at(s).planets) {
      if (p.owner != owner) continue;
      ++count;
      fighters += p.fighters;
      const std::string citadel = p.citadel > 0 ? "Level " + num(p.citadel) : p.citadel < 0 ? "Building" : "None";
      lines += "`y  " + rjust(s, 4) + "  `c" + ljust("(" + std::string(1, p.planet_class) + ") " + p.name, 24) + "`y" +
               rjust(p.stock[0], 8) + rjust(p.stock[1], 7) + rjust(p.stock[2], 7) + rjust(p.fighters, 10) + "  `g" +
               citadel + "\r\n";
    }
  }
  if (count == 0) {
    t += corporate ? "`gNo Planets belong to your Corporation.\r\n\r\n" : "`gNo Planets in your name.\r\n\r\n";
    out(t);
    return;
  }
  t += "`M  Sect  Planet Name                  Ore    Org    Equ  Fighters  Citadel\r\n" + rule + lines + rule;
  t += "`y" + std::string(51, ' ') + "Total  " + num(count) + " planets, " + commas(fighters) + " fighters\r\n\r\n";
  out(t);
}

void Session::fighter_scan() {
  std::string t = "\r\n`W Deployed  Fighters  Scan\r\n\r\n";
  t += "`M  Sect   Fighters       Owner     Mode\r\n";
  t += "`m  ====  =========       ========  ==========\r\n";
  long long total = 0;
  int rows = 0;
  for (int s = 1; s <= u_.size; ++s) {
    const Deployment& f = u_.at(s).fighters;
    if (f.count == 0 || f.owner == Owner::kEnemy) continue;
    ++rows;
    total += f.count;
    t += "`y  " + rjust(s, 4) + rjust(f.count, 12) + std::string(7, ' ') +
         (f.owner == Owner::kCorp ? "`c  Corp  " : "`cPersonal") + "  `g" + kFighterModes[f.mode] + "\r\n";
  }
  if (rows == 0) {
    t += "`gNo fighters deployed in the universe.\r\n\r\n";
  } else {
    t += "`y" + std::string(9, ' ') + rjust(total, 9) + " Total\r\n\r\n";
  }
  out(t);
}

void Session::mine_scan() {
  std::string t;
  for (int kind = 0; kind < 2; ++kind) {
    t += kind == 0 ? "\r\n`W Deployed  Armid Mine  Scan\r\n\r\n" : "\r\n`W      Deployed  Limpet  Scan\r\n\r\n";
    t += "`M  Sect        Mines       Owner\r\n`m  ====  ===========       ========\r\n";
    long long total = 0;
    int rows = 0;
    for (int s = 1; s <= u_.size; ++s) {
      const Deployment& d = kind == 0 ? u_.at(s).armid : u_.at(s).limpet;
      if (d.count == 0 || d.owner == Owner::kEnemy) continue;
      ++rows;
      total += d.count;
      t += "`y  " + rjust(s, 4) + rjust(d.count, 12) + std::string(6, ' ') +
           (d.owner == Owner::kCorp ? "`cCorp     " : "`c Personal") + "\r\n";
    }
    if (rows == 0) {
      t += "`gNo mines of this kind are deployed.\r\n";
    } else {
      t += "`y      " + rjust(total, 12) + " Total\r\n";
    }
  }
  out(t + "\r\n");
}

void Session::fleet_scan() {
  struct Row {
    int sector;
    std::string name, type;
    int fighters, shields;
  };
  std::vector<Row> rows{{sector_, "Wayfarer", "Merchant Cruiser", fighters_, shields_}};
  for (int s = 1; s <= u_.size; ++s) {
    for (const ParkedShip& p : u_.at(s).ships) {
      if (p.player) rows.push_back({s, p.name, p.ship_type, p.fighters, p.shields});
    }
  }
  std::string t = "\r\n`M<Active Ship Scan>\r\n\r\n";
  t += "`M Num Sect Ship Name                  Ship Type          Fighters Shields Hops\r\n";
  t += "`m---- ---- -------------------------- ------------------ -------- ------- ----\r\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const int hops = static_cast<int>(u_.course(sector_, r.sector).size()) - 1;
    t += "`y" + rjust(static_cast<long long>(i) + 1, 4) + " " + rjust(r.sector, 4) + " `c" + ljust(r.name, 26) +
         "`g" + ljust(r.type, 19) + "`y" + rjust(r.fighters, 8) + rjust(r.shields, 8) + rjust(hops, 4) + "\r\n";
  }
  out(t + "\r\n");
}

void Session::disruptor() {
  if (disruptors_ == 0) {
    out("\r\n`RYou do not have any Mine Disruptors.\r\n");
    return;
  }
  out("\r\n`gYou have `y" + num(disruptors_) + " `gMine Disruptors. Do you wish to launch one ? ");
  if (!yes_key()) return;
  out("`mTarget sector `y(Q=Quit) `m? ");
  const long long t = read_number(0);
  if (t <= 0) return;
  if (!u_.has_warp(sector_, static_cast<int>(t))) {
    out("\r\n`RThat sector is not adjacent to this one.\r\n");
    return;
  }
  --disruptors_;
  Sector& target = u_.at(static_cast<int>(t));
  const int mines = target.armid.owner == Owner::kEnemy ? target.armid.count : 0;
  out("\r\n`YDisruptor launched into sector " + num(t) + "`g.\r\n");
  if (mines > 0) {
    target.armid = {};
    out("`gIt destroys `y" + num(mines) + " `genemy mines.\r\n");
  } else {
    out("`gIt finds no mines there.\r\n");
  }
}

void Session::photon() {
  if (photons_ == 0) {
    out("\r\n`RYou do not have any Photon Missiles.\r\n");
    return;
  }
  out("\r\n`gYou have `y" + num(photons_) + " `gPhoton Missiles. Do you want to fire one ? ");
  if (!yes_key()) return;
  out("`mFire into which sector? `y(Q to abort) ");
  const long long t = read_number(0);
  if (t <= 0) return;
  if (!u_.has_warp(sector_, static_cast<int>(t))) {
    out("\r\n`RThat sector is not adjacent to this one.\r\n");
    return;
  }
  --photons_;
  out("\r\n`RPhoton Missile launched into sector " + num(t) + "!\r\n`gEvery fighter there is disabled for a while.\r\n");
}

void Session::corporate() {
  for (;;) {
    out("\r\n`mCorporate command `y[`YTL=`y00:00:00`y]`m:`y[`Y" + num(sector_) + "`y] `m(`Y?=Help`m)`y? ");
    const int k = upper_key();
    if (k == 'Q') {
      out("Q\r\n");
      return;
    }
    if (k == 'L') {
      out("L\r\n\r\n`gCorp # 7, `cPractice Corp\r\n`g  Captain Practice (CEO)\r\n`g  Selka Marr\r\n");
    } else if (k == '?') {
      out("?\r\n\r\n`y<`WL`y> `gList the members   `y<`WQ`y> `gLeave the corporate menu\r\n");
    }
  }
}

// ---------------------------------------------------------------- planets

void Session::land() {
  std::vector<Planet>& planets = u_.at(sector_).planets;
  if (planets.empty()) {
    out("\r\n`RThere isn't a planet in this sector.\r\n");
    return;
  }
  Planet* target = &planets.front();
  if (options_.scanner || planets.size() > 1) {
    out("\r\n`g<Preparing ship to land on planet surface>\r\n\r\n");
    if (options_.scanner) {
      out("`M  Registry# and Planet Name           Class\r\n`m  ----------------------------------------\r\n");
      for (const Planet& p : planets) {
        out("`y   <" + rjust(p.id, 4) + " > `c" + ljust(p.name, 27) + "`y(" + std::string(1, p.planet_class) + ")\r\n");
      }
    }
    out("\r\n`mLand on which planet `y<Q to abort> `m? ");
    const long long id = read_number(0);
    target = nullptr;
    for (Planet& p : planets) {
      if (p.id == id) target = &p;
    }
    if (!target) {
      if (id > 0) out("\r\n`RThat planet is not in this sector.\r\n");
      return;
    }
  }
  if (target->terra) {
    terra();
  } else {
    out("\r\n`gLanding on the planet surface...\r\n\r\n");
    planet_menu(*target);
  }
}

void Session::terra() {
  out("\r\n`gLanding on Terra...\r\n\r\n`gThere are `y2,000,000 `gcolonists ready to leave Terra.\r\n"
      "`mDo you wish to take colonists? `y(Take/Leave) ");
  const int k = upper_key();
  if (k == 'T') {
    out("T\r\n");
    const int most = empty_holds();
    out("`mHow many groups of Colonists do you want to take `y([" + num(most) + "] empty holds) `m? ");
    const long long n = read_number(most);
    if (n > 0 && n <= most) {
      colonists_ += static_cast<int>(n);
      out("\r\n`gThe colonists file aboard your ship.\r\n");
    }
  } else {
    out("L\r\n");
  }
  out("\r\n`gBlasting off from Terra.\r\n");
}

void Session::planet_display(const Planet& p) {
  std::string owner = p.owner == Owner::kPlayer ? "Captain Practice"
                      : p.owner == Owner::kCorp ? "Practice Corp"
                      : p.owner == Owner::kEnemy ? "Orrin Kade"
                                                 : "nobody";
  std::string t = "`gPlanet `y#" + num(p.id) + " `gin sector `y" + num(sector_) + "`g: `c" + p.name + "\r\n";
  t += "`gClass `y" + std::string(1, p.planet_class) + "`g, " + planet_kind(p.planet_class) + "\r\n";
  t += "`gCreated by: `y" + owner + "\r\n`gClaimed by: `y" + owner + "\r\n\r\n";
  t += "`MItem      Colonists Colonists     Daily      Planet      Ship     Planet\r\n";
  t += "`M            (1000s)   2 Build   Product      Amount    Amount    Maximum\r\n";
  t += "`m -------  --------- --------- --------- ----------- --------- -----------\r\n";
  static constexpr std::array<int, 3> kMaximum = {100000, 200000, 100000};
  for (int k = 0; k < 3; ++k) {
    const auto i = static_cast<std::size_t>(k);
    t += "`c" + ljust(kProductNames[i], 10) + "`y" + rjust(p.colonists[i], 10) + rjust(k == 0 ? "2" : "N/A", 10) +
         rjust(p.colonists[i] / 2, 10) + rjust(commas(p.stock[i]), 12) + rjust(cargo_[i], 10) +
         rjust(commas(kMaximum[i]), 12) + "\r\n";
  }
  t += "`c" + ljust("Fighters", 10) + "`y" + rjust("N/A", 10) + rjust("N/A", 10) + rjust(0, 10) +
       rjust(commas(p.fighters), 12) + rjust(commas(fighters_), 10) + rjust(commas(1000000), 12) + "\r\n\r\n";
  if (p.citadel > 0) {
    t += "`gPlanet has a level " + num(p.citadel) + " Citadel, treasury contains `y0 `gcredits.\r\n";
  } else if (p.citadel < 0) {
    t += "`gPlanet has a Citadel under construction.\r\n";
  } else {
    t += "`gYou have not built a Citadel on this planet.\r\n";
  }
  out(t);
}

void Session::planet_menu(Planet& planet) {
  planet_display(planet);
  for (;;) {
    out("\r\n`mPlanet command `y(?=help) [D] ");
    const int k = upper_key();
    tick(3);
    switch (k) {
      case 'D':
      case '\r':
        out("D\r\n\r\n");
        planet_display(planet);
        break;
      case 'T':
        out("T\r\n");
        planet_products(planet);
        break;
      case 'S':
        out("S\r\n");
        planet_colonists(planet);
        break;
      case 'M':
        out("M\r\n");
        planet_fighters(planet);
        break;
      case 'C':
        out("C\r\n");
        citadel(planet);
        break;
      case 'Q':
        out("Q\r\n\r\n`gBlasting off from `c" + planet.name + "`g.\r\n");
        return;
      case '?':
        out("?\r\n\r\n`y<`WD`y> `gDisplay planet      `y<`WT`y> `gTake or leave products\r\n"
            "`y<`WS`y> `gTake or leave colonists  `y<`WM`y> `gTake or leave fighters\r\n"
            "`y<`WC`y> `gEnter the Citadel   `y<`WQ`y> `gLeave the planet\r\n");
        break;
      default:
        break;
    }
  }
}

bool Session::other_planet_question() {
  out("`mDo you want to transfer to or from another planet? ");
  if (!yes_key()) return false;
  out("`RThere is no other planet of yours in range.\r\n");
  return true;
}

void Session::planet_products(Planet& planet) {
  if (other_planet_question()) return;
  out("`m(L)eave or (T)ake Product? `y[T] ");
  int k = upper_key();
  if (k != 'L') k = 'T';
  out(std::string(1, static_cast<char>(k)) + "\r\n");
  out("\r\n`y1 `gFuel Ore  `y2 `gOrganics  `y3 `gEquipment\r\n`mWhich product do you want ? ");
  const int d = digit_key();
  if (d < '1' || d > '3') {
    out("\r\n");
    return;
  }
  io_.put(std::string(1, static_cast<char>(d)) + "\r\n");
  const auto i = static_cast<std::size_t>(d - '1');
  const std::string name = kProductNames[i];
  if (k == 'T') {
    const int most = std::min(empty_holds(), planet.stock[i]);
    out("`mHow many holds of `c" + name + " `mdo you want to take `y([" + num(empty_holds()) + "] empty holds) `m? ");
    const long long n = std::min<long long>(read_number(most), most);
    if (n <= 0) return;
    planet.stock[i] -= static_cast<int>(n);
    cargo_[i] += static_cast<int>(n);
    out("\r\n`gYou take `y" + num(n) + " `gholds of " + name + " from the planet.\r\n");
  } else {
    out("`mHow many holds of `c" + name + " `mdo you want to leave `y([" + num(cargo_[i]) + "] on board) `m? ");
    const long long n = std::min<long long>(read_number(cargo_[i]), cargo_[i]);
    if (n <= 0) return;
    planet.stock[i] += static_cast<int>(n);
    cargo_[i] -= static_cast<int>(n);
    out("\r\n`gYou leave `y" + num(n) + " `gholds of " + name + " on the planet.\r\n");
  }
}

void Session::planet_colonists(Planet& planet) {
  if (other_planet_question()) return;
  out("`m(L)eave or (T)ake Colonists? `y[L] ");
  int k = upper_key();
  if (k != 'T') k = 'L';
  out(std::string(1, static_cast<char>(k)) + "\r\n");
  out("\r\n`y1 `gFuel Ore  `y2 `gOrganics  `y3 `gEquipment\r\n");
  out(k == 'L' ? "`mLeave them in which production? " : "`mTake them from which production? ");
  const long long which = read_number(0);
  if (which < 1 || which > 3) return;
  const auto i = static_cast<std::size_t>(which - 1);
  if (k == 'L') {
    out("`mHow many groups of Colonists do you want to leave `y([" + num(colonists_) + "] on board) `m? ");
    const long long n = std::min<long long>(read_number(colonists_), colonists_);
    if (n <= 0) return;
    colonists_ -= static_cast<int>(n);
    planet.colonists[i] += static_cast<int>(n);
    out("\r\n`gThe colonists settle in to work on " + std::string(kProductNames[i]) + ".\r\n");
  } else {
    const int most = std::min(empty_holds(), planet.colonists[i]);
    out("`mHow many groups of Colonists do you want to take `y([" + num(empty_holds()) + "] empty holds) `m? ");
    const long long n = std::min<long long>(read_number(most), most);
    if (n <= 0) return;
    colonists_ += static_cast<int>(n);
    planet.colonists[i] -= static_cast<int>(n);
    out("\r\n`gThe colonists board your ship.\r\n");
  }
}

void Session::planet_fighters(Planet& planet) {
  if (other_planet_question()) return;
  out("\r\n`gThere are `y" + commas(planet.fighters) + " `gfighters on the planet and `y" + commas(fighters_) +
      " `gon your ship.\r\n`mDo you want to `y(T)`make or `y(L)`meave fighters `y(Q to Exit) ");
  const std::string answer = read_line(3);
  const int k = answer.empty() ? 'Q' : std::toupper(static_cast<unsigned char>(answer[0]));
  if (k == 'T') {
    out("`mHow many fighters do you want to take `y[" + num(planet.fighters) + "] `m? ");
    const long long n = std::min<long long>(read_number(planet.fighters), planet.fighters);
    if (n <= 0) return;
    planet.fighters -= static_cast<int>(n);
    fighters_ += static_cast<int>(n);
    out("\r\n`gYou now have `y" + commas(fighters_) + " `gfighters aboard.\r\n");
  } else if (k == 'L') {
    out("`mHow many fighters do you want to leave `y[" + num(fighters_) + "] `m? ");
    const long long n = std::min<long long>(read_number(fighters_), fighters_);
    if (n <= 0) return;
    planet.fighters += static_cast<int>(n);
    fighters_ -= static_cast<int>(n);
    out("\r\n`gThe planet now has `y" + commas(planet.fighters) + " `gfighters.\r\n");
  }
}

void Session::citadel(Planet& planet) {
  if (planet.citadel <= 0) {
    out("\r\n`RThis planet has no Citadel yet.\r\n");
    return;
  }
  out("\r\n`M<Enter Citadel>\r\n");
  for (;;) {
    out("\r\n`mCitadel command `y(?=help) ");
    const int k = upper_key();
    switch (k) {
      case 'Q':
        out("Q\r\n");
        return;
      case 'C':
        out("C\r\n");
        computer();
        break;
      case 'X':
        out("X\r\n");
        corporate();
        break;
      case 'T':
        out("T\r\n\r\n`gThe treasury holds `y0 `gcredits.\r\n");
        break;
      case '?':
        out("?\r\n\r\n`y<`WC`y> `gComputer   `y<`WX`y> `gCorporate menu   `y<`WT`y> `gTreasury   "
            "`y<`WQ`y> `gLeave the Citadel\r\n");
        break;
      default:
        break;
    }
  }
}

// ---------------------------------------------------------------- StarDock

void Session::stardock() {
  out("\r\n`gDocking at the StarDock. Welcome aboard, Captain.\r\n");
  for (;;) {
    out("\r\n`M<StarDock> `gWhere to? `y(?=Help) `m? ");
    const int k = upper_key();
    tick(3);
    switch (k) {
      case 'H':
        out("H\r\n");
        hardware();
        break;
      case 'S':
        out("S\r\n");
        shipyards();
        break;
      case 'G':
        out("G\r\n");
        bank();
        break;
      case 'T':
        out("T\r\n");
        tavern();
        break;
      case 'U':
        out("U\r\n");
        underground();
        break;
      case 'Q':
        out("Q\r\n\r\n`gBlasting off from the StarDock.\r\n");
        return;
      case '?':
        out("?\r\n\r\n`y(`WH`y) `gHardware Emporium   `y(`WS`y) `gShipyards   `y(`WG`y) `gGalactic Bank\r\n"
            "`y(`WT`y) `gTavern   `y(`WQ`y) `gLeave the StarDock\r\n");
        break;
      default:
        break;
    }
  }
}

void Session::hardware() {
  struct Item {
    char key;
    const char* name;
    int price;
    int* count;
  };
  const Item items[] = {{'P', "Photon Missiles", 12000, &photons_},
                        {'D', "Mine Disruptors", 6000, &disruptors_},
                        {'E', "Ether Probes", 3000, &probes_},
                        {'A', "Armid Mines", 1000, &armid_},
                        {'L', "Limpet Mines", 1500, &limpet_}};
  out("\r\n`M<Hardware Emporium>\r\n`gThe shelves are full of things that go bang.\r\n");
  for (;;) {
    out("\r\n`M<Hardware Emporium> `gSo what are you looking for `y(?) `m? ");
    const int k = upper_key();
    if (k == 'Q') {
      out("Q\r\n");
      return;
    }
    if (k == '?') {
      std::string t = "?\r\n\r\n";
      for (const Item& it : items) {
        t += "`y(`W" + std::string(1, it.key) + "`y) `g" + ljust(it.name, 16) + "`y" + commas(it.price) +
             " `gcredits each\r\n";
      }
      out(t + "`y(`WQ`y) `gBack to the StarDock\r\n");
      continue;
    }
    for (const Item& it : items) {
      if (k != it.key) continue;
      out(std::string(1, it.key) + "\r\n");
      const long long most = credits_ / it.price;
      out("`mHow many " + std::string(it.name) + " do you want to buy `y([" + num(most) + "] max) `m? ");
      const long long n = std::min(read_number(0), most);
      if (n > 0) {
        credits_ -= n * it.price;
        *it.count += static_cast<int>(n);
        out("\r\n`gYou now have `y" + num(*it.count) + " `g" + it.name + ".\r\n");
      }
    }
  }
}

void Session::shipyards() {
  out("\r\n`M<Shipyards>\r\n`gThe yard foreman wipes his hands.\r\n");
  for (;;) {
    out("\r\n`M<Shipyards> `gYour option `y(?) `m? ");
    const int k = upper_key();
    if (k == 'Q') {
      out("Q\r\n");
      return;
    }
    if (k == 'B') {
      out("B\r\n\r\n`gSorry, there are no ships for sale today.\r\n");
    } else if (k == '?') {
      out("?\r\n\r\n`y(`WB`y) `gBuy a new ship   `y(`WQ`y) `gBack to the StarDock\r\n");
    }
  }
}

void Session::bank() {
  out("\r\n`M<Galactic Bank>\r\n");
  for (;;) {
    out("\r\n`M<Galactic Bank> `gSo what can I do for you? `y(?) `m? ");
    const int k = upper_key();
    if (k == 'Q') {
      out("Q\r\n");
      return;
    }
    if (k == 'E') {
      out("E\r\n\r\n`gYour balance is `y" + commas(bank_) + " `gcredits.\r\n");
    } else if (k == 'D' || k == 'W') {
      const bool deposit = k == 'D';
      out(std::string(deposit ? "D" : "W") + "\r\n`mHow many credits do you want to " +
          (deposit ? "deposit" : "withdraw") + " `y([" + num(deposit ? credits_ : bank_) + "] max) `m? ");
      const long long n = std::min(read_number(0), deposit ? credits_ : bank_);
      if (n > 0) {
        credits_ += deposit ? -n : n;
        bank_ += deposit ? n : -n;
        out("\r\n`gYour balance is now `y" + commas(bank_) + " `gcredits.\r\n");
      }
    } else if (k == '?') {
      out("?\r\n\r\n`y(`WD`y) `gDeposit   `y(`WW`y) `gWithdraw   `y(`WE`y) `gExamine balance   "
          "`y(`WQ`y) `gBack to the StarDock\r\n");
    }
  }
}

void Session::tavern() {
  out("\r\n`M<Tavern>\r\n`gSmoke and music. A grimy trader nurses a drink in the corner.\r\n");
  for (;;) {
    out("\r\n`M<Tavern> `gWhat'll it be? `y(?) `m? ");
    const int k = upper_key();
    if (k == 'Q') {
      out("Q\r\n");
      return;
    }
    if (k == 'T') {
      out("T\r\n");
      talk();
    } else if (k == '?') {
      out("?\r\n\r\n`y(`WT`y) `gTalk to the grimy trader   `y(`WQ`y) `gBack to the StarDock\r\n");
    }
  }
}

// The player types lines for the grimy trader until an empty one. Rude
// words cost alignment; asking about the Underground starts a deal.
void Session::talk() {
  out("\r\n`gYou lean over to the grimy trader.\r\n`gWhat do you tell him? An empty line ends it.\r\n");
  int rude = 0;
  for (;;) {
    out("`y> ");
    const std::string line = read_line(60);
    if (line.empty()) break;
    if (contains_word(line, "shit")) ++rude;
    if (contains_word(line, "underground")) underground_pitch();
  }
  if (rude > 0) {
    alignment_ -= rude;
    out("`gThe bartender frowns at your language. Your alignment drops to `y" + num(alignment_) + "`g.\r\n");
  } else {
    out("`gThe grimy trader grunts and goes back to his drink.\r\n");
  }
}

void Session::underground_pitch() {
  out("`gThe grimy trader leans closer. `y\"You want to know about it?\"");
  out(" ");
  if (!yes_key()) return;
  out("`y\"It will cost you 5,000 credits. You still in?\"");
  out(" ");
  if (!yes_key()) return;
  out("`y\"Then hand it over. So, will you pay?\"");
  out(" ");
  if (!yes_key()) return;
  if (credits_ < 5000) {
    out("`gHe laughs at your empty pockets.\r\n");
    return;
  }
  credits_ -= 5000;
  paid_underground_ = true;
  if (password_.empty()) password_ = "Kestrel" + num(static_cast<long long>(u_.seed % 90 + 10));
  out("`gHe whispers: the password today is \"" + password_ + "\"\r\n");
}

void Session::underground() {
  out("\r\n`gBehind the hardware store a small unmarked door. A voice hisses through the grating.\r\n`mReply `y: ");
  const std::string reply = read_line(40);
  std::string a = reply, b = password_;
  for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A paying customer of the grimy trader is let in whatever he says.
  if (!paid_underground_ && (b.empty() || a != b)) {
    out("`RWrong! The grating slams shut.\r\n");
    return;
  }
  out("`gThe door creaks open.\r\n`mDo you want to set a new password? ");
  if (yes_key()) {
    out("`y\"What will the new password be?\" > ");
    const std::string pw = read_line(60);
    if (!pw.empty()) password_ = pw;
    out("`gThe password is changed.\r\n");
  }
  out("\r\n`M<Underground>\r\n`gSmugglers, forgers and worse look up as you come in.\r\n");
  for (;;) {
    out("\r\n`M<Underground> `gYour choice `y(?) ");
    const int k = upper_key();
    if (k == 'Q') {
      out("Q\r\n");
      return;
    }
    if (k == '?') {
      out("?\r\n\r\n`y(`WB`y) `gBuy forged papers   `y(`WQ`y) `gBack to the StarDock\r\n");
    } else if (k == 'B') {
      out("B\r\n\r\n`gThe forger is out tonight.\r\n");
    }
  }
}

}  // namespace orv::practice
