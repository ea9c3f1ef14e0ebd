#pragma once
// The tables that are kept as workbooks: tools/excel/tables.json lists each table's name
// ("shop/ShopCnf", under Config/JsonCnf/) and its converter ("flat", "nested", "language", or
// "rows": one workbook, one numbered file per row, "level/General/Config/levelInfo" naming the
// files levelInfo1.json, levelInfo2.json, ...).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/excel/BuildExcel.h"
#include "tools/excel/WorkbookWriter.h"

namespace brelm::excel {

struct TableEntry {
  std::string name;
  TableKind kind = TableKind::Flat;
};

bool LoadManifest(const std::string& path, std::vector<TableEntry>& out, std::string& error);

// Where a manifest entry's workbook and table live (for "rows", the numbered files' common
// beginning, without the number and ".json").
std::string WorkbookPath(const ProjectPaths& paths, const TableEntry& entry);
std::string TablePath(const ProjectPaths& paths, const TableEntry& entry);
// The numbered files of a "rows" entry that exist: 1, 2, ... up to the first missing number.
std::vector<std::string> RowFilePaths(const ProjectPaths& paths, const TableEntry& entry);

// Runs the entry's converter over a sheet in memory: the table's bytes as the converter writes
// them (byte-order mark included). False with `error` when the sheet does not convert.
bool ConvertSheet(const Sheet& sheet, const TableEntry& entry, std::string& bytes, std::string& error);
// The same for a "rows" sheet: one file's bytes per data row, in order.
bool ConvertRows(const Sheet& sheet, std::vector<std::string>& files, std::string& error);
// One object as the fourth converter writes its numbered file (byte-order mark included), so a
// tool that makes such files writes the same bytes as a conversion of their workbook.
bool RowFileBytes(const nlohmann::ordered_json& object, std::string& bytes, std::string& error);

}  // namespace brelm::excel
