/*
 * Checks that opening a store on a damaged SQLite file sets the file aside and carries over the
 * rows that can still be read, and that a sound or absent file is left untouched. Both tests use
 * devices whose best score equals their number, so counting matching records tells how many came
 * through intact. The first test overwrites one page and goes through OpenStore twice; the second
 * calls RepairIfDamaged directly, with a callback that counts how often a fresh database is asked
 * for.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ServerTestSupport.h"
#include "server/SqliteRepair.h"

namespace server {
namespace {

constexpr int kDevices = 600;

std::vector<std::filesystem::path> DamagedCopies(const std::string& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    // SQLite's side files are skipped, so one damaged database counts once even when its log was
    // moved along with it.
    bool log = name.size() > 4 && (name.ends_with("-wal") || name.ends_with("-shm"));
    if (name.rfind("devices.db.damaged-", 0) == 0 && !log) {
      found.push_back(entry.path());
    }
  }
  return found;
}

void Overwrite(const std::string& file, std::streamoff at, size_t length) {
  // Opening for both reading and writing keeps the existing content; for writing alone the file
  // would be cut to nothing first.
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(at);
  out << std::string(length, '\xab');
}

// A closed database of kDevices devices with scores 1..kDevices, its pages 4 KiB.
void MakeDatabase(const std::string& file) {
  SqliteStore store(file);
  for (int i = 1; i <= kDevices; ++i) {
    store.SaveUpload("device-" + std::to_string(i), {"480x800", "phone", ""},
                     {i, 1, "1|2", "10|20"}, i);
  }
}

int Readable(Store& store) {
  int found = 0;
  for (int i = 1; i <= kDevices; ++i) {
    std::optional<DeviceRecord> record = store.Find("device-" + std::to_string(i));
    // A row that came over with another score counts as lost, just like a missing one.
    if (record && record->best_score == i) ++found;
  }
  return found;
}

TEST(Repair, ADamagedDatabaseIsMovedAsideAndItsReadableRowsCarriedOver) {
  const struct {
    const char* damage;
    std::streamoff at;  // -1: a page of the devices table in the middle of the file
    bool some_rows_kept;
  } kCases[] = {
      {"a page in the middle of the devices", -1, true},
      {"the file's header", 0, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.damage);
    TempFolder folder;
    std::string file = folder.File("devices.db");
    MakeDatabase(file);
    std::streamoff at = c.at;
    if (at < 0) {
      // The level strings live in the table's rows only, not in its indexes.
      std::string bytes = TempFolder::Read(file);
      size_t row = bytes.find("10|20", bytes.size() / 2);
      ASSERT_NE(row, std::string::npos);
      // Rounds down to the start of the page: a hit at byte 50000 lies in page 12, which starts at
      // 49152. Overwriting 4096 bytes from there ruins exactly one page.
      at = static_cast<std::streamoff>(row / 4096 * 4096);
    }
    Overwrite(file, at, 4096);
    Options options;
    options.data_dir = folder.path();
    std::unique_ptr<Store> store = OpenStore(options);
    std::vector<std::filesystem::path> copies = DamagedCopies(folder.path());
    ASSERT_EQ(copies.size(), 1u) << "the damaged file is kept beside the fresh one";
    int kept = Readable(*store);
    if (c.some_rows_kept) {
      EXPECT_GT(kept, kDevices / 2);
      EXPECT_LT(kept, kDevices) << "the rows of the damaged page are gone";
    } else {
      EXPECT_EQ(kept, 0);
    }
    store->SaveUpload("after-repair", {}, {5, 1, "", ""}, 7);
    EXPECT_EQ(store->Find("after-repair")->best_score, 5) << "the fresh database takes writes";
    // The store is closed before the same file is opened again, so the second open meets what the
    // first one left on disk.
    store.reset();
    store = OpenStore(options);
    EXPECT_EQ(DamagedCopies(folder.path()).size(), 1u) << "a sound file is left as it is";
  }
}

TEST(Repair, ASoundOrMissingFileIsLeftAlone) {
  TempFolder folder;
  std::string file = folder.File("devices.db");
  int made = 0;
  auto create = [&](const std::filesystem::path& fresh) {
    ++made;
    SqliteStore store(fresh);
  };
  // No file exists yet at this point; the count checked below covers this call as well as the one
  // on the sound file.
  EXPECT_FALSE(RepairIfDamaged(file, create).damaged);
  MakeDatabase(file);
  RepairReport report = RepairIfDamaged(file, create);
  EXPECT_FALSE(report.damaged) << report.reason;
  EXPECT_EQ(made, 0);
  SqliteStore store(file);
  EXPECT_EQ(Readable(store), kDevices);
}

}  // namespace
}  // namespace server
