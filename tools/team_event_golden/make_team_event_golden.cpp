// Writes the team badge's and the road race's expected images into a folder, for review before
// they are committed to tests/golden/events/:  brelm_make_team_event_golden OUT_DIR
#include "tools/team_event_golden/team_event_shots.h"
#include "tools/shots/child_shot.h"

int main(int argc, char** argv) {
  if (argc != 2) return brelm::PrintUsage(argv[0], "OUT_DIR");
  return brelm::WriteShots(argv[1], "events", brelm::TeamEventShots(), brelm::RenderTeamEventShot);
}
