// The start-up navigation mesh kept between runs: read back exactly as baked, and never trusted when the file is
// damaged, doctored or made for another bake.
#include <gtest/gtest.h>
#include <unistd.h>

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/SceneObject.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavVolumes.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<char>;

// A file that cannot be opened gives an empty vector, because the stream iterator then starts out
// at its end. The size check in the damage test would catch that.
Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Truncating matters for the damage cases: a shorter version must not keep the tail of the sound
// file. An empty vector leaves a file of zero bytes.
void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

// The file's closing checksum, recomputed, as a doctored file would carry it.
void Reseal(Bytes& file) {
  // Each byte is xored in first and the sum multiplied afterwards, wrapping at 64 bits. The order
  // and the unsigned bytes both matter, since a sign-extended char would give another sum.
  std::uint64_t sum = 14695981039346656037ull;
  // The last eight bytes hold the sum itself and stay out of it. Adding to i, instead of
  // subtracting from the size, keeps a very short file from wrapping the bound.
  for (std::size_t i = 0; i + 8 < file.size(); ++i)
    sum = (sum ^ static_cast<unsigned char>(file[i])) * 1099511628211ull;
  // Needs a file of at least eight bytes. The damage cases get one from a test that has already
  // asserted a much larger size.
  std::memcpy(file.data() + file.size() - 8, &sum, 8);
}

// Where the first tile's data starts in a file.
constexpr std::size_t kFirstTile = 8 + 8 + sizeof(dtNavMeshParams) + 4 + 4;

// Compares slot by slot, so both meshes must hold the same tiles in the same order, with equal raw
// bytes.
bool SameTiles(const dtNavMesh& a, const dtNavMesh& b) {
  if (a.getMaxTiles() != b.getMaxTiles()) return false;
  int tiles = 0;
  for (int i = 0; i < a.getMaxTiles(); ++i) {
    const dtMeshTile *x = a.getTile(i), *y = b.getTile(i);
    // A null header marks an unused slot. The negations compare whether the slots are used, not
    // the two addresses, which differ between meshes.
    if (!x->header != !y->header) return false;
    if (!x->header) continue;
    ++tiles;
    // The sizes are compared first so that memcmp cannot read past the shorter tile.
    if (x->dataSize != y->dataSize || std::memcmp(x->data, y->data, std::size_t(x->dataSize)) != 0) return false;
  }
  // Two empty meshes would match trivially, so at least two tiles are required for the comparison
  // to count.
  return tiles > 1;
}

class NavMeshCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("navmesh-cache-test-" + std::to_string(getpid()));
    fs::remove_all(folder);
    SceneObject origin("Origin");
    // The box is 0.1 high and centred at -0.05, which puts the floor's top at y = 0. The obstacle
    // below stands on it from y = 0 to 1.
    input.floors = {WorldBoxCorners(origin.transform(), {0, -0.05f, 0}, {24, 0.1f, 24})};
    input.obstacles = {WorldBoxCorners(origin.transform(), {3, 0.5f, -2}, {2, 1, 4})};
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder;
  NavBakeInput input{"Shop", {}, {}};
  NavBakeSettings settings;
};

TEST_F(NavMeshCacheTest, AKeptMeshIsReadBackTileForTileAsBaked) {
  const NavMeshCache cache(folder);
  const NavMeshBuilder builder(input, settings);
  // Baked without the cache, this is the reference for the meshes that come through it.
  const NavMeshPtr fresh = builder.BuildMesh();
  const NavMeshPtr first = builder.BuildMesh(cache);
  ASSERT_TRUE(fs::is_regular_file(cache.PathFor("Shop")));
  const std::uint64_t key = NavMeshCache::Key(input, settings);
  const NavMeshPtr kept = cache.Load("Shop", key, *fresh->getParams());
  ASSERT_TRUE(kept);
  EXPECT_TRUE(SameTiles(*fresh, *first));
  EXPECT_TRUE(SameTiles(*fresh, *kept)) << "the kept mesh is the baked one, links and all";
  EXPECT_TRUE(SameTiles(*fresh, *builder.BuildMesh(cache)));

  NavBakeInput moved = input;
  // One corner moved by a centimetre is enough to require another key.
  moved.obstacles[0][0].x += 0.01f;
  EXPECT_NE(NavMeshCache::Key(moved, settings), key);
  NavBakeSettings finer = settings;
  finer.cellSize = 0.15f;
  EXPECT_NE(NavMeshCache::Key(input, finer), key);
  EXPECT_FALSE(cache.Load("Shop", NavMeshCache::Key(moved, settings), *fresh->getParams())) << "another bake's key";
  EXPECT_FALSE(cache.Load("Lobby", key, *fresh->getParams())) << "another scene";
  EXPECT_FALSE(NavMeshCache(fs::path()).Load("Shop", key, *fresh->getParams())) << "no folder keeps nothing";
}

