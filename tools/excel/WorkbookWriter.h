#pragma once
// Lays a JSON table out as the worksheet its converter reads back, and writes it as a workbook.
// Used to make the committed workbooks from today's tables; the converters are the way back.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/excel/SheetReader.h"

namespace brelm::excel {

struct GridCell {
  std::string text;
  bool number = false;   // written as a number cell
  bool boolean = false;  // written as a boolean cell
};
using Grid = std::vector<std::vector<GridCell>>;

enum class TableKind { Flat, Nested, Language, Rows };

// Header rows and one data row per table row (a Rows table is one object, a single row, or an
// array of them, one row each; their empty lists have no cells).
// False with `error` when the table does not have the shape its converter writes: rows whose
// members differ, values that are neither texts, numbers nor booleans, an empty list.
bool LayoutTable(const nlohmann::ordered_json& table, TableKind kind, Grid& out, std::string& error);

// The grid as the sheet reader would return it.
Sheet ToSheet(const Grid& grid, const std::string& name);

// Writes a one-sheet workbook. False with `error` when the file cannot be written.
bool WriteWorkbook(const std::string& path, const std::string& sheet_name, const Grid& grid,
                   std::string& error);

}  // namespace brelm::excel
