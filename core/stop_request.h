#pragma once

#include <cstdint>

#include "core/terrain/terrain_state.h"

namespace korvalen {

// StopFlag is set while Stop! is held. A click is as short as a press and a release
// that reach the program together, while a river pumps events; were the release to
// clear the flag at once, the river would never see it. So the release clears it only
// once a river that was running at the press has read it, or at once when none runs.

// Read by a river walk or an erosion pass at each of its stop checks.
inline bool ReadStopFlag(TerrainState& t) {
  StopRequest& s = t.stopRequest;
  ++s.reads;
  const bool set = t.StopFlag != 0;
  if (s.clearOnRead) {
    if (set) ++s.clicksSeen;
    t.StopFlag = 0;
    s.clearOnRead = false;
  }
  return set;
}

inline void PressStop(TerrainState& t) {
  t.StopFlag = 1;
  t.stopRequest.clearOnRead = false;
  t.stopRequest.readsAtPress = t.stopRequest.reads;
}

inline void ReleaseStop(TerrainState& t) {
  StopRequest& s = t.stopRequest;
  if (s.closing) return;  // the flag stays set for whatever still runs
  if (s.readers == 0 || s.reads != s.readsAtPress) {
    t.StopFlag = 0;
  } else {
    s.clearOnRead = true;
  }
}

// The window is closing: everything that runs stops at its next check, for good.
inline void StopForClosing(TerrainState& t) {
  t.StopFlag = 1;
  t.stopRequest.closing = true;
  t.stopRequest.clearOnRead = false;
}

// Whether the window is closing: every loop that lets it handle events ends at its next
// pump then, and what it had not finished is given up.
inline bool Closing(const TerrainState& t) {
  return t.stopRequest.closing;
}

// Marks a river or an erosion pass as running, for as long as it lives.
// A click that no check saw by the time the last of them ends (a river that ended for
// another reason) is let go rather than left for the next river.
class StopReader {
 public:
  explicit StopReader(TerrainState& t) : t_(t) { ++t_.stopRequest.readers; }
  ~StopReader() {
    StopRequest& s = t_.stopRequest;
    if (--s.readers == 0 && s.clearOnRead) {
      t_.StopFlag = 0;
      s.clearOnRead = false;
    }
  }
  StopReader(const StopReader&) = delete;
  StopReader& operator=(const StopReader&) = delete;

 private:
  TerrainState& t_;
};

}  // namespace korvalen
