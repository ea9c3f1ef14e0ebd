// brelm-make-workbooks: writes the workbook of every table listed in tools/excel/tables.json
// from today's JSON table (or, for a "rows" entry, from all its numbered files), then converts
// it back so the committed table is exactly what the converter writes. A table whose converted
// form does not equal it in value is left alone.
//   brelm-make-workbooks [--data DIR] [--source DIR] [--manifest FILE] [TABLE ...]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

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

// A numbered file as its workbook row gives it back: an empty list has no cells, so the
// converter leaves its member out.
nlohmann::ordered_json WithoutEmptyLists(nlohmann::ordered_json row) {
  for (auto it = row.begin(); it != row.end();) {
    if (it.value().is_array() && it.value().empty())
      it = row.erase(it);
    else
      ++it;
  }
  return row;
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
  auto fail = [&failures](const std::string& line) {
    std::fprintf(stderr, "error: %s\n", line.c_str());
    ++failures;
  };
  for (const TableEntry& entry : entries) {
    if (!only.empty() && !only.count(entry.name)) continue;
    const bool rows = entry.kind == TableKind::Rows;
    // A "rows" entry is one workbook row per numbered file.
    std::vector<std::string> files = rows ? RowFilePaths(paths, entry) : std::vector<std::string>{TablePath(paths, entry)};
    if (files.empty()) {
      fail(TablePath(paths, entry) + "1.json: no numbered files");
      continue;
    }
    nlohmann::ordered_json table = nlohmann::ordered_json::array();
    bool readable = true;
    for (const std::string& file : files) {
      auto doc = nlohmann::ordered_json::parse(ReadFile(file), nullptr, false);
      if (doc.is_discarded()) {
        fail(file + ": not JSON");
        readable = false;
        break;
      }
      if (rows)
        table.push_back(std::move(doc));
      else
        table = std::move(doc);
    }
    if (!readable) continue;
    Grid grid;
    if (!LayoutTable(table, entry.kind, grid, error)) {
      fail(TablePath(paths, entry) + ": " + error);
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
        fail(error);
        continue;
      }
    }
    // The tables are what the converter makes of the workbook as written.
    std::vector<std::string> converted;
    std::string bytes;
    if (rows ? !ConvertRows(sheet, converted, error) : !ConvertSheet(sheet, entry, bytes, error)) {
      fail(entry.name + ": " + error);
      continue;
    }
    if (!rows) converted = {bytes};
    if (converted.size() != files.size()) {
      fail(entry.name + ": the workbook gives " + std::to_string(converted.size()) + " files, not " +
           std::to_string(files.size()));
      continue;
    }
    bool differs = false;
    for (std::size_t i = 0; i < files.size() && !differs; ++i) {
      auto back = nlohmann::ordered_json::parse(converted[i].substr(3), nullptr, false);
      differs = back != (rows ? WithoutEmptyLists(table[i]) : table);
      if (differs) fail(files[i] + ": the converted table differs in value; tables left alone");
    }
    if (differs) continue;
    int rewritten = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (ReadFile(files[i]) == converted[i]) continue;
      if (!WriteTextFile(files[i], converted[i].substr(3))) {
        fail("cannot write " + files[i]);
        break;
      }
      ++rewritten;
    }
    std::printf("%s: %s, %d of %zu table files rewritten\n", entry.name.c_str(),
                same ? "workbook unchanged" : "workbook written", rewritten, files.size());
  }
  return failures == 0 ? 0 : 1;
}
