/*
 * Ties a list of named tables to their files and to the converters that make table bytes from a
 * sheet. An entry read by LoadManifest gives the workbook and table locations, and its kind picks
 * the converter that ConvertSheet runs in memory with logging silenced; tables of one file per row
 * go through ConvertRows instead. RowFileBytes takes a round trip, laying an object out as a sheet
 * and converting it back, so its bytes come from the converter itself.
 */
#include "tools/excel/TableManifest.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace brelm::excel {

bool LoadManifest(const std::string& path, std::vector<TableEntry>& out, std::string& error) {
  out.clear();
  std::ifstream in(path);
  // With exceptions off, a file that is missing or malformed gives a discarded value, so both end
  // in the same message.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) return error = path + ": not a JSON array", false;
  for (const auto& item : doc) {
    if (!item.is_object() || !item.value("table", nlohmann::json()).is_string()) {
      return error = path + ": an entry without \"table\"", false;
    }
    // An entry without "kind" is flat. An unknown kind stops the load, with the entries before it
    // already in out.
    std::string kind = item.value("kind", "flat");
    TableEntry entry{item["table"].get<std::string>(), TableKind::Flat};
    if (kind == "nested") entry.kind = TableKind::Nested;
    else if (kind == "language") entry.kind = TableKind::Language;
    else if (kind == "rows") entry.kind = TableKind::Rows;
    else if (kind != "flat") return error = path + ": unknown kind \"" + kind + "\" of " + entry.name, false;
    out.push_back(entry);
  }
  return true;
}

std::string WorkbookPath(const ProjectPaths& paths, const TableEntry& entry) {
  if (entry.kind == TableKind::Language) return paths.source + "/PluginTool/ExcelFile/Language/" + entry.name + ".xlsx";
  return paths.source + "/PluginTool/ExcelFile/" + entry.name + ".xlsx";
}

std::string TablePath(const ProjectPaths& paths, const TableEntry& entry) {
  if (entry.kind == TableKind::Language) return paths.data + "/Config/JsonCnf/language/" + entry.name + ".json";
  if (entry.kind == TableKind::Rows) return paths.data + "/Config/JsonCnf/" + entry.name;
  return paths.data + "/Config/JsonCnf/" + entry.name + ".json";
}

std::vector<std::string> RowFilePaths(const ProjectPaths& paths, const TableEntry& entry) {
  std::vector<std::string> out;
  for (int n = 1;; ++n) {
    std::string path = TablePath(paths, entry) + std::to_string(n) + ".json";
    if (!std::filesystem::is_regular_file(path)) return out;
    out.push_back(path);
  }
}

bool ConvertRows(const Sheet& sheet, std::vector<std::string>& files, std::string& error) {
  BuildExcel4 converter([](LogLevel, const std::string&) {});
  files.clear();
  if (!converter.Convert(sheet)) return error = converter.Error(), false;
  for (const std::string& object : converter.Objects()) files.push_back("\xEF\xBB\xBF" + object);
  return true;
}

bool RowFileBytes(const nlohmann::ordered_json& object, std::string& bytes, std::string& error) {
  Grid grid;
  std::vector<std::string> files;
  if (!LayoutTable(object, TableKind::Rows, grid, error) || !ConvertRows(ToSheet(grid, ""), files, error)) return false;
  // An array passed as the object is laid out with one row per element, so two elements would make
  // two files and are turned down. bytes is set only after this check.
  if (files.size() != 1) return error = "the object did not make one row", false;
  bytes = files.front();
  return true;
}

bool ConvertSheet(const Sheet& sheet, const TableEntry& entry, std::string& bytes, std::string& error) {
  auto quiet = [](LogLevel, const std::string&) {};
  // Generic because Convert is not virtual: each converter is called through its own type. With
  // IsCreateDB off no row class is built, and bytes changes only on success.
  auto run = [&](auto&& converter) {
    converter.IsCreateDB = false;
    converter.FileName = entry.name;
    bool ok = converter.Convert(sheet);
    error = converter.Error();
    if (ok) bytes = "\xEF\xBB\xBF" + converter.ObjString;
    return ok;
  };
  switch (entry.kind) {
    case TableKind::Flat: return run(BuildExcel1(quiet));
    case TableKind::Nested: return run(BuildExcel2(quiet));
    case TableKind::Language: return run(BuildExcel3(quiet));
    case TableKind::Rows: break;
  }
  error = "a table of one file per row converts with ConvertRows";
  return false;
}

}  // namespace brelm::excel
