#pragma once
// A folder of its own under the system's temp folder, removed at the end.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace brelm::gametest {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "brelm-test") {
    namespace fs = std::filesystem;
    path_ = fs::temp_directory_path() /
            (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void Write(const std::filesystem::path& rel, const std::string& text) const {
    std::filesystem::create_directories((path_ / rel).parent_path());
    std::ofstream(path_ / rel, std::ios::binary) << text;
  }
  // Copies one file of the game's assets to the same place under this folder.
  void CopyFromAssets(const std::filesystem::path& rel) const {
    std::filesystem::create_directories((path_ / rel).parent_path());
    std::filesystem::copy_file(std::filesystem::path(BRELM_ASSET_ROOT) / rel, path_ / rel,
                               std::filesystem::copy_options::overwrite_existing);
  }

 private:
  std::filesystem::path path_;
  inline static int counter_ = 0;
};

}  // namespace brelm::gametest
