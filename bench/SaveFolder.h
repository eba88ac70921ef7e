#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

// A fresh folder under /tmp holding one save file, removed with its journal when the run ends.
class SaveFolder {
 public:
  SaveFolder() {
    char pattern[] = "/tmp/shopkeeper-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  ~SaveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  SaveFolder(const SaveFolder&) = delete;
  SaveFolder& operator=(const SaveFolder&) = delete;

  std::string file() const { return (folder_ / "save.db").string(); }

 private:
  std::filesystem::path folder_;
};
