// brelm-make-workbooks: writes the workbook of every table listed in tools/excel/tables.json
// from today's JSON table, then converts it back so the committed table is exactly what the
// converter writes. A table whose converted form does not equal it in value is left alone.
//   brelm-make-workbooks [--data DIR] [--source DIR] [--manifest FILE] [TABLE ...]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tools/excel/TableManifest.h"

using namespace brelm::excel;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string SheetNameOf(const std::string& name) {
  auto slash = name.find_last_of('/');
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  return base.substr(0, 31);  // the longest sheet name a workbook takes
}

}  // namespace

int main(int argc, char** argv) {
  ProjectPaths paths{BRELM_ASSET_ROOT "/Assets", BRELM_SOURCE_ROOT "/src"};
  std::string manifest = BRELM_SOURCE_ROOT "/tools/excel/tables.json";
  std::set<std::string> only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--data" || a == "--source" || a == "--manifest") && i + 1 < argc) {
      (a == "--data" ? paths.data : a == "--source" ? paths.source : manifest) = argv[++i];
    } else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "usage: brelm-make-workbooks [--data DIR] [--source DIR] [--manifest FILE] [TABLE ...]\n");
      return 2;
    } else {
      only.insert(a);
    }
  }
  std::vector<TableEntry> entries;
  std::string error;
  if (!LoadManifest(manifest, entries, error)) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return 1;
  }
  int failures = 0;
  for (const TableEntry& entry : entries) {
    if (!only.empty() && !only.count(entry.name)) continue;
    std::string table_path = TablePath(paths, entry);
    auto table = nlohmann::ordered_json::parse(ReadFile(table_path), nullptr, false);
    Grid grid;
    if (table.is_discarded()) error = "not JSON";
    if (table.is_discarded() || !LayoutTable(table, entry.kind, grid, error)) {
      std::fprintf(stderr, "error: %s: %s\n", table_path.c_str(), error.c_str());
      ++failures;
      continue;
    }
    // Rewrite the workbook only when its sheet changed: workbooks are committed.
    std::string workbook = WorkbookPath(paths, entry);
    Sheet sheet;
    std::string ignored;
    bool same = ReadFirstSheet(workbook, sheet, ignored) && sheet.rows == ToSheet(grid, "").rows;
    if (!same) {
      std::filesystem::create_directories(std::filesystem::path(workbook).parent_path());
      if (!WriteWorkbook(workbook, SheetNameOf(entry.name), grid, error) || !ReadFirstSheet(workbook, sheet, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        ++failures;
        continue;
      }
    }
    // The table is what the converter makes of the workbook as written.
    std::string bytes;
    if (!ConvertSheet(sheet, entry, bytes, error)) {
      std::fprintf(stderr, "error: %s: %s\n", entry.name.c_str(), error.c_str());
      ++failures;
      continue;
    }
    auto back = nlohmann::ordered_json::parse(bytes.substr(3), nullptr, false);
    if (back != table) {
      std::fprintf(stderr, "error: %s: the converted table differs in value; table left alone\n", entry.name.c_str());
      ++failures;
      continue;
    }
    if (ReadFile(table_path) != bytes && !WriteTextFile(table_path, bytes.substr(3))) {
      std::fprintf(stderr, "error: cannot write %s\n", table_path.c_str());
      ++failures;
      continue;
    }
    std::printf("%s: %s\n", entry.name.c_str(), same ? "workbook unchanged" : "workbook written");
  }
  return failures == 0 ? 0 : 1;
}
