#include "tools/excel/TableManifest.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace brelm::excel {

bool LoadManifest(const std::string& path, std::vector<TableEntry>& out, std::string& error) {
  out.clear();
  std::ifstream in(path);
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) return error = path + ": not a JSON array", false;
  for (const auto& item : doc) {
    if (!item.is_object() || !item.value("table", nlohmann::json()).is_string()) {
      return error = path + ": an entry without \"table\"", false;
    }
    std::string kind = item.value("kind", "flat");
    TableEntry entry{item["table"].get<std::string>(), TableKind::Flat};
    if (kind == "nested") entry.kind = TableKind::Nested;
    else if (kind == "language") entry.kind = TableKind::Language;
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
  return paths.data + "/Config/JsonCnf/" + entry.name + ".json";
}

bool ConvertSheet(const Sheet& sheet, const TableEntry& entry, std::string& bytes, std::string& error) {
  auto quiet = [](LogLevel, const std::string&) {};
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
  error = "a table of one file per row is not kept in the manifest";
  return false;
}

}  // namespace brelm::excel
