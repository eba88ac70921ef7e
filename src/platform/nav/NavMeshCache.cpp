/*
 * Turns a baked Detour mesh into one binary file per scene, and such a file back into a mesh.
 * Store writes, and Load expects, the same sequence: magic, key, mesh parameters, tile count, each
 * tile's size and bytes, then a hash of everything before it. A change to one side therefore needs
 * the same change on the other. Values are written as they lie in memory. Load compares the hash,
 * the key and the parameters before it allocates a mesh, and runs each tile through SoundTile
 * before Detour gets it.
 */
#include "platform/nav/NavMeshCache.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

// Goes both into the key and to the front of the file, so changing it when the layout changes
// makes older files stop matching.
constexpr char kMagic[8] = {'S', 'K', 'N', 'A', 'V', 'M', 'C', '1'};
constexpr std::uint64_t kLargestFile = 64u << 20;
// Low enough that the int products in SoundTile cannot overflow: 2^20 vertices of three floats
// take 12,582,912 bytes.
constexpr int kLargestCount = 1 << 20;  // of anything in one tile

// Bytes are mixed in one at a time, so the order of the Add calls is part of the result. Serves
// both the key and the file's checksum.
struct Hash {
  std::uint64_t value = 14695981039346656037ull;  // FNV-1a
  void Add(const void* data, std::size_t size) {
    for (const auto* p = static_cast<const unsigned char*>(data); size--; ++p) value = (value ^ *p) * 1099511628211ull;
  }
  // Takes the object's raw bytes, so T must have no padding and no pointers. An array such as
  // kMagic binds by reference and is hashed whole.
  template <class T>
  void Add(const T& v) {
    Add(&v, sizeof v);
  }
};

// A different build of the game may bake differently: its files are not trusted.
void AddExecutable(Hash& hash) {
  // stat follows the link to the running binary, whose size and modification time stand in for its
  // contents.
  struct stat info {};
  if (stat("/proc/self/exe", &info) != 0) return;
  hash.Add(std::int64_t(info.st_size));
  hash.Add(std::int64_t(info.st_mtim.tv_sec));
  hash.Add(std::int64_t(info.st_mtim.tv_nsec));
}

// Exact float comparison is right here, as the stored values are byte copies of what the bake
// used.
bool SameParams(const dtNavMeshParams& a, const dtNavMeshParams& b) {
  return a.orig[0] == b.orig[0] && a.orig[1] == b.orig[1] && a.orig[2] == b.orig[2] && a.tileWidth == b.tileWidth &&
         a.tileHeight == b.tileHeight && a.maxTiles == b.maxTiles && a.maxPolys == b.maxPolys;
}

