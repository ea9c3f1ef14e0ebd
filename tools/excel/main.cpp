// brelm-excel: converts a table's workbook into the JSON table the game loads.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/excel/BuildExcel.h"

namespace {

const char* kUsage =
    "usage: brelm-excel 1 NAME [--no-class] [--postfix P]   flat table\n"
    "       brelm-excel 2 NAME [--no-class] [--postfix P]   table with nested lists\n"
    "       brelm-excel 3 NAME                              language table\n"
    "       brelm-excel 4 NAME FOLDER WORKBOOK              one file per row (paths from \"Assets/\")\n"
    "options: --data DIR (default the repository's assets/Assets), --source DIR (default its src)\n"
    "Workbooks of 1-3 are read from SOURCE/PluginTool/ExcelFile/; tables go under DATA/Config/JsonCnf/.\n";

}  // namespace

int main(int argc, char** argv) {
  // Both folders start from paths built into the program, so --data and --source each replace only
  // their own.
  brelm::excel::ProjectPaths paths{BRELM_ASSET_ROOT "/Assets", BRELM_SOURCE_ROOT "/src"};
  std::vector<std::string> args;
  bool create_db = true;
  std::string postfix;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after an option as its value and moves i onto it, so the loop's own ++i
    // then passes it by. With "--postfix P 1 NAME", P goes to postfix and only 1 and NAME are left
    // for args. The next argument is taken whatever it looks like, even another option; false
    // means there was none.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (a == "--no-class") {
      create_db = false;
    } else if (a == "--postfix") {
      if (!value(postfix)) return std::fputs(kUsage, stderr), 2;
    } else if (a == "--data") {
      if (!value(paths.data)) return std::fputs(kUsage, stderr), 2;
    } else if (a == "--source") {
      if (!value(paths.source)) return std::fputs(kUsage, stderr), 2;
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      // An unknown option lands here too: "1 NAME --foo" gives three entries, which no kind 1
      // branch accepts, so it ends in the usage text.
      args.push_back(a);
    }
  }
  // Guards args[0] and args[1] below.
  if (args.size() < 2) return std::fputs(kUsage, stderr), 2;
  const std::string& kind = args[0];
  bool ok = false;
  // Each kind needs its exact argument count. The --no-class and --postfix settings reach kinds 1
  // and 2 only.
  if (kind == "1" && args.size() == 2) {
    ok = brelm::excel::BuildExcel1(nullptr).OnStart(paths, args[1], create_db, postfix);
  } else if (kind == "2" && args.size() == 2) {
    ok = brelm::excel::BuildExcel2(nullptr).OnStart(paths, args[1], create_db, postfix);
  } else if (kind == "3" && args.size() == 2) {
    ok = brelm::excel::BuildExcel3(nullptr).OnStart(paths, args[1]);
  } else if (kind == "4" && args.size() == 4) {
    ok = brelm::excel::BuildExcel4(nullptr).OnStart(paths, args[1], args[2], args[3]);
  } else {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // 1 is a failed conversion; 2 is kept for a wrong command line.
  return ok ? 0 : 1;
}