// Each damage is refused by Load; a bake through the cache then bakes anew, and the file it writes is sound again.
TEST_F(NavMeshCacheTest, ADamagedFileIsIgnoredAndReplaced) {
  struct Case {
    const char* name;
    // Takes the bytes by value, so each case can edit its own copy while the sound bytes stay as
    // they were.
    std::function<void(const fs::path&, Bytes)> damage;
  };
  const Case cases[] = {
      {"cut in half", [](const fs::path& p, Bytes f) { f.resize(f.size() / 2); WriteFile(p, f); }},
      {"empty", [](const fs::path& p, Bytes) { WriteFile(p, {}); }},
      {"a byte flipped in a tile", [](const fs::path& p, Bytes f) { f[kFirstTile + 200] ^= 0x10; WriteFile(p, f); }},
      {"a polygon corner out of range, checksum redone",
       [](const fs::path& p, Bytes f) {
         dtMeshHeader header;
         std::memcpy(&header, f.data() + kFirstTile, sizeof header);
         // Detour lays out a tile as its header, then the vertices at three floats each, then the
         // polygons, with each part padded to four bytes. This is the offset of the first polygon.
         const std::size_t poly = kFirstTile + std::size_t(dtAlign4(sizeof(dtMeshHeader))) +
                                  std::size_t(dtAlign4(int(sizeof(float)) * 3 * header.vertCount));
         // 0xfff0 is index 65520, far more vertices than a tile of this small floor has.
         const unsigned short corner = 0xfff0;
         std::memcpy(f.data() + poly + offsetof(dtPoly, verts), &corner, sizeof corner);
         // Without a matching checksum the file could be refused for the sum alone, and the case
         // would say nothing about the corner.
         Reseal(f);
         WriteFile(p, f);
       }},
      {"a tile count beyond the mesh, checksum redone",
       [](const fs::path& p, Bytes f) {
         const std::uint32_t tiles = 1u << 30;
         // Two four-byte fields stand between the mesh parameters and the first tile. The count is
         // the first of them, hence eight bytes back.
         std::memcpy(f.data() + kFirstTile - 8, &tiles, sizeof tiles);
         Reseal(f);
         WriteFile(p, f);
       }},
      {"a folder in its place", [](const fs::path& p, Bytes) { fs::remove(p); fs::create_directories(p / "x"); }},
  };
  const NavMeshCache cache(folder);
  const NavMeshBuilder builder(input, settings);
  const NavMeshPtr fresh = builder.BuildMesh();
  const std::uint64_t key = NavMeshCache::Key(input, settings);
  const fs::path path = cache.PathFor("Shop");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty cache, so the bake below writes a sound file whatever the
    // case before left behind.
    fs::remove_all(folder);
    builder.BuildMesh(cache);
    const Bytes sound = ReadFile(path);
    // Makes sure that the byte flipped at kFirstTile + 200 and the header copied out of the first
    // tile lie inside the file.
    ASSERT_GT(sound.size(), kFirstTile + 256);
    c.damage(path, sound);
    EXPECT_FALSE(cache.Load("Shop", key, *fresh->getParams()));
    const NavMeshPtr rebaked = builder.BuildMesh(cache);
    ASSERT_TRUE(rebaked);
    EXPECT_TRUE(SameTiles(*fresh, *rebaked));
    // The cache need not clear a folder that sits at its path. In that case only the bake itself
    // has to succeed, so there is no file to load again.
    if (!fs::is_directory(path)) {
      const NavMeshPtr again = cache.Load("Shop", key, *fresh->getParams());
      ASSERT_TRUE(again) << "the damaged file was replaced by a sound one";
      EXPECT_TRUE(SameTiles(*fresh, *again));
    }
  }
}

}  // namespace
