// The practice game's universe: sectors with their warps, ports, planets,
// other traders, aliens, parked ships and deployed fighters and mines, all
// generated from a seed so that the same seed always gives the same game.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::practice {

constexpr int kMinSectors = 1000;
constexpr int kMaxSectors = 5000;
constexpr int kMaxWarps = 6;

// A small, fully specified generator (SplitMix64), so that universes do not
// depend on the standard library's distributions.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A whole number from lo to hi, both included.
  int range(int lo, int hi) {
    const auto span = static_cast<std::uint64_t>(hi - lo + 1);
    return lo + static_cast<int>(next() % span);
  }
  // True with the given chance in percent.
  bool chance(int percent) { return range(0, 99) < percent; }

 private:
  std::uint64_t state_;
};

enum Product { kFuelOre = 0, kOrganics = 1, kEquipment = 2 };
extern const std::array<const char*, 3> kProductNames;

// Port classes 1-8 by what they do with Fuel Ore, Organics and Equipment:
// true where the port buys the product.
bool class_buys(int port_class, int product);
// "BBS", "SSB", ... for classes 1-8.
std::string class_trade_letters(int port_class);

struct Port {
  int port_class = 0;  // 0 Federation port, 1-8 trading port, 9 StarDock
  std::string name;
  std::array<int, 3> quantity{};  // what the port can still buy or sell
  std::array<int, 3> maximum{};
  int credits = 0;   // cash in the port, for robbing
  int margin = 3;    // percent the port gives way in haggling
  int docking = 0;   // which docking-log line the port shows (0-3)
  int docked_hours = 0, docked_minutes = 0, docked_days = 0;
  std::string docked_name;
  int percent(int product) const {
    const int m = maximum[static_cast<std::size_t>(product)];
    return m == 0 ? 0 : quantity[static_cast<std::size_t>(product)] * 100 / m;
  }
};

enum class Owner { kNobody, kPlayer, kCorp, kEnemy };

struct Planet {
  int id = 0;
  char planet_class = 'M';  // M K L O C H U
  std::string name;
  Owner owner = Owner::kNobody;
  std::array<int, 3> stock{};
  std::array<int, 3> colonists{};  // groups working on each product
  int fighters = 0;
  int citadel = 0;  // 0 none, -1 under construction, 1-6 its level
  bool terra = false;
};

struct Trader {
  std::string name;
  std::string ship_name;
  std::string ship_type;
  int fighters = 0;
  bool alien = false;
  bool ferrengi = false;
};

struct ParkedShip {
  std::string name;
  std::string owner;
  std::string ship_type;
  int fighters = 0;
  int shields = 0;
  bool player = false;  // one of the player's own ships
};

struct Deployment {
  int count = 0;
  Owner owner = Owner::kNobody;
  std::string enemy;  // who owns enemy ones
  int mode = 0;       // fighters: 0 defensive, 1 offensive, 2 toll
};

struct Sector {
  std::vector<int> warps;  // ascending
  std::optional<Port> port;
  std::vector<Planet> planets;
  std::vector<Trader> traders;  // traders and aliens
  std::vector<ParkedShip> ships;
  Deployment fighters;
  Deployment armid;
  Deployment limpet;
  std::string beacon;
};

struct Universe {
  std::uint64_t seed = 0;
  int size = 0;
  std::vector<Sector> sectors;  // index 0 unused, 1 to size
  int stardock = 0;
  std::array<int, 2> class0{};  // the two Class 0 sectors besides sector 1
  std::vector<std::vector<int>> tunnels;  // each from its entrance to its dead end
  std::vector<std::pair<int, int>> one_way;  // from, to
  std::vector<int> known;  // sectors the player starts with in the computer, ascending

  const Sector& at(int s) const { return sectors[static_cast<std::size_t>(s)]; }
  Sector& at(int s) { return sectors[static_cast<std::size_t>(s)]; }
  bool has_warp(int from, int to) const;
  // The region name shown after " in " on the sector line.
  std::string region(int s) const;
  // Fewest-hops course from `from` to `to` (both included), ties broken
  // towards lower sector numbers; empty when there is none.
  std::vector<int> course(int from, int to) const;
};

// Builds the universe for a seed. `size` must be within kMinSectors to
// kMaxSectors.
Universe generate_universe(std::uint64_t seed, int size);

}  // namespace orv::practice
