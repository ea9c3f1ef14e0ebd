/*
 * Turns the first sheet of a workbook into JSON and, on request, into the C++ struct of a row.
 * OnStart sets names and paths, loads the sheet and runs Convert, which builds all text in memory;
 * files are written only after that, so a bad cell leaves no partial output. The header arrays and
 * StrField, ObjString or objects_ carry the results between these steps, so the order matters. The
 * flat, nested and language converters write one JSON file, the last one a file per row. Failures
 * are stored in error_, logged and returned as false.
 */
#include "tools/excel/BuildExcel.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

namespace brelm::excel {

namespace fs = std::filesystem;

std::string QuoteJson(const std::string& text) {
  std::string out = "\"";
  for (unsigned char ch : text) {
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (ch < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", ch);
          out += buf;
        } else {
          out += static_cast<char>(ch);
        }
    }
  }
  return out + "\"";
}

// Accepts what may stand in JSON without quotes. The whole text must match, so "-0.5e3" passes,
// while "007", "+1", ".5" and "1 " don't.
bool IsJsonScalar(const std::string& text) {
  static const std::regex kNumber(R"(-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?)");
  return text == "true" || text == "false" || std::regex_match(text, kNumber);
}

// Strips leading characters as long as each is one of A, s, e or t, rather than matching a whole
// word. "Assets/Config" becomes "/Config": the slash ends the run and stays, ready to be appended
// to a root folder.
std::string TrimAssetPrefix(const std::string& project_path) {
  std::size_t i = 0;
  while (i < project_path.size() && std::string_view("Aset").find(project_path[i]) != std::string_view::npos) ++i;
  return project_path.substr(i);
}