bool Finite(const float* v, int count) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// Detour trusts a tile's counts and indices; a file's are checked against its size and each other first.
bool SoundTile(const unsigned char* data, std::size_t size) {
  if (size < sizeof(dtMeshHeader)) return false;
  const auto& h = *reinterpret_cast<const dtMeshHeader*>(data);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION || h.layer != 0) return false;
  // Runs before any size is computed, as the sums below rely on counts that are neither negative
  // nor huge.
  for (int count : {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                    h.bvNodeCount})
    if (count < 0 || count > kLargestCount) return false;
  // One detail mesh per polygon is what lets the loop below index both arrays with the same i.
  if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount || h.detailMeshCount != h.polyCount) return false;
  if (!Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor)) return false;
  const std::size_t header = std::size_t(dtAlign4(sizeof(dtMeshHeader)));
  const std::size_t verts = std::size_t(dtAlign4(int(sizeof(float)) * 3 * h.vertCount));
  const std::size_t polys = std::size_t(dtAlign4(int(sizeof(dtPoly)) * h.polyCount));
  const std::size_t links = std::size_t(dtAlign4(int(sizeof(dtLink)) * h.maxLinkCount));
  const std::size_t details = std::size_t(dtAlign4(int(sizeof(dtPolyDetail)) * h.detailMeshCount));
  const std::size_t detailVerts = std::size_t(dtAlign4(int(sizeof(float)) * 3 * h.detailVertCount));
  const std::size_t detailTris = std::size_t(dtAlign4(4 * h.detailTriCount));
  const std::size_t nodes = std::size_t(dtAlign4(int(sizeof(dtBVNode)) * h.bvNodeCount));
  // The sections must fill the tile exactly, each rounded up to 4 bytes, so the pointers set up
  // next stay inside it.
  if (header + verts + polys + links + details + detailVerts + detailTris + nodes != size) return false;
  const unsigned char* at = data + header;
  const auto* vertices = reinterpret_cast<const float*>(at);
  const auto* polygons = reinterpret_cast<const dtPoly*>(at += verts);
  // The links are stepped over unchecked, because addTile builds them afresh.
  const auto* detailMeshes = reinterpret_cast<const dtPolyDetail*>(at += polys + links);
  const auto* detailVertices = reinterpret_cast<const float*>(at += details);
  const auto* triangles = at += detailVerts;
  const auto* tree = reinterpret_cast<const dtBVNode*>(at += detailTris);
  if (!Finite(vertices, 3 * h.vertCount) || !Finite(detailVertices, 3 * h.detailVertCount)) return false;
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& p = polygons[i];
    if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON || p.getType() != DT_POLYTYPE_GROUND) return false;
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return false;
      const unsigned short n = p.neis[j];
      // An edge with DT_EXT_LINK set holds a tile side from 0 to 7. Otherwise it holds a
      // neighbour's index plus one, 0 meaning none: with 10 polygons, 10 is the last one and 11 is
      // refused.
      if ((n & DT_EXT_LINK) ? (n & ~DT_EXT_LINK) > 7 : n > h.polyCount) return false;
    }
    const dtPolyDetail& d = detailMeshes[i];
    if (std::size_t(d.vertBase) + d.vertCount > std::size_t(h.detailVertCount) ||
        std::size_t(d.triBase) + d.triCount > std::size_t(h.detailTriCount))
      return false;
    // Each triangle is four bytes, three of them corner indices. These count the polygon's own
    // vertices first, then its detail vertices: with 4 and 2 of them, 0 to 5 are valid.
    for (int t = 0; t < d.triCount; ++t)
      for (int k = 0; k < 3; ++k)
        if (triangles[(d.triBase + t) * 4 + k] >= p.vertCount + d.vertCount) return false;
  }
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const int index = tree[i].i;
    // A leaf holds a polygon index; a negative value is how many nodes to skip when the box is
    // missed. At node 3, -4 leads to node 7, which may be at most the end of the tree.
    if (index >= 0 ? index >= h.polyCount : i - index > h.bvNodeCount) return false;
  }
  return true;
}

template <class T>
bool Read(const std::vector<char>& file, std::size_t& at, T& out) {
  // On failure both the position and the output stay as they were. The copy is needed because
  // values after a tile may lie unaligned.
  if (file.size() - at < sizeof out) return false;
  std::memcpy(&out, file.data() + at, sizeof out);
  at += sizeof out;
  return true;
}

}  // namespace

fs::path NavMeshCache::DefaultFolder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "shopkeeper";
  if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute())
    return fs::path(home) / ".cache" / "shopkeeper";
  // An empty folder turns the cache off: Load and Store return at once.
  return {};
}

// The scene's name is left out, since it only picks the file. A new setting that affects the bake
// must be added here, or two bakes differing only in it would share a key.
std::uint64_t NavMeshCache::Key(const NavBakeInput& input, const NavBakeSettings& settings) {
  Hash hash;
  hash.Add(kMagic);
  AddExecutable(hash);
  hash.Add(settings.cellSize);
  hash.Add(settings.cellHeight);
  hash.Add(settings.agentRadius);
  hash.Add(settings.agentHeight);
  hash.Add(settings.agentMaxClimb);
  hash.Add(settings.agentMaxSlope);
  hash.Add(settings.tileCells);
  for (const auto* boxes : {&input.floors, &input.obstacles}) {
    // The counts keep the lists apart: two floors and one obstacle would otherwise hash like one
    // floor and two obstacles with the same corners.
    hash.Add(std::uint64_t(boxes->size()));
    for (const NavBoxCorners& box : *boxes)
      for (const Vec3& corner : box) hash.Add(corner);
  }
  return hash.value;
}

