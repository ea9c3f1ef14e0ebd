#pragma once
// Scripted faults of the fake data service: what a command answers instead of its rule.
#include <map>
#include <string>

namespace brelm::fakes {

enum class Fault {
  None,
  Error,       // code 500, no data
  Disconnect,  // the server drops the connection: the game is not connected any more
  Silent,      // no answer at all
  LoseReply,   // the rule runs (a claim counts), then the connection drops before the answer
  LateReply,   // the rule runs (a claim counts) and the answer never comes: the game gives up
};

// The fault set for each command; the owner's lock guards it.
class FaultTable {
 public:
  // Fault::None clears the command's fault.
  void Set(const std::string& cmd, Fault fault) {
    if (fault == Fault::None)
      faults_.erase(cmd);
    else
      faults_[cmd] = fault;
  }
  Fault Of(const std::string& cmd) const {
    auto it = faults_.find(cmd);
    return it == faults_.end() ? Fault::None : it->second;
  }

 private:
  std::map<std::string, Fault> faults_;
};

}  // namespace brelm::fakes
