#pragma once
// The tables that are kept as workbooks: tools/excel/tables.json lists each table's name
// ("shop/ShopCnf", under Config/JsonCnf/) and its converter ("flat", "nested", "language").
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

// Where a manifest entry's workbook and table live.
std::string WorkbookPath(const ProjectPaths& paths, const TableEntry& entry);
std::string TablePath(const ProjectPaths& paths, const TableEntry& entry);

// Runs the entry's converter over a sheet in memory: the table's bytes as the converter writes
// them (byte-order mark included). False with `error` when the sheet does not convert.
bool ConvertSheet(const Sheet& sheet, const TableEntry& entry, std::string& bytes, std::string& error);

}  // namespace brelm::excel