fs::path NavMeshCache::PathFor(const std::string& scene) const {
  std::string name = "navmesh-";
  // Names differing only in punctuation share a file, such as "a-b" and "a_b"; the key then
  // decides whether it fits. The cast is needed because isalnum is undefined for negative values.
  for (char c : scene) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return folder_ / (name + ".bin");
}

NavMeshPtr NavMeshCache::Load(const std::string& scene, std::uint64_t key, const dtNavMeshParams& params) const {
  if (folder_.empty()) return nullptr;
  std::error_code error;
  const fs::path path = PathFor(scene);
  // A failed file_size returns the largest possible value, so it is refused here as well.
  if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > kLargestFile || error) return nullptr;
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail()) return nullptr;
  Hash sum;
  std::uint64_t stored = 0;
  if (file.size() < sizeof stored) return nullptr;
  sum.Add(file.data(), file.size() - sizeof stored);
  std::memcpy(&stored, file.data() + file.size() - sizeof stored, sizeof stored);
  if (stored != sum.value || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) return nullptr;
  std::size_t at = sizeof kMagic;
  std::uint64_t fileKey = 0;
  dtNavMeshParams fileParams{};
  std::uint32_t tiles = 0;
  // The reads must follow the order in which Store writes, and the first mismatch ends the chain.
  if (!Read(file, at, fileKey) || fileKey != key || !Read(file, at, fileParams) || !SameParams(fileParams, params) ||
      !Read(file, at, tiles) || tiles > std::uint32_t(params.maxTiles))
    return nullptr;
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) return nullptr;
  const std::size_t end = file.size() - sizeof stored;
  for (std::uint32_t t = 0; t < tiles; ++t) {
    std::uint32_t size = 0;
    if (!Read(file, at, size) || size > end - at) return nullptr;
    // Detour keeps using this block and later frees it with dtFree, so it must come from dtAlloc.
    // Asking for at least one byte leaves null to mean only that memory ran out.
    auto* data = static_cast<unsigned char*>(dtAlloc(size ? size : 1, DT_ALLOC_PERM));
    if (!data) return nullptr;
    std::memcpy(data, file.data() + at, size);
    at += size;
    if (!SoundTile(data, size) ||
        dtStatusFailed(mesh->addTile(data, int(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      // Detour takes ownership only when addTile succeeds, so a refused tile is still ours to
      // free.
      dtFree(data);
      return nullptr;
    }
  }
  if (at != end) return nullptr;
  return mesh;
}

bool NavMeshCache::Store(const std::string& scene, std::uint64_t key, const dtNavMesh& mesh) const {
  if (folder_.empty()) return false;
  std::vector<char> file(kMagic, kMagic + sizeof kMagic);
  auto put = [&](const void* data, std::size_t size) {
    file.insert(file.end(), static_cast<const char*>(data), static_cast<const char*>(data) + size);
  };
  put(&key, sizeof key);
  put(mesh.getParams(), sizeof(dtNavMeshParams));
  std::uint32_t tiles = 0;
  // The test must match that of the writing loop below, or the count would disagree with the tiles
  // that follow. Unused slots have no header.
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile->header && tile->dataSize > 0) ++tiles;
  put(&tiles, sizeof tiles);
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile->header || tile->dataSize <= 0) continue;
    const std::uint32_t size = std::uint32_t(tile->dataSize);
    put(&size, sizeof size);
    put(tile->data, size);
  }
  Hash sum;
  // Must come after the last tile and before the hash itself is appended, as Load hashes all but
  // the final eight bytes.
  sum.Add(file.data(), file.size());
  put(&sum.value, sizeof sum.value);
  std::error_code error;
  // An error here needs no test of its own: without the folder the stream below fails to open, and
  // the flush check catches that.
  fs::create_directories(folder_, error);
  const fs::path path = PathFor(scene), part = path.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(file.data(), std::streamsize(file.size()));
    // Stream errors stick, so this one test covers opening, writing and flushing.
    if (!out.flush()) {
      fs::remove(part, error);
      return false;
    }
  }
  // The stream is closed by now. Renaming within the folder replaces the old file in one step, so
  // a reader finds either the old file or the new one, whole.
  fs::rename(part, path, error);
  if (error) fs::remove(part, error);
  return !error;
}

}  // namespace platform
