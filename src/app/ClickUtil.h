#pragma once
// The switch that lets the home screen's buttons act; off while an estate unlock runs.
#include "src/app/Singleton.h"

namespace brelm {

class ClickUtil : public Singleton<ClickUtil> {
 public:
  bool HomePage = true;
};

}  // namespace brelm
