/*
 * Generates a universe from a seed and answers questions about it, such as the shortest course
 * between two sectors or what a port class buys. The generator checks the size and hands over to a
 * builder that first lays the warps, then sorts them, then fills the sectors and at last picks
 * those the player knows. All steps draw from one random stream and add to one unfinished
 * universe, so adding, removing or moving a single draw changes everything after it for the same
 * seed. Sectors are numbered from 1 and used directly as indexes.
 */
#include "universe.h"

#include <algorithm>
#include <deque>
#include <set>
#include <stdexcept>

namespace orv::practice {

const std::array<const char*, 3> kProductNames = {"Fuel Ore", "Organics", "Equipment"};

namespace {

// B = the port buys the product, S = it sells it; Fuel Ore, Organics, Equipment.
constexpr std::array<const char*, 9> kClassTrade = {"BBB", "BBS", "BSB", "SBB", "SSB",
                                                    "SBS", "BSS", "SSS", "BBB"};

// Names are drawn by index, so adding, removing or reordering entries in these tables changes the
// universe that a seed gives.
const char* const kSyllables[] = {"al", "be", "cor", "da", "el",  "fa", "gor", "ha", "ix", "jen",
                                  "ka", "lo", "mir", "na", "or",  "pe", "qua", "ra", "sol", "ta",
                                  "u",  "ve", "wen", "xi", "yor", "ze", "an",  "ek", "ion", "us"};
const char* const kTraderNames[] = {"Captain Zyrk", "Mara Voss",   "Dex Holloway", "Juno Pike",
                                    "Orrin Kade",   "Selka Marr",  "Tibor Quill",  "Wren Altair",
                                    "Hollis Grey",  "Pell Dunmore"};
const char* const kAlienNames[] = {"Grok the Dazzler", "Vorrn the Sly", "Kessik Nine",
                                   "The Pale Broker", "Ulmo Rasp"};
const char* const kFerrengiNames[] = {"Dark Trader Gorm", "Ferrengi Raider Quist",
                                      "Collector Barx"};
const char* const kShipTypes[] = {"Merchant Cruiser",   "Scout Marauder",   "Missile Frigate",
                                  "Colonial Transport", "Corporate FlagShip", "Havoc GunStar",
                                  "Imperial StarShip",  "Merchant Freighter"};
const char* const kShipWords[] = {"Pride", "Wanderer", "Lantern", "Hammer", "Drift", "Promise",
                                  "Vagrant", "Falcon"};
const char* const kPlanetWords[] = {"Verdance", "Cinder", "Halcyon", "Brume", "Tessaly", "Orrow",
                                    "Meridian", "Caldera", "Quarry", "Solace", "Ember", "Thule"};
constexpr char kPlanetClasses[] = {'M', 'K', 'L', 'O', 'C', 'H', 'U'};

// The array length is deduced from the argument, so the draw covers the whole table however long
// it is.
template <typename T, std::size_t N>
const T& pick(Rng& rng, const T (&items)[N]) {
  return items[static_cast<std::size_t>(rng.range(0, static_cast<int>(N) - 1))];
}

std::string make_name(Rng& rng, int syllables) {
  std::string name;
  for (int i = 0; i < syllables; ++i) name += pick(rng, kSyllables);
  // Callers ask for at least one syllable and each syllable starts with a small ASCII letter, so
  // there is a first character and the arithmetic capitalises it.
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

// Holds the unfinished universe and the random stream while the steps run. An instance serves for
// one build, because build() moves the result out.
class Builder {
 public:
  // The stream starts from the seed combined with a constant, while the universe records the seed
  // as the caller gave it.
  Builder(std::uint64_t seed, int size) : rng_(seed ^ 0x5EC7'0125ULL), size_(size) {
    u_.seed = seed;
    u_.size = size;
    u_.sectors.resize(static_cast<std::size_t>(size) + 1);
  }

  Universe build() {
    // Has to come first: it fills main_, from which the following warp steps choose, and so keeps
    // tunnel sectors out of them.
    choose_tunnel_sectors();
    build_backbone();
    add_extra_warps();
    add_tunnels();
    add_one_way_warps();
    // Sorting waits until all warps are in. The deployments rely on it to find the lowest and
    // highest neighbour of sector 1, and it settles which of several equally short courses is
    // found.
    for (int s = 1; s <= size_; ++s) std::sort(u_.at(s).warps.begin(), u_.at(s).warps.end());
    place_ports();
    place_planets();
    place_traders_and_ships();
    place_deployments();
    choose_known_sectors();
    // A member is not moved by a plain return, so without the move the whole universe would be
    // copied.
    return std::move(u_);
  }

 private:
  int degree(int s) const { return static_cast<int>(u_.at(s).warps.size()); }
  bool linked(int a, int b) const {
    const auto& w = u_.at(a).warps;
    return std::find(w.begin(), w.end(), b) != w.end();
  }
  void link_both(int a, int b) {
    u_.at(a).warps.push_back(b);
    u_.at(b).warps.push_back(a);
  }
  // Says only that the sector is outside the tunnels, not that it has room for a warp or lacks a
  // port.
  bool free_main(int s) const { return !in_tunnel_[static_cast<std::size_t>(s)]; }

  // A few chains of sectors, each reached from the rest of the universe
  // only through its first sector and ending in a dead end.
  void choose_tunnel_sectors() {
    in_tunnel_.assign(static_cast<std::size_t>(size_) + 1, false);
    // 1000 sectors give 5 tunnels and 5000 give 25.
    const int count = std::max(4, size_ / 200);
    for (int t = 0; t < count; ++t) {
      const int length = rng_.range(2, 5);
      std::vector<int> chain;
      while (static_cast<int>(chain.size()) < length) {
        // Starting at 11 keeps sectors 1 to 10 out of the tunnels; the backbone counts on finding
        // them at the front of main_.
        const int s = rng_.range(11, size_);
        if (in_tunnel_[static_cast<std::size_t>(s)]) continue;
        in_tunnel_[static_cast<std::size_t>(s)] = true;
        chain.push_back(s);
      }
      u_.tunnels.push_back(chain);
    }
    for (int s = 1; s <= size_; ++s) {
      if (free_main(s)) main_.push_back(s);
    }
  }

  // A random tree over the main sectors, all two-way, so that every sector
  // can reach every other one.
  void build_backbone() {
    // main_ is in ascending order, so positions 0 to 9 hold sectors 1 to 10. The shuffle swaps
    // only positions from 10 up and leaves them there.
    std::vector<int> order = main_;
    // Sectors 1 to 10 first, as the hub of the universe; then a shuffle.
    for (std::size_t i = order.size() - 1; i > 10; --i) {
      const auto j = static_cast<std::size_t>(rng_.range(10, static_cast<int>(i)));
      std::swap(order[i], order[j]);
    }
    // Each sector is linked to one placed before it, so the net is connected after each step and
    // has no loops.
    for (std::size_t i = 1; i < order.size(); ++i) {
      const int s = order[i];
      for (;;) {
        // Mostly attach to one of the recently placed sectors, which gives
        // the long corridors of a real universe; sometimes to any.
        const int lo = rng_.chance(70) ? std::max(0, static_cast<int>(i) - 40) : 0;
        // For position 100 the near choice is one of positions 60 to 99. The search ends because
        // the sector placed just before has at most one link and is always within reach of the
        // draw.
        const int parent = order[static_cast<std::size_t>(rng_.range(lo, static_cast<int>(i) - 1))];
        // Stopping one short of the limit leaves each sector a free slot, which tunnel entrances
        // and one-way warps need later.
        if (degree(parent) < kMaxWarps - 1) {
          link_both(s, parent);
          break;
        }
      }
    }
  }

  void add_extra_warps() {
    const int extra = size_ * 4 / 5;
    // The cap on tries ends the loop even when few pairs are left, so the number of extra warps is
    // a target: 800 for 1000 sectors, with at most 16000 tries.
    for (int n = 0, tries = 0; n < extra && tries < extra * 20; ++tries) {
      const int a = main_[static_cast<std::size_t>(rng_.range(0, static_cast<int>(main_.size()) - 1))];
      int b;
      if (rng_.chance(70)) {
        b = a + rng_.range(-30, 30);
        if (b < 1 || b > size_) continue;
      } else {
        b = rng_.range(1, size_);
      }
      // Tunnel sectors are turned away here because b is drawn from all sectors; a warp into a
      // tunnel would give it a second way in.
      if (a == b || !free_main(b) || linked(a, b) || linked(b, a)) continue;
      if (degree(a) >= kMaxWarps - 1 || degree(b) >= kMaxWarps - 1) continue;
      link_both(a, b);
      ++n;
    }
  }

  void add_tunnels() {
    for (const auto& chain : u_.tunnels) {
      int entrance;
      do {
        // An entrance may use its last slot, and two tunnels may share one as long as it has room.
        entrance = main_[static_cast<std::size_t>(rng_.range(0, static_cast<int>(main_.size()) - 1))];
      } while (degree(entrance) >= kMaxWarps);
      link_both(entrance, chain[0]);
      // In a chain of three, the first sector links to the entrance and the second, the second to
      // both its neighbours, and the third only back, which makes it the dead end.
      for (std::size_t i = 1; i < chain.size(); ++i) link_both(chain[i - 1], chain[i]);
    }
  }

  // One-way warps on top of the two-way net keep every sector reachable.
  void add_one_way_warps() {
    const int count = std::max(10, size_ / 40);
    for (int n = 0, tries = 0; n < count && tries < count * 50; ++tries) {
      const int a = main_[static_cast<std::size_t>(rng_.range(0, static_cast<int>(main_.size()) - 1))];
      const int b = main_[static_cast<std::size_t>(rng_.range(0, static_cast<int>(main_.size()) - 1))];
      // Both directions are checked: a warp from b to a would make the new one two-way, and would
      // also spoil an earlier one-way entry for that pair. Only a needs a free slot, since an
      // incoming warp takes none from b.
      if (a == b || linked(a, b) || linked(b, a) || degree(a) >= kMaxWarps) continue;
      u_.at(a).warps.push_back(b);
      u_.one_way.emplace_back(a, b);
      ++n;
    }
  }

  // The bound itself is excluded, and so are sectors that have a port. Repeated calls therefore
  // give different sectors only if a port is placed after each.
  int random_main_sector_above(int low) {
    for (;;) {
      const int s = main_[static_cast<std::size_t>(rng_.range(0, static_cast<int>(main_.size()) - 1))];
      if (s > low && !u_.at(s).port) return s;
    }
  }

  Port make_port(int port_class) {
    Port p;
    p.port_class = port_class;
    p.name = make_name(rng_, rng_.range(2, 3));
    for (int k = 0; k < 3; ++k) {
      const auto i = static_cast<std::size_t>(k);
      // This gives 800 to 3200 units, and 1800 to 4200 for Fuel Ore. The stock then starts at 20
      // to 100 percent of it, so it never exceeds the maximum.
      p.maximum[i] = rng_.range(8, 32) * 100 + (k == kFuelOre ? 1000 : 0);
      p.quantity[i] = p.maximum[i] * rng_.range(20, 100) / 100;
    }
    p.credits = rng_.range(8, 90) * 1000 + rng_.range(0, 999);
    p.margin = rng_.range(2, 4);
    // Half of the ports get 0; the others get 1 to 3 with equal chances.
    p.docking = rng_.range(0, 9) < 5 ? 0 : rng_.range(1, 3);
    p.docked_name = pick(rng_, kTraderNames);
    p.docked_hours = rng_.range(0, 11);
    p.docked_minutes = rng_.range(1, 59);
    p.docked_days = rng_.range(1, 3);
    return p;
  }

  void place_ports() {
    // The fixed ports go in before the random ones, which skip occupied sectors; otherwise a class
    // 0 port or the StarDock could be replaced.
    u_.at(1).port = make_port(0);
    u_.at(1).port->name = "Sol";
    for (int& c : u_.class0) {
      c = random_main_sector_above(10);
      u_.at(c).port = make_port(0);
    }
    u_.stardock = random_main_sector_above(10);
    u_.at(u_.stardock).port = make_port(9);
    u_.at(u_.stardock).port->name = "Stargate Alpha I";
    u_.at(u_.stardock).beacon = "The StarDock is here";
    for (int s = 2; s <= size_; ++s) {
      if (u_.at(s).port || !rng_.chance(45)) continue;
      u_.at(s).port = make_port(rng_.range(1, 8));
    }
    for (int s = 1; s <= 10; ++s) {
      if (u_.at(s).beacon.empty()) u_.at(s).beacon = "FedSpace, FedLaw Enforced";
    }
  }

  Planet make_planet(int id) {
    Planet p;
    p.id = id;
    p.planet_class = kPlanetClasses[rng_.range(0, 6)];
    p.name = std::string(pick(rng_, kPlanetWords)) + " " + make_name(rng_, 1);
    const int r = rng_.range(0, 99);
    // Out of 100 draws, 0 to 29 give the player, 30 to 39 the corporation, 40 to 69 the enemy and
    // the rest nobody.
    p.owner = r < 30 ? Owner::kPlayer : r < 40 ? Owner::kCorp : r < 70 ? Owner::kEnemy : Owner::kNobody;
    for (auto& v : p.stock) v = rng_.range(0, 40) * 25;
    for (auto& v : p.colonists) v = rng_.range(0, 30);
    p.fighters = rng_.range(0, 20) * 50;
    const int c = rng_.range(0, 9);
    // Four values in ten give 0, one gives -1 and five give a level from 1 to 6.
    p.citadel = c < 4 ? 0 : c < 5 ? -1 : rng_.range(1, 6);
    return p;
  }

  void place_planets() {
    int id = 1;
    Planet terra;
    // Ids run on through the whole universe, so a planet can be told from all others by its id
    // alone.
    terra.id = id++;
    terra.planet_class = 'M';
    terra.name = "Terra";
    terra.terra = true;
    u_.at(1).planets.push_back(terra);
    for (int s = 2; s <= size_; ++s) {
      const int r = rng_.range(0, 199);
      // Of 200 values, 3 give two planets and 11 give one, which comes to about 85 planets in 1000
      // sectors besides Terra.
      const int count = r < 3 ? 2 : r < 14 ? 1 : 0;
      for (int i = 0; i < count; ++i) u_.at(s).planets.push_back(make_planet(id++));
    }
  }

  void place_traders_and_ships() {
    for (int s = 2; s <= size_; ++s) {
      Sector& sec = u_.at(s);
      // The three draws are independent, so a sector can hold a trader, an alien and a parked ship
      // together.
      if (rng_.chance(2)) {
        Trader t;
        t.name = pick(rng_, kTraderNames);
        // Takes the last word of the name: "Mara Voss" with "Falcon" gives "Voss's Falcon".
        t.ship_name = t.name.substr(t.name.rfind(' ') + 1) + "'s " + pick(rng_, kShipWords);
        t.ship_type = pick(rng_, kShipTypes);
        t.fighters = rng_.range(1, 40) * 50;
        sec.traders.push_back(t);
      }
      if (rng_.chance(1)) {
        Trader a;
        a.alien = true;
        a.ferrengi = rng_.chance(40);
        a.name = a.ferrengi ? pick(rng_, kFerrengiNames) : pick(rng_, kAlienNames);
        a.ship_name = a.ferrengi ? "Ferrengi Assault Trader" : "Alien Warship";
        a.ship_type = a.ferrengi ? "Ferrengi Assault Trader" : "Alien Warship";
        a.fighters = rng_.range(4, 30) * 50;
        sec.traders.push_back(a);
      }
      if (rng_.chance(1)) {
        ParkedShip p;
        p.owner = pick(rng_, kTraderNames);
        p.name = p.owner.substr(p.owner.rfind(' ') + 1) + "'s " + pick(rng_, kShipWords);
        p.ship_type = pick(rng_, kShipTypes);
        p.fighters = rng_.range(0, 20) * 25;
        p.shields = rng_.range(0, 10) * 20;
        sec.ships.push_back(p);
      }
    }
    // Two of the player's own ships parked elsewhere: the fleet.
    for (int i = 0; i < 2; ++i) {
      // The helper passes over sectors with a port, so both ships lie outside the tunnels, away
      // from ports and beyond sector 10. They may share a sector.
      const int s = random_main_sector_above(10);
      ParkedShip p;
      p.player = true;
      p.owner = "Captain Practice";
      p.name = i == 0 ? "Second Wind" : "Old Reliable";
      p.ship_type = i == 0 ? "Colonial Transport" : "Scout Marauder";
      p.fighters = 100 + 150 * i;
      p.shields = 50 + 40 * i;
      u_.at(s).ships.push_back(p);
    }
  }

  void place_deployments() {
    for (int s = 2; s <= size_; ++s) {
      Sector& sec = u_.at(s);
      const int f = rng_.range(0, 99);
      // One draw decides both presence and owner: 0 is the corporation, 1 and 2 the player, 3 and
      // 4 the enemy, and the other 95 leave the sector without fighters.
      if (f < 3) {
        sec.fighters = {rng_.range(1, 40) * 25, f < 1 ? Owner::kCorp : Owner::kPlayer, "", rng_.range(0, 2)};
      } else if (f < 5) {
        sec.fighters = {rng_.range(1, 40) * 25, Owner::kEnemy, pick(rng_, kTraderNames), rng_.range(0, 2)};
      }
      const int m = rng_.range(0, 99);
      if (m < 2) {
        sec.armid = {rng_.range(1, 30), Owner::kPlayer, "", 0};
      } else if (m < 4) {
        sec.armid = {rng_.range(2, 30), Owner::kEnemy, pick(rng_, kTraderNames), 0};
      }
      const int l = rng_.range(0, 199);
      if (l < 2) {
        sec.limpet = {rng_.range(1, 10), Owner::kPlayer, "", 0};
      } else if (l < 4) {
        sec.limpet = {rng_.range(2, 10), Owner::kEnemy, pick(rng_, kTraderNames), 0};
      }
    }
    // Something of every kind close to sector 1, so a first look finds it.
    const int near = u_.at(1).warps.front();
    // These overwrite whatever the draws above put there. If sector 1 has a single warp, both
    // deployments end up in the same sector.
    u_.at(near).fighters = {50, Owner::kPlayer, "", 0};
    const int next = u_.at(1).warps.back();
    u_.at(next).armid = {5, Owner::kEnemy, "Mara Voss", 0};
  }

  // What the player's computer knows at the start: everything within three
  // warps of sector 1 and a fifth of the rest.
  void choose_known_sectors() {
    // -1 means not reached, so the array serves both as distance and as visited mark.
    std::vector<int> depth(static_cast<std::size_t>(size_) + 1, -1);
    std::deque<int> queue{1};
    depth[1] = 0;
    while (!queue.empty()) {
      const int s = queue.front();
      queue.pop_front();
      // Sectors three warps away are kept but not followed further, so a sector four away is known
      // only by the chance draw below.
      if (depth[static_cast<std::size_t>(s)] == 3) continue;
      for (int w : u_.at(s).warps) {
        if (depth[static_cast<std::size_t>(w)] < 0) {
          depth[static_cast<std::size_t>(w)] = depth[static_cast<std::size_t>(s)] + 1;
          queue.push_back(w);
        }
      }
    }
    for (int s = 1; s <= size_; ++s) {
      // Near sectors skip the draw. Going through the numbers in order leaves the list ascending
      // and without duplicates.
      if (depth[static_cast<std::size_t>(s)] >= 0 || rng_.chance(20)) u_.known.push_back(s);
    }
  }

  Rng rng_;
  int size_;
  Universe u_;
  std::vector<bool> in_tunnel_;
  // The sectors outside the tunnels, in ascending order; together with in_tunnel_ it stays fixed
  // once the tunnels are chosen.
  std::vector<int> main_;
};

}  // namespace

bool class_buys(int port_class, int product) {
  // Class 0 is in the table and buys all three products; class 9 is not and buys nothing here. The
  // product is not checked and must be 0 to 2.
  if (port_class < 0 || port_class > 8) return false;
  return kClassTrade[static_cast<std::size_t>(port_class)][product] == 'B';
}

std::string class_trade_letters(int port_class) {
  // Unlike class_buys, this gives no letters for class 0.
  if (port_class < 1 || port_class > 8) return "";
  return kClassTrade[static_cast<std::size_t>(port_class)];
}

bool Universe::has_warp(int from, int to) const {
  // Only the start is used as an index; a destination outside the universe is simply not found.
  if (from < 1 || from > size) return false;
  const auto& w = at(from).warps;
  return std::find(w.begin(), w.end(), to) != w.end();
}

std::string Universe::region(int s) const {
  if (s >= 1 && s <= 10) return "The Federation";
  if (s == stardock) return "The Federation";
  return "uncharted space";
}

std::vector<int> Universe::course(int from, int to) const {
  if (from < 1 || from > size || to < 1 || to > size) return {};
  // 0 can stand for "not reached" because no sector has that number. The start is its own parent,
  // which marks it as visited.
  std::vector<int> parent(static_cast<std::size_t>(size) + 1, 0);
  std::deque<int> queue{from};
  parent[static_cast<std::size_t>(from)] = from;
  // Searching in order of distance makes the first path found one with the fewest warps, so the
  // search can stop as soon as the destination has a parent.
  while (!queue.empty() && parent[static_cast<std::size_t>(to)] == 0) {
    const int s = queue.front();
    queue.pop_front();
    for (int w : at(s).warps) {
      if (parent[static_cast<std::size_t>(w)] == 0) {
        parent[static_cast<std::size_t>(w)] = s;
        queue.push_back(w);
      }
    }
  }
  if (parent[static_cast<std::size_t>(to)] == 0) return {};
  std::vector<int> path{to};
  while (path.back() != from) path.push_back(parent[static_cast<std::size_t>(path.back())]);
  // The parents lead from the destination back to the start, so the path has to be turned round.
  std::reverse(path.begin(), path.end());
  return path;
}

Universe generate_universe(std::uint64_t seed, int size) {
  // Refused before the builder sets aside any sectors, so a zero or negative size never reaches
  // its size arithmetic.
  if (size < kMinSectors || size > kMaxSectors) {
    throw std::invalid_argument("the universe size must be 1000 to 5000 sectors");
  }
  return Builder(seed, size).build();
}

}  // namespace orv::practice