// Writes beside the target and renames over it, so a failed write leaves the old file as it was.
// An error in creating the folder isn't checked here; it shows when the temporary file can't be
// opened.
bool WriteTextFile(const std::string& path, const std::string& text) {
  std::error_code ec;
  fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // The text is preceded by the UTF-8 byte order mark, in JSON files and generated headers
    // alike.
    out << "\xEF\xBB\xBF" << text;
    // Pushes buffered bytes out now, so that a full disk is noticed before the rename. The
    // enclosing scope closes the file before it is moved.
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

namespace {

// Spreadsheet name of a zero-based cell. Letters have no zero digit, hence the c - 1: column 27
// starts at c = 28, gives B, then c = 1 gives A, so row 4 reads "AB5".
std::string CellName(int row, int column) {
  std::string letters;
  for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
  return letters + std::to_string(row + 1);
}

bool IsIdentifier(const std::string& name) {
  static const std::regex kIdent("[A-Za-z_][A-Za-z0-9_]*");
  return std::regex_match(name, kIdent);
}

// A line break in a column's comment would end the generated /// line and spill the rest into the
// struct.
std::string OneLine(std::string text) {
  for (char& ch : text) {
    if (ch == '\n' || ch == '\r') ch = ' ';
  }
  return text;
}

// A type not listed is copied into the header as it stands, so it has to be one the header can
// see.
std::string CppType(const std::string& type) {
  if (type == "string") return "std::optional<std::string>";
  if (type == "int") return "int32_t";
  if (type == "long") return "int64_t";
  if (type == "float") return "float";
  if (type == "double") return "double";
  if (type == "bool") return "bool";
  return type;
}

std::string BaseName(const std::string& name) {
  auto slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The row class source of a converter's header: one member per column listed in `members`
// (field name, C++ type, comment), and the record's field list.
struct Member {
  // `include` is the model header that declares the member's type, empty when none is needed.
  std::string name, type, comment, include;
};

// `table` may hold a folder and appears only in the header's first comment; `klass` must be a
// plain identifier. Members are declared and registered in the same order.
std::string RowClassSource(const std::string& table, const std::string& klass,
                           const std::vector<Member>& members) {
  std::string s = "#pragma once\n// A row of \"Assets/Config/JsonCnf/" + table +
                  ".json\", written by brelm-excel from the table's workbook.\n"
                  "#include <cstdint>\n#include <optional>\n#include <string>\n#include <vector>\n\n"
                  "#include \"engine/json/json.h\"\n";
  for (const Member& m : members) {
    if (!m.include.empty()) s += "#include \"src/Script/Config/model/" + m.include + ".h\"\n";
  }
  s += "\nnamespace brelm {\n\nstruct " + klass + " {\n";
  for (const Member& m : members) {
    s += "  /// " + OneLine(m.comment) + "\n  " + m.type + " " + m.name + "{};\n";
  }
  s += "\n  BRELM_JSON_FIELDS(" + klass;
  for (const Member& m : members) s += ", BRELM_FIELD(" + m.name + ")";
  s += ")\n};\n\n}  // namespace brelm\n";
  return s;
}

}  // namespace

ExcelConvert::ExcelConvert(LogSink log) : log_(std::move(log)) {
  if (!log_) {
    log_ = [](LogLevel level, const std::string& line) {
      std::FILE* f = level == LogLevel::Info ? stdout : stderr;
      std::fprintf(f, "%s%s\n", level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "",
                   line.c_str());
    };
  }
}

void ExcelConvert::Log(LogLevel level, const std::string& line) const { log_(level, line); }

// Returns false so that callers can store, log and leave in one statement.
bool ExcelConvert::Fail(const std::string& message) {
  error_ = message;
  Log(LogLevel::Error, message);
  return false;
}

// Takes zero-based positions and reports them as a spreadsheet shows them: row 1, column 0 reads
// "row 2, column 1 (A2)".
bool ExcelConvert::FailAt(const Sheet& sheet, int row, int column, const std::string& message) {
  return Fail("sheet \"" + sheet.name + "\", row " + std::to_string(row + 1) + ", column " +
              std::to_string(column + 1) + " (" + CellName(row, column) + "): " + message);
}

// Appends one "name":value pair, using the ObjName and ObjType filled from the header. Only string
// columns are quoted. An empty cell becomes "" in a string column and -1 in any other, booleans
// included. On failure `out` already holds the key, so the caller must drop it.
bool ExcelConvert::AppendField(const Sheet& sheet, int row, int column, std::string& out) {
  const std::string& text = sheet.Cell(row, column);
  out += "\"" + ObjName[column] + "\":";
  if (ObjType[column] == "string") {
    out += QuoteJson(text);
  } else if (text.empty()) {
    out += "-1";
  } else if (IsJsonScalar(text)) {
    out += text;
  } else {
    return FailAt(sheet, row, column,
                  "\"" + text + "\" is not a number or a boolean, but the column's type is \"" + ObjType[column] + "\"");
  }
  return true;
}

bool ExcelConvert::LoadSheet(Sheet& sheet) {
  if (!fs::is_regular_file(ReadExcelUrl)) {
    error_ = "请选中xlsx";
    Log(LogLevel::Error, "请选中xlsx");
    return false;
  }
  std::string why;
  if (!ReadFirstSheet(ReadExcelUrl, sheet, why)) return Fail(why);
  return true;
}

bool ExcelConvert::SaveJson(const std::string& path, const std::string& text) {
  // Looked up before the write, since afterwards the file exists either way.
  Log(LogLevel::Info, fs::exists(path) ? "更新Json" : "创建Json");
  if (!WriteTextFile(path, text)) return Fail("cannot write " + path);
  Log(LogLevel::Info, "Json操作成功!");
  // The workbook goes only once its table is safely written.
  if (IsDeleteFile) {
    // A failed deletion is ignored, as the table itself has been saved.
    std::error_code ec;
    fs::remove(ReadExcelUrl, ec);
  }
  return true;
}

bool ExcelConvert::SaveRowClass() {
  bool existed = fs::exists(SaveCScriptUrl);
  Log(LogLevel::Info, existed ? "更新配置类脚本：" + SaveCScriptUrl : "创建配置类脚本：" + SaveCScriptUrl);
  if (!WriteTextFile(SaveCScriptUrl, StrField)) return Fail("cannot write " + SaveCScriptUrl);
  Log(LogLevel::Info, "配置类脚本写入成功");
  return true;
}

// ---- flat table ----

bool BuildExcel1::Convert(const Sheet& sheet) {
  // Sheet rows 0, 1 and 2 hold comments, field names and types; data starts at row 3. The first
  // empty field name ends the table, so columns to its right are ignored.
  error_.clear();
  ObjAnno.clear();
  ObjName.clear();
  ObjType.clear();
  DataColumn = 0;
  while (!sheet.Cell(1, DataColumn).empty()) ++DataColumn;
  if (DataColumn == 0) return FailAt(sheet, 1, 0, "no header: the second row names no field");
  for (int c = 0; c < DataColumn; ++c) {
    ObjAnno.push_back(sheet.Cell(0, c));
    ObjName.push_back(sheet.Cell(1, c));
    ObjType.push_back(sheet.Cell(2, c));
  }
  DataRow = static_cast<int>(sheet.RowCount());
  if (IsCreateDB) {
    std::vector<Member> members;
    for (int c = 0; c < DataColumn; ++c) {
      // Checked only when a struct is wanted: JSON keys may be names that C++ doesn't accept.
      if (!IsIdentifier(ObjName[c])) return FailAt(sheet, 1, c, "\"" + ObjName[c] + "\" cannot name a member");
      members.push_back({ObjName[c], CppType(ObjType[c]), ObjAnno[c], ""});
    }
    StrField = RowClassSource(FileName, BaseName(FileName) + Postfix, members);
  }
  std::string objects;
  for (int r = 3; r < DataRow; ++r) {
    bool all_empty = true;
    for (int c = 0; c < DataColumn; ++c) all_empty = all_empty && sheet.Cell(r, c).empty();
    // With IsGetNull off, a blank row still yields an object, filled with "" and -1.
    if (IsGetNull && all_empty) continue;
    std::string obj = "{";
    for (int c = 0; c < DataColumn; ++c) {
      if (c > 0) obj += ",";
      if (!AppendField(sheet, r, c, obj)) return false;
    }
    obj += "}";
    if (!objects.empty()) objects += ",";
    objects += obj;
  }
  ObjString = "[" + objects + "]";
  return true;
}

// The steps shared by the flat and nested tables. SaveJson comes last because it may delete the
// workbook: if the struct can't be written, the workbook is still there for another run. For a
// name such as "area/Foo" the workbook and JSON keep the folder, while the header uses just "Foo".
bool ExcelConvert::RunTable(const ProjectPaths& paths, const std::string& name, bool createDb,
                            const std::string& postfix, const std::function<bool(const Sheet&)>& convert) {
  FileName = name;
  IsCreateDB = createDb;
  Postfix = postfix;
  ReadExcelUrl = paths.source + "/PluginTool/ExcelFile/" + name + ".xlsx";
  SaveExcelUrl = paths.data + "/Config/JsonCnf/" + name + ".json";
  SaveCScriptUrl = paths.source + "/Script/Config/model/" + BaseName(name) + postfix + ".h";
  Sheet sheet;
  if (!LoadSheet(sheet) || !convert(sheet)) return false;
  if (IsCreateDB && !SaveRowClass()) return false;
  return SaveJson(SaveExcelUrl, ObjString);
}

bool BuildExcel1::OnStart(const ProjectPaths& paths, const std::string& name, bool createDb,
                          const std::string& postfix) {
  return RunTable(paths, name, createDb, postfix, [this](const Sheet& s) { return Convert(s); });
}

// ---- nested table ----

bool BuildExcel2::ReadHeader(const Sheet& sheet) {
  // Four header rows here: comment, list name, field name, type. The comment row sets the width,
  // and a list name marks the column where that list's first element starts.
  error_.clear();
  ObjAnno.clear();
  ObjClassName.clear();
  ObjName.clear();
  ObjType.clear();
  DataColumn = 0;
  while (!sheet.Cell(0, DataColumn).empty()) ++DataColumn;
  if (DataColumn == 0) return FailAt(sheet, 0, 0, "no header: the first row has no comment");
  for (int c = 0; c < DataColumn; ++c) {
    ObjAnno.push_back(sheet.Cell(0, c));
    ObjClassName.push_back(sheet.Cell(1, c));
    ObjName.push_back(sheet.Cell(2, c));
    ObjType.push_back(sheet.Cell(3, c));
    if (ObjName[c].empty()) return FailAt(sheet, 2, c, "the column has a comment but no field name");
  }
  DataRow = static_cast<int>(sheet.RowCount());
  return true;
}

// Data ends before the first row whose first cell is empty, even if filled rows follow. With no
// data it returns 3, so loops starting at row 4 don't run.
int BuildExcel2::LastDataRow(const Sheet& sheet) const {
  if (DataRow <= 4 || sheet.Cell(4, 0).empty()) return 3;
  int r = 4;
  while (r + 1 < DataRow && !sheet.Cell(r + 1, 0).empty()) ++r;
  return r;
}

// Walks the columns once, opening and closing brackets as it goes. With columns id, type, num,
// type, num and list name Rewards over the first type, the row 7,1,5,2,6 gives
// {"id":7,"Rewards":[{"type":1,"num":5},{"type":2,"num":6}]}. A repeat of the list's first field
// name, kept in StartString, starts the next element. An open list ends only at the next list name
// or at the row's end, so plain fields belong before the first list.
bool BuildExcel2::BuildRow(const Sheet& sheet, int row, std::string& out) {
  bool list_open = false;
  int c = 0;
  while (c < DataColumn) {
    if (c == 0) {
      out += "{";
      StartString.clear();
    }
    if (!ObjClassName[c].empty()) {
      out += "\"" + ObjClassName[c] + "\":[{";
      StartString = ObjName[c];
      list_open = true;
    } else if (list_open && ObjName[c] == StartString) {
      out += "},{";
    }
    if (!AppendField(sheet, row, c, out)) return false;

    bool last = c == DataColumn - 1;
    // Looks ahead for the next filled cell. Skipped fields are left out of the object, not written
    // as -1: in the example, 7,1,5 with two empty cells gives one reward, and 7 alone gives
    // {"id":7} without a Rewards key.
    if (!last && sheet.Cell(row, c + 1).empty()) {
      int k = c + 2;
      while (k < DataColumn && sheet.Cell(row, k).empty()) ++k;
      if (k >= DataColumn) {
        last = true;  // the rest of the row is empty: trailing elements are left out
      } else {
        bool opener_between = false;
        for (int j = c + 1; j < k; ++j) opener_between = opener_between || !ObjClassName[j].empty();
        bool lands_on_opener = !ObjClassName[k].empty();
        // A gap may be jumped between plain fields or up to the start of a list. Anywhere else the
        // jump would mix fields of different elements or put an element's field outside its list.
        if (!lands_on_opener && (list_open || opener_between)) {
          return FailAt(sheet, row, c + 1, "an empty cell inside a list, before a filled one");
        }
        // Close the element and its list as the row's last field would, then go on at k.
        if (list_open) out += "}]";
        out += ",";
        c = k;
        continue;
      }
    }
    if (last) {
      out += list_open ? "}]}" : "}";
      break;
    }
    // The next column opens another list, so the current element and list are closed here; the
    // opener itself writes only its own key and brackets.
    if (!ObjClassName[c + 1].empty() && list_open) {
      out += "}],";
    } else if (list_open && ObjName[c + 1] == StartString) {
      // the next column starts the next element
    } else {
      out += ",";
    }
    ++c;
  }
  return true;
}

bool BuildExcel2::Convert(const Sheet& sheet) {
  if (!ReadHeader(sheet)) return false;
  if (IsCreateDB) {
    std::vector<Member> members;
    // From the first list on, columns describe list elements. Those fields belong to the element's
    // own struct, so the row struct gets just one vector member per list.
    bool in_list = false;
    for (int c = 0; c < DataColumn; ++c) {
      if (!ObjClassName[c].empty()) {
        in_list = true;
        if (!IsIdentifier(ObjClassName[c])) return FailAt(sheet, 1, c, "\"" + ObjClassName[c] + "\" cannot name a class");
        // Member and element type share a name, so the type is written with its full namespace to
        // keep it from referring to the member.
        members.push_back({ObjClassName[c], "std::optional<std::vector<::brelm::" + ObjClassName[c] + ">>",
                           ObjAnno[c], ObjClassName[c]});
      } else if (!in_list) {
        if (!IsIdentifier(ObjName[c])) return FailAt(sheet, 2, c, "\"" + ObjName[c] + "\" cannot name a member");
        members.push_back({ObjName[c], CppType(ObjType[c]), ObjAnno[c], ""});
      }
    }
    StrField = RowClassSource(FileName, BaseName(FileName) + Postfix, members);
  }
  std::string objects;
  int last = LastDataRow(sheet);
  for (int r = 4; r <= last; ++r) {
    std::string obj;
    if (!BuildRow(sheet, r, obj)) return false;
    if (!objects.empty()) objects += ",";
    objects += obj;
  }
  ObjString = "[" + objects + "]";
  return true;
}

bool BuildExcel2::OnStart(const ProjectPaths& paths, const std::string& name, bool createDb,
                          const std::string& postfix) {
  return RunTable(paths, name, createDb, postfix, [this](const Sheet& s) { return Convert(s); });
}

// ---- language table ----

bool BuildExcel3::Convert(const Sheet& sheet) {
  // Column 0 is the key and column 1 the text, from row 3 to the first empty key. The result is
  // one object, not an array, and both sides are quoted, so a text of 12 stays the string "12".
  error_.clear();
  std::string pairs;
  for (int r = 3; r < static_cast<int>(sheet.RowCount()) && !sheet.Cell(r, 0).empty(); ++r) {
    if (!pairs.empty()) pairs += ",";
    pairs += QuoteJson(sheet.Cell(r, 0)) + ":" + QuoteJson(sheet.Cell(r, 1));
  }
  ObjString = "{" + pairs + "}";
  return true;
}

bool BuildExcel3::OnStart(const ProjectPaths& paths, const std::string& name) {
  FileName = name;
  ReadExcelUrl = paths.source + "/PluginTool/ExcelFile/Language/" + name + ".xlsx";
  SaveExcelUrl = paths.data + "/Config/JsonCnf/language/" + name + ".json";
  Sheet sheet;
  if (!LoadSheet(sheet) || !Convert(sheet)) return false;
  return SaveJson(SaveExcelUrl, ObjString);
}

// ---- one file per row ----

bool BuildExcel4::Convert(const Sheet& sheet) {
  // Rows are built as in the nested table but kept apart, because each becomes a JSON document of
  // its own.
  objects_.clear();
  if (!ReadHeader(sheet)) return false;
  int last = LastDataRow(sheet);
  for (int r = 4; r <= last; ++r) {
    std::string obj;
    if (!BuildRow(sheet, r, obj)) return false;
    objects_.push_back(std::move(obj));
  }
  return true;
}

bool BuildExcel4::OnStart(const ProjectPaths& paths, const std::string& name, const std::string& folder,
                          const std::string& workbook) {
  FileName = name;
  IsDeleteFile = false;
  // Both paths are given relative to the project and lose their leading folder name here:
  // "Assets/x.xlsx" is read from the data root as "/x.xlsx".
  ReadExcelUrl = paths.data + TrimAssetPrefix(workbook);
  std::string out_folder = paths.data + TrimAssetPrefix(folder);
  Sheet sheet;
  if (!LoadSheet(sheet) || !Convert(sheet)) return false;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    // Files are numbered from 1: sheet row 4, the first with data, goes to name + "1.json".
    std::string path = out_folder + "/" + name + std::to_string(i + 1) + ".json";
    // A failure here stops the run, but the files of earlier rows stay written. Files left from a
    // longer table aren't removed either.
    if (!WriteTextFile(path, objects_[i])) return Fail("cannot write " + path);
  }
  Log(LogLevel::Warning, "完成转换============");
  return true;
}

}  // namespace brelm::excel
