#pragma once
// The four table converters: a spreadsheet's first worksheet to the JSON tables the game loads.
//   BuildExcel1  flat table -> one JSON array of flat objects (+ the C++ row class)
//   BuildExcel2  table whose objects end in nested lists -> one JSON array (+ the row class)
//   BuildExcel3  language table -> one JSON object of key to text
//   BuildExcel4  one JSON file per data row (the per-level information files)
// Every converter builds its whole output in memory first; a sheet it cannot convert stops the
// run with a message naming the sheet, row and column, and nothing is written.
#include <functional>
#include <string>
#include <vector>

#include "tools/excel/SheetReader.h"

namespace brelm::excel {

// The data path of the tables ("<repo>/assets/Assets") and the game's source folder
// ("<repo>/src"), where the workbooks and the row classes live.
struct ProjectPaths {
  std::string data;
  std::string source;
};

enum class LogLevel { Info, Warning, Error };
using LogSink = std::function<void(LogLevel, const std::string&)>;

// Writes text as UTF-8 with a byte-order mark through a temporary file and a rename, so a
// reader never sees half a file. False when the folder cannot be written.
bool WriteTextFile(const std::string& path, const std::string& text);

// The state every converter shares (each uses the subset its table needs).
class ExcelConvert {
 public:
  explicit ExcelConvert(LogSink log);
  virtual ~ExcelConvert() = default;

  std::string ReadExcelUrl;
  std::string SaveExcelUrl;
  std::string SaveCScriptUrl;
  std::string FileName;
  int DataRow = 0;
  int DataColumn = 0;
  std::vector<std::string> ObjAnno;
  std::vector<std::string> ObjClassName;
  std::vector<std::string> ObjName;
  std::vector<std::string> ObjType;
  std::string ObjString;  // the JSON being built
  bool IsGetNull = true;
  bool IsDeleteFile = false;
  bool IsCreateDB = true;
  std::string Postfix;
  std::string StrField;  // the row class being built
  std::string StartString;

  // Why the last conversion stopped ("" after a success).
  const std::string& Error() const { return error_; }

 protected:
  // "name":value for one cell: a "string" column quotes and escapes the text; any other column
  // takes the text as is when it is a JSON number or boolean, -1 when empty, and stops otherwise.
  bool AppendField(const Sheet& sheet, int row, int column, std::string& out);
  bool Fail(const std::string& message);
  bool FailAt(const Sheet& sheet, int row, int column, const std::string& message);
  // Logs "更新Json"/"创建Json", writes, logs "Json操作成功!"; deletes the workbook afterwards
  // when IsDeleteFile is set.
  bool SaveJson(const std::string& path, const std::string& text);
  bool SaveRowClass();
  // A table run of the first two converters: paths from the name, convert, row class, table.
  bool RunTable(const ProjectPaths& paths, const std::string& name, bool createDb, const std::string& postfix,
                const std::function<bool(const Sheet&)>& convert);
  bool LoadSheet(Sheet& sheet);
  void Log(LogLevel level, const std::string& line) const;

  std::string error_;

 private:
  LogSink log_;
};

class BuildExcel1 : public ExcelConvert {
 public:
  using ExcelConvert::ExcelConvert;
  // Converts data path "/PluginTool/ExcelFile/" + name + ".xlsx"... (see ProjectPaths) to
  // "/Config/JsonCnf/" + name + ".json" and, with createDb, the row class name + postfix.
  bool OnStart(const ProjectPaths& paths, const std::string& name, bool createDb = true,
               const std::string& postfix = "");
  // Builds ObjString (and StrField when IsCreateDB) from a sheet; writes nothing.
  bool Convert(const Sheet& sheet);
};

class BuildExcel2 : public ExcelConvert {
 public:
  using ExcelConvert::ExcelConvert;
  bool OnStart(const ProjectPaths& paths, const std::string& name, bool createDb = true,
               const std::string& postfix = "");
  bool Convert(const Sheet& sheet);

 protected:
  bool ReadHeader(const Sheet& sheet);
  // One data row as one object; false with error_ set on a cell it cannot write.
  bool BuildRow(const Sheet& sheet, int row, std::string& out);
  // Rows from 4 up to the row before the first whose first cell is empty.
  int LastDataRow(const Sheet& sheet) const;
};

class BuildExcel3 : public ExcelConvert {
 public:
  using ExcelConvert::ExcelConvert;
  bool OnStart(const ProjectPaths& paths, const std::string& name);
  bool Convert(const Sheet& sheet);
};

class BuildExcel4 : public BuildExcel2 {
 public:
  using BuildExcel2::BuildExcel2;
  // `folder` and `workbook` are project paths beginning "Assets/".
  bool OnStart(const ProjectPaths& paths, const std::string& name, const std::string& folder,
               const std::string& workbook);
  // One object per data row, in order (file N + 1 holds Objects()[N]).
  bool Convert(const Sheet& sheet);
  const std::vector<std::string>& Objects() const { return objects_; }

 private:
  std::vector<std::string> objects_;
};

// Removes leading 'A', 's', 'e', 't' characters, as the level tools name their project paths.
std::string TrimAssetPrefix(const std::string& project_path);
// JSON string literal of a cell text, quotes included.
std::string QuoteJson(const std::string& text);
// True for a JSON number ("-1", "2.5", "1E-3") or "true" / "false".
bool IsJsonScalar(const std::string& text);

}  // namespace brelm::excel
