// brelm-scaffold: adds a new panel to the game (source, template, hook, registry entry).
//   brelm-scaffold CLASSNAME [--root DIR] [--author NAME] [--email ADDRESS] [--company NAME]
#include <cstdio>
#include <string>

#include "tools/scaffold/TempScript.h"

using brelm::scaffold::TempScript;

// Each option takes the argument after it as its value, whatever that looks like. An option given
// last without a value, an unknown option and a second class name all reach the usage branch and
// return 2.
int main(int argc, char** argv) {
  std::string root = BRELM_SOURCE_ROOT;
  std::string name;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool has_value = i + 1 < argc;
    if (a == "--root" && has_value) root = argv[++i];
    else if (a == "--author" && has_value) TempScript::AuthorName = argv[++i];
    else if (a == "--email" && has_value) TempScript::AuthorEmail = argv[++i];
    else if (a == "--company" && has_value) TempScript::registeredorganization = argv[++i];
    else if (name.empty() && a.rfind("--", 0) != 0) name = a;
    else {
      std::fprintf(stderr, "usage: brelm-scaffold CLASSNAME [--root DIR] [--author NAME] [--email ADDRESS] [--company NAME]\n");
      return 2;
    }
  }
  // Reached when only options were given, or when the class name was an empty string.
  if (name.empty()) {
    std::fprintf(stderr, "usage: brelm-scaffold CLASSNAME [--root DIR]\n");
    return 2;
  }
  brelm::scaffold::ScaffoldPaths paths{root + "/src", root + "/assets/Assets", root + "/assets/Resources",
                                       root + "/tools/templates/panels"};
  // A failed run exits with 1, so a calling script can tell it from the 2 of a wrong command line.
  return TempScript::OnStart(paths, name) ? 0 : 1;
}
